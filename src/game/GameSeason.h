#pragma once
// The football game as the window shows it, held without a widget: the saved texts, the league
// table with its marks, the season's figures, the money, the morale and the tactics, which page is
// open and what it offers, and where the two dice stand. Each function below is one thing the
// user does (or the timer does); the window calls it and then draws the season into its controls.
// The functions that write Football.Dat take the window's save, which stores the three saved
// texts as they stand at that moment (Done stores twice, before and after its defaults).

#include "GameRules.h"

#include <QString>
#include <array>
#include <functional>

class Random;

namespace football {

// The record of Football.Dat: the user's row, the last final position and the capital.
struct FootballRecord {
    QString TeamLine;
    QString Place;
    QString Capital;
    bool operator==(const FootballRecord&) const = default;
};

// A table row's colour: white, blue for the row clicked last, red for the user's row or place.
enum class RowMark { Plain, Clicked, Marked };

// The page on show: none (only Start and Quit), the league table, the match day or the boot room.
enum class Page { None, Table, MatchDay, BootRoom };

struct Season {
    // ---- the three texts Football.Dat keeps
    QString teamLine; // the user's row on the match-day page
    QString place;    // the last final position, "1" to "16", or empty
    QString capital;  // the money shown, a whole-number text, or empty

    // ---- the league table; row 16 is the user's team
    std::array<QString, kTeams + 1> rows;   // 1 to 16
    std::array<RowMark, kTeams + 1> marks{}; // 1 to 16
    bool choosing = false;                   // a row click chooses the user's team
    QString userTeam;

    // ---- the season
    int matchNumber = 0; // 0 before the first match, 1 to 30 during the season
    QString points = QStringLiteral("0");
    QString goalsFor = QStringLiteral("0");
    QString goalsAgainst = QStringLiteral("0");
    // The money the boot room spends; the capital shows it after every change.
    qint32 balance = 0;
    // Whether this season's money has been given: Start gives it once, for a new team or for a
    // season resumed from the file.
    bool seasonGranted = false;
    int userRoll = 0;
    int opponentRoll = 0;
    int userGoals = 0;
    int opponentGoals = 0;
    bool scored = false; // a result has set the score pictures
    bool gambleTactic = false;
    bool strongTactic = false;
    bool boostTactic = false;
    Moral moral = Moral::Poor;
    QString moralFace = QStringLiteral("Face0.ico");

    // ---- what the pages show and offer
    Page page = Page::None;
    QString fixture;   // the match's header
    QString venue;     // "At Home" or "Away"
    QString help;      // the boot room's hint or the last morale message
    QString tactics;   // the boot room's offer
    QString header;    // beside the table
    QString subHeader; // under it
    bool trophy = false; // shown in the headers' place
    bool doneOffered = false;
    bool chooseOffered = false;
    bool reStartOffered = false;
    bool backOffered = false;
    bool startEnabled = true;
    bool matchButtonsEnabled = true; // Begin, Boot Room and Statistics, off while the dice roll
    bool agreeEnabled = true;

    // ---- the dice, by their left edges in twips; a match ends when the user's passes 2000
    int userDieLeft = 120;
    int opponentDieLeft = 5640;
    bool rolling = false;     // the dice are moving towards each other
    bool scoresShown = false; // the dice show the goals instead of their turning faces

    FootballRecord Saved() const { return {teamLine, place, capital}; }
};

// Stores the saved texts as they stand.
using SaveGame = std::function<void()>;

// The game as a load from the saved record leaves it: the table in name order with the saved
// team, if any, in row 16, no page open, the morale "Poor", and the saved capital to spend. A
// saved row that names no team leaves no team chosen; the position and capital stay.
Season LoadSeason(const FootballRecord& saved);

// ---- team choice and the league table
void Start(Season& season);
void ClickRow(Season& season, int row);
void Done(Season& season, const SaveGame& save);
void ChooseAgain(Season& season);
void ShowStatistics(Season& season);
void Back(Season& season);

// ---- the match day
// Begin: the next match starts and the dice roll; the press after the thirtieth match ends the
// season instead, with the final table.
void Begin(Season& season, Random& random, const SaveGame& save);
// One step of the dice; on the step where they meet the result is decided.
void Tick(Season& season, Random& random);

// ---- the boot room
void OpenBootRoom(Season& season);
void Change(Season& season, const SaveGame& save);
void Agree(Season& season, const SaveGame& save);
void ThatsIt(Season& season);

// ---- between seasons
void ReStart(Season& season, const SaveGame& save);
// The save emptied: the next run of the program begins with no team.
void Quit(Season& season, const SaveGame& save);

} // namespace football
