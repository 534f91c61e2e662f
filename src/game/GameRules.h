#pragma once
// The rules of the football game as plain data and small functions: the sixteen teams and the
// layout of a league row, the fixtures, the result tables and their morale effects, the boot
// room's prices and offers, the season grants and the bands of the final table. The window reads
// its controls, calls these and writes the answers back; nothing here touches a widget.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace football {

// The line break of the game's texts of more than one line.
inline const QString kLineBreak = QStringLiteral("\r\n");

constexpr int kTeams = 16;
constexpr int kMatches = 30;
// The first characters of a row name its team: the longest name with its pad is longer.
constexpr int kTeamKeyLength = 15;

struct Team {
    const char* name;
    int pad; // blanks after the name in a league row
};
// Team k (1 to 16) is Teams()[k - 1].
const std::array<Team, kTeams>& Teams();

// name, pad blanks, played, 12 blanks, points, 14 blanks, for, 15 blanks, against.
QString LeagueRow(int team, int played, const QString& points, const QString& goalsFor, const QString& goalsAgainst);
// The user's row on the match-day page: the team part of row 16, 11 blanks, then the figures.
QString UserRow(const QString& row16, int played, const QString& points, const QString& goalsFor,
                const QString& goalsAgainst);
// The part of a row that names its team.
QString TeamKey(const QString& row);
// The team (1 to 16) that a row names, or 0 when it names none.
int TeamOf(const QString& row);

// The column headers over the user's row and over the league table.
QString StatsHeader();
QString TableHeader();

// The fields of Football.Dat's record: the user's league row, the last final position, the capital.
constexpr int kFootballFields[] = {100, 100, 100};

// ---- match day ---------------------------------------------------------------------------------

struct Fixture {
    int row;   // the opponent's row of the table, 1 to 15
    bool home; // "At Home", else "Away"
};
// Matches 1 to 30: row 15 up to row 1, twice, odd matches at home.
std::optional<Fixture> FixtureOf(int match);
QString VenueText(bool home);

enum class ResultTable { A, B, C, D, E, F, G, Gamble, Strong, Boost };

// The ordinary table for the morale and venue of a match; none for a morale it does not know.
std::optional<ResultTable> NormalTable(const QString& morale, bool home);
// One table decides a match. A tactic the user paid for comes first (the gamble, then the boost),
// then the strong table, bought or earned by last season's title, then the ordinary table.
std::optional<ResultTable> TableForMatch(std::optional<ResultTable> normal, bool gamble, bool strong, bool boost);

// A die face 1 to 6 from a uniform draw u in [0, 1).
int DieFace(double u);
// The goals a face gives each side; every face gives one number, and the score picture shows it.
int UserGoals(ResultTable table, int face);
int OpponentGoals(ResultTable table, int face);
// 3 for a win, 1 for a draw, 0 for a defeat.
int MatchPoints(int userGoals, int opponentGoals);

enum class Moral { Poor, Average, Good, High, Bankrupt };
QString MoralText(Moral moral);
// The face picture of a level, "Face0.ico" to "Face3.ico"; Bankrupt keeps the face it had.
std::optional<QString> MoralFace(Moral moral);
std::optional<Moral> MoralOf(const QString& text);

struct MoralChange {
    Moral moral;
    QString faceFile;
    QString message;
};
// What a result does to the morale: draws and defeats at the ordinary tables lower it; a defeat
// costs more after a final position from 1 to 12 (lastPlace is the reading of that position).
std::optional<MoralChange> MoralAfter(ResultTable table, int userGoals, int opponentGoals, double lastPlace);

// The picture file that shows n goals, "No000.ico" to "No007.ico".
QString ScoreFile(int goals);

// The die faces that keep turning on both dice: eight counters, one per face picture (the
// opponent's four first), each stepping through "No000.ico" to "No006.ico" and wrapping round.
class cDiceFaces {
public:
    static constexpr int kImages = 8;
    int Face(int image) const { return counters_[size_t(image)]; }
    void Advance();

private:
    std::array<int, kImages> counters_{0, 1, 2, 3, 0, 1, 2, 3};
};

// ---- boot room ---------------------------------------------------------------------------------

constexpr qint64 kMoralStepPrice = 1'000'000;

enum class Tactic { Gamble, Strong, Boost };
struct TacticSale {
    qint64 price;
    Tactic tactic;
    bool raisesMoral; // also lifts the morale to "High"
};
// What Agree buys while the match counter stands at matchNumber; nothing at 0 or after 30.
std::optional<TacticSale> SaleAt(int matchNumber);

struct TacticOffer {
    QString description;
    QString cost;
};
// The offer that the start of a match writes into the boot room, for the matches that carry one.
std::optional<TacticOffer> OfferAt(int match);

// ---- money ---------------------------------------------------------------------------------------

// The capital shown as a number text, kept inside the 32-bit range the boot room spends from:
// text that is no number reads as 0, a figure beyond the range stands at its end.
qint32 CapitalValue(const QString& text);
// A sum of money that stops at the ends of the 32-bit range instead of wrapping round.
qint32 AddMoney(qint32 balance, qint64 amount);

// ---- season ------------------------------------------------------------------------------------

// A final position 1 to 16 read from its text, or 0 when the text holds none.
int PlaceOf(const QString& text);

struct Grant {
    qint64 amount;
    bool highMoral;
};
// The money and morale a season opens with, by last season's final position: 25,000,000 and a
// "High" morale for a title, 15,000,000 and "High" for 2 to 12, 10,000,000 for 13 to 16 and for a
// team with no known position.
Grant SeasonGrant(int place);

struct FinalBand {
    int base;
    int range; // the roll adds 1 to range
    int goalsFor;
    int goalsAgainst;
};
// Team k's band is FinalBands()[k - 1].
const std::array<FinalBand, kTeams>& FinalBands();
// The roll 1 to range from a uniform draw u in [0, 1).
int BandRoll(int range, double u);
// The place (1 to 16) of a side with the points given among the others, listed from the top:
// above the first whose points it reaches, so ties go to that side.
int PlaceAmong(double points, const std::vector<int>& othersFromTop);

// What the league table says about a place: morale, money and, low down, "Just Promoted".
QString PositionDescription(int row);

} // namespace football
