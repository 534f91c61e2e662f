#include "GameSeason.h"

#include "shell/Convert.h"
#include "shell/Random.h"

#include <vector>

namespace football {

namespace {
QString AddTo(const QString& total, int amount) { return GeneralText(LeadingNumber(total) + amount); }

void ZeroTotals(Season& s) { s.points = s.goalsFor = s.goalsAgainst = QStringLiteral("0"); }

void ShowBalance(Season& s) { s.capital = WholeText(s.balance); }

void PayFromBalance(Season& s, qint64 price)
{
    s.balance = AddMoney(s.balance, -price);
    ShowBalance(s);
}

void ShowMoral(Season& s, Moral moral)
{
    s.moral = moral;
    if (const auto face = MoralFace(moral))
        s.moralFace = *face;
}

void GiveGrant(Season& s, const Grant& grant)
{
    s.balance = AddMoney(s.balance, grant.amount);
    ShowBalance(s);
    if (grant.highMoral)
        ShowMoral(s, Moral::High);
}

void MarkOnly(Season& s, int row, RowMark mark)
{
    for (int k = 1; k <= kTeams; ++k)
        s.marks[size_t(k)] = k == row ? mark : RowMark::Plain;
}

void PickATeam(Season& s)
{
    // The row is found by the team it names, so that a row saved later in a season, with other
    // figures than the table's, still brings its team back to row 16.
    const QString team = TeamKey(s.teamLine);
    if (team.size() < kTeamKeyLength)
        return;
    for (int k = 1; k < kTeams; ++k) {
        if (TeamKey(s.rows[size_t(k)]) != team)
            continue;
        std::swap(s.rows[size_t(k)], s.rows[kTeams]);
        return;
    }
}

void OpenTeamChoice(Season& s)
{
    s.header = QStringLiteral("You Have Chosen");
    s.subHeader = QStringLiteral("Click A Name And Choose Your Team") + kLineBreak +
                  QStringLiteral("Click Done When Finished") + kLineBreak + kLineBreak +
                  QStringLiteral("Click Start If You Are Happy With Your Choice");
    s.page = Page::Table;
    s.choosing = true;
    PickATeam(s);
    s.doneOffered = true;
}

void LeagePosition(Season& s)
{
    if (const int place = PlaceOf(s.place))
        s.marks[size_t(place)] = RowMark::Marked;
    int clicked = 0;
    for (int k = 1; k <= kTeams && !clicked; ++k)
        if (s.marks[size_t(k)] == RowMark::Clicked)
            clicked = k;
    if (!clicked)
        return;
    s.trophy = false; // the description takes the trophy's place
    s.header = TeamKey(s.rows[size_t(clicked)]);
    s.subHeader = PositionDescription(clicked);
}

// ---- the match day

void ApplyTable(Season& s, Random& random, ResultTable table, double lastPlace)
{
    random.Randomize(s.userRoll);
    s.userRoll = DieFace(random.Rnd());
    s.userGoals = UserGoals(table, s.userRoll);
    random.Randomize(s.opponentRoll);
    s.opponentRoll = DieFace(random.Rnd());
    s.opponentGoals = OpponentGoals(table, s.opponentRoll);
    s.scored = true;

    s.points = AddTo(s.points, MatchPoints(s.userGoals, s.opponentGoals));
    if (const auto change = MoralAfter(table, s.userGoals, s.opponentGoals, lastPlace)) {
        s.help = change->message;
        s.moral = change->moral;
        s.moralFace = change->faceFile;
    }
    // Every goal a table gives is one of its scoring values, so the totals take all of them.
    s.goalsFor = AddTo(s.goalsFor, s.userGoals);
    s.goalsAgainst = AddTo(s.goalsAgainst, s.opponentGoals);
}

void A1Engine(Season& s, Random& random)
{
    const double lastPlace = LeadingNumber(s.place);
    // Last season's champions play every match on the strong table.
    if (lastPlace == 1)
        s.strongTactic = true;
    const auto table = TableForMatch(NormalTable(MoralText(s.moral), s.venue == VenueText(true)), s.gambleTactic,
                                     s.strongTactic, s.boostTactic);
    // A tactic serves one match, whichever table decided it.
    s.gambleTactic = s.strongTactic = s.boostTactic = false;
    if (table)
        ApplyTable(s, random, *table, lastPlace);
}

void FinalPosition(Season& s, Random& random, const SaveGame& save)
{
    // Every team's points come from its band; the user's team then takes the place its own
    // points earn among the other fifteen, so each team stands in the table once.
    const int user = TeamOf(s.rows[kTeams]);
    // Row 16 always names a team; should it ever not, the last band's team makes room.
    const int leaving = user ? user : kTeams;
    std::vector<int> others;
    std::vector<int> otherPoints;
    int roll = 0;
    for (int k = 1; k <= kTeams; ++k) {
        const FinalBand& band = FinalBands()[size_t(k - 1)];
        random.Randomize(roll);
        roll = BandRoll(band.range, random.Rnd());
        if (k == leaving)
            continue;
        others.push_back(k);
        otherPoints.push_back(band.base + roll);
    }
    const double userPoints = LeadingNumber(s.points);
    const int place = PlaceAmong(userPoints, otherPoints);

    for (int row = 1, other = 0; row <= kTeams; ++row) {
        // Red marks the user's row and last place; the rows are new, so an old red mark would
        // point at another team (LeagePosition marks the new place next). The row last clicked
        // stays blue: what it describes is the place, which still holds.
        if (s.marks[size_t(row)] == RowMark::Marked)
            s.marks[size_t(row)] = RowMark::Plain;
        if (row == place) {
            s.rows[size_t(row)] = user ? LeagueRow(user, kMatches, s.points, s.goalsFor, s.goalsAgainst) : s.teamLine;
            continue;
        }
        const int team = others[size_t(other)];
        const FinalBand& band = FinalBands()[size_t(team - 1)];
        s.rows[size_t(row)] = LeagueRow(team, kMatches, WholeText(otherPoints[size_t(other)]), WholeText(band.goalsFor),
                                        WholeText(band.goalsAgainst));
        ++other;
    }
    s.place = WholeText(place);
    save();
    if (userPoints < 12)
        s.subHeader = QStringLiteral("It's Start Again Time");
}

void EndOfSeason(Season& s, Random& random, const SaveGame& save)
{
    save();
    FinalPosition(s, random, save);
    LeagePosition(s);
    s.page = Page::Table;
    s.reStartOffered = true;
    s.matchNumber = 0;
    if (PlaceOf(s.place) == 1)
        s.trophy = true;
}

// The header, venue, user's row and offer of the current match, at Begin and again after its
// result.
void SetUpMatch(Season& s)
{
    s.userTeam = TeamKey(s.teamLine);
    const auto fixture = FixtureOf(s.matchNumber);
    if (!fixture)
        return;
    const QString opponent = TeamKey(s.rows[size_t(fixture->row)]);
    const bool playGame = s.matchNumber == 9 || s.matchNumber == 10;
    s.fixture = (playGame ? QStringLiteral("Play Game") : s.userTeam) + QStringLiteral(" V   ") + opponent;
    s.venue = VenueText(fixture->home);
    s.teamLine = UserRow(s.rows[kTeams], s.matchNumber, s.points, s.goalsFor, s.goalsAgainst);
    if (const auto offer = OfferAt(s.matchNumber))
        s.tactics = offer->description + kLineBreak + kLineBreak + offer->cost;
    s.agreeEnabled = true;
}

void RebuildForNewSeason(Season& s)
{
    // The user's team goes back to row 16; the other fifteen keep their final order above it.
    int user = TeamOf(s.teamLine);
    if (!user)
        user = TeamOf(s.rows[kTeams]);
    if (!user)
        user = kTeams;
    std::vector<int> order;
    for (int row = 1; row <= kTeams; ++row) {
        const int team = TeamOf(s.rows[size_t(row)]);
        if (team && team != user)
            order.push_back(team);
    }
    order.push_back(user);
    for (int row = 1; row <= kTeams && row <= int(order.size()); ++row)
        s.rows[size_t(row)] = LeagueRow(order[size_t(row - 1)], 0, QStringLiteral("0"), QStringLiteral("0"),
                                        QStringLiteral("0"));
    s.teamLine = UserRow(s.rows[kTeams], 0, s.points, s.goalsFor, s.goalsAgainst);
}
} // namespace

Season LoadSeason(const FootballRecord& saved)
{
    Season s;
    s.teamLine = saved.TeamLine;
    s.place = saved.Place;
    s.capital = saved.Capital;
    // The boot room spends the capital the user sees: one figure, so that the first purchase
    // after a load cannot replace a saved capital by a different sum. A capital that is no number
    // is read as the game reads it, and shown so.
    s.balance = CapitalValue(saved.Capital);
    if (!saved.Capital.isEmpty())
        ShowBalance(s);
    for (int k = 1; k <= kTeams; ++k) {
        s.rows[size_t(k)] = LeagueRow(k, s.matchNumber, s.points, s.goalsFor, s.goalsAgainst);
        s.marks[size_t(k)] = RowMark::Plain;
    }
    // A saved row that names no team cannot be played on: the game starts as if no team was
    // chosen, and keeps the position and capital.
    if (TeamOf(s.teamLine) == 0)
        s.teamLine.clear();
    PickATeam(s);
    return s;
}

// ---- team choice and the league table

void Start(Season& s)
{
    if (s.teamLine.isEmpty())
        OpenTeamChoice(s);
    if (!s.seasonGranted) {
        s.seasonGranted = true;
        // A new team has no capital yet and gets its first 10,000,000; a saved team gets the
        // money its last final position earns.
        GiveGrant(s, s.capital.isEmpty() ? Grant{10'000'000, false} : SeasonGrant(PlaceOf(s.place)));
    }
    if (!s.teamLine.isEmpty()) {
        s.page = Page::MatchDay;
        s.doneOffered = false;
        s.chooseOffered = false; // the team is settled for the season
        s.subHeader.clear();     // and the choosing hints are done with
        s.fixture = QStringLiteral("Start Game");
    }
    ZeroTotals(s);
    s.startEnabled = false;
}

void ClickRow(Season& s, int row)
{
    MarkOnly(s, row, RowMark::Clicked);
    if (s.choosing)
        s.teamLine = s.rows[size_t(row)];
    if (row == kTeams && s.rows[kTeams] == s.teamLine && !s.choosing)
        s.marks[kTeams] = RowMark::Marked;
    if (!s.choosing && !s.doneOffered && !s.chooseOffered)
        LeagePosition(s);
}

void Done(Season& s, const SaveGame& save)
{
    save();
    s.choosing = false;
    PickATeam(s);
    if (s.place.isEmpty())
        s.place = WholeText(kTeams);
    if (s.capital.isEmpty()) {
        s.balance = AddMoney(s.balance, 10'000'000);
        ShowBalance(s);
    }
    save();
    MarkOnly(s, kTeams, RowMark::Marked);
    s.userTeam = TeamKey(s.rows[kTeams]);
    s.header = QStringLiteral("You Have Chosen") + kLineBreak + s.userTeam;
    s.chooseOffered = true;
    s.doneOffered = false;
    s.startEnabled = true;
}

void ChooseAgain(Season& s)
{
    s.doneOffered = true;
    s.header.clear();
    s.choosing = true;
}

void ShowStatistics(Season& s)
{
    s.page = Page::Table;
    s.choosing = false;
    s.doneOffered = false;
    s.chooseOffered = false;
    s.backOffered = true;
}

void Back(Season& s)
{
    s.page = Page::MatchDay;
    s.backOffered = false;
}

// ---- the match day

void Begin(Season& s, Random& random, const SaveGame& save)
{
    ++s.matchNumber;
    if (s.matchNumber > kMatches) {
        // The press after the last match ends the season. No dice roll for it, so no result
        // lands in the finished season or the next one.
        s.userTeam = TeamKey(s.teamLine);
        EndOfSeason(s, random, save);
        return;
    }
    s.rolling = true;
    SetUpMatch(s);
    s.matchButtonsEnabled = false;
}

void Tick(Season& s, Random& random)
{
    if (s.userDieLeft > 2000) {
        // The dice still stand where the last match ended: back to their places.
        s.userDieLeft -= 2000;
        s.opponentDieLeft += 2000;
        s.scoresShown = false;
    }
    s.userDieLeft += 200;
    if (s.userDieLeft > 2000) {
        s.scoresShown = true;
        A1Engine(s, random);
        SetUpMatch(s);
        s.matchButtonsEnabled = true;
        s.rolling = false;
    }
    s.opponentDieLeft -= 200;
}

// ---- the boot room

void OpenBootRoom(Season& s)
{
    s.page = Page::BootRoom;
    s.help = QStringLiteral(
        "Press Change To Lift Moral Or Press Agree To Pay For The Tactics.  Press That's It When Finished!");
    if (s.tactics.isEmpty())
        s.tactics = QStringLiteral("No Tactics Available For This Game");
}

void Change(Season& s, const SaveGame& save)
{
    const Moral moral = s.moral;
    if (moral == Moral::High) {
        s.help = QStringLiteral("You Can't Offer Enough Money To Raise The Moral Any Higher");
        return;
    }
    if (moral == Moral::Bankrupt)
        return;
    s.balance = AddMoney(s.balance, -kMoralStepPrice);
    if (s.balance < 0)
        s.moral = Moral::Bankrupt; // the face stays as it was
    ShowBalance(s);
    save();
    if (s.balance >= 0)
        ShowMoral(s, Moral(int(moral) + 1));
}

void Agree(Season& s, const SaveGame& save)
{
    if (const auto sale = SaleAt(s.matchNumber)) {
        if (s.balance < sale->price)
            return; // not enough money: the room stays open
        PayFromBalance(s, sale->price);
        (sale->tactic == Tactic::Gamble   ? s.gambleTactic
         : sale->tactic == Tactic::Strong ? s.strongTactic
                                          : s.boostTactic) = true;
        if (sale->raisesMoral)
            ShowMoral(s, Moral::High);
        s.agreeEnabled = false;
    }
    save();
    s.page = Page::MatchDay;
}

void ThatsIt(Season& s) { s.page = Page::MatchDay; }

// ---- between seasons

void ReStart(Season& s, const SaveGame& save)
{
    s.marks.fill(RowMark::Plain);
    GiveGrant(s, SeasonGrant(PlaceOf(s.place)));
    ZeroTotals(s);
    RebuildForNewSeason(s);
    save();
    s.trophy = false;
    s.page = Page::MatchDay;
    s.fixture = QStringLiteral("Start Game");
    s.reStartOffered = false;
}

void Quit(Season& s, const SaveGame& save)
{
    s.teamLine.clear();
    s.place.clear();
    s.capital.clear();
    save();
    // The money to spend is the capital shown, and that is gone with the rest of the save. The
    // rest of the game stays as it was left.
    s.balance = 0;
}

} // namespace football
