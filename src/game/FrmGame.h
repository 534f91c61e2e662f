#pragma once
// The football game: a one-season league of sixteen teams in one window of three pages (the
// league table, the match day and the boot room). The user's team always stands in the table's
// last row; Football.Dat keeps the user's row, the last final position and the capital between
// runs. The rules themselves live in GameRules.

#include "GameRules.h"
#include "shell/Form.h"
#include "shell/Frame.h"
#include "shell/RecordFile.h"

#include <QPixmap>
#include <QTimer>
#include <array>

class QLabel;
class QPushButton;
class cImage;
class cPictureBox;

class FrmGame : public cForm {
    Q_OBJECT
public:
    explicit FrmGame(WindowHost& host);

    void Form_Load() override;

    // ---- controls along the bottom and the three pages
    QPushButton* CmdStart;
    QPushButton* CmdQuit;
    cFrame* FrameBootRoom;
    QWidget* FrameGame;
    QWidget* FrmStastistics;

    // ---- the boot room
    QPushButton* CmdChange;
    QPushButton* CmdTacTics;
    QPushButton* CmdThatsIt;
    cImage* ImgMoral;
    QLabel* LblA;
    QLabel* LblMoral;
    QLabel* LblB;
    QLabel* LblInfo3; // the capital
    QLabel* LblHelp;
    QLabel* LblTactics;

    // ---- the match day
    cImage* ImgStadia;
    // Picture1[0] holds the league table, Picture1[1] is the opponent's die, Picture1[2] the user's.
    std::array<cPictureBox*, 3> Picture1{};
    QLabel* Lbl1;
    QLabel* lbl2; // the venue
    QLabel* LblStats;
    QLabel* LblInfo1; // the user's row
    QPushButton* CmdBootRoom;
    QPushButton* CmdTransfers; // "Statistics"
    QPushButton* CmdBegin;
    QTimer Timer1; // the dice meeting, one match
    // The four face pictures of each die: index 0 on the opponent's, 1 on the user's.
    std::array<cImage*, 2> Img1{};
    std::array<cImage*, 2> Img2{};
    std::array<cImage*, 2> Img3{};
    std::array<cImage*, 2> Img4{};
    cImage* ImgScore1; // the user's goals, on the user's die
    cImage* ImgScore2; // the opponent's goals
    QTimer TmrRoll;    // turns the die faces while the window is shown

    // ---- the league table
    QLabel* LblState;
    std::array<QLabel*, 17> Label{}; // Label[1] to Label[16], row 16 the user's team
    QPushButton* CmdDone;
    QPushButton* CmdChoose;
    QPushButton* CmdReStart;
    QPushButton* CmdBack;
    cImage* ImgTrophy;
    QLabel* LblHeader;
    QLabel* LblSubHeader;
    QLabel* LblFinal;
    QLabel* LblInfo2; // the last final position

    // ---- state
    struct FootballRecord {
        QString TeamLine;
        QString Place;
        QString Capital;
    };

    cRecordFile footballFile;
    qint32 recordLength = 0;
    qint32 recordNumber = 0;
    FootballRecord footballRecord;
    std::array<QString, 17> teamNames; // 1 to 16
    bool choosing = false;
    QString userTeam;
    qint16 matchNumber = 0;
    QString points;
    QString goalsFor;
    QString goalsAgainst;
    // The money the boot room spends. It is the capital that LblInfo3 shows, read from it when
    // the saved game is loaded and shown in it after every change.
    qint32 balance = 0;
    qint16 userRoll = 0;
    qint16 opponentRoll = 0;
    qint16 userGoals = 0;
    qint16 opponentGoals = 0;
    bool gambleTactic = false;
    bool strongTactic = false;
    bool boostTactic = false;
    // Whether this season's money has been given: Start gives it once, for a new team or for
    // a season resumed from the file.
    bool seasonGranted = false;
    // The dice's left edges in twips; a match has ended when the user's stands beyond 2000.
    int userDieLeft = 120;
    int opponentDieLeft = 5640;
    football::cDiceFaces diceFaces;

    // ---- the saved game
    void SaveFootball();
    void ShowFootball();
    void Positions();

    // ---- team choice and the league table
    void PickATeam();
    void LeagePosition();
    void Label_Click(int row);
    void CmdDone_Click();
    void CmdChoose_Click();
    void CmdTransfers_Click();
    void CmdBack_Click();
    Bgr RowColour(int row) const { return rowColour_[size_t(row)]; }
    // A row's colour: white, blue for the row clicked, red for the user's team or position.
    static constexpr Bgr kWhite = 0xFFFFFF;
    static constexpr Bgr kBlue = 0xFF0000;
    static constexpr Bgr kRed = 0x0000FF;

    // ---- the match day
    void CmdBegin_Click();
    void PlayGame();
    void Timer1_Timer();
    void A1Engine();
    void RollTheDice();
    void TmrRoll_Timer();

    // ---- the boot room
    void CmdBootRoom_Click();
    void CmdChange_Click();
    void CmdTacTics_Click();
    void CmdThatsIt_Click();
    void ShowBalance();
    void PayFromBalance(qint64 price);

    // ---- the season
    void CmdStart_Click();
    void EndOfSeason();
    void FinalPosition();
    void CmdReStart_Click();
    void CmdQuit_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildBootRoom();
    void BuildMatchDay();
    void BuildDie(int index, int left, Bgr back, Bgr drawing);
    void BuildTable();
    // The no-team stage: fresh rows in name order, every page hidden, the money and morale of a
    // new load. Loading starts here.
    void ResetGame();
    void OpenTeamChoice();
    void SetRowColour(int row, Bgr colour);
    void ShowMoral(football::Moral moral);
    void ShowMoralChange(const football::MoralChange& change);
    void GiveGrant(const football::Grant& grant);
    void ApplyTable(football::ResultTable table, double lastPlace);
    void ShowFaces(bool faces);
    void PlaceDice();
    void SetTrophy(bool shown);
    void RebuildForNewSeason();
    QString PictureFile(const QString& name) const;
    void LoadPicture(cImage* image, const QString& file);

    std::array<Bgr, 17> rowColour_{};
    std::array<QPixmap, 8> digits_; // "No000.ico" to "No007.ico", read once
    bool rolling_ = false;          // RollTheDice has started
    bool animationPaused_ = false;  // Timer1 was stopped by hiding the window
};
