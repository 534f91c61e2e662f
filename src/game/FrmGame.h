#pragma once
// The football game: a one-season league of sixteen teams in one window of three pages (the
// league table, the match day and the boot room). The user's team always stands in the table's
// last row; Football.Dat keeps the user's row, the last final position and the capital between
// runs. The game itself lives in a football::Season (GameSeason): each click and timer tick is a
// call on it, after which the window draws it into its controls.

#include "GameSeason.h"
#include "shell/Form.h"
#include "shell/Frame.h"
#include "shell/RecordFile.h"

#include <QPixmap>
#include <array>

class QLabel;
class QPushButton;
class QTimer;
class cImage;
class cPictureBox;

class FrmGame : public cForm {
    Q_OBJECT
public:
    explicit FrmGame(WindowHost& host);

    void Form_Load() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    QTimer* Timer1; // the dice meeting, one match
    // The four face pictures of each die: index 0 on the opponent's, 1 on the user's.
    std::array<cImage*, 2> Img1{};
    std::array<cImage*, 2> Img2{};
    std::array<cImage*, 2> Img3{};
    std::array<cImage*, 2> Img4{};
    cImage* ImgScore1; // the user's goals, on the user's die
    cImage* ImgScore2; // the opponent's goals
    QTimer* TmrRoll;   // turns the die faces while they are on show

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

    // ---- the saved game
    cRecordFile footballFile;
    qint32 recordLength = 0;
    qint32 recordNumber = 0;
    football::FootballRecord footballRecord;

    void SaveFootball();
    void ShowFootball();

    // ---- the handlers: each a call on the season, then the season drawn
    void Label_Click(int row);
    void CmdStart_Click();
    void CmdDone_Click();
    void CmdChoose_Click();
    void CmdTransfers_Click();
    void CmdBack_Click();
    void CmdBegin_Click();
    void Timer1_Timer();
    void CmdBootRoom_Click();
    void CmdChange_Click();
    void CmdTacTics_Click();
    void CmdThatsIt_Click();
    void CmdReStart_Click();
    void CmdQuit_Click();
    void RollTheDice();
    void TmrRoll_Timer();

    void BuildBootRoom();
    void BuildMatchDay();
    void BuildDie(int index, int left, Bgr back, Bgr drawing);
    void BuildTable();

    // Everything the season shows, into the controls.
    void Draw();
    void DrawTable();
    void DrawPages();
    void DrawDice();
    void DrawTimers();
    static void RunWhile(QTimer* timer, bool running);
    QString PictureFile(const QString& name) const;
    void LoadPicture(cImage* image, const QString& file);

    football::Season season_;
    football::cDiceFaces diceFaces_;
    std::array<QPixmap, 8> digits_; // "No000.ico" to "No007.ico", read once
    QString moralFaceShown_;        // the face file ImgMoral was last given
    bool rolling_ = false;          // RollTheDice has started
};
