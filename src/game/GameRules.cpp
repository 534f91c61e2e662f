/*
 * Keeps the football game's rules as constant tables and small stateless functions; nothing here
 * holds state between calls except the cDiceFaces counters. A league row is built from a team's
 * name, its pad of blanks and the figures, and its first kTeamKeyLength characters identify the
 * team, which is how TeamOf and TeamKey find a team again in any row. For a match, NormalTable
 * turns the morale text and venue into a table, TableForMatch lets a bought tactic override it,
 * and DieFace rolls feed UserGoals and OpponentGoals. MatchPoints and MoralAfter then score those
 * goals, while SaleAt, OfferAt, the money helpers and the final bands serve the boot room and
 * season end.
 */
#include "GameRules.h"

#include "shell/Convert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace football {

namespace {
QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }
} // namespace

const std::array<Team, kTeams>& Teams()
{
    // Every name plus its pad is at least 18 characters (the shortest are Totenham and Hamburg at
    // 8 + 10 and 7 + 11), so a 15-character key is always the whole name followed by blanks and
    // never reaches the played figure.
    static const std::array<Team, kTeams> teams{{{"United", 15},
                                                 {"City", 20},
                                                 {"Celtic", 17},
                                                 {"Rangers", 12},
                                                 {"Liverpool", 11},
                                                 {"Chelsea", 13},
                                                 {"Totenham", 10},
                                                 {"Barcalona", 10},
                                                 {"Madrid", 15},
                                                 {"Ajax", 19},
                                                 {"Bayern", 15},
                                                 {"Inter Milan", 10},
                                                 {"Santos", 15},
                                                 {"Roma", 17},
                                                 {"Red Star", 12},
                                                 {"Hamburg", 11}}};
    return teams;
}

QString LeagueRow(int team, int played, const QString& points, const QString& goalsFor, const QString& goalsAgainst)
{
    // team is 1-based; callers pass 1 to 16.
    const Team& t = Teams()[size_t(team - 1)];
    return QString::fromLatin1(t.name) + Blanks(t.pad) + WholeText(played) + Blanks(12) + points + Blanks(14) +
           goalsFor + Blanks(15) + goalsAgainst;
}

QString UserRow(const QString& row16, int played, const QString& points, const QString& goalsFor,
                const QString& goalsAgainst)
{
    // Only the key of row 16 is kept, so whatever figures that row carried are replaced by the
    // ones passed, and the gap after the key is always 11 blanks rather than the team's own pad.
    return TeamKey(row16) + Blanks(11) + WholeText(played) + Blanks(12) + points + Blanks(14) + goalsFor + Blanks(15) +
           goalsAgainst;
}

// A row shorter than the key length comes back whole.
QString TeamKey(const QString& row) { return row.left(kTeamKeyLength); }

int TeamOf(const QString& row)
{
    const QString key = TeamKey(row);
    // Each team's key is rebuilt from a row with empty figures and compared; because keys carry
    // trailing blanks, an empty or unrelated row matches no team and gives 0.
    for (int k = 1; k <= kTeams; ++k)
        if (TeamKey(LeagueRow(k, 0, {}, {}, {})) == key)
            return k;
    return 0;
}

QString StatsHeader() { return QStringLiteral("Played       Points       For      Against"); }

QString TableHeader()
{
    return Blanks(20) + QStringLiteral("Played ") + QStringLiteral("    Points    ") + QStringLiteral("   For    ") +
           QStringLiteral("  Against ");
}

// ---- match day ---------------------------------------------------------------------------------

std::optional<Fixture> FixtureOf(int match)
{
    if (match < 1 || match > kMatches)
        return std::nullopt;
    // Matches 1 to 15 give rows 15 down to 1, and matches 16 to 30 give the same rows again. Match
    // 1 is row 15 at home, while match 16 is row 15 away, since 16 is even. A row's two matches
    // differ by 15, so one is always home and the other away.
    const int row = match <= 15 ? 16 - match : 31 - match;
    return Fixture{row, match % 2 == 1};
}

QString VenueText(bool home) { return home ? QStringLiteral("At Home") : QStringLiteral("Away"); }

std::optional<ResultTable> NormalTable(const QString& morale, bool home)
{
    // The morale arrives as text, so any text MoralOf does not recognise, including an empty one,
    // yields no table.
    const auto moral = MoralOf(morale);
    if (!moral)
        return std::nullopt;
    switch (*moral) {
    case Moral::Poor:
    case Moral::Bankrupt: return ResultTable::A;
    case Moral::Average: return home ? ResultTable::B : ResultTable::C;
    case Moral::Good: return home ? ResultTable::D : ResultTable::E;
    case Moral::High: return home ? ResultTable::F : ResultTable::G;
    }
    // Reached only for a Moral value outside the enumerators.
    return std::nullopt;
}

std::optional<ResultTable> TableForMatch(std::optional<ResultTable> normal, bool gamble, bool strong, bool boost)
{
    if (gamble)
        return ResultTable::Gamble;
    if (boost)
        return ResultTable::Boost;
    if (strong)
        return ResultTable::Strong;
    return normal;
}

// For u in [0, 1), 6u + 1 lies in [1, 7), so the integer part is already 1 to 6; for example, u =
// 0.5 gives 4. The clamp keeps out-of-range draws on a face.
int DieFace(double u) { return int(std::clamp<qint64>(IntPart(6 * u + 1), 1, 6)); }

namespace {
// One row of kTables: the goals for each die face, face 1 at index 0.
struct GoalsTable {
    std::array<int, 6> user;
    std::array<int, 6> opponent;
};

// Indexed by ResultTable. Three faces were settled here: table A's sixth face gives the 2 goals
// it always counted, table D's fourth face 2 and table E's third face 1, each between its
// neighbours, so that a "Good" morale plays better than an "Average" one at the same venue.
constexpr std::array<GoalsTable, 10> kTables{{
    {{0, 0, 0, 1, 1, 2}, {1, 1, 1, 0, 2, 3}}, // A: "Poor" or "Bankrupt"
    {{0, 0, 0, 1, 2, 3}, {0, 0, 0, 1, 2, 3}}, // B: "Average", at home
    {{0, 0, 0, 1, 2, 0}, {0, 0, 1, 1, 2, 3}}, // C: "Average", away
    {{0, 1, 1, 2, 2, 3}, {0, 0, 0, 1, 2, 3}}, // D: "Good", at home
    {{0, 0, 1, 1, 2, 0}, {0, 0, 1, 2, 2, 3}}, // E: "Good", away
    {{1, 1, 1, 2, 3, 4}, {1, 1, 1, 1, 2, 3}}, // F: "High", at home
    {{1, 1, 1, 2, 2, 3}, {1, 1, 1, 2, 2, 3}}, // G: "High", away
    {{4, 5, 6, 7, 7, 7}, {6, 6, 6, 4, 5, 7}}, // the gamble
    {{2, 3, 4, 5, 5, 5}, {0, 0, 0, 3, 2, 1}}, // the strong table
    {{3, 4, 5, 6, 6, 6}, {1, 1, 1, 3, 2, 3}}, // the boost
}};

// A face outside 1 to 6 is pulled to the nearest end, so 0 reads index 0 and 9 reads index 5.
size_t FaceIndex(int face) { return size_t(std::clamp(face, 1, 6) - 1); }
} // namespace

// The enum's value indexes kTables, so the enumerator order A to Boost must match the row order.
// UserGoals(ResultTable::Gamble, 3) reads kTables[7].user[2], which is 6.
int UserGoals(ResultTable table, int face) { return kTables[size_t(table)].user[FaceIndex(face)]; }
int OpponentGoals(ResultTable table, int face) { return kTables[size_t(table)].opponent[FaceIndex(face)]; }

int MatchPoints(int userGoals, int opponentGoals)
{
    if (userGoals > opponentGoals)
        return 3;
    return userGoals == opponentGoals ? 1 : 0;
}

QString MoralText(Moral moral)
{
    switch (moral) {
    case Moral::Poor: return QStringLiteral("Poor");
    case Moral::Average: return QStringLiteral("Average");
    case Moral::Good: return QStringLiteral("Good");
    case Moral::High: return QStringLiteral("High");
    case Moral::Bankrupt: return QStringLiteral("Bankrupt");
    }
    // Returned only for a value outside the enumerators, which MoralOf then never matches.
    return {};
}

std::optional<QString> MoralFace(Moral moral)
{
    if (moral == Moral::Bankrupt)
        return std::nullopt;
    // The file number is the enum value, so Poor gives "Face0.ico" and High gives "Face3.ico", the
    // same names MoralAfter writes directly.
    return QStringLiteral("Face%1.ico").arg(int(moral));
}

std::optional<Moral> MoralOf(const QString& text)
{
    // The match is exact and case-sensitive against MoralText.
    for (Moral m : {Moral::Poor, Moral::Average, Moral::Good, Moral::High, Moral::Bankrupt})
        if (MoralText(m) == text)
            return m;
    return std::nullopt;
}

std::optional<MoralChange> MoralAfter(ResultTable table, int userGoals, int opponentGoals, double lastPlace)
{
    const QString defeat = QStringLiteral("A Home Defeat Is Bad For Moral");
    const QString draw = QStringLiteral("A Draw Is Bad For Moral");
    const bool lost = userGoals < opponentGoals;
    // A NaN lastPlace compares false, so an unreadable position makes no defeat costly.
    const bool costly = lost && lastPlace < 13;
    std::optional<MoralChange> change;
    // A later assignment replaces an earlier one. At table G, a defeat after a final place of 13
    // or worse gives Average, while after place 1 to 12 the second branch overwrites it with Poor.
    // At table E, a 0–2 defeat after place 5 gives Average with "Face1.ico".
    switch (table) {
    case ResultTable::B:
    case ResultTable::C:
    case ResultTable::D:
        if (costly)
            change = MoralChange{Moral::Poor, QStringLiteral("Face0.ico"), defeat};
        break;
    case ResultTable::E:
        if (costly)
            change = MoralChange{Moral::Average, QStringLiteral("Face1.ico"), defeat};
        break;
    case ResultTable::F:
        if (userGoals == opponentGoals)
            change = MoralChange{Moral::Average, QStringLiteral("Face1.ico"), draw};
        if (costly)
            change = MoralChange{Moral::Poor, QStringLiteral("Face0.ico"), defeat};
        break;
    case ResultTable::G:
        if (lost)
            change = MoralChange{Moral::Average, QStringLiteral("Face1.ico"), defeat};
        if (costly)
            change = MoralChange{Moral::Poor, QStringLiteral("Face0.ico"), draw};
        break;
    default: // table A and the tactics leave the morale alone
        break;
    }
    return change;
}

// The goal count is clamped to 0 to 7, matching the largest value in kTables, so 9 goals would
// still show "No007.ico".
QString ScoreFile(int goals) { return QStringLiteral("No00%1.ico").arg(std::clamp(goals, 0, 7)); }

void cDiceFaces::Advance()
{
    // Where each counter starts again after 6: the opponent's fourth picture wraps to 0, so the
    // two dice drift out of step.
    static constexpr std::array<int, kImages> wrap{0, 1, 2, 0, 0, 1, 2, 3};
    // A counter whose wrap is w cycles through w to 6, so counters with wrap 0 repeat every 7
    // steps, wrap 1 every 6, wrap 2 every 5 and wrap 3 every 4; Face therefore only ever returns 0
    // to 6.
    for (int i = 0; i < kImages; ++i) {
        int& c = counters_[size_t(i)];
        if (++c >= 7)
            c = wrap[size_t(i)];
    }
}

// ---- boot room ---------------------------------------------------------------------------------

std::optional<TacticSale> SaleAt(int m)
{
    // The prices are the table's. Matches 18 to 21 show an offer whose cost line reads
    // "1.500.000"; they charge 1,000,000 all the same.
    struct Band {
        int first, last;
        TacticSale sale;
    };
    // The bands run without gaps from 1 to 30 and the first match wins, so every match 1 to 30
    // sells something, while 0 and 31 sell nothing. Match 18 falls in 15 to 25 and buys the boost
    // for 1,000,000 without lifting the morale. Matches such as 5 sell under a band although
    // OfferAt has no entry for them.
    static constexpr Band bands[] = {
        {1, 1, {2'500'000, Tactic::Gamble, false}},  {2, 3, {5'000'000, Tactic::Strong, false}},
        {4, 9, {2'000'000, Tactic::Boost, true}},    {10, 11, {1'000'000, Tactic::Boost, true}},
        {12, 14, {2'000'000, Tactic::Boost, false}}, {15, 25, {1'000'000, Tactic::Boost, false}},
        {26, 26, {1'000'000, Tactic::Gamble, false}}, {27, 30, {2'000'000, Tactic::Strong, false}},
    };
    for (const Band& b : bands)
        if (m >= b.first && m <= b.last)
            return b.sale;
    return std::nullopt;
}

std::optional<TacticOffer> OfferAt(int match)
{
    struct Offer {
        int match;
        const char* description;
        const char* cost;
    };
    // Each "\xa3" is closed off as its own literal because a hex escape would otherwise swallow
    // the digits that follow.
    static constexpr Offer offers[] = {
        {1,
         "You Inflate The Match Ball With Hydrogen Gas Which Makes It Lighter And Unpredictable.  Be Warned That This "
         "Tactic Is Highly Unpredictable And May Backfire However If you Feel You Have Nothing To Lose.",
         "Cost is \xa3" "2.500.000 Press Agree For A Yes."},
        {2,
         "An Underworld Contact Has Offered You A Rare Untraceable Toxin Which When Ingested Causes The Body To Slow "
         "Down And At The Same Time Speeding Up There Mental Faculties.  If Introduced In The Half Time Tea Break, "
         "It's A Guaranteed Winner.",
         "Cost is \xa3" "5.000.000 To Agree Press The Button"},
        {3,
         "Your Underworld Contact Offers You A Tube Of Pep tine Gas Which Will Double The Work Rate Of Your Players "
         "When Accidentally Released In Their Presence.  Ideal For Those Difficult Matches.",
         "Cost is \xa3" "5.000.000 Agree?"},
        {4, "A Transfer Is On Involving A Tall Skillful Center Forward Who Will Score Goals",
         "Cost is \xa3" "2.000.000 Do You Agree"},
        {10, "A Transfer Is On For A World Class Goalkeeper For A Limited Time", "Cost is \xa3" "1.000.000 Total"},
        {12,
         "You are Offered An Aging Mid fielder Who Will Cover For You In Mid field For The Rest Of The Season While "
         "Your Players Recover From Injuries",
         "Cost is \xa3" "2.000.000 For A Quick Deal"},
        {15,
         "An Aging And Bald Wing Wizard Is Offering His Services, You Figure To Use Him As A SuperSub Late In The Game "
         "When It Slows Down To His Pace",
         "Cost is \xa3" "1.000.000 For A Quick Deal"},
        {18, "You Offer Your Squad \xa3" "1.000.000 Each To Get A Result In This Match, Is It Enough!",
         "Cost is \xa3" "1.500.000 To Find Out"},
        {22,
         "An Old S.A.S. Friend Drops By And Offers His Services To Get Your Squad Fitter This Will Enhance Your "
         "Chances Of Getting A Better Result Slightly For A Limited Time",
         "Cost is \xa3" "1.000.000 To Pay For The Extra Effort Required"},
        {26,
         "You Pay An Old Newspaper Buddy To Hype Up Your Team For This Match And Also To Spread False Rumors About The "
         "Opposition, This Will Increase Your Chances For This Match",
         "Cost is \xa3" "1.000.000 To Have It Done"},
        {27, "You Can Transfer In A World Class Defender And Give Your Entire Team A Boost With A Big Name Personality",
         "Cost is \xa3" "2.000.000 All In"},
    };
    for (const Offer& o : offers)
        if (o.match == match)
            return TacticOffer{QString::fromLatin1(o.description), QString::fromLatin1(o.cost)};
    return std::nullopt;
}

// ---- money ---------------------------------------------------------------------------------------

qint32 CapitalValue(const QString& text)
{
    const double value = LeadingNumber(text);
    if (std::isnan(value))
        return 0;
    // Clamping before the cast keeps the double-to-qint32 conversion defined; a reading of 3e9
    // ends at 2,147,483,647.
    constexpr double low = std::numeric_limits<qint32>::min();
    constexpr double high = std::numeric_limits<qint32>::max();
    return qint32(RoundHalfEven(std::clamp(value, low, high)));
}

qint32 AddMoney(qint32 balance, qint64 amount)
{
    const qint64 sum = qint64(balance) + amount; // the amounts are prices and grants, far from the 64-bit ends
    // Negative results are kept, so 500,000 minus 1,000,000 gives −500,000; only the 32-bit ends
    // stop the sum.
    return qint32(std::clamp<qint64>(sum, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// ---- season ------------------------------------------------------------------------------------

int PlaceOf(const QString& text)
{
    const double value = LeadingNumber(text);
    // The test is exact equality, so "3.5", 17, 0 and an unreadable text (NaN) all give 0.
    for (int p = kTeams; p >= 1; --p)
        if (value == p)
            return p;
    return 0;
}

Grant SeasonGrant(int place)
{
    if (place == 1)
        return {25'000'000, true};
    if (place >= 2 && place <= 12)
        return {15'000'000, true};
    return {10'000'000, false};
}

const std::array<FinalBand, kTeams>& FinalBands()
{
    // Indexed by team number, not table row. A team's points are base plus BandRoll(range), so
    // team 1 scores 76 to 80. Its goals for and against are shown unchanged.
    static const std::array<FinalBand, kTeams> bands{{{75, 5, 85, 30},
                                                      {70, 4, 80, 33},
                                                      {65, 5, 78, 30},
                                                      {60, 2, 75, 33},
                                                      {57, 2, 71, 34},
                                                      {55, 2, 64, 39},
                                                      {53, 2, 61, 39},
                                                      {50, 2, 59, 38},
                                                      {46, 5, 50, 43},
                                                      {40, 5, 41, 40},
                                                      {35, 5, 34, 56},
                                                      {28, 3, 30, 59},
                                                      {24, 3, 29, 60},
                                                      {19, 3, 20, 67},
                                                      {14, 2, 20, 69},
                                                      {12, 2, 15, 75}}};
    return bands;
}

// Same mapping as DieFace for a range of faces: range 5 with u = 0.99 gives the integer part of
// 5.95, which is 5.
int BandRoll(int range, double u) { return int(std::clamp<qint64>(IntPart(range * u + 1), 1, range)); }

int PlaceAmong(double points, const std::vector<int>& othersFromTop)
{
    // This returns one more than the index of the first entry the points reach. With points 60
    // among {80, 70, 55}, 60 reaches 55 at index 2, giving place 3. Reaching none gives the list
    // size plus one, which is 16 with fifteen others, and an empty list gives 1.
    for (size_t k = 0; k < othersFromTop.size(); ++k)
        if (points >= othersFromTop[k])
            return int(k) + 1;
    return int(othersFromTop.size()) + 1;
}

QString PositionDescription(int row)
{
    struct Band {
        int last;
        const char* moral;
        const char* capital;
        bool promoted;
    };
    static constexpr Band bands[] = {
        {1, "Team Moral - Flying High", "\xa3" "25.000.000", false},
        {2, "Team Moral - Very High", "\xa3" "25.000.000", false},
        {4, "Team Moral - High", "\xa3" "25.000.000", false},
        {8, "Team Moral - Good", "\xa3" "20.000.000", false},
        {12, "Team Moral - Average", "\xa3" "15.000.000", false},
        {15, "Team Moral - Good", "\xa3" "10.000.000", true},
        {16, "Team Moral - Poor", "\xa3" "10.000.000", true},
    };
    // Rows below 1 get no text, and rows past 16 fall through the bands to the empty return.
    if (row < 1)
        return {};
    // The bands are ordered by their last row, so the first one not below the row applies. Row 6
    // reads the band ending at 8, giving "Good" and 20.000.000. Rows 13 to 16 also get "Just
    // Promoted".
    for (const Band& b : bands) {
        if (row > b.last)
            continue;
        QString text = QString::fromLatin1(b.moral) + kLineBreak + QStringLiteral("Capitol Per Season") + kLineBreak +
                       QString::fromLatin1(b.capital);
        if (b.promoted)
            text += kLineBreak + QStringLiteral("Just Promoted");
        return text;
    }
    return {};
}

} // namespace football
