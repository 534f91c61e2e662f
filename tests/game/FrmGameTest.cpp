#include "addressbook/FrmRizuzAzuz.h"
#include "game/FrmGame.h"
#include "shell/ImageBox.h"
#include "shell/Convert.h"
#include "shell/PictureBox.h"
#include "shell/RecordFile.h"
#include "support/AppFixture.h"
#include "support/Boxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <set>

using namespace football;
using ::testing::ElementsAre;

namespace {
constexpr int kWidths[] = {100, 100, 100};

// A draw that gives the die face wanted.
double Face(int face) { return (face - 0.5) / 6.0; }

QByteArray Record(const QString& teamLine, const QString& place, const QString& capital)
{
    return EncodeRecord({teamLine, place, capital}, kWidths);
}

QString FreshRow(int team) { return LeagueRow(team, 0, "0", "0", "0"); }
} // namespace

class GameTest : public AppFixture {
protected:
    FrmGame& game() { return app().game(); }
    QString row(int k) { return game().Label[size_t(k)]->text(); }
    QStringList savedFields() { return DecodeRecord(readFile("Football.Dat"), kWidths); }

    // A new run of the program on a new game, for the next case of a table.
    void newRun()
    {
        restart();
        writeFile("Football.Dat", {});
    }

    // Start, click the row, Done and Start again: the match-day page of a new team.
    void chooseTeam(int row)
    {
        FrmGame& g = game();
        g.CmdStart->click();
        g.Label_Click(row);
        g.CmdDone->click();
        g.CmdStart->click();
    }

    // One match from Begin to its result; faces for the user's and the opponent's die.
    void playMatch(std::optional<std::pair<int, int>> faces = std::nullopt)
    {
        FrmGame& g = game();
        if (faces)
            random.queue({Face(faces->first), Face(faces->second)});
        g.CmdBegin->click();
        for (int tick = 0; tick < 10 && g.Timer1.isActive(); ++tick)
            g.Timer1_Timer();
        ASSERT_FALSE(g.Timer1.isActive());
    }

    QImage picture(const QString& file) { return QImage(QDir(platform.folder).filePath(file)); }
    bool shows(cImage* image, const QString& file) { return image->Picture().toImage() == picture(file); }

    // A saved Chelsea with its last place and capital, started; the morale set when given.
    void startSeason(const QString& place, const QString& capital, const QString& moral = {})
    {
        writeFile("Football.Dat", Record(FreshRow(6), place, capital));
        FrmGame& g = game();
        g.CmdStart->click();
        if (!moral.isEmpty())
            g.LblMoral->setText(moral);
    }
};

// ---- the window and the saved game ---------------------------------------------------------------------

TEST_F(GameTest, FirstLoadCreatesAnEmptyFileAndAFreshTable)
{
    FrmGame& g = game();
    EXPECT_TRUE(fileExists("Football.Dat"));
    EXPECT_EQ(readFile("Football.Dat").size(), 0);
    EXPECT_EQ(g.windowTitle(), "The  Foot - Ball  Game");
    EXPECT_TRUE(g.LblInfo1->text().isEmpty());
    EXPECT_TRUE(g.LblInfo2->text().isEmpty());
    EXPECT_TRUE(g.LblInfo3->text().isEmpty());
    for (int k = 1; k <= kTeams; ++k) {
        EXPECT_EQ(row(k), FreshRow(k));
        EXPECT_EQ(g.teamNames[size_t(k)], Teams()[size_t(k - 1)].name);
    }
    EXPECT_EQ(g.LblStats->text(), StatsHeader());
    EXPECT_EQ(g.LblState->text(), TableHeader());
    EXPECT_EQ(g.LblMoral->text(), "Poor");
    EXPECT_TRUE(g.isVisible());
    EXPECT_TRUE(g.FrmStastistics->isHidden());
    EXPECT_TRUE(g.FrameGame->isHidden());
    EXPECT_TRUE(g.FrameBootRoom->isHidden());
    EXPECT_TRUE(g.TmrRoll.isActive());
    EXPECT_FALSE(g.Timer1.isActive());
    EXPECT_EQ(g.balance, 0);
}

TEST_F(GameTest, SaveWritesThreeFieldsOfOneHundredAndShowReadsThemBack)
{
    const QString line75 = QString(74, 'x') + "y";
    FrmGame& g = game();
    g.LblInfo1->setText(line75);
    g.LblInfo2->setText("7");
    g.LblInfo3->setText(QString(120, '9'));
    g.SaveFootball();
    const QByteArray bytes = readFile("Football.Dat");
    ASSERT_EQ(bytes.size(), 300);
    EXPECT_EQ(bytes.mid(75, 25), QByteArray(25, ' '));
    EXPECT_EQ(bytes.mid(100, 100), "7" + QByteArray(99, ' '));

    g.LblInfo1->clear();
    g.ShowFootball();
    EXPECT_EQ(g.LblInfo1->text(), line75);
    EXPECT_EQ(g.LblInfo2->text(), "7");
    EXPECT_EQ(g.footballRecord.Capital, QString(100, '9')); // cut to its field
}

TEST_F(GameTest, BadFilesOpenIntoAPlayableGame)
{
    QByteArray junk;
    for (int i = 0; i < 300; ++i)
        junk.append(char((i * 37 + 11) % 256));
    const struct {
        const char* what;
        QByteArray bytes;
        bool teamKept;
    } cases[] = {
        {"odd length", QByteArray("Chelsea  12"), false},
        {"binary junk", junk, false},
        {"a longer file", Record(FreshRow(3), "4", "100") + QByteArray(150, 'z'), true},
        {"numbers that are not", Record(FreshRow(6), "top", "lots"), true},
        {"a row of no team", Record("Nobody United   0   0   0   0", "3", "5000000"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("Football.Dat", c.bytes);
        restart();
        FrmGame& g = game();
        EXPECT_EQ(!g.LblInfo1->text().isEmpty(), c.teamKept);
        // A position is shown as the file has it; one that is no number marks no row.
        EXPECT_EQ(g.LblInfo2->text(), g.footballRecord.Place);
        if (!c.teamKept) {
            g.CmdStart->click();
            ASSERT_FALSE(g.CmdDone->isHidden());
            g.Label_Click(6);
            g.CmdDone->click();
        }
        g.CmdStart->click();
        ASSERT_FALSE(g.FrameGame->isHidden());
        playMatch(std::pair{3, 3});
        EXPECT_EQ(g.LblInfo1->text().mid(26, 1), "1");
        EXPECT_EQ(CapitalValue(g.LblInfo3->text()), g.balance);
        g.CmdBootRoom->click();
        g.CmdChange->click();
        EXPECT_EQ(savedFields().value(2).trimmed(), g.LblInfo3->text());
    }
}

TEST_F(GameTest, ASavedRowIsShownAsWrittenAndNeverReadAsMarkup)
{
    // The row names Chelsea, so it is kept; what follows the team is the file's, whatever it is.
    const QString line = TeamKey(FreshRow(6)) + "<img src=\"x.png\"><b>0</b>";
    writeFile("Football.Dat", Record(line, "3", "100"));
    FrmGame& g = game();
    EXPECT_EQ(g.LblInfo1->text(), line);
    EXPECT_EQ(g.LblInfo1->textFormat(), Qt::PlainText);
}

TEST_F(GameTest, AHugeCapitalStopsAtTheTopInsteadOfOverflowing)
{
    writeFile("Football.Dat", Record(FreshRow(6), "1", "99999999999"));
    FrmGame& g = game();
    EXPECT_EQ(g.LblInfo3->text(), "2147483647");
    g.CmdStart->click();
    EXPECT_EQ(g.balance, 2147483647);
    EXPECT_EQ(g.LblInfo3->text(), "2147483647");
}

TEST_F(GameTest, AWriteThatFailsIsReported)
{
    FrmGame& g = game();
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Write; }});
    platform.answerMessage(MsgResult::Ok);
    g.SaveFootball();
    faults.reset();
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "File Problem!", .textHas = {"Football.Dat"}})));
}

TEST_F(GameTest, AFileThatCannotBeOpenedEndsTheProgramWithAMessage)
{
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString& path) { return op == FileOp::Open && path == "Football.Dat"; }});
    platform.answerMessage(MsgResult::Ok);
    FrmGame& g = game();
    faults.reset();
    EXPECT_TRUE(platform.ended);
    EXPECT_FALSE(g.isVisible());
    EXPECT_THAT(takeShown(), ElementsAre(IsBox({.title = "File Problem!", .textHas = {"Football.Dat"}})));
}

TEST_F(GameTest, MissingPicturesLeaveTheGamePlayable)
{
    QTemporaryDir empty;
    platform.folder = empty.path();
    chooseTeam(6);
    FrmGame& g = game();
    g.TmrRoll_Timer();
    playMatch(std::pair{6, 1});
    EXPECT_FALSE(g.ImgScore1->HasPicture());
    g.CmdBootRoom->click();
    g.CmdChange->click();
    EXPECT_EQ(g.LblMoral->text(), "Average");
    EXPECT_FALSE(g.ImgMoral->HasPicture());
    EXPECT_FALSE(platform.ended);
}

// ---- team choice and the league table ------------------------------------------------------------------

TEST_F(GameTest, ChoosingChelseaForANewGame)
{
    FrmGame& g = game();
    g.CmdStart->click();
    EXPECT_EQ(g.LblHeader->text(), "You Have Chosen");
    EXPECT_EQ(g.LblSubHeader->text(), "Click A Name And Choose Your Team\r\nClick Done When Finished\r\n\r\n"
                                      "Click Start If You Are Happy With Your Choice");
    EXPECT_FALSE(g.FrmStastistics->isHidden());
    EXPECT_FALSE(g.CmdDone->isHidden());
    EXPECT_FALSE(g.CmdStart->isEnabled());
    EXPECT_EQ(g.LblInfo3->text(), "10000000");

    g.Label_Click(6);
    EXPECT_EQ(g.RowColour(6), FrmGame::kBlue);
    EXPECT_EQ(g.LblInfo1->text(), FreshRow(6));
    g.CmdDone->click();
    EXPECT_EQ(row(6), FreshRow(16));
    EXPECT_EQ(row(16), FreshRow(6));
    EXPECT_EQ(g.RowColour(16), FrmGame::kRed);
    EXPECT_EQ(g.RowColour(6), FrmGame::kWhite);
    EXPECT_EQ(g.LblInfo2->text(), "16");
    EXPECT_EQ(g.LblInfo3->text(), "10000000");
    EXPECT_EQ(g.LblHeader->text(), "You Have Chosen\r\nChelsea        ");
    EXPECT_TRUE(g.CmdStart->isEnabled());
    EXPECT_FALSE(g.CmdChoose->isHidden());
    EXPECT_EQ(savedFields(), (QStringList{FreshRow(6).leftJustified(100), QString("16").leftJustified(100),
                                          QString("10000000").leftJustified(100)}));

    // The second Start opens the match day and gives no more money.
    g.CmdStart->click();
    EXPECT_TRUE(g.FrmStastistics->isHidden());
    EXPECT_FALSE(g.FrameGame->isHidden());
    EXPECT_EQ(g.Lbl1->text(), "Start Game");
    EXPECT_EQ(g.LblInfo3->text(), "10000000");
    EXPECT_EQ(g.balance, 10'000'000);
    EXPECT_FALSE(g.CmdStart->isEnabled());
}

TEST_F(GameTest, DoneWithoutAClickAndChoosingRowSixteen)
{
    FrmGame& g = game();
    g.CmdStart->click();
    g.CmdDone->click();
    EXPECT_TRUE(g.LblInfo1->text().isEmpty());
    EXPECT_EQ(g.userTeam, "Hamburg        ");
    EXPECT_EQ(row(16), FreshRow(16));
    g.CmdStart->click(); // no team yet: the choice again
    EXPECT_FALSE(g.CmdDone->isHidden());
    EXPECT_TRUE(g.FrameGame->isHidden());

    g.Label_Click(16);
    g.CmdDone->click();
    EXPECT_EQ(row(16), FreshRow(16));
    EXPECT_EQ(g.LblInfo1->text(), FreshRow(16));
    EXPECT_EQ(g.LblInfo3->text(), "10000000"); // one grant only

    // Choose Again exchanges the new row with row 16 once more.
    g.CmdChoose->click();
    EXPECT_TRUE(g.choosing);
    EXPECT_TRUE(g.LblHeader->text().isEmpty());
    g.Label_Click(2);
    g.CmdDone->click();
    EXPECT_EQ(row(16), FreshRow(2));
    EXPECT_EQ(row(2), FreshRow(16));
}

TEST_F(GameTest, ARowClickReachesTheTable)
{
    FrmGame& g = game();
    g.CmdStart->click();
    QLabel* label = g.Label[9];
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(label, &press);
    QCoreApplication::sendEvent(label, &release);
    EXPECT_EQ(g.RowColour(9), FrmGame::kBlue);
    EXPECT_EQ(g.LblInfo1->text(), FreshRow(9));
}

TEST_F(GameTest, ASavedTeamReturnsToRowSixteen)
{
    const struct {
        const char* what;
        QString teamLine;
    } cases[] = {
        {"saved at Done", FreshRow(6)},
        {"saved in a season", UserRow(FreshRow(6), 11, "17", "12", "9")},
        {"saved at the end of a season", LeagueRow(6, 30, "61", "50", "40")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("Football.Dat", Record(c.teamLine, "9", "4000000"));
        restart();
        FrmGame& g = game();
        EXPECT_EQ(row(16), FreshRow(6));
        EXPECT_EQ(row(6), FreshRow(16));
        EXPECT_EQ(g.LblInfo1->text(), c.teamLine);
        EXPECT_EQ(g.balance, 4'000'000);
        g.CmdStart->click();
        playMatch();
        EXPECT_TRUE(g.Lbl1->text().startsWith("Chelsea         V   Red Star"));
        EXPECT_TRUE(g.LblInfo1->text().startsWith("Chelsea        "));
    }
}

TEST_F(GameTest, StatisticsDescribeTheClickedRow)
{
    writeFile("Football.Dat", Record(FreshRow(6), "4", "1000"));
    FrmGame& g = game();
    g.CmdStart->click();
    g.CmdTransfers->click();
    EXPECT_TRUE(g.FrameGame->isHidden());
    EXPECT_FALSE(g.FrmStastistics->isHidden());
    EXPECT_FALSE(g.CmdBack->isHidden());
    EXPECT_TRUE(g.CmdDone->isHidden());
    EXPECT_TRUE(g.CmdChoose->isHidden());

    g.Label_Click(9);
    EXPECT_EQ(g.LblHeader->text(), "Madrid         ");
    EXPECT_EQ(g.LblSubHeader->text(), QString::fromUtf8("Team Moral - Average\r\nCapitol Per Season\r\n£15.000.000"));
    EXPECT_EQ(g.RowColour(9), FrmGame::kBlue);
    EXPECT_EQ(g.RowColour(4), FrmGame::kRed); // the last final position

    // Clicking the row of the last final position: red again, and the texts stay.
    g.Label_Click(4);
    EXPECT_EQ(g.RowColour(4), FrmGame::kRed);
    EXPECT_EQ(g.RowColour(9), FrmGame::kWhite);
    EXPECT_EQ(g.LblHeader->text(), "Madrid         ");

    g.CmdBack->click();
    EXPECT_TRUE(g.FrmStastistics->isHidden());
    EXPECT_FALSE(g.FrameGame->isHidden());
    EXPECT_TRUE(g.CmdBack->isHidden());

    // With no known final position no row turns red.
    g.LblInfo2->setText("");
    g.CmdTransfers->click();
    g.Label_Click(2);
    for (int k = 1; k <= kTeams; ++k)
        EXPECT_EQ(g.RowColour(k), k == 2 ? FrmGame::kBlue : FrmGame::kWhite) << k;
}

// ---- the match day -------------------------------------------------------------------------------------------

TEST_F(GameTest, FixtureHeadersVenuesAndTheUsersRow)
{
    chooseTeam(6);
    FrmGame& g = game();
    const struct {
        int match;
        int row;
        const char* venue;
    } cases[] = {{1, 15, "At Home"}, {9, 7, "At Home"}, {14, 2, "Away"}, {15, 1, "At Home"},
                 {16, 15, "Away"},   {30, 1, "Away"}};
    for (const auto& c : cases) {
        g.matchNumber = qint16(c.match);
        g.PlayGame();
        const QString opponent = TeamKey(row(c.row));
        const QString side = c.match == 9 ? "Play Game" : "Chelsea        ";
        EXPECT_EQ(g.Lbl1->text(), side + " V   " + opponent) << c.match;
        EXPECT_EQ(g.lbl2->text(), c.venue) << c.match;
    }
    g.matchNumber = 3;
    g.points = "7";
    g.goalsFor = "5";
    g.goalsAgainst = "2";
    g.PlayGame();
    EXPECT_EQ(g.LblInfo1->text(), UserRow(FreshRow(6), 3, "7", "5", "2"));
}

TEST_F(GameTest, TheDiceMeetOnTheTenthTick)
{
    chooseTeam(6);
    FrmGame& g = game();
    g.CmdBegin->click();
    EXPECT_EQ(g.matchNumber, 1);
    EXPECT_TRUE(g.Timer1.isActive());
    EXPECT_EQ(g.Timer1.interval(), 150);
    for (QPushButton* b : {g.CmdBegin, g.CmdBootRoom, g.CmdTransfers})
        EXPECT_FALSE(b->isEnabled());
    for (int tick = 1; tick <= 9; ++tick)
        g.Timer1_Timer();
    EXPECT_EQ(g.userDieLeft, 1920);
    EXPECT_TRUE(g.ImgScore1->isHidden());
    EXPECT_EQ(g.points, "0");
    random.queue({Face(6), Face(1)});
    g.Timer1_Timer();
    EXPECT_EQ(g.userDieLeft, 2120);
    EXPECT_EQ(g.opponentDieLeft, 3640);
    EXPECT_FALSE(g.Timer1.isActive());
    EXPECT_FALSE(g.ImgScore1->isHidden());
    EXPECT_TRUE(g.Img1[1]->isHidden());
    for (QPushButton* b : {g.CmdBegin, g.CmdBootRoom, g.CmdTransfers})
        EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(g.LblInfo1->text().mid(26, 1), "1"); // one game played

    // The next match puts the dice back first.
    g.CmdBegin->click();
    g.Timer1_Timer();
    EXPECT_EQ(g.userDieLeft, 320);
    EXPECT_EQ(g.opponentDieLeft, 5440);
    EXPECT_FALSE(g.Img1[0]->isHidden());
    EXPECT_TRUE(g.ImgScore2->isHidden());
}

TEST_F(GameTest, AResultAtHighMoraleAtHome)
{
    chooseTeam(6);
    FrmGame& g = game();
    g.LblMoral->setText("High");
    playMatch(std::pair{6, 1});
    EXPECT_EQ(g.userGoals, 4);
    EXPECT_EQ(g.opponentGoals, 1);
    EXPECT_TRUE(shows(g.ImgScore1, "No004.ico"));
    EXPECT_TRUE(shows(g.ImgScore2, "No001.ico"));
    EXPECT_EQ(g.points, "3");
    EXPECT_EQ(g.goalsFor, "4");
    EXPECT_EQ(g.goalsAgainst, "1");
    EXPECT_EQ(g.LblMoral->text(), "High");
    EXPECT_EQ(g.LblInfo1->text(), UserRow(FreshRow(6), 1, "3", "4", "1"));
    // Each roll re-seeds with the side's previous roll.
    EXPECT_EQ(random.seeds, (std::vector<double>{0, 0}));
    playMatch(std::pair{1, 1});
    EXPECT_EQ(random.seeds, (std::vector<double>{0, 0, 6, 1}));
}

TEST_F(GameTest, ADrawAtHighMoraleCostsMorale)
{
    chooseTeam(6);
    FrmGame& g = game();
    g.LblMoral->setText("High");
    playMatch(std::pair{1, 1});
    EXPECT_EQ(g.points, "1");
    EXPECT_EQ(g.LblMoral->text(), "Average");
    EXPECT_EQ(g.LblHelp->text(), "A Draw Is Bad For Moral");
    EXPECT_TRUE(shows(g.ImgMoral, "Face1.ico"));
}

TEST_F(GameTest, DefeatsCostMoraleOnlyAfterATopTwelveFinish)
{
    const struct {
        const char* place;
        const char* moral;
    } cases[] = {{"13", "Average"}, {"5", "Poor"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        startSeason(c.place, "1000", "Average");
        playMatch(std::pair{1, 6}); // table B at home: 0 to 3
        EXPECT_EQ(game().points, "0");
        EXPECT_EQ(game().goalsAgainst, "3");
        EXPECT_EQ(game().LblMoral->text(), c.moral);
        newRun();
    }
}

TEST_F(GameTest, FacesThatTheTablesLeftOpenGiveGoalsAndTheirPicture)
{
    const struct {
        const char* moral;
        int match; // odd at home, even away
        int face;
        int goals;
    } cases[] = {{"Poor", 1, 6, 2}, {"Good", 1, 4, 2}, {"Good", 2, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moral);
        startSeason("16", "1000", c.moral);
        FrmGame& g = game();
        g.matchNumber = qint16(c.match - 1);
        playMatch(std::pair{c.face, 1});
        EXPECT_EQ(g.userGoals, c.goals);
        EXPECT_EQ(g.goalsFor, QString::number(c.goals));
        EXPECT_TRUE(shows(g.ImgScore1, ScoreFile(c.goals)));
        newRun();
    }
}

TEST_F(GameTest, LastSeasonsChampionsPlayOnTheStrongTable)
{
    startSeason("1", "0");
    FrmGame& g = game();
    EXPECT_EQ(g.LblMoral->text(), "High"); // the champions' grant
    g.LblMoral->setText("Poor");
    playMatch(std::pair{1, 4}); // strong table: 2 to 3
    EXPECT_EQ(g.userGoals, 2);
    EXPECT_EQ(g.opponentGoals, 3);
    EXPECT_EQ(g.LblMoral->text(), "Poor");
    playMatch(std::pair{6, 1}); // strong again: 5 to 0
    EXPECT_EQ(g.points, "3");
    EXPECT_EQ(g.goalsFor, "7");
    EXPECT_FALSE(g.strongTactic);
}

TEST_F(GameTest, ABoughtTacticDecidesTheChampionsMatchAlone)
{
    startSeason("1", "0");
    FrmGame& g = game();
    playMatch(std::pair{1, 1});
    g.matchNumber = 26; // the gamble is on sale
    g.CmdBootRoom->click();
    g.CmdTacTics->click();
    ASSERT_TRUE(g.gambleTactic);
    const QString pointsBefore = g.points;
    const QString forBefore = g.goalsFor;
    random.queue({Face(1), Face(1)});
    playMatch(); // the gamble: 4 to 6, one result only
    EXPECT_EQ(g.userGoals, 4);
    EXPECT_EQ(g.opponentGoals, 6);
    EXPECT_EQ(g.points, pointsBefore);
    EXPECT_EQ(g.goalsFor, QString::number(forBefore.toInt() + 4));
    EXPECT_EQ(random.seeds.size(), 4u); // two rolls a match
    EXPECT_FALSE(g.gambleTactic);
    EXPECT_FALSE(g.strongTactic);
}

TEST_F(GameTest, TheDiceFacesTurnOnATimerThatRestsWhileHidden)
{
    chooseTeam(6);
    FrmGame& g = game();
    g.TmrRoll_Timer();
    EXPECT_TRUE(shows(g.Img1[0], "No000.ico"));
    EXPECT_TRUE(shows(g.Img4[0], "No003.ico"));
    g.TmrRoll_Timer();
    EXPECT_TRUE(shows(g.Img1[1], "No001.ico"));
    EXPECT_TRUE(shows(g.Img4[1], "No004.ico"));

    g.CmdBegin->click();
    g.Timer1_Timer();
    g.hide();
    EXPECT_FALSE(g.TmrRoll.isActive());
    EXPECT_FALSE(g.Timer1.isActive());
    g.show();
    EXPECT_TRUE(g.TmrRoll.isActive());
    EXPECT_TRUE(g.Timer1.isActive()); // the match goes on where it stood
    EXPECT_EQ(g.userDieLeft, 320);
}

// ---- the boot room ---------------------------------------------------------------------------------------------

TEST_F(GameTest, TheBootRoomOpensWithItsHint)
{
    chooseTeam(6);
    FrmGame& g = game();
    g.CmdBootRoom->click();
    EXPECT_TRUE(g.FrameGame->isHidden());
    EXPECT_FALSE(g.FrameBootRoom->isHidden());
    EXPECT_EQ(g.LblHelp->text(),
              "Press Change To Lift Moral Or Press Agree To Pay For The Tactics.  Press That's It When Finished!");
    EXPECT_EQ(g.LblTactics->text(), "No Tactics Available For This Game");
    g.CmdThatsIt->click();
    EXPECT_TRUE(g.FrameBootRoom->isHidden());
    EXPECT_FALSE(g.FrameGame->isHidden());

    playMatch();
    EXPECT_EQ(g.LblTactics->text(), OfferAt(1)->description + "\r\n\r\n" + OfferAt(1)->cost);
    g.matchNumber = 10;
    g.PlayGame();
    g.matchNumber = 11;
    g.PlayGame();
    EXPECT_TRUE(g.LblTactics->text().startsWith(OfferAt(10)->description));
}

TEST_F(GameTest, ChangeBuysMoraleStepByStep)
{
    chooseTeam(6);
    FrmGame& g = game();
    g.CmdBootRoom->click();
    g.CmdChange->click();
    EXPECT_EQ(g.balance, 9'000'000);
    EXPECT_EQ(g.LblInfo3->text(), "9000000");
    EXPECT_EQ(g.LblMoral->text(), "Average");
    EXPECT_TRUE(shows(g.ImgMoral, "Face1.ico"));
    EXPECT_EQ(savedFields().value(2).trimmed(), "9000000");
    g.CmdChange->click();
    g.CmdChange->click();
    EXPECT_EQ(g.LblMoral->text(), "High");
    EXPECT_TRUE(shows(g.ImgMoral, "Face3.ico"));
    EXPECT_EQ(g.balance, 7'000'000);
    g.CmdChange->click(); // nothing more to buy
    EXPECT_EQ(g.balance, 7'000'000);
    EXPECT_EQ(g.LblHelp->text(), "You Can't Offer Enough Money To Raise The Moral Any Higher");
}

TEST_F(GameTest, ChangeWithoutTheMoneyMeansBankrupt)
{
    chooseTeam(6);
    FrmGame& g = game();
    g.balance = 500'000;
    g.LblMoral->setText("Good");
    g.CmdBootRoom->click();
    g.CmdChange->click();
    EXPECT_EQ(g.balance, -500'000);
    EXPECT_EQ(g.LblInfo3->text(), "-500000");
    EXPECT_EQ(g.LblMoral->text(), "Bankrupt");
    EXPECT_TRUE(shows(g.ImgMoral, "Face0.ico")); // the face stays
    EXPECT_EQ(savedFields().value(2).trimmed(), "-500000");
    g.CmdChange->click();
    EXPECT_EQ(g.balance, -500'000);
}

TEST_F(GameTest, AgreeBuysTheTacticOnOffer)
{
    const struct {
        int match;
        qint32 balance;
        qint32 left; // -1: refused
        const char* moral;
    } cases[] = {
        {2, 4'000'000, -1, "Poor"},        {1, 3'000'000, 500'000, "Poor"},   {5, 10'000'000, 8'000'000, "High"},
        {11, 5'000'000, 4'000'000, "High"}, {27, 2'000'000, 0, "Poor"},
        // The offer of matches 18 to 21 reads "1.500.000" and is sold for 1,000,000.
        {18, 1'200'000, 200'000, "Poor"},   {21, 1'000'000, 0, "Poor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.match);
        chooseTeam(6);
        FrmGame& g = game();
        g.matchNumber = qint16(c.match);
        g.balance = c.balance;
        g.ShowBalance();
        g.CmdBootRoom->click();
        g.CmdTacTics->click();
        const bool bought = c.left >= 0;
        EXPECT_EQ(g.balance, bought ? c.left : c.balance);
        EXPECT_EQ(g.LblInfo3->text(), QString::number(g.balance));
        EXPECT_EQ(g.FrameBootRoom->isHidden(), bought);
        EXPECT_EQ(g.CmdTacTics->isEnabled(), !bought);
        EXPECT_EQ(g.LblMoral->text(), c.moral);
        const auto sale = SaleAt(c.match);
        const bool flag = sale->tactic == Tactic::Gamble   ? g.gambleTactic
                          : sale->tactic == Tactic::Strong ? g.strongTactic
                                                           : g.boostTactic;
        EXPECT_EQ(flag, bought);
        // A refusal saves nothing: the file keeps the capital of the last save, at Done.
        EXPECT_EQ(savedFields().value(2).trimmed(), bought ? QString::number(c.left) : QString("10000000"));
        newRun();
    }
}

TEST_F(GameTest, AgreeBeforeTheFirstMatchOnlySavesAndCloses)
{
    chooseTeam(6);
    FrmGame& g = game();
    writeFile("Football.Dat", {});
    g.CmdBootRoom->click();
    g.CmdTacTics->click();
    EXPECT_EQ(g.balance, 10'000'000);
    EXPECT_FALSE(g.gambleTactic || g.strongTactic || g.boostTactic);
    EXPECT_EQ(readFile("Football.Dat").size(), 300);
    EXPECT_TRUE(g.FrameBootRoom->isHidden());
}

// ---- the season --------------------------------------------------------------------------------------------------

TEST_F(GameTest, StartGivesTheMoneyOfLastSeasonsPlace)
{
    const struct {
        const char* place;
        const char* capital;
        const char* shown;
        const char* moral;
    } cases[] = {{"5", "3000000", "18000000", "High"},
                 {"14", "3000000", "13000000", "Poor"},
                 {"1", "0", "25000000", "High"},
                 {"12", "-200", "14999800", "High"},
                 {"16", "", "10000000", "Poor"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        writeFile("Football.Dat", Record(FreshRow(6), c.place, c.capital));
        restart();
        FrmGame& g = game();
        g.CmdStart->click();
        EXPECT_EQ(g.LblInfo3->text(), c.shown);
        EXPECT_EQ(QString::number(g.balance), c.shown);
        EXPECT_EQ(g.LblMoral->text(), c.moral);
        EXPECT_EQ(g.Lbl1->text(), "Start Game");
    }
}

TEST_F(GameTest, TheFinalTableListsEveryTeamOnceWithTheUserInItsPlace)
{
    const struct {
        const char* points;
        int place;
    } cases[] = {{"80", 1}, {"66", 3}, {"10", 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        chooseTeam(6);
        FrmGame& g = game();
        g.matchNumber = 30;
        g.points = c.points;
        g.goalsFor = "44";
        g.goalsAgainst = "33";
        // United rolls 3 (78 points); every other band its lowest.
        random.queue({0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        g.CmdBegin->click();
        EXPECT_FALSE(g.Timer1.isActive()); // no match is played after the last
        EXPECT_EQ(g.matchNumber, 0);
        EXPECT_FALSE(g.FrmStastistics->isHidden());
        EXPECT_TRUE(g.FrameGame->isHidden());
        EXPECT_FALSE(g.CmdReStart->isHidden());
        EXPECT_EQ(g.LblInfo2->text(), QString::number(c.place));
        EXPECT_EQ(row(c.place), LeagueRow(6, 30, c.points, "44", "33"));
        EXPECT_EQ(g.RowColour(c.place), FrmGame::kRed);
        std::set<int> teams;
        for (int k = 1; k <= kTeams; ++k)
            teams.insert(TeamOf(row(k)));
        EXPECT_EQ(teams.size(), size_t(kTeams));
        EXPECT_FALSE(teams.count(0));
        const int united = c.place == 1 ? 2 : 1;
        EXPECT_EQ(row(united), LeagueRow(1, 30, "78", "85", "30"));
        EXPECT_EQ(row(c.place == 16 ? 15 : 16), LeagueRow(16, 30, "13", "15", "75"));
        EXPECT_EQ(savedFields().value(1).trimmed(), QString::number(c.place));
        EXPECT_EQ(!g.ImgTrophy->isHidden(), c.place == 1);
        EXPECT_EQ(g.LblSubHeader->text() == "It's Start Again Time", c.place == 16);
        newRun();
    }
}

// The rows of the final table hold other teams than before: the red mark of the user's old row
// goes, the new place is marked, and the row clicked last in the Statistics view stays blue and
// is described.
TEST_F(GameTest, TheFinalTableMarksTheNewPlaceOnlyAndDescribesTheClickedRow)
{
    chooseTeam(6);
    FrmGame& g = game();
    g.CmdTransfers->click();
    g.Label_Click(9);
    g.CmdBack->click();
    ASSERT_EQ(g.RowColour(16), FrmGame::kRed);
    ASSERT_EQ(g.RowColour(9), FrmGame::kBlue);
    g.matchNumber = 30;
    g.points = "66";
    random.queue({0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    g.CmdBegin->click();
    ASSERT_EQ(g.LblInfo2->text(), "3");
    for (int k = 1; k <= kTeams; ++k)
        EXPECT_EQ(g.RowColour(k), k == 3 ? FrmGame::kRed : k == 9 ? FrmGame::kBlue : FrmGame::kWhite) << k;
    EXPECT_EQ(g.LblHeader->text(), TeamKey(row(9)));
    EXPECT_EQ(g.LblSubHeader->text(), PositionDescription(9));
}

TEST_F(GameTest, ReStartKeepsTheUsersTeamAndGivesTheNextSeasonsMoney)
{
    chooseTeam(6);
    FrmGame& g = game();
    g.matchNumber = 30;
    g.points = "80";
    random.queue({0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    g.CmdBegin->click();
    ASSERT_EQ(g.LblInfo2->text(), "1");
    EXPECT_FALSE(g.ImgTrophy->isHidden());
    EXPECT_TRUE(g.LblHeader->isHidden());

    g.CmdReStart->click();
    EXPECT_TRUE(g.ImgTrophy->isHidden());
    EXPECT_FALSE(g.LblHeader->isHidden());
    EXPECT_FALSE(g.LblSubHeader->isHidden());
    EXPECT_TRUE(g.FrmStastistics->isHidden());
    EXPECT_FALSE(g.FrameGame->isHidden());
    EXPECT_TRUE(g.CmdReStart->isHidden());
    EXPECT_EQ(g.balance, 35'000'000);
    EXPECT_EQ(g.LblInfo3->text(), "35000000");
    EXPECT_EQ(g.LblMoral->text(), "High");
    EXPECT_TRUE(shows(g.ImgMoral, "Face3.ico"));
    EXPECT_EQ(g.points, "0");
    // The others in their final order, then the user's team.
    const int order[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 6};
    for (int k = 1; k <= kTeams; ++k) {
        EXPECT_EQ(row(k), FreshRow(order[k - 1])) << k;
        EXPECT_EQ(g.RowColour(k), FrmGame::kWhite);
    }
    EXPECT_EQ(savedFields().value(2).trimmed(), "35000000");

    playMatch(std::pair{1, 1}); // the champions' strong table: 2 to 0
    EXPECT_EQ(g.Lbl1->text(), "Chelsea         V   Hamburg        ");
    EXPECT_EQ(g.userGoals, 2);
    EXPECT_EQ(g.points, "3");
}

TEST_F(GameTest, ReStartAfterSeventhPlaceAndAfterSixteenth)
{
    const struct {
        const char* points;
        qint32 grant;
        const char* moral;
    } cases[] = {{"53", 15'000'000, "High"}, {"10", 10'000'000, "Poor"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        chooseTeam(6);
        FrmGame& g = game();
        g.matchNumber = 30;
        g.points = c.points;
        random.queue({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        g.CmdBegin->click();
        const qint32 before = g.balance;
        g.CmdReStart->click();
        EXPECT_EQ(g.balance, before + c.grant);
        EXPECT_EQ(g.LblMoral->text(), c.moral);
        EXPECT_EQ(row(16), FreshRow(6));
        newRun();
    }
}

TEST_F(GameTest, AWholeSeasonOfThirtyMatches)
{
    chooseTeam(10);
    FrmGame& g = game();
    for (int m = 1; m <= kMatches; ++m)
        playMatch();
    EXPECT_EQ(g.LblInfo1->text().mid(26, 2), "30");
    const int played = int(LeadingNumber(g.points));
    g.CmdBegin->click();
    EXPECT_FALSE(g.Timer1.isActive());
    const int place = PlaceOf(g.LblInfo2->text());
    ASSERT_NE(place, 0);
    EXPECT_EQ(row(place), LeagueRow(10, 30, QString::number(played), g.goalsFor, g.goalsAgainst));
    g.CmdReStart->click();
    EXPECT_EQ(row(16), FreshRow(10));
    playMatch();
    EXPECT_EQ(g.LblInfo1->text().mid(26, 1), "1");

    // A new run of the program resumes with the same team.
    restart();
    EXPECT_EQ(row(16), FreshRow(10));
    EXPECT_EQ(game().LblInfo2->text(), QString::number(place));
}

TEST_F(GameTest, QuitEmptiesTheSaveAndReturnsToTheAddressBook)
{
    chooseTeam(6);
    playMatch();
    FrmGame& g = game();
    g.CmdQuit->click();
    EXPECT_EQ(readFile("Football.Dat"), QByteArray(300, ' '));
    EXPECT_FALSE(g.isVisible());
    EXPECT_TRUE(app().rizuzAzuz().isVisible());
    EXPECT_FALSE(g.TmrRoll.isActive());

    // Back in the same run: the stage it was left in, with the three info labels empty and
    // nothing left to spend.
    g.show();
    EXPECT_FALSE(g.FrameGame->isHidden());
    EXPECT_EQ(g.matchNumber, 1);
    EXPECT_EQ(row(16), FreshRow(6));
    for (QLabel* info : {g.LblInfo1, g.LblInfo2, g.LblInfo3})
        EXPECT_TRUE(info->text().isEmpty());
    EXPECT_EQ(g.balance, 0);

    restart();
    EXPECT_EQ(row(6), FreshRow(6));
    EXPECT_TRUE(game().LblInfo1->text().isEmpty());
}
