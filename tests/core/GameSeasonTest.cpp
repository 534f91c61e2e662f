/*
 * Drives a Season through loading, team choice, the statistics table, match days, the boot room
 * and the season's end, and checks the state each step leaves behind. The helpers build the state
 * most tests start from. Chosen runs Start, a row click, Done and Start in that order. Play queues
 * the two die draws and ticks until rolling stops. Saves collects each save as a FootballRecord
 * through the SaveGame callback. ScriptedRandom supplies the draws and records the seeds, so every
 * result and every re-seed is fixed for each case.
 */
#include "game/GameSeason.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>

using namespace football;

namespace football {
// Lets gtest print a FootballRecord's three texts in failure messages instead of raw bytes; gtest
// finds it by argument-dependent lookup, which is why it lives in namespace football.
void PrintTo(const FootballRecord& r, std::ostream* out)
{
    *out << '{' << r.TeamLine.toStdString() << " | " << r.Place.toStdString() << " | " << r.Capital.toStdString() << '}';
}
} // namespace football

namespace {
// The line of a team with 0 played, "0" points and "0" goals for and against; LeagueRow's
// arguments run team, played, points, goals for, goals against, as the final-table checks show.
QString FreshRow(int team) { return LeagueRow(team, 0, "0", "0", "0"); }

// A draw that gives the die face wanted.
double Face(int face) { return (face - 0.5) / 6.0; }

// Records every save as the three texts it would store.
struct Saves {
    // In call order; the tests index it to tell a first save from a second.
    std::vector<FootballRecord> records;
    // The callback holds references to both this Saves and the season, so both must outlive every
    // call of it.
    SaveGame to(const Season& season)
    {
        // Saved() is read when the callback runs, so each record shows the season at that moment,
        // not at the moment to() was called.
        return [this, &season] { records.push_back(season.Saved()); };
    }
};

// A new game with `team` chosen and its match day open, as Start, a row click, Done and Start
// again leave it.
Season Chosen(int team)
{
    // An empty record means no team and a balance of 0.
    Season s = LoadSeason({});
    Saves saves;
    // With no team chosen, Start opens the table for choosing and grants 10,000,000.
    Start(s);
    ClickRow(s, team);
    // Done swaps row 6's team into row 16 and saves; the local Saves dies at return, so later
    // saves need a Saves of their own.
    Done(s, saves.to(s));
    // Now that a team is chosen, the second Start opens the match day and grants no more money.
    Start(s);
    return s;
}

// One match from Begin to its result, the faces of the user's and the opponent's die given.
void Play(Season& s, ScriptedRandom& random, int userFace, int opponentFace)
{
    // Queued before Begin; the cases that use Play record two seeds, one per side, so these two
    // draws decide the result.
    random.queue({Face(userFace), Face(opponentFace)});
    Begin(s, random, [] {});
    int ticks = 0;
    // The cap of 20 ends a loop that never clears rolling, and the assert then demands exactly ten
    // ticks.
    while (s.rolling && ticks < 20) {
        Tick(s, random);
        ++ticks;
    }
    // A failing ASSERT here returns only from Play, so the calling test still runs its later
    // checks against a half-played match.
    ASSERT_EQ(ticks, 10);
}
} // namespace

// ---- loading ------------------------------------------------------------------------------------------

TEST(GameLoad, AnEmptyRecordGivesTheFreshTableAndNoTeam)
{
    // With no saved record, every row holds its own team, unplayed and unmarked.
    const Season s = LoadSeason({});
    for (int k = 1; k <= kTeams; ++k) {
        EXPECT_EQ(s.rows[size_t(k)], FreshRow(k)) << k;
        EXPECT_EQ(s.marks[size_t(k)], RowMark::Plain) << k;
    }
    EXPECT_TRUE(s.teamLine.isEmpty());
    EXPECT_TRUE(s.place.isEmpty());
    EXPECT_TRUE(s.capital.isEmpty());
    EXPECT_EQ(s.balance, 0);
    // Nothing is shown until Start.
    EXPECT_EQ(s.page, Page::None);
    // A new game starts at the lowest morale, with the first face icon.
    EXPECT_EQ(s.moral, Moral::Poor);
    EXPECT_EQ(s.moralFace, "Face0.ico");
    EXPECT_TRUE(s.startEnabled);
}

// The team named by the saved line moves to row 16 and team 16 takes its old row. The capital text
// is read into a qint32: text that is not a number becomes 0, and an oversized value is clamped to
// 2147483647 and shown that way.
TEST(GameLoad, TheSavedTeamReturnsToRowSixteenAndItsCapitalIsSpent)
{
    const struct {
        const char* what;
        FootballRecord saved;
        // Cases 3 and 12 swap, the same as 6.
        int team;        // in row 16 after the load, 0 when no team is chosen
        QString capital; // as shown
        qint32 balance;
    } cases[] = {
        {"saved at Done", {FreshRow(6), "16", "10000000"}, 6, "10000000", 10'000'000},
        {"saved in a season", {UserRow(FreshRow(3), 11, "17", "12", "9"), "9", "4000000"}, 3, "4000000", 4'000'000},
        {"saved at a season's end", {LeagueRow(12, 30, "61", "50", "40"), "4", "-500"}, 12, "-500", -500},
        {"a row of no team", {"Nobody United   0   0", "3", "5000000"}, 0, "5000000", 5'000'000},
        {"a capital that is no number", {FreshRow(6), "top", "lots"}, 6, "0", 0},
        {"a capital beyond the range", {FreshRow(6), "1", "99999999999"}, 6, "2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Season s = LoadSeason(c.saved);
        // A line naming no known team gives no teamLine, yet its place is still loaded.
        EXPECT_EQ(s.teamLine, c.team ? c.saved.TeamLine : QString());
        EXPECT_EQ(s.place, c.saved.Place);
        // The shown capital is rewritten from the balance, so "lots" shows as "0".
        EXPECT_EQ(s.capital, c.capital);
        EXPECT_EQ(s.balance, c.balance);
        const int inRow16 = c.team ? c.team : kTeams;
        // Row 16 is a fresh line even when the saved line has 11 or 30 matches played; only the
        // team moves.
        EXPECT_EQ(s.rows[kTeams], FreshRow(inRow16));
        // When the saved team is already team 16, no other row changes.
        if (c.team && c.team != kTeams) {
            EXPECT_EQ(s.rows[size_t(c.team)], FreshRow(kTeams));
        }
    }
}

// ---- team choice and the league table -------------------------------------------------------------------

TEST(GameTeamChoice, ChoosingChelseaSavesTwiceAndMovesItToRowSixteen)
{
    Season s = LoadSeason({});
    Saves saves;
    // The first Start opens the choice and grants the starting 10,000,000.
    Start(s);
    EXPECT_EQ(s.page, Page::Table);
    EXPECT_TRUE(s.choosing);
    EXPECT_TRUE(s.doneOffered);
    EXPECT_FALSE(s.startEnabled);
    EXPECT_EQ(s.header, "You Have Chosen");
    EXPECT_EQ(s.capital, "10000000");
    EXPECT_EQ(s.balance, 10'000'000);

    // A click in choose mode marks the row Clicked and takes its line as the team line, but the
    // table stays as it was until Done.
    ClickRow(s, 6);
    EXPECT_EQ(s.marks[6], RowMark::Clicked);
    EXPECT_EQ(s.teamLine, FreshRow(6));
    // Done saves twice around the swap.
    Done(s, saves.to(s));
    // First as the choice stands, then with the new team's position.
    ASSERT_EQ(saves.records.size(), 2u);
    // The fields run TeamLine, Place, Capital, the order PrintTo writes them in.
    EXPECT_EQ(saves.records[0], (FootballRecord{FreshRow(6), "", "10000000"}));
    EXPECT_EQ(saves.records[1], (FootballRecord{FreshRow(6), "16", "10000000"}));
    EXPECT_EQ(s.rows[6], FreshRow(16));
    EXPECT_EQ(s.rows[16], FreshRow(6));
    for (int k = 1; k <= kTeams; ++k)
        EXPECT_EQ(s.marks[size_t(k)], k == 16 ? RowMark::Marked : RowMark::Plain) << k;
    // Team names are padded to 15 characters: "Chelsea" plus eight spaces.
    EXPECT_EQ(s.header, "You Have Chosen\r\nChelsea        ");
    EXPECT_TRUE(s.chooseOffered);
    EXPECT_FALSE(s.doneOffered);
    EXPECT_TRUE(s.startEnabled);

    // Start now skips the grant because a team is chosen.
    Start(s); // the match day, and no more money
    EXPECT_EQ(s.page, Page::MatchDay);
    EXPECT_EQ(s.fixture, "Start Game");
    EXPECT_EQ(s.balance, 10'000'000);
    EXPECT_FALSE(s.chooseOffered);
    EXPECT_FALSE(s.startEnabled);
}

// Done with no click leaves teamLine empty, yet userTeam already names row 16's team.
TEST(GameTeamChoice, DoneWithoutAClickRowSixteenAndChoosingAgain)
{
    Season s = LoadSeason({});
    Saves saves;
    Start(s);
    Done(s, saves.to(s));
    EXPECT_TRUE(s.teamLine.isEmpty());
    EXPECT_EQ(s.userTeam, "Hamburg        ");
    // Start without a chosen team reopens the choice and does not grant a second 10,000,000.
    Start(s); // still no team: the choice again, and no second grant
    EXPECT_EQ(s.page, Page::Table);
    EXPECT_EQ(s.balance, 10'000'000);

    // Choosing row 16 itself swaps nothing.
    ClickRow(s, 16);
    Done(s, saves.to(s));
    EXPECT_EQ(s.rows[16], FreshRow(16));
    EXPECT_EQ(s.teamLine, FreshRow(16));

    // ChooseAgain clears the header and reopens the choice; the next Done swaps row 2 with
    // whatever row 16 holds.
    ChooseAgain(s);
    EXPECT_TRUE(s.choosing);
    EXPECT_TRUE(s.header.isEmpty());
    ClickRow(s, 2);
    Done(s, saves.to(s));
    EXPECT_EQ(s.rows[16], FreshRow(2));
    EXPECT_EQ(s.rows[2], FreshRow(16));
}

TEST(GameTeamChoice, StatisticsDescribeTheClickedRowAndMarkTheLastPlace)
{
    // Place "4" is last season's finish, and that row shows as Marked.
    Season s = LoadSeason({FreshRow(6), "4", "1000"});
    Start(s);
    ShowStatistics(s);
    EXPECT_EQ(s.page, Page::Table);
    EXPECT_TRUE(s.backOffered);
    EXPECT_FALSE(s.choosing);

    // Outside choose mode a click only describes the row: its padded name and its position text.
    ClickRow(s, 9);
    EXPECT_EQ(s.header, "Madrid         ");
    EXPECT_EQ(s.subHeader, PositionDescription(9));
    EXPECT_EQ(s.marks[9], RowMark::Clicked);
    EXPECT_EQ(s.marks[4], RowMark::Marked);

    // The row of the last place: red again, the texts as they were.
    ClickRow(s, 4);
    EXPECT_EQ(s.marks[4], RowMark::Marked);
    EXPECT_EQ(s.marks[9], RowMark::Plain);
    EXPECT_EQ(s.header, "Madrid         ");

    // Row 16, the user's, turns red when it is the row shown on the match day.
    ClickRow(s, 16);
    EXPECT_EQ(s.marks[16], RowMark::Marked);

    // Back returns to the match day and withdraws the Back button.
    Back(s);
    EXPECT_EQ(s.page, Page::MatchDay);
    EXPECT_FALSE(s.backOffered);

    // With no known place nothing turns red.
    s.place.clear();
    ShowStatistics(s);
    ClickRow(s, 2);
    for (int k = 1; k <= kTeams; ++k)
        EXPECT_EQ(s.marks[size_t(k)], k == 2 ? RowMark::Clicked : RowMark::Plain) << k;
}

// ---- the match day --------------------------------------------------------------------------------------

TEST(GameMatchDay, TheDiceMeetOnTheTenthTickAndDecideTheMatch)
{
    ScriptedRandom random;
    Season s = Chosen(6);
    // Begin advances matchNumber from 0 to 1 and locks the match buttons while the dice roll.
    Begin(s, random, [] {});
    EXPECT_EQ(s.matchNumber, 1);
    EXPECT_TRUE(s.rolling);
    EXPECT_FALSE(s.matchButtonsEnabled);
    EXPECT_EQ(s.fixture, "Chelsea         V   Red Star       ");
    EXPECT_EQ(s.venue, "At Home");
    // Nine ticks leave the dice moving, the scores hidden and the points untouched.
    for (int tick = 1; tick <= 9; ++tick)
        Tick(s, random);
    EXPECT_EQ(s.userDieLeft, 1920);
    EXPECT_FALSE(s.scoresShown);
    EXPECT_EQ(s.points, "0");
    random.queue({Face(6), Face(4)}); // table A: 2 to 0
    Tick(s, random);
    EXPECT_EQ(s.userDieLeft, 2120);
    EXPECT_EQ(s.opponentDieLeft, 3640);
    EXPECT_FALSE(s.rolling);
    EXPECT_TRUE(s.scoresShown);
    EXPECT_TRUE(s.matchButtonsEnabled);
    EXPECT_EQ(s.userGoals, 2);
    EXPECT_EQ(s.opponentGoals, 0);
    // The result is written into the user's line: 1 played, 3 points, 2 goals for, 0 against.
    EXPECT_EQ(s.teamLine, UserRow(FreshRow(6), 1, "3", "2", "0"));

    // The next match puts the dice back first.
    Begin(s, random, [] {});
    // One tick into the new match shows the dice back at their start positions.
    Tick(s, random);
    EXPECT_EQ(s.userDieLeft, 320);
    EXPECT_EQ(s.opponentDieLeft, 5440);
    EXPECT_FALSE(s.scoresShown);
}

// Opponents by match: 1 faces row 15, 9 row 7, 10 row 6, 14 row 2, 15 row 1, 16 row 15, 30 row 1;
// odd matches are at home.
TEST(GameMatchDay, FixturesOfTheSeason)
{
    ScriptedRandom random;
    Season s = Chosen(6);
    const struct {
        int match;
        int row;
        const char* venue;
    } cases[] = {{1, 15, "At Home"}, {9, 7, "At Home"}, {10, 6, "Away"}, {14, 2, "Away"},
                 {15, 1, "At Home"}, {16, 15, "Away"},   {30, 1, "Away"}};
    for (const auto& c : cases) {
        // Begin advances matchNumber before it picks the fixture, so match n is set up from n - 1.
        s.matchNumber = c.match - 1;
        Begin(s, random, [] {});
        // Matches 9 and 10 show "Play Game" on the user's side.
        const QString side = c.match == 9 || c.match == 10 ? "Play Game" : "Chelsea        ";
        EXPECT_EQ(s.fixture, side + " V   " + TeamKey(s.rows[size_t(c.row)])) << c.match;
        EXPECT_EQ(s.venue, c.venue) << c.match;
    }
}

TEST(GameMatchDay, ResultsByMoraleVenueAndLastPlace)
{
    const struct {
        const char* what;
        const char* place;
        Moral moral;
        int match; // odd at home, even away
        int userFace, opponentFace;
        int userGoals, opponentGoals;
        const char* points;
        Moral after;
        const char* help;
    } cases[] = {
        {"a win at High at home", "16", Moral::High, 1, 6, 1, 4, 1, "3", Moral::High, ""},
        {"a draw at High at home", "16", Moral::High, 1, 1, 1, 1, 1, "1", Moral::Average, "A Draw Is Bad For Moral"},
        {"a defeat at Average after 13th", "13", Moral::Average, 1, 1, 6, 0, 3, "0", Moral::Average, ""},
        {"a defeat at Average after 5th", "5", Moral::Average, 1, 1, 6, 0, 3, "0", Moral::Poor,
         "A Home Defeat Is Bad For Moral"},
        {"table A's sixth face", "16", Moral::Poor, 1, 6, 4, 2, 0, "3", Moral::Poor, ""},
        {"table D's fourth face", "16", Moral::Good, 1, 4, 1, 2, 0, "3", Moral::Good, ""},
        {"table E's third face", "16", Moral::Good, 2, 3, 1, 1, 0, "3", Moral::Good, ""},
        {"last season's champions", "1", Moral::Poor, 1, 1, 4, 2, 3, "0", Moral::Poor, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedRandom random;
        // The place is given through the saved record because it selects the result table: place
        // "1" turns faces 1 against 4 into a 2 to 3 defeat.
        Season s = LoadSeason({FreshRow(6), c.place, "1000"});
        Start(s);
        // Set after Start, since Start derives morale from last season's place.
        s.moral = c.moral;
        s.matchNumber = c.match - 1;
        Play(s, random, c.userFace, c.opponentFace);
        EXPECT_EQ(s.userGoals, c.userGoals);
        EXPECT_EQ(s.opponentGoals, c.opponentGoals);
        EXPECT_EQ(s.points, c.points);
        EXPECT_EQ(s.goalsFor, QString::number(c.userGoals));
        EXPECT_EQ(s.goalsAgainst, QString::number(c.opponentGoals));
        EXPECT_EQ(s.moral, c.after);
        EXPECT_EQ(s.help, c.help);
        // No tactic survives a played match.
        EXPECT_FALSE(s.strongTactic);
        // Each roll re-seeds with the side's previous roll.
        EXPECT_EQ(random.seeds, (std::vector<double>{0, 0}));
    }
}

TEST(GameMatchDay, ABoughtTacticDecidesTheChampionsMatchAlone)
{
    ScriptedRandom random;
    // At place 1, Start grants 25,000,000, which pays for the tactic on sale at match 1.
    Season s = LoadSeason({FreshRow(6), "1", "0"});
    Start(s);
    Play(s, random, 1, 1); // the strong table: 2 to 0
    EXPECT_EQ(s.points, "3");
    OpenBootRoom(s);
    Agree(s, [] {}); // match 1 sells the gamble
    ASSERT_TRUE(s.gambleTactic);
    Play(s, random, 1, 1); // the gamble: 4 to 6, one result only
    EXPECT_EQ(s.userGoals, 4);
    EXPECT_EQ(s.opponentGoals, 6);
    // The 4 to 6 defeat adds no points to the 3 already held.
    EXPECT_EQ(s.points, "3");
    // The goal count sums both matches: 2 + 4.
    EXPECT_EQ(s.goalsFor, "6");
    // The second match's seeds are 1 and 1, the faces both sides rolled in the first match.
    EXPECT_EQ(random.seeds, (std::vector<double>{0, 0, 1, 1}));
    EXPECT_FALSE(s.gambleTactic || s.strongTactic || s.boostTactic);
}

// ---- the boot room --------------------------------------------------------------------------------------

TEST(GameBootRoom, OpensWithItsHintAndTheLastOffer)
{
    ScriptedRandom random;
    Season s = Chosen(6);
    OpenBootRoom(s);
    EXPECT_EQ(s.page, Page::BootRoom);
    EXPECT_EQ(s.help,
              "Press Change To Lift Moral Or Press Agree To Pay For The Tactics.  Press That's It When Finished!");
    // Before the first match, nothing is offered.
    EXPECT_EQ(s.tactics, "No Tactics Available For This Game");
    ThatsIt(s);
    EXPECT_EQ(s.page, Page::MatchDay);

    Play(s, random, 1, 1);
    // After match 1 the room shows offer 1: its description, a blank line, then its cost.
    EXPECT_EQ(s.tactics, OfferAt(1)->description + "\r\n\r\n" + OfferAt(1)->cost);
    // Matches 10 and 11 are played, and the room then shows offer 10.
    s.matchNumber = 9;
    Play(s, random, 1, 1);
    Play(s, random, 1, 1);
    EXPECT_EQ(s.matchNumber, 11);
    EXPECT_EQ(s.tactics, OfferAt(10)->description + "\r\n\r\n" + OfferAt(10)->cost);
}

// Each Change costs 1,000,000 and lifts morale one step, with its face icon, and saves. At High it
// neither charges nor saves, so the four steps leave three records.
TEST(GameBootRoom, ChangeBuysMoraleStepByStepUntilHighOrBankrupt)
{
    Season s = Chosen(6);
    Saves saves;
    const struct {
        Moral moral;
        const char* face;
        const char* capital;
    } steps[] = {{Moral::Average, "Face1.ico", "9000000"},
                 {Moral::Good, "Face2.ico", "8000000"},
                 {Moral::High, "Face3.ico", "7000000"},
                 {Moral::High, "Face3.ico", "7000000"}}; // nothing more to buy
    for (const auto& step : steps) {
        Change(s, saves.to(s));
        EXPECT_EQ(s.moral, step.moral);
        EXPECT_EQ(s.moralFace, step.face);
        EXPECT_EQ(s.capital, step.capital);
    }
    EXPECT_EQ(s.help, "You Can't Offer Enough Money To Raise The Moral Any Higher");
    ASSERT_EQ(saves.records.size(), 3u);
    EXPECT_EQ(saves.records.back().Capital, "7000000");

    // With 500,000 at Good, Change still charges 1,000,000: the balance goes to -500,000, morale
    // becomes Bankrupt and the face keeps Face2.ico.
    Season poor = Chosen(6);
    poor.balance = 500'000;
    poor.moral = Moral::Good;
    poor.moralFace = "Face2.ico";
    Change(poor, saves.to(poor));
    EXPECT_EQ(poor.balance, -500'000);
    EXPECT_EQ(poor.capital, "-500000");
    EXPECT_EQ(poor.moral, Moral::Bankrupt);
    EXPECT_EQ(poor.moralFace, "Face2.ico");
    EXPECT_EQ(saves.records.back().Capital, "-500000");
    // Once Bankrupt, Change neither charges nor saves, so the record count stays at 4.
    Change(poor, saves.to(poor));
    EXPECT_EQ(poor.balance, -500'000);
    EXPECT_EQ(saves.records.size(), 4u);
}

TEST(GameBootRoom, AgreeBuysTheTacticOnOffer)
{
    const struct {
        int match;
        qint32 balance;
        // For example, 3,000,000 less a price of 2,500,000 leaves 500,000; a balance equal to the
        // price, as at match 27, is enough.
        qint32 left; // -1: refused
        Moral moral;
    } cases[] = {
        {2, 4'000'000, -1, Moral::Poor},        {1, 3'000'000, 500'000, Moral::Poor},
        {5, 10'000'000, 8'000'000, Moral::High}, {11, 5'000'000, 4'000'000, Moral::High},
        {27, 2'000'000, 0, Moral::Poor},
        // The offer of matches 18 to 21 reads "1.500.000" and is sold for 1,000,000.
        {18, 1'200'000, 200'000, Moral::Poor},   {21, 1'000'000, 0, Moral::Poor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.match);
        Season s = Chosen(6);
        Saves saves;
        // Set directly and not from a played match; SaleAt(c.match) names what is on sale at that
        // number.
        s.matchNumber = c.match;
        s.balance = c.balance;
        OpenBootRoom(s);
        Agree(s, saves.to(s));
        const bool bought = c.left >= 0;
        EXPECT_EQ(s.balance, bought ? c.left : c.balance);
        EXPECT_EQ(s.page, bought ? Page::MatchDay : Page::BootRoom);
        // A refusal leaves the room open and Agree still enabled.
        EXPECT_EQ(s.agreeEnabled, !bought);
        // The match 5 and 11 cases expect High afterwards, while the others keep Poor.
        EXPECT_EQ(s.moral, c.moral);
        const Tactic tactic = SaleAt(c.match)->tactic;
        EXPECT_EQ(s.gambleTactic, bought && tactic == Tactic::Gamble);
        EXPECT_EQ(s.strongTactic, bought && tactic == Tactic::Strong);
        EXPECT_EQ(s.boostTactic, bought && tactic == Tactic::Boost);
        // A refusal saves nothing.
        EXPECT_EQ(saves.records.size(), bought ? 1u : 0u);
        if (bought) {
            EXPECT_EQ(saves.records[0].Capital, QString::number(c.left));
        }
    }

    // Before the first match nothing is sold: the room saves and closes.
    Season s = Chosen(6);
    Saves saves;
    OpenBootRoom(s);
    Agree(s, saves.to(s));
    EXPECT_EQ(s.balance, 10'000'000);
    EXPECT_FALSE(s.gambleTactic || s.strongTactic || s.boostTactic);
    EXPECT_EQ(saves.records.size(), 1u);
    EXPECT_EQ(s.page, Page::MatchDay);
}

// ---- the season's start and end ----------------------------------------------------------------------------

TEST(GameSeasonEnd, StartGivesTheMoneyOfLastSeasonsPlace)
{
    // The grant follows last season's place: 5th and 12th add 15,000,000, 1st adds 25,000,000,
    // 14th and 16th add 10,000,000. For example, -200 + 15,000,000 = 14,999,800, and an empty
    // capital counts as 0. Morale starts High for 1st, 5th and 12th, and Poor for 14th and 16th.
    const struct {
        const char* place;
        const char* capital;
        const char* shown;
        Moral moral;
    } cases[] = {{"5", "3000000", "18000000", Moral::High},
                 {"14", "3000000", "13000000", Moral::Poor},
                 {"1", "0", "25000000", Moral::High},
                 {"12", "-200", "14999800", Moral::High},
                 {"16", "", "10000000", Moral::Poor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        Season s = LoadSeason({FreshRow(6), c.place, c.capital});
        Start(s);
        EXPECT_EQ(s.capital, c.shown);
        EXPECT_EQ(QString::number(s.balance), c.shown);
        EXPECT_EQ(s.moral, c.moral);
        EXPECT_EQ(s.page, Page::MatchDay);
    }
}

TEST(GameSeasonEnd, TheFinalTableListsEveryTeamOnceWithTheUserInItsPlace)
{
    const struct {
        const char* points;
        int place;
    } cases[] = {{"80", 1}, {"66", 3}, {"10", 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        ScriptedRandom random;
        Saves saves;
        Season s = Chosen(6);
        // With 30 matches played, Begin ends the season instead of starting a match.
        s.matchNumber = 30;
        s.points = c.points;
        s.goalsFor = "44";
        s.goalsAgainst = "33";
        // United rolls 3 (78 points); every other band its lowest.
        random.queue({0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        Begin(s, random, saves.to(s));
        EXPECT_FALSE(s.rolling); // no match is played after the last
        // The match counter resets for the next season.
        EXPECT_EQ(s.matchNumber, 0);
        EXPECT_EQ(s.page, Page::Table);
        EXPECT_TRUE(s.reStartOffered);
        EXPECT_EQ(s.place, QString::number(c.place));
        EXPECT_EQ(s.rows[size_t(c.place)], LeagueRow(6, 30, c.points, "44", "33"));
        // The set proves that every row names a distinct, known team, with no unreadable row
        // parsed as 0.
        std::set<int> teams;
        for (int k = 1; k <= kTeams; ++k) {
            teams.insert(TeamOf(s.rows[size_t(k)]));
            EXPECT_EQ(s.marks[size_t(k)], k == c.place ? RowMark::Marked : RowMark::Plain) << k;
        }
        EXPECT_EQ(teams.size(), size_t(kTeams));
        EXPECT_FALSE(teams.count(0));
        // Team 1 finishes with 78 points and takes first place unless the user's 80 beats it.
        EXPECT_EQ(s.rows[c.place == 1 ? 2 : 1], LeagueRow(1, 30, "78", "85", "30"));
        EXPECT_EQ(s.rows[c.place == 16 ? 15 : 16], LeagueRow(16, 30, "13", "15", "75"));
        // Saved before the table is drawn and again with the new place.
        ASSERT_EQ(saves.records.size(), 2u);
        EXPECT_EQ(saves.records[1].Place, QString::number(c.place));
        // Only a first place wins the trophy, and only a last place gets the start-again text.
        EXPECT_EQ(s.trophy, c.place == 1);
        EXPECT_EQ(s.subHeader == "It's Start Again Time", c.place == 16);
        // Each band's roll re-seeds with the one before.
        EXPECT_EQ(random.seeds, (std::vector<double>{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    }
}

TEST(GameSeasonEnd, TheFinalTableKeepsTheClickedRowBlueAndDescribesIt)
{
    ScriptedRandom random;
    Season s = Chosen(6);
    // The click on row 9 survives Back and is carried into the final table.
    ShowStatistics(s);
    ClickRow(s, 9);
    Back(s);
    ASSERT_EQ(s.marks[16], RowMark::Marked);
    s.matchNumber = 30;
    s.points = "66";
    random.queue({0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Begin(s, random, [] {});
    ASSERT_EQ(s.place, "3");
    for (int k = 1; k <= kTeams; ++k)
        EXPECT_EQ(s.marks[size_t(k)], k == 3 ? RowMark::Marked : k == 9 ? RowMark::Clicked : RowMark::Plain) << k;
    EXPECT_EQ(s.header, TeamKey(s.rows[9]));
    EXPECT_EQ(s.subHeader, PositionDescription(9));
}

TEST(GameSeasonEnd, ReStartGivesTheNextSeasonsMoneyAndPutsTheUserBackInRowSixteen)
{
    const struct {
        const char* points;
        qint32 grant;
        Moral moral;
        int place;
    } cases[] = {{"80", 25'000'000, Moral::High, 1}, {"53", 15'000'000, Moral::High, 7}, {"10", 10'000'000, Moral::Poor, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        ScriptedRandom random;
        Saves saves;
        Season s = Chosen(6);
        s.matchNumber = 30;
        s.points = c.points;
        // All draws at their lowest: 80 points take 1st, 53 take 7th and 10 take 16th.
        random.queue({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        Begin(s, random, [] {});
        ASSERT_EQ(s.place, QString::number(c.place));
        ReStart(s, saves.to(s));
        // The grant comes on top of the 10,000,000 Chosen left untouched: 1st adds 25,000,000, 7th
        // 15,000,000 and 16th 10,000,000.
        EXPECT_EQ(s.balance, 10'000'000 + c.grant);
        EXPECT_EQ(s.capital, QString::number(10'000'000 + c.grant));
        EXPECT_EQ(s.moral, c.moral);
        EXPECT_EQ(s.points, "0");
        EXPECT_EQ(s.page, Page::MatchDay);
        EXPECT_FALSE(s.reStartOffered);
        EXPECT_FALSE(s.trophy);
        // The user returns to row 16 with a fresh line and zeroed statistics, and every mark is
        // cleared.
        EXPECT_EQ(s.rows[16], FreshRow(6));
        EXPECT_EQ(s.teamLine, UserRow(FreshRow(6), 0, "0", "0", "0"));
        for (int k = 1; k <= kTeams; ++k)
            EXPECT_EQ(s.marks[size_t(k)], RowMark::Plain) << k;
        ASSERT_EQ(saves.records.size(), 1u);
        EXPECT_EQ(saves.records[0].Capital, s.capital);
    }
}

TEST(GameSeasonEnd, QuitEmptiesTheSaveAndTheMoneyButKeepsTheStage)
{
    ScriptedRandom random;
    Season s = Chosen(6);
    Play(s, random, 1, 1);
    Saves saves;
    // Quit saves an empty record and zeroes the balance, but the page, the match count and the
    // table stay as they were.
    Quit(s, saves.to(s));
    ASSERT_EQ(saves.records.size(), 1u);
    EXPECT_EQ(saves.records[0], FootballRecord{});
    EXPECT_EQ(s.balance, 0);
    EXPECT_EQ(s.page, Page::MatchDay);
    EXPECT_EQ(s.matchNumber, 1);
    EXPECT_EQ(s.rows[16], FreshRow(6));
}
