#include "addressbook/FrmRizuzAzuz.h"
#include "game/FrmGame.h"
#include "shell/Convert.h"
#include "shell/ImageBox.h"
#include "shell/PictureBox.h"
#include "shell/RecordFile.h"
#include "shell/Ui.h"
#include "support/AppFixture.h"
#include "support/Boxes.h"
#include "support/Controls.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <set>
#include <sys/stat.h>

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

// The rows' colours: white, blue for the row clicked, red for the user's row or last place.
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// At the lowest morale every match is played on one table, whose faces give a win, a draw or a
// defeat without touching the morale: 2 to 0, 1 to 1 and 0 to 1.
constexpr std::pair<int, int> kWin{6, 4};
constexpr std::pair<int, int> kDraw{4, 1};
constexpr std::pair<int, int> kDefeat{1, 1};
} // namespace

class GameTest : public AppFixture {
protected:
    FrmGame& game() { return app().game(); }

    template <class T> T& control(const char* name) { return Control<T>(game(), name); }
    QString text(const char* name) { return control<QLabel>(name).text(); }
    bool hidden(const char* name) { return control<QWidget>(name).isHidden(); }
    bool enabled(const char* name) { return control<QWidget>(name).isEnabled(); }
    void click(const char* name) { control<QPushButton>(name).click(); }

    QLabel& rowLabel(int k) { return Control<QLabel>(game(), "Label", k); }
    QString row(int k) { return rowLabel(k).text(); }
    QColor rowColour(int k) { return rowLabel(k).palette().color(QPalette::Window); }
    void clickRow(int k) { QTest::mouseClick(&rowLabel(k), Qt::LeftButton); }

    QTimer& timer(const char* name) { return control<QTimer>(name); }
    void tick(const char* name) { ASSERT_TRUE(QMetaObject::invokeMethod(&timer(name), "timeout")); }
    int dieLeft(int index) { return Control<cPictureBox>(game(), "Picture1", index).x(); }

    // The user's figures on the match day: played, points, for and against.
    QStringList figures() { return text("LblInfo1").mid(kTeamKeyLength).split(' ', Qt::SkipEmptyParts); }
    QStringList savedFields() { return DecodeRecord(readFile("Football.Dat"), kWidths); }
    QString savedCapital() { return savedFields().value(2).trimmed(); }

    QImage picture(const QString& file) { return QImage(QDir(platform.folder).filePath(file)); }
    bool shows(const char* image, const QString& file)
    {
        return control<cImage>(image).Picture().toImage() == picture(file);
    }

    // Start, click the row, Done and Start again: the match-day page of a new team.
    void chooseTeam(int team)
    {
        click("CmdStart");
        clickRow(team);
        click("CmdDone");
        click("CmdStart");
    }

    // A saved Chelsea with its last place and capital, started on a new run of the program.
    void startSeason(const QString& place, const QString& capital)
    {
        writeFile("Football.Dat", Record(FreshRow(6), place, capital));
        restart();
        click("CmdStart");
    }

    // A new run of the program on a new game, for the next case of a table.
    void newRun()
    {
        writeFile("Football.Dat", {});
        restart();
    }

    // One match from Begin to its result; faces for the user's and the opponent's die.
    void playMatch(std::optional<std::pair<int, int>> faces = std::nullopt)
    {
        if (faces)
            random.queue({Face(faces->first), Face(faces->second)});
        click("CmdBegin");
        for (int ticks = 0; ticks < 10 && timer("Timer1").isActive(); ++ticks)
            tick("Timer1");
        ASSERT_FALSE(timer("Timer1").isActive());
    }

    // The thirty matches of a season at the lowest morale, to the points asked for: wins, then
    // draws, then defeats.
    void playSeasonTo(int points)
    {
        const int wins = points / 3;
        const int draws = points % 3;
        ASSERT_LE(wins + draws, kMatches);
        for (int m = 1; m <= kMatches; ++m)
            playMatch(m <= wins ? kWin : m <= wins + draws ? kDraw : kDefeat);
    }

    // Morale bought in the boot room, a step at a time.
    void raiseMorale(int steps)
    {
        click("CmdBootRoom");
        for (int i = 0; i < steps; ++i)
            click("CmdChange");
        click("CmdThatsIt");
    }
};

// ---- the window and the saved game ---------------------------------------------------------------------

TEST_F(GameTest, FirstLoadCreatesAnEmptyFileAndAFreshTable)
{
    FrmGame& g = game();
    EXPECT_TRUE(fileExists("Football.Dat"));
    EXPECT_EQ(readFile("Football.Dat").size(), 0);
    EXPECT_EQ(g.windowTitle(), "The  Foot - Ball  Game");
    for (const char* info : {"LblInfo1", "LblInfo2", "LblInfo3"})
        EXPECT_TRUE(text(info).isEmpty()) << info;
    for (int k = 1; k <= kTeams; ++k) {
        EXPECT_EQ(row(k), FreshRow(k));
        EXPECT_EQ(rowColour(k), kWhite);
    }
    EXPECT_EQ(text("LblStats"), StatsHeader());
    EXPECT_EQ(text("LblState"), TableHeader());
    EXPECT_EQ(text("LblMoral"), "Poor");
    EXPECT_TRUE(shows("ImgMoral", "Face0.ico"));
    EXPECT_TRUE(g.isVisible());
    for (const char* page : {"FrmStastistics", "FrameGame", "FrameBootRoom"})
        EXPECT_TRUE(hidden(page)) << page;
    EXPECT_FALSE(hidden("CmdStart"));
    EXPECT_FALSE(hidden("CmdQuit"));
    EXPECT_FALSE(timer("TmrRoll").isActive()); // no page shows the dice yet
    EXPECT_FALSE(timer("Timer1").isActive());
}

TEST_F(GameTest, SaveWritesThreeFieldsOfOneHundredAndShowReadsThemBack)
{
    click("CmdStart");
    clickRow(6);
    click("CmdDone");
    const QByteArray bytes = readFile("Football.Dat");
    ASSERT_EQ(bytes.size(), 300);
    const int length = int(FreshRow(6).size());
    EXPECT_EQ(bytes.left(length), FreshRow(6).toLatin1());
    EXPECT_EQ(bytes.mid(length, 100 - length), QByteArray(100 - length, ' '));
    EXPECT_EQ(bytes.mid(100, 100), "16" + QByteArray(98, ' '));
    EXPECT_EQ(bytes.mid(200, 100), "10000000" + QByteArray(92, ' '));

    restart();
    EXPECT_EQ(text("LblInfo1"), FreshRow(6));
    EXPECT_EQ(text("LblInfo2"), "16");
    EXPECT_EQ(text("LblInfo3"), "10000000");

    // A row that fills its field comes back whole and is written back whole.
    const QString full = TeamKey(FreshRow(6)) + QString(85, 'x');
    writeFile("Football.Dat", Record(full, "14", "1000"));
    restart();
    EXPECT_EQ(text("LblInfo1"), full);
    click("CmdStart");
    raiseMorale(1);
    EXPECT_EQ(readFile("Football.Dat").size(), 300);
    EXPECT_EQ(savedFields().value(0), full);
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
        EXPECT_EQ(!text("LblInfo1").isEmpty(), c.teamKept);
        // A position is shown as the file has it; one that is no number marks no row.
        const QByteArray record = c.bytes.left(300).leftJustified(300, '\0');
        EXPECT_EQ(text("LblInfo2"), TrimBlanks(DecodeRecord(record, kWidths).value(1)));
        if (!c.teamKept) {
            click("CmdStart");
            ASSERT_FALSE(hidden("CmdDone"));
            clickRow(6);
            click("CmdDone");
        }
        click("CmdStart");
        ASSERT_FALSE(hidden("FrameGame"));
        playMatch(std::pair{3, 3});
        EXPECT_EQ(figures().value(0), "1");
        // The boot room spends the capital shown: the gamble on sale after match 1.
        const qint32 capital = CapitalValue(text("LblInfo3"));
        ASSERT_GE(capital, 2'500'000);
        click("CmdBootRoom");
        click("CmdTacTics");
        EXPECT_EQ(text("LblInfo3"), WholeText(qint64(capital) - 2'500'000));
        EXPECT_EQ(savedCapital(), text("LblInfo3"));
    }
}

TEST_F(GameTest, ASavedRowIsShownAsWrittenAndNeverReadAsMarkup)
{
    // The row names Chelsea, so it is kept; what follows the team is the file's, whatever it is.
    const QString line = TeamKey(FreshRow(6)) + "<img src=\"x.png\"><b>0</b>";
    writeFile("Football.Dat", Record(line, "3", "100"));
    EXPECT_EQ(text("LblInfo1"), line);
    EXPECT_EQ(control<QLabel>("LblInfo1").textFormat(), Qt::PlainText);
}

TEST_F(GameTest, AHugeCapitalStopsAtTheTopInsteadOfOverflowing)
{
    writeFile("Football.Dat", Record(FreshRow(6), "1", "99999999999"));
    EXPECT_EQ(text("LblInfo3"), "2147483647");
    click("CmdStart");
    EXPECT_EQ(text("LblInfo3"), "2147483647");
    raiseMorale(1); // High already: nothing is spent
    EXPECT_EQ(text("LblInfo3"), "2147483647");
}

TEST_F(GameTest, AWriteThatFailsIsReported)
{
    app().rizuzAzuz(); // where Quit leads
    game();
    faults.emplace(FileFaults::Plan{.fail = [](FileOp op, const QString&) { return op == FileOp::Write; }});
    platform.answerMessage(MsgResult::Ok);
    click("CmdQuit"); // which saves the emptied record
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

// A picture that is missing, or a pipe under its name (which is not waited on), leaves no picture.
TEST_F(GameTest, MissingPicturesLeaveTheGamePlayable)
{
    QTemporaryDir empty;
    for (const QString& name : {QStringLiteral("No000.ico"), QStringLiteral("No001.ico"), QStringLiteral("No006.ico"),
                                QStringLiteral("Face1.ico")})
        ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(empty.path()).filePath(name)).constData(), 0600), 0);
    platform.folder = empty.path();
    chooseTeam(6);
    tick("TmrRoll");
    playMatch(std::pair{6, 1});
    EXPECT_FALSE(control<cImage>("ImgScore1").HasPicture());
    raiseMorale(1);
    EXPECT_EQ(text("LblMoral"), "Average");
    EXPECT_FALSE(control<cImage>("ImgMoral").HasPicture());
    EXPECT_FALSE(platform.ended);
}

// ---- team choice and the league table ------------------------------------------------------------------

TEST_F(GameTest, ChoosingChelseaForANewGame)
{
    click("CmdStart");
    EXPECT_EQ(text("LblHeader"), "You Have Chosen");
    EXPECT_EQ(text("LblSubHeader"), "Click A Name And Choose Your Team\r\nClick Done When Finished\r\n\r\n"
                                     "Click Start If You Are Happy With Your Choice");
    EXPECT_FALSE(hidden("FrmStastistics"));
    EXPECT_FALSE(hidden("CmdDone"));
    EXPECT_FALSE(enabled("CmdStart"));
    EXPECT_EQ(text("LblInfo3"), "10000000");

    clickRow(6);
    EXPECT_EQ(rowColour(6), kBlue);
    EXPECT_EQ(text("LblInfo1"), FreshRow(6));
    click("CmdDone");
    EXPECT_EQ(row(6), FreshRow(16));
    EXPECT_EQ(row(16), FreshRow(6));
    EXPECT_EQ(rowColour(16), kRed);
    EXPECT_EQ(rowColour(6), kWhite);
    EXPECT_EQ(text("LblInfo2"), "16");
    EXPECT_EQ(text("LblInfo3"), "10000000");
    EXPECT_EQ(text("LblHeader"), "You Have Chosen\r\nChelsea        ");
    EXPECT_TRUE(enabled("CmdStart"));
    EXPECT_FALSE(hidden("CmdChoose"));
    EXPECT_TRUE(hidden("CmdDone"));
    EXPECT_EQ(savedFields(), (QStringList{FreshRow(6).leftJustified(100), QString("16").leftJustified(100),
                                          QString("10000000").leftJustified(100)}));

    // The second Start opens the match day and gives no more money.
    click("CmdStart");
    EXPECT_TRUE(hidden("FrmStastistics"));
    EXPECT_FALSE(hidden("FrameGame"));
    EXPECT_EQ(text("Lbl1"), "Start Game");
    EXPECT_EQ(text("LblInfo3"), "10000000");
    EXPECT_FALSE(enabled("CmdStart"));
}

TEST_F(GameTest, DoneWithoutAClickAndChoosingRowSixteen)
{
    click("CmdStart");
    click("CmdDone");
    EXPECT_TRUE(text("LblInfo1").isEmpty());
    EXPECT_EQ(text("LblHeader"), "You Have Chosen\r\nHamburg        ");
    EXPECT_EQ(row(16), FreshRow(16));
    click("CmdStart"); // no team yet: the choice again
    EXPECT_FALSE(hidden("CmdDone"));
    EXPECT_TRUE(hidden("FrameGame"));

    clickRow(16);
    click("CmdDone");
    EXPECT_EQ(row(16), FreshRow(16));
    EXPECT_EQ(text("LblInfo1"), FreshRow(16));
    EXPECT_EQ(text("LblInfo3"), "10000000"); // one grant only

    // Choose Again: a click chooses once more, and Done exchanges the new row with row 16.
    click("CmdChoose");
    EXPECT_TRUE(text("LblHeader").isEmpty());
    EXPECT_FALSE(hidden("CmdDone"));
    clickRow(2);
    EXPECT_EQ(text("LblInfo1"), FreshRow(2));
    click("CmdDone");
    EXPECT_EQ(row(16), FreshRow(2));
    EXPECT_EQ(row(2), FreshRow(16));
}

TEST_F(GameTest, ARowClickReachesTheTableOnlyWithTheLeftButton)
{
    click("CmdStart");
    QTest::mouseClick(&rowLabel(9), Qt::RightButton);
    EXPECT_EQ(rowColour(9), kWhite);
    EXPECT_TRUE(text("LblInfo1").isEmpty());
    clickRow(9);
    EXPECT_EQ(rowColour(9), kBlue);
    EXPECT_EQ(text("LblInfo1"), FreshRow(9));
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
        EXPECT_EQ(row(16), FreshRow(6));
        EXPECT_EQ(row(6), FreshRow(16));
        EXPECT_EQ(text("LblInfo1"), c.teamLine);
        EXPECT_EQ(text("LblInfo3"), "4000000");
        click("CmdStart");
        EXPECT_EQ(text("LblInfo3"), "19000000"); // the saved capital and a ninth place's grant
        playMatch();
        EXPECT_TRUE(text("Lbl1").startsWith("Chelsea         V   Red Star"));
        EXPECT_TRUE(text("LblInfo1").startsWith("Chelsea        "));
    }
}

TEST_F(GameTest, StatisticsDescribeTheClickedRow)
{
    startSeason("4", "1000");
    click("CmdTransfers");
    EXPECT_TRUE(hidden("FrameGame"));
    EXPECT_FALSE(hidden("FrmStastistics"));
    EXPECT_FALSE(hidden("CmdBack"));
    EXPECT_TRUE(hidden("CmdDone"));
    EXPECT_TRUE(hidden("CmdChoose"));

    clickRow(9);
    EXPECT_EQ(text("LblHeader"), "Madrid         ");
    EXPECT_EQ(text("LblSubHeader"), QString::fromUtf8("Team Moral - Average\r\nCapitol Per Season\r\n£15.000.000"));
    EXPECT_EQ(rowColour(9), kBlue);
    EXPECT_EQ(rowColour(4), kRed); // the last final position

    // Clicking the row of the last final position: red again, and the texts stay.
    clickRow(4);
    EXPECT_EQ(rowColour(4), kRed);
    EXPECT_EQ(rowColour(9), kWhite);
    EXPECT_EQ(text("LblHeader"), "Madrid         ");

    click("CmdBack");
    EXPECT_TRUE(hidden("FrmStastistics"));
    EXPECT_FALSE(hidden("FrameGame"));
    EXPECT_TRUE(hidden("CmdBack"));

    // With no known final position no row turns red.
    startSeason("", "1000");
    click("CmdTransfers");
    clickRow(2);
    for (int k = 1; k <= kTeams; ++k)
        EXPECT_EQ(rowColour(k), k == 2 ? kBlue : kWhite) << k;
}

// ---- the match day -------------------------------------------------------------------------------------------

TEST_F(GameTest, FixtureHeadersVenuesAndTheUsersRow)
{
    chooseTeam(6);
    const struct {
        int row;
        const char* venue;
    } expected[] = {{15, "At Home"}, {7, "At Home"}, {2, "Away"}, {1, "At Home"}, {15, "Away"}, {1, "Away"}};
    const int matches[] = {1, 9, 14, 15, 16, 30};
    size_t next = 0;
    for (int m = 1; m <= kMatches; ++m) {
        playMatch(m == 1 || m == 2 ? kWin : m == 3 ? kDraw : kDefeat);
        if (m == 3) {
            EXPECT_EQ(text("LblInfo1"), UserRow(FreshRow(6), 3, "7", "5", "1"));
        }
        if (next < std::size(matches) && matches[next] == m) {
            const QString side = m == 9 ? "Play Game" : "Chelsea        ";
            EXPECT_EQ(text("Lbl1"), side + " V   " + TeamKey(row(expected[next].row))) << m;
            EXPECT_EQ(text("lbl2"), expected[next].venue) << m;
            ++next;
        }
    }
    EXPECT_EQ(next, std::size(matches));
}

TEST_F(GameTest, TheDiceMeetOnTheTenthTick)
{
    chooseTeam(6);
    click("CmdBegin");
    EXPECT_TRUE(timer("Timer1").isActive());
    EXPECT_EQ(timer("Timer1").interval(), 150);
    for (const char* b : {"CmdBegin", "CmdBootRoom", "CmdTransfers"})
        EXPECT_FALSE(enabled(b)) << b;
    for (int t = 1; t <= 9; ++t)
        tick("Timer1");
    EXPECT_EQ(dieLeft(2), Px(1920));
    EXPECT_TRUE(hidden("ImgScore1"));
    EXPECT_EQ(figures().value(1), "0");
    random.queue({Face(6), Face(1)});
    tick("Timer1");
    EXPECT_EQ(dieLeft(2), Px(2120));
    EXPECT_EQ(dieLeft(1), Px(3640));
    EXPECT_FALSE(timer("Timer1").isActive());
    EXPECT_FALSE(hidden("ImgScore1"));
    EXPECT_TRUE(Control<cImage>(game(), "Img1", 1).isHidden());
    for (const char* b : {"CmdBegin", "CmdBootRoom", "CmdTransfers"})
        EXPECT_TRUE(enabled(b)) << b;
    EXPECT_EQ(figures(), (QStringList{"1", "3", "2", "1"})); // one game played: 2 to 1

    // The next match puts the dice back first.
    click("CmdBegin");
    tick("Timer1");
    EXPECT_EQ(dieLeft(2), Px(320));
    EXPECT_EQ(dieLeft(1), Px(5440));
    EXPECT_FALSE(Control<cImage>(game(), "Img1", 0).isHidden());
    EXPECT_TRUE(hidden("ImgScore2"));
}

TEST_F(GameTest, AResultAtHighMoraleAtHome)
{
    chooseTeam(6);
    raiseMorale(3);
    ASSERT_EQ(text("LblMoral"), "High");
    playMatch(std::pair{6, 1});
    EXPECT_TRUE(shows("ImgScore1", "No004.ico"));
    EXPECT_TRUE(shows("ImgScore2", "No001.ico"));
    EXPECT_EQ(text("LblInfo1"), UserRow(FreshRow(6), 1, "3", "4", "1"));
    EXPECT_EQ(text("LblMoral"), "High");
    // Each roll re-seeds with the side's previous roll.
    EXPECT_EQ(random.seeds, (std::vector<double>{0, 0}));
    playMatch(std::pair{1, 1});
    EXPECT_EQ(random.seeds, (std::vector<double>{0, 0, 6, 1}));
}

TEST_F(GameTest, ADrawAtHighMoraleCostsMorale)
{
    chooseTeam(6);
    raiseMorale(3);
    playMatch(std::pair{1, 1});
    EXPECT_EQ(figures().value(1), "1");
    EXPECT_EQ(text("LblMoral"), "Average");
    EXPECT_EQ(text("LblHelp"), "A Draw Is Bad For Moral");
    EXPECT_TRUE(shows("ImgMoral", "Face1.ico"));
}

TEST_F(GameTest, DefeatsCostMoraleOnlyAfterATopTwelveFinish)
{
    // After a 13th place the morale is bought up to "Average"; after a 5th the season opens at
    // "High" and a home draw brings it down to "Average".
    startSeason("13", "1000");
    raiseMorale(1);
    ASSERT_EQ(text("LblMoral"), "Average");
    playMatch(std::pair{1, 6}); // at home: 0 to 3
    EXPECT_EQ(figures(), (QStringList{"1", "0", "0", "3"}));
    EXPECT_EQ(text("LblMoral"), "Average");

    startSeason("5", "1000");
    playMatch(std::pair{1, 1});
    ASSERT_EQ(text("LblMoral"), "Average");
    playMatch(std::pair{1, 6}); // away: 0 to 3
    EXPECT_EQ(figures(), (QStringList{"2", "1", "1", "4"}));
    EXPECT_EQ(text("LblMoral"), "Poor");
    EXPECT_EQ(text("LblHelp"), "A Home Defeat Is Bad For Moral");
}

TEST_F(GameTest, FacesThatTheTablesLeftOpenGiveGoalsAndTheirPicture)
{
    const struct {
        const char* what;
        int changes; // morale steps bought: "Poor" or "Good"
        bool away;
        int face;
        int goals;
    } cases[] = {{"Poor, face 6", 0, false, 6, 2}, {"Good at home, face 4", 2, false, 4, 2},
                 {"Good away, face 3", 2, true, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startSeason("16", "1000");
        if (c.away)
            playMatch(kDefeat); // match 1 at home, no goal for the user
        raiseMorale(c.changes);
        playMatch(std::pair{c.face, 1});
        EXPECT_EQ(figures().value(2), QString::number(c.goals));
        EXPECT_TRUE(shows("ImgScore1", ScoreFile(c.goals)));
    }
}

TEST_F(GameTest, LastSeasonsChampionsPlayOnTheStrongTable)
{
    startSeason("1", "0");
    EXPECT_EQ(text("LblMoral"), "High"); // the champions' grant
    playMatch(std::pair{1, 4}); // strong table: 2 to 3, where "High" at home gives 1 to 1
    EXPECT_TRUE(shows("ImgScore1", "No002.ico"));
    EXPECT_TRUE(shows("ImgScore2", "No003.ico"));
    EXPECT_EQ(text("LblMoral"), "High"); // and no morale lost for the defeat
    playMatch(std::pair{6, 1}); // strong again: 5 to 0
    EXPECT_EQ(figures(), (QStringList{"2", "3", "7", "3"}));
}

TEST_F(GameTest, ABoughtTacticDecidesTheChampionsMatchAlone)
{
    startSeason("1", "0");
    playMatch(std::pair{1, 1}); // strong: 2 to 0
    click("CmdBootRoom");
    click("CmdTacTics"); // the gamble is on sale after match 1
    ASSERT_TRUE(hidden("FrameBootRoom"));
    playMatch(std::pair{1, 1}); // the gamble: 4 to 6, one result only
    EXPECT_TRUE(shows("ImgScore1", "No004.ico"));
    EXPECT_TRUE(shows("ImgScore2", "No006.ico"));
    EXPECT_EQ(figures(), (QStringList{"2", "3", "6", "6"}));
    EXPECT_EQ(random.seeds.size(), 4u); // two rolls a match
    playMatch(std::pair{1, 1}); // the strong table again
    EXPECT_TRUE(shows("ImgScore1", "No002.ico"));
}

TEST_F(GameTest, TheDiceFacesTurnOnATimerThatRestsWhileHidden)
{
    chooseTeam(6);
    tick("TmrRoll");
    EXPECT_TRUE(shows("Img1(0)", "No000.ico"));
    EXPECT_TRUE(shows("Img4(0)", "No003.ico"));
    tick("TmrRoll");
    EXPECT_TRUE(shows("Img1(1)", "No001.ico"));
    EXPECT_TRUE(shows("Img4(1)", "No004.ico"));

    click("CmdBegin");
    tick("Timer1");
    game().hide();
    EXPECT_FALSE(timer("TmrRoll").isActive());
    EXPECT_FALSE(timer("Timer1").isActive());
    game().show();
    EXPECT_TRUE(timer("TmrRoll").isActive());
    EXPECT_TRUE(timer("Timer1").isActive()); // the match goes on where it stood
    EXPECT_EQ(dieLeft(2), Px(320));
}

// The faces turn only while someone can see them: not before the match-day page is on show, not
// while the dice show a score, and not on the boot room's page. A shown window that turns hidden
// pictures wakes the program five times a second for nothing.
TEST_F(GameTest, TheDiceFacesRestWhileNoFaceIsOnShow)
{
    const auto rolls = [this] { return timer("TmrRoll").isActive(); };
    EXPECT_FALSE(rolls()) << "no page is on show yet";
    click("CmdStart");
    EXPECT_FALSE(rolls()) << "the team choice";
    clickRow(6);
    click("CmdDone");
    click("CmdStart");
    EXPECT_TRUE(rolls()) << "the match day before the first match";
    click("CmdBootRoom");
    EXPECT_FALSE(rolls()) << "the boot room";
    click("CmdThatsIt");
    EXPECT_TRUE(rolls()) << "back on the match day";
    playMatch();
    EXPECT_FALSE(rolls()) << "the score is on show";
    click("CmdBegin");
    tick("Timer1"); // the first step of a match puts the faces in the score's place
    EXPECT_TRUE(rolls()) << "the dice move with their faces";
}

// ---- the boot room ---------------------------------------------------------------------------------------------

TEST_F(GameTest, TheBootRoomOpensWithItsHint)
{
    chooseTeam(6);
    click("CmdBootRoom");
    EXPECT_TRUE(hidden("FrameGame"));
    EXPECT_FALSE(hidden("FrameBootRoom"));
    EXPECT_EQ(text("LblHelp"),
              "Press Change To Lift Moral Or Press Agree To Pay For The Tactics.  Press That's It When Finished!");
    EXPECT_EQ(text("LblTactics"), "No Tactics Available For This Game");
    click("CmdThatsIt");
    EXPECT_TRUE(hidden("FrameBootRoom"));
    EXPECT_FALSE(hidden("FrameGame"));

    playMatch();
    EXPECT_EQ(text("LblTactics"), OfferAt(1)->description + "\r\n\r\n" + OfferAt(1)->cost);
    for (int m = 2; m <= 11; ++m)
        playMatch();
    EXPECT_TRUE(text("LblTactics").startsWith(OfferAt(10)->description));
}

TEST_F(GameTest, ChangeBuysMoraleStepByStep)
{
    chooseTeam(6);
    click("CmdBootRoom");
    click("CmdChange");
    EXPECT_EQ(text("LblInfo3"), "9000000");
    EXPECT_EQ(text("LblMoral"), "Average");
    EXPECT_TRUE(shows("ImgMoral", "Face1.ico"));
    EXPECT_EQ(savedCapital(), "9000000");
    click("CmdChange");
    click("CmdChange");
    EXPECT_EQ(text("LblMoral"), "High");
    EXPECT_TRUE(shows("ImgMoral", "Face3.ico"));
    EXPECT_EQ(text("LblInfo3"), "7000000");
    click("CmdChange"); // nothing more to buy
    EXPECT_EQ(text("LblInfo3"), "7000000");
    EXPECT_EQ(text("LblHelp"), "You Can't Offer Enough Money To Raise The Moral Any Higher");
}

TEST_F(GameTest, ChangeWithoutTheMoneyMeansBankrupt)
{
    startSeason("16", "-7500000"); // 2,500,000 with the season's grant
    raiseMorale(2);
    ASSERT_EQ(text("LblMoral"), "Good");
    ASSERT_EQ(text("LblInfo3"), "500000");
    click("CmdBootRoom");
    click("CmdChange");
    EXPECT_EQ(text("LblInfo3"), "-500000");
    EXPECT_EQ(text("LblMoral"), "Bankrupt");
    EXPECT_TRUE(shows("ImgMoral", "Face2.ico")); // the face stays
    EXPECT_EQ(savedCapital(), "-500000");
    click("CmdChange");
    EXPECT_EQ(text("LblInfo3"), "-500000");
}

TEST_F(GameTest, AgreeBuysTheTacticOnOffer)
{
    const struct {
        int match;
        qint32 balance;
        qint32 left; // -1: refused
        const char* moral;
        int nextGoals; // the user's goals in the next match, on faces 1 and 1
    } cases[] = {
        {2, 4'000'000, -1, "Poor", 0},        {1, 3'000'000, 500'000, "Poor", 4},  // the gamble
        {5, 10'000'000, 8'000'000, "High", 3}, {11, 5'000'000, 4'000'000, "High", 3}, // the boost
        {27, 2'000'000, 0, "Poor", 2}, // the strong table
        // The offer of matches 18 to 21 reads "1.500.000" and is sold for 1,000,000.
        {18, 1'200'000, 200'000, "Poor", 3}, {21, 1'000'000, 0, "Poor", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.match);
        const QString saved = QString::number(c.balance - 10'000'000);
        startSeason("16", saved); // the season's grant brings it to the balance
        ASSERT_EQ(text("LblInfo3"), QString::number(c.balance));
        for (int m = 1; m <= c.match; ++m)
            playMatch();
        click("CmdBootRoom");
        click("CmdTacTics");
        const bool bought = c.left >= 0;
        EXPECT_EQ(text("LblInfo3"), QString::number(bought ? c.left : c.balance));
        EXPECT_EQ(hidden("FrameBootRoom"), bought);
        EXPECT_EQ(enabled("CmdTacTics"), !bought);
        EXPECT_EQ(text("LblMoral"), c.moral);
        // A refusal saves nothing: the file keeps the capital it was loaded with.
        EXPECT_EQ(savedCapital(), bought ? QString::number(c.left) : saved);
        if (!bought)
            click("CmdThatsIt");
        playMatch(std::pair{1, 1});
        EXPECT_TRUE(shows("ImgScore1", ScoreFile(c.nextGoals)));
    }
}

TEST_F(GameTest, AgreeBeforeTheFirstMatchOnlySavesAndCloses)
{
    chooseTeam(6);
    writeFile("Football.Dat", {});
    click("CmdBootRoom");
    click("CmdTacTics");
    EXPECT_EQ(text("LblInfo3"), "10000000");
    EXPECT_EQ(readFile("Football.Dat").size(), 300);
    EXPECT_TRUE(hidden("FrameBootRoom"));
    playMatch(std::pair{1, 1}); // no tactic: the lowest morale's table, 0 to 1
    EXPECT_TRUE(shows("ImgScore1", "No000.ico"));
    EXPECT_TRUE(shows("ImgScore2", "No001.ico"));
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
        startSeason(c.place, c.capital);
        EXPECT_EQ(text("LblInfo3"), c.shown);
        EXPECT_EQ(text("LblMoral"), c.moral);
        EXPECT_EQ(text("Lbl1"), "Start Game");
        // What is shown is what the boot room spends.
        raiseMorale(1);
        const qint64 spent = QString(c.moral) == "High" ? 0 : 1'000'000; // "High" cannot be raised
        EXPECT_EQ(text("LblInfo3"), QString::number(QString(c.shown).toLongLong() - spent));
    }
}

TEST_F(GameTest, TheFinalTableListsEveryTeamOnceWithTheUserInItsPlace)
{
    const struct {
        int points;
        int place;
    } cases[] = {{80, 1}, {66, 3}, {10, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        newRun();
        chooseTeam(6);
        playSeasonTo(c.points);
        const QStringList totals = figures();
        ASSERT_EQ(totals.value(1), QString::number(c.points));
        // United rolls 3 (78 points); every other band its lowest.
        random.queue({0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        click("CmdBegin");
        EXPECT_FALSE(timer("Timer1").isActive()); // no match is played after the last
        EXPECT_FALSE(hidden("FrmStastistics"));
        EXPECT_TRUE(hidden("FrameGame"));
        EXPECT_FALSE(hidden("CmdReStart"));
        EXPECT_EQ(text("LblInfo2"), QString::number(c.place));
        EXPECT_EQ(row(c.place), LeagueRow(6, 30, totals.value(1), totals.value(2), totals.value(3)));
        std::set<int> teams;
        for (int k = 1; k <= kTeams; ++k) {
            teams.insert(TeamOf(row(k)));
            EXPECT_EQ(rowColour(k), k == c.place ? kRed : kWhite) << k;
        }
        EXPECT_EQ(teams.size(), size_t(kTeams));
        EXPECT_FALSE(teams.count(0));
        const int united = c.place == 1 ? 2 : 1;
        EXPECT_EQ(row(united), LeagueRow(1, 30, "78", "85", "30"));
        EXPECT_EQ(row(c.place == 16 ? 15 : 16), LeagueRow(16, 30, "13", "15", "75"));
        EXPECT_EQ(savedFields().value(1).trimmed(), QString::number(c.place));
        EXPECT_EQ(!hidden("ImgTrophy"), c.place == 1);
        EXPECT_EQ(text("LblSubHeader") == "It's Start Again Time", c.place == 16);

        // The next Begin, on the new season's match day, is its first match.
        click("CmdReStart");
        playMatch();
        EXPECT_EQ(figures().value(0), "1");
    }
}

// The rows of the final table hold other teams than before: the red mark of the user's old row
// goes, the new place is marked, and the row clicked last in the Statistics view stays blue and
// is described.
TEST_F(GameTest, TheFinalTableMarksTheNewPlaceOnlyAndDescribesTheClickedRow)
{
    chooseTeam(6);
    click("CmdTransfers");
    clickRow(9);
    click("CmdBack");
    ASSERT_EQ(rowColour(16), kRed);
    ASSERT_EQ(rowColour(9), kBlue);
    playSeasonTo(66);
    random.queue({0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    click("CmdBegin");
    ASSERT_EQ(text("LblInfo2"), "3");
    for (int k = 1; k <= kTeams; ++k)
        EXPECT_EQ(rowColour(k), k == 3 ? kRed : k == 9 ? kBlue : kWhite) << k;
    EXPECT_EQ(text("LblHeader"), TeamKey(row(9)));
    EXPECT_EQ(text("LblSubHeader"), PositionDescription(9));
}

TEST_F(GameTest, ReStartKeepsTheUsersTeamAndGivesTheNextSeasonsMoney)
{
    chooseTeam(6);
    playSeasonTo(80);
    random.queue({0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    click("CmdBegin");
    ASSERT_EQ(text("LblInfo2"), "1");
    EXPECT_FALSE(hidden("ImgTrophy"));
    EXPECT_TRUE(hidden("LblHeader"));

    click("CmdReStart");
    EXPECT_TRUE(hidden("ImgTrophy"));
    EXPECT_FALSE(hidden("LblHeader"));
    EXPECT_FALSE(hidden("LblSubHeader"));
    EXPECT_TRUE(hidden("FrmStastistics"));
    EXPECT_FALSE(hidden("FrameGame"));
    EXPECT_TRUE(hidden("CmdReStart"));
    EXPECT_EQ(text("LblInfo3"), "35000000");
    EXPECT_EQ(text("LblMoral"), "High");
    EXPECT_TRUE(shows("ImgMoral", "Face3.ico"));
    EXPECT_EQ(text("LblInfo1"), UserRow(FreshRow(6), 0, "0", "0", "0"));
    // The others in their final order, then the user's team.
    const int order[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 6};
    for (int k = 1; k <= kTeams; ++k) {
        EXPECT_EQ(row(k), FreshRow(order[k - 1])) << k;
        EXPECT_EQ(rowColour(k), kWhite) << k;
    }
    EXPECT_EQ(savedCapital(), "35000000");

    playMatch(std::pair{1, 1}); // the champions' strong table: 2 to 0
    EXPECT_EQ(text("Lbl1"), "Chelsea         V   Hamburg        ");
    EXPECT_TRUE(shows("ImgScore1", "No002.ico"));
    EXPECT_EQ(figures().value(1), "3");
}

TEST_F(GameTest, ReStartAfterSeventhPlaceAndAfterSixteenth)
{
    const struct {
        int points;
        int place;
        qint64 grant;
        const char* moral;
    } cases[] = {{53, 7, 15'000'000, "High"}, {10, 16, 10'000'000, "Poor"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        newRun();
        chooseTeam(6);
        playSeasonTo(c.points);
        random.queue({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        click("CmdBegin");
        ASSERT_EQ(text("LblInfo2"), QString::number(c.place));
        const qint64 before = text("LblInfo3").toLongLong();
        click("CmdReStart");
        EXPECT_EQ(text("LblInfo3"), QString::number(before + c.grant));
        EXPECT_EQ(text("LblMoral"), c.moral);
        EXPECT_EQ(row(16), FreshRow(6));
    }
}

TEST_F(GameTest, AWholeSeasonOfThirtyMatches)
{
    chooseTeam(10);
    for (int m = 1; m <= kMatches; ++m)
        playMatch();
    const QStringList totals = figures();
    EXPECT_EQ(totals.value(0), "30");
    click("CmdBegin");
    EXPECT_FALSE(timer("Timer1").isActive());
    const int place = PlaceOf(text("LblInfo2"));
    ASSERT_NE(place, 0);
    EXPECT_EQ(row(place), LeagueRow(10, 30, totals.value(1), totals.value(2), totals.value(3)));
    click("CmdReStart");
    EXPECT_EQ(row(16), FreshRow(10));
    playMatch();
    EXPECT_EQ(figures().value(0), "1");

    // A new run of the program resumes with the same team.
    restart();
    EXPECT_EQ(row(16), FreshRow(10));
    EXPECT_EQ(text("LblInfo2"), QString::number(place));
}

TEST_F(GameTest, QuitEmptiesTheSaveAndReturnsToTheAddressBook)
{
    chooseTeam(6);
    playMatch();
    FrmGame& g = game();
    click("CmdQuit");
    EXPECT_EQ(readFile("Football.Dat"), QByteArray(300, ' '));
    EXPECT_FALSE(g.isVisible());
    EXPECT_TRUE(app().rizuzAzuz().isVisible());
    EXPECT_FALSE(timer("TmrRoll").isActive());

    // Back in the same run: the stage it was left in, with the three info labels empty and
    // nothing left to spend.
    g.show();
    EXPECT_FALSE(hidden("FrameGame"));
    EXPECT_EQ(row(16), FreshRow(6));
    for (const char* info : {"LblInfo1", "LblInfo2", "LblInfo3"})
        EXPECT_TRUE(text(info).isEmpty()) << info;
    raiseMorale(1);
    EXPECT_EQ(text("LblInfo3"), "-1000000");
    EXPECT_EQ(text("LblMoral"), "Bankrupt");
    click("CmdBegin");
    EXPECT_EQ(text("lbl2"), "Away"); // the second match

    restart();
    EXPECT_EQ(row(6), FreshRow(6));
    EXPECT_TRUE(text("LblInfo1").isEmpty());
}
