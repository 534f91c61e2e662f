/*
 * Pins the football game's rules as plain functions of their inputs. These cover the text rows of
 * the league table and how a row leads back to its team, and the fixture list. They also cover the
 * die-driven result tables, how morale, venue and bought tactics pick one of them, and the morale
 * change after a match. The boot room's sales and offers are checked, as are reading and adding
 * money within 32-bit range and the season's places, grants and final standings. Only cDiceFaces
 * keeps state: counters that Advance moves on.
 */
#include "game/GameRules.h"

#include <gtest/gtest.h>
#include <set>

using namespace football;

namespace {
QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }
} // namespace

TEST(LeagueRows, LayoutKeysAndHeaders)
{
    // A league row is the team name and its own padding, then played, points, for and against,
    // with 12, 14 and 15 blanks between the figures. United's 6 letters and 15 blanks put played
    // at column 21.
    EXPECT_EQ(LeagueRow(1, 0, "0", "0", "0"),
              "United" + Blanks(15) + "0" + Blanks(12) + "0" + Blanks(14) + "0" + Blanks(15) + "0");
    const QString totenham = LeagueRow(7, 0, "0", "0", "0");
    EXPECT_EQ(totenham, "Totenham" + Blanks(10) + "0" + Blanks(12) + "0" + Blanks(14) + "0" + Blanks(15) + "0");
    // Totenham's key is 15 characters: its name and 7 of its 10 blanks. The figures after it play
    // no part.
    EXPECT_EQ(TeamKey(totenham), "Totenham" + Blanks(7));

    // Every team is named by its key alone, whatever figures follow.
    std::set<QString> keys;
    for (int k = 1; k <= kTeams; ++k) {
        const QString row = LeagueRow(k, 30, "55", "61", "39");
        keys.insert(TeamKey(row));
        EXPECT_EQ(TeamOf(row), k);
        EXPECT_EQ(TeamOf(UserRow(row, 12, "20", "15", "9")), k);
        // Teams() holds each name with its pad, and name plus pad runs from 18 to 24, so the
        // played column is not at the same place for every team.
        const int nameAndPad = int(qstrlen(Teams()[size_t(k - 1)].name)) + Teams()[size_t(k - 1)].pad;
        EXPECT_GE(nameAndPad, 18);
        EXPECT_LE(nameAndPad, 24);
    }
    EXPECT_EQ(keys.size(), size_t(kTeams));
    // Text matches a team only when it holds the team's key: bare "Chelsea", without the blanks of
    // its key, gives 0 even though Chelsea is team 6.
    EXPECT_EQ(TeamOf(""), 0);
    EXPECT_EQ(TeamOf("Chelsea"), 0);
    EXPECT_EQ(TeamOf("Nobody at all in this league"), 0);

    // UserRow keeps the key, Chelsea and 8 blanks, then writes the user's figures with 11 blanks
    // before played instead of the league row's own spacing.
    EXPECT_EQ(UserRow(LeagueRow(6, 0, "0", "0", "0"), 3, "7", "5", "2"),
              "Chelsea" + Blanks(8) + Blanks(11) + "3" + Blanks(12) + "7" + Blanks(14) + "5" + Blanks(15) + "2");
    EXPECT_EQ(StatsHeader(), "Played       Points       For      Against");
    EXPECT_EQ(TableHeader(), Blanks(20) + "Played " + "    Points    " + "   For    " + "  Against ");
}

TEST(Fixtures, RowsAndVenues)
{
    // Match m up to 15 meets row 16 - m, and matches 16 to 30 meet row 31 - m at the other venue.
    // So match 16 plays row 15 away, where match 1 played it at home.
    const struct {
        int match, row;
        bool home;
    } cases[] = {{1, 15, true}, {2, 14, false}, {14, 2, false}, {15, 1, true}, {16, 15, false}, {30, 1, false}};
    for (const auto& c : cases) {
        const auto fixture = FixtureOf(c.match);
        ASSERT_TRUE(fixture) << c.match;
        EXPECT_EQ(fixture->row, c.row) << c.match;
        EXPECT_EQ(fixture->home, c.home) << c.match;
    }
    EXPECT_FALSE(FixtureOf(0));
    EXPECT_FALSE(FixtureOf(31));

    // Each other row is met twice, once at home and once away.
    std::set<std::pair<int, bool>> met;
    for (int m = 1; m <= kMatches; ++m)
        met.insert({FixtureOf(m)->row, FixtureOf(m)->home});
    // With 30 distinct pairs, no row is met twice at the same venue.
    EXPECT_EQ(met.size(), 30u);
    EXPECT_EQ(VenueText(true), "At Home");
    EXPECT_EQ(VenueText(false), "Away");
}

TEST(ResultTables, GoalsOfEveryFace)
{
    using T = ResultTable;
    // For each table, the goals of the user and the opponent on die faces 1 to 6; under table A,
    // face 4 gives 1-0 and face 6 gives 2-3.
    const struct {
        T table;
        std::array<int, 6> user, opponent;
    } tables[] = {
        {T::A, {0, 0, 0, 1, 1, 2}, {1, 1, 1, 0, 2, 3}},      {T::B, {0, 0, 0, 1, 2, 3}, {0, 0, 0, 1, 2, 3}},
        {T::C, {0, 0, 0, 1, 2, 0}, {0, 0, 1, 1, 2, 3}},      {T::D, {0, 1, 1, 2, 2, 3}, {0, 0, 0, 1, 2, 3}},
        {T::E, {0, 0, 1, 1, 2, 0}, {0, 0, 1, 2, 2, 3}},      {T::F, {1, 1, 1, 2, 3, 4}, {1, 1, 1, 1, 2, 3}},
        {T::G, {1, 1, 1, 2, 2, 3}, {1, 1, 1, 2, 2, 3}},      {T::Gamble, {4, 5, 6, 7, 7, 7}, {6, 6, 6, 4, 5, 7}},
        {T::Strong, {2, 3, 4, 5, 5, 5}, {0, 0, 0, 3, 2, 1}}, {T::Boost, {3, 4, 5, 6, 6, 6}, {1, 1, 1, 3, 2, 3}},
    };
    for (const auto& t : tables)
        for (int face = 1; face <= 6; ++face) {
            EXPECT_EQ(UserGoals(t.table, face), t.user[size_t(face - 1)]) << int(t.table) << " face " << face;
            EXPECT_EQ(OpponentGoals(t.table, face), t.opponent[size_t(face - 1)]) << int(t.table) << " face " << face;
        }
    // A score picture is named by its goal count padded to three digits.
    EXPECT_EQ(ScoreFile(4), "No004.ico");
    EXPECT_EQ(ScoreFile(0), "No000.ico");
}

TEST(ResultTables, ChoiceByMoraleVenueAndTactics)
{
    using T = ResultTable;
    const struct {
        const char* morale;
        bool home;
        std::optional<T> table;
    } cases[] = {{"Poor", true, T::A},     {"Bankrupt", false, T::A}, {"Average", true, T::B}, {"Average", false, T::C},
                 {"Good", true, T::D},     {"Good", false, T::E},     {"High", true, T::F},    {"High", false, T::G},
                 {"Fine", true, std::nullopt}};
    // Morale is matched as text. Poor and Bankrupt give table A at either venue, and an unknown
    // word such as Fine gives no table.
    for (const auto& c : cases)
        EXPECT_EQ(NormalTable(c.morale, c.home), c.table) << c.morale;

    // One table decides: a bought gamble or boost before the strong table, any tactic before
    // the ordinary table.
    EXPECT_EQ(TableForMatch(T::F, false, false, false), T::F);
    EXPECT_EQ(TableForMatch(T::F, false, true, false), T::Strong);
    EXPECT_EQ(TableForMatch(T::F, true, true, false), T::Gamble);
    EXPECT_EQ(TableForMatch(T::F, false, true, true), T::Boost);
    // Boost applies even without an ordinary table; with neither a table nor a tactic there is no
    // table at all.
    EXPECT_EQ(TableForMatch(std::nullopt, false, false, true), T::Boost);
    EXPECT_EQ(TableForMatch(std::nullopt, false, false, false), std::nullopt);
}

TEST(ResultTables, DieFacesAndPoints)
{
    // The roll is split into six equal parts: 0.1666 * 6 = 0.9996 still gives face 1, while 0.1667
    // * 6 = 1.0002 gives face 2.
    EXPECT_EQ(DieFace(0.0), 1);
    EXPECT_EQ(DieFace(0.1666), 1);
    EXPECT_EQ(DieFace(0.1667), 2);
    EXPECT_EQ(DieFace(0.9999), 6);
    // A win is worth 3 points, a draw 1 and a loss 0.
    EXPECT_EQ(MatchPoints(2, 1), 3);
    EXPECT_EQ(MatchPoints(1, 1), 1);
    EXPECT_EQ(MatchPoints(0, 3), 0);
}

TEST(ResultTables, MoraleEffects)
{
    using T = ResultTable;
    const QString defeat = "A Home Defeat Is Bad For Moral";
    const QString draw = "A Draw Is Bad For Moral";
    // Each row gives a table, a score and a lastPlace value, with the expected change, its face
    // picture and its message, or none. Under table D a loss with lastPlace 5 drops morale to
    // Poor, but with 13 it stays. Under F a draw gives Average with lastPlace 5 or 16. The wins,
    // table A and the bought tactics' tables shown change nothing.
    const struct {
        T table;
        int user, opponent;
        double lastPlace;
        std::optional<Moral> moral;
        const char* face;
        QString message;
    } cases[] = {
        {T::A, 0, 3, 5, std::nullopt, "", ""},
        {T::B, 0, 1, 12, Moral::Poor, "Face0.ico", defeat},
        {T::C, 0, 1, 0, Moral::Poor, "Face0.ico", defeat},
        {T::D, 1, 2, 5, Moral::Poor, "Face0.ico", defeat},
        {T::D, 1, 2, 13, std::nullopt, "", ""},
        {T::B, 1, 1, 5, std::nullopt, "", ""},
        {T::E, 0, 2, 8, Moral::Average, "Face1.ico", defeat},
        {T::E, 0, 2, 16, std::nullopt, "", ""},
        {T::F, 1, 1, 5, Moral::Average, "Face1.ico", draw},
        {T::F, 1, 1, 16, Moral::Average, "Face1.ico", draw},
        {T::F, 1, 2, 5, Moral::Poor, "Face0.ico", defeat},
        {T::F, 1, 2, 14, std::nullopt, "", ""},
        {T::F, 3, 1, 5, std::nullopt, "", ""},
        {T::G, 1, 2, 14, Moral::Average, "Face1.ico", defeat},
        {T::G, 1, 2, 3, Moral::Poor, "Face0.ico", draw},
        {T::G, 2, 2, 3, std::nullopt, "", ""},
        {T::Strong, 2, 3, 5, std::nullopt, "", ""},
        {T::Gamble, 4, 6, 5, std::nullopt, "", ""},
        {T::Boost, 3, 3, 5, std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        const auto change = MoralAfter(c.table, c.user, c.opponent, c.lastPlace);
        SCOPED_TRACE(testing::Message() << "table " << int(c.table) << " " << c.user << "-" << c.opponent << " after "
                                        << c.lastPlace);
        // Presence is checked first so that an absent change is never dereferenced below.
        ASSERT_EQ(change.has_value(), c.moral.has_value());
        if (!change)
            continue;
        EXPECT_EQ(change->moral, *c.moral);
        EXPECT_EQ(change->faceFile, c.face);
        EXPECT_EQ(change->message, c.message);
    }
}

TEST(ResultTables, MoraleLevels)
{
    EXPECT_EQ(MoralText(Moral::Bankrupt), "Bankrupt");
    EXPECT_EQ(MoralOf("Good"), Moral::Good);
    // Morale words must match exactly, capitals included, so "good" gives none.
    EXPECT_EQ(MoralOf("good"), std::nullopt);
    EXPECT_EQ(MoralFace(Moral::Poor), "Face0.ico");
    EXPECT_EQ(MoralFace(Moral::High), "Face3.ico");
    // Bankrupt has no face picture.
    EXPECT_EQ(MoralFace(Moral::Bankrupt), std::nullopt);
}

TEST(DiceFaces, CountersStepAndWrap)
{
    cDiceFaces faces;
    std::vector<int> opponentFourth, userFourth, first;
    // Face(0) starts at 0 and counts up to 6 before it wraps, and Face(3) runs the same 7-step
    // cycle from 3. Face(7) also starts at 3 but wraps within 3 to 6, and Advance moves each
    // counter read here one step.
    for (int step = 0; step < 10; ++step) {
        opponentFourth.push_back(faces.Face(3));
        userFourth.push_back(faces.Face(7));
        first.push_back(faces.Face(0));
        faces.Advance();
    }
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0, 1, 2}));
    EXPECT_EQ(opponentFourth, (std::vector<int>{3, 4, 5, 6, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(userFourth, (std::vector<int>{3, 4, 5, 6, 3, 4, 5, 6, 3, 4}));
}

TEST(BootRoom, PricesByMatch)
{
    // Each match from 1 to 30 has a sale with a price, the tactic it buys and whether it raises
    // morale; the raising ones shown are matches 4 to 11.
    const struct {
        int match;
        qint64 price;
        Tactic tactic;
        bool raises;
    } cases[] = {{1, 2'500'000, Tactic::Gamble, false},  {2, 5'000'000, Tactic::Strong, false},
                 {3, 5'000'000, Tactic::Strong, false},  {4, 2'000'000, Tactic::Boost, true},
                 {9, 2'000'000, Tactic::Boost, true},    {10, 1'000'000, Tactic::Boost, true},
                 {11, 1'000'000, Tactic::Boost, true},   {12, 2'000'000, Tactic::Boost, false},
                 {14, 2'000'000, Tactic::Boost, false},  {15, 1'000'000, Tactic::Boost, false},
                 {17, 1'000'000, Tactic::Boost, false},  {18, 1'000'000, Tactic::Boost, false},
                 {21, 1'000'000, Tactic::Boost, false},  {22, 1'000'000, Tactic::Boost, false},
                 {25, 1'000'000, Tactic::Boost, false},  {26, 1'000'000, Tactic::Gamble, false},
                 {27, 2'000'000, Tactic::Strong, false}, {30, 2'000'000, Tactic::Strong, false}};
    for (const auto& c : cases) {
        const auto sale = SaleAt(c.match);
        ASSERT_TRUE(sale) << c.match;
        EXPECT_EQ(sale->price, c.price) << c.match;
        EXPECT_EQ(sale->tactic, c.tactic) << c.match;
        EXPECT_EQ(sale->raisesMoral, c.raises) << c.match;
    }
    EXPECT_FALSE(SaleAt(0));
    EXPECT_FALSE(SaleAt(31));
}

TEST(BootRoom, OffersAndTheirQuotedPrices)
{
    // These matches carry an offer; the count of 11 over matches 0 to 31 shows that no other match
    // does.
    const int withOffer[] = {1, 2, 3, 4, 10, 12, 15, 18, 22, 26, 27};
    int offers = 0;
    for (int m = 0; m <= 31; ++m)
        offers += OfferAt(m).has_value();
    EXPECT_EQ(offers, 11);
    EXPECT_EQ(OfferAt(10)->description, "A Transfer Is On For A World Class Goalkeeper For A Limited Time");
    EXPECT_EQ(OfferAt(10)->cost, QString::fromUtf8("Cost is £1.000.000 Total"));
    EXPECT_EQ(OfferAt(1)->cost, QString::fromUtf8("Cost is £2.500.000 Press Agree For A Yes."));
    EXPECT_TRUE(OfferAt(2)->description.endsWith("It's A Guaranteed Winner."));
    // What a match's offer quotes is what Agree charges while that offer stands, but for the
    // offer of match 18: it reads "1.500.000" and sells for 1,000,000.
    for (int i = 0; i < int(std::size(withOffer)); ++i) {
        const QString cost = OfferAt(withOffer[i])->cost;
        // The nine characters after the pound sign, such as 2.500.000, give the price 2500000 once
        // the dots are removed.
        const QString quoted = cost.mid(cost.indexOf(QChar(0xA3)) + 1, 9).remove('.');
        const qint64 price = withOffer[i] == 18 ? 1'000'000 : quoted.toLongLong();
        // An offer's price holds up to the next offered match, and the last offer holds to match
        // 30; match 4's price of 2,000,000 covers matches 4 to 9.
        const int until = i + 1 < int(std::size(withOffer)) ? withOffer[i + 1] : 31;
        for (int m = withOffer[i]; m < until; ++m)
            EXPECT_EQ(SaleAt(m)->price, price) << "match " << m;
    }
    EXPECT_EQ(OfferAt(18)->cost, QString::fromUtf8("Cost is £1.500.000 To Find Out"));
}

TEST(Money, CapitalReadingStaysInRange)
{
    // Text becomes a 32-bit whole number. 3.5 rounds to 4, leading digits count even when other
    // characters follow, text with no number gives 0, and anything out of range, even 1e400, stops
    // at the nearer limit.
    const struct {
        const char* text;
        qint32 value;
    } cases[] = {{"10000000", 10'000'000},   {"-500000", -500'000},       {"", 0},
                 {"lots", 0},                {"3.5", 4},                  {"12abc", 12},
                 {"99999999999", 2147483647}, {"-1e30", -2147483647 - 1}, {"1e400", 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(CapitalValue(c.text), c.value) << c.text;
    // Sums stop at the limit instead of wrapping: 2,147,000,000 + 25,000,000 gives 2,147,483,647.
    EXPECT_EQ(AddMoney(2'147'000'000, 25'000'000), 2147483647);
    EXPECT_EQ(AddMoney(-2'147'000'000, -1'000'000), -2147483647 - 1);
    EXPECT_EQ(AddMoney(500'000, -1'000'000), -500'000);
}

TEST(Season, PlacesAndGrants)
{
    EXPECT_EQ(PlaceOf("5"), 5);
    EXPECT_EQ(PlaceOf("16"), 16);
    // Only whole numbers from 1 to 16 are places; anything else gives 0.
    for (const char* none : {"", "abc", "0", "17", "3.7", "-2"})
        EXPECT_EQ(PlaceOf(none), 0) << none;

    // First place gets 25,000,000, places 2 to 12 get 15,000,000 with high morale, and 13 and
    // below, or no place, get 10,000,000 without it.
    const struct {
        int place;
        qint64 amount;
        bool high;
    } grants[] = {{1, 25'000'000, true},  {2, 15'000'000, true},  {7, 15'000'000, true}, {12, 15'000'000, true},
                  {13, 10'000'000, false}, {16, 10'000'000, false}, {0, 10'000'000, false}};
    for (const auto& g : grants) {
        EXPECT_EQ(SeasonGrant(g.place).amount, g.amount) << g.place;
        EXPECT_EQ(SeasonGrant(g.place).highMoral, g.high) << g.place;
    }
}

TEST(Season, FinalBandsKeepTheTableInOrder)
{
    // BandRoll turns a roll in [0, 1) into 1 to range, so 1 + floor(0.5 * 5) = 3.
    EXPECT_EQ(BandRoll(5, 0.0), 1);
    EXPECT_EQ(BandRoll(5, 0.5), 3);
    EXPECT_EQ(BandRoll(5, 0.9999), 5);
    EXPECT_EQ(BandRoll(2, 0.5), 2);
    // However the rolls fall, no band's team can pass the one above it, so the rows stay sorted.
    const auto& bands = FinalBands();
    // Band k's team ends on at least base + 1 and band k + 1's on at most base + range, so at
    // worst the two tie.
    for (size_t k = 0; k + 1 < bands.size(); ++k)
        EXPECT_GE(bands[k].base + 1, bands[k + 1].base + bands[k + 1].range) << "row " << k + 1;
    EXPECT_EQ(bands[0].goalsFor, 85);
    EXPECT_EQ(bands[15].goalsAgainst, 75);
}

TEST(Season, PlaceAmongTheOthersWithTiesToTheUser)
{
    // The user's place is one more than the number of others strictly above: a tie at 78 still
    // gives 1, and 14 points, below every other team, gives 16.
    const std::vector<int> others{78, 72, 66, 61, 58, 56, 54, 51, 47, 41, 36, 29, 25, 20, 15};
    const struct {
        double points;
        int place;
    } cases[] = {{80, 1}, {78, 1}, {77, 2}, {66, 3}, {65, 4}, {15, 15}, {14, 16}, {10, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(PlaceAmong(c.points, others), c.place) << c.points;
}

TEST(Season, PositionDescriptions)
{
    // Each description gives morale and then the capital per season, split by CRLF; places 14 and
    // 16 also add Just Promoted.
    EXPECT_EQ(PositionDescription(1), QString::fromUtf8("Team Moral - Flying High\r\nCapitol Per Season\r\n£25.000.000"));
    EXPECT_EQ(PositionDescription(9), QString::fromUtf8("Team Moral - Average\r\nCapitol Per Season\r\n£15.000.000"));
    EXPECT_EQ(PositionDescription(6), QString::fromUtf8("Team Moral - Good\r\nCapitol Per Season\r\n£20.000.000"));
    EXPECT_EQ(PositionDescription(14),
              QString::fromUtf8("Team Moral - Good\r\nCapitol Per Season\r\n£10.000.000\r\nJust Promoted"));
    EXPECT_EQ(PositionDescription(16),
              QString::fromUtf8("Team Moral - Poor\r\nCapitol Per Season\r\n£10.000.000\r\nJust Promoted"));
}
