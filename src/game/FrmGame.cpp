// The game window: its controls, the saved game, team choice and the league table.

#include "FrmGame.h"

#include "GamePictures.h"
#include "app/App.h"
#include "shell/Convert.h"
#include "shell/ImageBox.h"
#include "shell/PictureBox.h"
#include "shell/Platform.h"
#include "shell/Ui.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using namespace football;

namespace {
constexpr Bgr kGrey = 0xC0C0C0;

QFont SansSerif(double points, bool bold = true, bool underline = false)
{
    return MakeFont(QStringLiteral("MS Sans Serif"), points, bold, underline);
}

QPushButton* Button(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                    double points = 13.5)
{
    QPushButton* button = NewButton(parent, caption, left, top, width, height);
    button->setFont(SansSerif(points));
    return button;
}

void SingleBorder(QLabel* label) { label->setFrameStyle(QFrame::Box | QFrame::Plain); }

QWidget* Frame(QWidget* parent, int left, int top, int width, int height)
{
    auto* frame = new QWidget(parent);
    PlaceTwips(frame, left, top, width, height);
    SetBackColour(frame, kGrey);
    frame->hide();
    return frame;
}

cImage* Image(QWidget* parent, int left, int top, int width, int height)
{
    auto* image = new cImage(parent);
    PlaceTwips(image, left, top, width, height);
    return image;
}
} // namespace

FrmGame::FrmGame(App& registry) : cForm(registry, QStringLiteral("The  Foot - Ball  Game"), 7350, 5715, Border::FixedTool)
{
    client()->setFont(SansSerif(8.25, false)); // what every control without a font of its own shows
    CmdStart = Button(client(), QStringLiteral("&Start"), 120, 5160, 3135, 495);
    CmdQuit = Button(client(), QStringLiteral("&Quit"), 5280, 5160, 1215, 495);
    BuildBootRoom();
    BuildMatchDay();
    BuildTable();

    connect(CmdStart, &QPushButton::clicked, this, [this] { CmdStart_Click(); });
    connect(CmdQuit, &QPushButton::clicked, this, [this] { CmdQuit_Click(); });
    connect(CmdChange, &QPushButton::clicked, this, [this] { CmdChange_Click(); });
    connect(CmdTacTics, &QPushButton::clicked, this, [this] { CmdTacTics_Click(); });
    connect(CmdThatsIt, &QPushButton::clicked, this, [this] { CmdThatsIt_Click(); });
    connect(CmdBootRoom, &QPushButton::clicked, this, [this] { CmdBootRoom_Click(); });
    connect(CmdTransfers, &QPushButton::clicked, this, [this] { CmdTransfers_Click(); });
    connect(CmdBegin, &QPushButton::clicked, this, [this] { CmdBegin_Click(); });
    connect(CmdDone, &QPushButton::clicked, this, [this] { CmdDone_Click(); });
    connect(CmdChoose, &QPushButton::clicked, this, [this] { CmdChoose_Click(); });
    connect(CmdReStart, &QPushButton::clicked, this, [this] { CmdReStart_Click(); });
    connect(CmdBack, &QPushButton::clicked, this, [this] { CmdBack_Click(); });

    Timer1.setInterval(150);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // The faces turn at a pace the eye can follow; the timer runs only while the window shows.
    TmrRoll.setInterval(200);
    connect(&TmrRoll, &QTimer::timeout, this, [this] { TmrRoll_Timer(); });
}

void FrmGame::BuildBootRoom()
{
    FrameBootRoom = new cFrame(QStringLiteral("Boot Room"), client());
    PlaceTwips(FrameBootRoom, 480, 240, 5655, 2895);
    ::SetBackColour(FrameBootRoom, kGrey);
    SetForeColour(FrameBootRoom, 0xFF0000);
    FrameBootRoom->setFont(SansSerif(12, true, true));
    FrameBootRoom->hide();
    QWidget* room = FrameBootRoom;

    CmdChange = Button(room, QStringLiteral("Change"), 360, 480, 1095, 375, 9.75);
    CmdTacTics = Button(room, QStringLiteral("Agree"), 4440, 2400, 1095, 375, 9.75);
    CmdThatsIt = Button(room, QStringLiteral("That's It!"), 2280, 2400, 1815, 375);
    ImgMoral = Image(room, 1920, 360, 510, 510);

    LblA = NewLabel(room, QStringLiteral("Team Moral Is"), 120, 960, 1575, 255);
    LblA->setFont(SansSerif(9.75, true, true));
    LblMoral = NewLabel(room, QStringLiteral("Poor"), 1680, 960, 975, 255);
    LblMoral->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LblMoral->setFont(SansSerif(9.75, true, true));
    SetForeColour(LblMoral, 0x000000);
    LblB = NewLabel(room, QStringLiteral("\u00a3"), 600, 1200, 255, 375);
    LblB->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LblB->setFont(SansSerif(13.5));
    LblInfo3 = NewLabel(room, QString(), 840, 1200, 1815, 375);
    LblInfo3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LblInfo3->setWordWrap(true);
    LblInfo3->setFont(SansSerif(9.75));
    LblHelp = NewLabel(room, QString(), 120, 1680, 2055, 975);
    LblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblHelp->setWordWrap(true);
    LblHelp->setFont(SansSerif(9.75, false));
    SetForeColour(LblHelp, 0xFF0000);
    LblTactics = NewLabel(room, QString(), 2760, 240, 2775, 2055);
    LblTactics->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblTactics->setWordWrap(true);
    LblTactics->setFont(SansSerif(8.25, false));
    SingleBorder(LblTactics);
    ::SetBackColour(LblTactics, 0xFFFFFF);
    SetForeColour(LblTactics, 0x000000);
}

void FrmGame::BuildMatchDay()
{
    FrameGame = Frame(client(), 0, 120, 6735, 4935);
    ImgStadia = Image(FrameGame, 120, 120, 6495, 1695);
    ImgStadia->SetPicture(DrawStadium(ImgStadia->size()));
    BuildDie(1, 5640, 0x80FF80, 0x008000);
    BuildDie(2, 120, 0xFF0000, 0x000000);

    Lbl1 = NewLabel(FrameGame, QString(), 120, 1920, 4695, 375);
    SingleBorder(Lbl1);
    Lbl1->setFont(SansSerif(12));
    lbl2 = NewLabel(FrameGame, QString(), 4920, 1920, 1695, 375);
    SingleBorder(lbl2);
    lbl2->setAlignment(Qt::AlignCenter);
    lbl2->setFont(SansSerif(12));
    LblStats = NewLabel(FrameGame, QString(), 2040, 2520, 3495, 375);
    LblInfo1 = NewLabel(FrameGame, QString(), 960, 2880, 5415, 495);
    LblInfo1->setTextFormat(Qt::PlainText); // it shows the saved row: never read as rich text
    SingleBorder(LblInfo1);

    CmdBootRoom = Button(FrameGame, QStringLiteral("Boot Room"), 120, 3720, 1815, 495);
    CmdTransfers = Button(FrameGame, QStringLiteral("Statistics"), 120, 4320, 1815, 495);
    CmdBegin = Button(FrameGame, QStringLiteral("&Begin"), 3000, 4200, 1215, 495);
}

void FrmGame::BuildDie(int index, int left, Bgr back, Bgr drawing)
{
    auto* die = new cPictureBox(FrameGame, cPictureBox::Appearance::None);
    Picture1[size_t(index)] = die;
    PlaceTwips(die, left, 120, 975, 1095);
    die->SetForeColour(drawing);
    die->SetBackColour(back);
    DrawDie(*die, index == 1);

    const size_t i = size_t(index - 1); // the opponent's images are index 0
    Img1[i] = Image(die, 360, 480, 495, 495);
    Img2[i] = Image(die, 120, 120, 615, 135);
    Img3[i] = Image(die, 0, 360, 255, 480);
    Img4[i] = Image(die, 720, 360, 240, 480);
    cImage* score = Image(die, 0, 0, 735, 855);
    score->hide();
    (index == 1 ? ImgScore2 : ImgScore1) = score;
}

void FrmGame::BuildTable()
{
    FrmStastistics = Frame(client(), 0, 0, 7335, 4935);
    Picture1[0] = new cPictureBox(FrmStastistics, cPictureBox::Appearance::None);
    PlaceTwips(Picture1[0], 0, 120, 4455, 4095);
    Picture1[0]->SetBackColour(kGrey);

    LblState = NewLabel(Picture1[0], QString(), 0, 0, 4455, 255);
    ::SetBackColour(LblState, 0xC0FFFF);
    for (int k = 1; k <= kTeams; ++k) {
        Label[size_t(k)] = NewLabel(Picture1[0], QString(), 0, 240 * k, 4455, 255);
        Label[size_t(k)]->installEventFilter(this);
        Label[size_t(k)]->setCursor(Qt::PointingHandCursor);
        SetRowColour(k, kWhite);
    }

    CmdDone = Button(FrmStastistics, QStringLiteral("&Done"), 240, 4320, 1215, 495);
    CmdChoose = Button(FrmStastistics, QStringLiteral("&Choose Again"), 1560, 4320, 2535, 495);
    CmdReStart = Button(FrmStastistics, QStringLiteral("ReStart"), 4440, 3720, 1335, 495);
    CmdBack = Button(FrmStastistics, QStringLiteral("Back"), 4440, 4320, 1335, 495);
    for (QPushButton* b : {CmdDone, CmdChoose, CmdReStart, CmdBack})
        b->hide();

    ImgTrophy = Image(FrmStastistics, 4560, 120, 2655, 3495);
    ImgTrophy->SetPicture(DrawTrophy(ImgTrophy->size()));
    ImgTrophy->hide();
    LblHeader = NewLabel(FrmStastistics, QString(), 4440, 120, 2895, 975);
    LblHeader->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LblHeader->setWordWrap(true);
    LblHeader->setFont(SansSerif(12));
    SetForeColour(LblHeader, 0x0000FF);
    LblSubHeader = NewLabel(FrmStastistics, QString(), 4560, 1320, 2655, 2415);
    LblSubHeader->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LblSubHeader->setWordWrap(true);
    LblSubHeader->setFont(SansSerif(9.75));
    SetForeColour(LblSubHeader, 0x400000);
    LblFinal = NewLabel(FrmStastistics, QStringLiteral("Final  Position"), 6120, 4080, 975, 255);
    LblInfo2 = NewLabel(FrmStastistics, QString(), 6000, 4440, 1215, 375);
    SingleBorder(LblInfo2);
    LblInfo2->setAlignment(Qt::AlignCenter);
}

// ---- loading and the saved game -------------------------------------------------------------------

void FrmGame::Form_Load()
{
    Centre();
    recordLength = RecordLength(kFootballFields);
    if (const Result<void> opened = footballFile.open(QStringLiteral("Football.Dat"), recordLength); !opened) {
        app.DataFileFailed(footballFile, opened.failure());
        return;
    }
    app.TellJournalSetAside(footballFile);
    recordNumber = 1;
    ShowFootball();
    Positions();
    LblStats->setText(StatsHeader());
    LblState->setText(TableHeader());
    for (int n = 0; n < int(digits_.size()); ++n)
        digits_[size_t(n)].load(PictureFile(ScoreFile(n))); // a missing file leaves no picture
    ResetGame();
    // A saved row that names no team cannot be played on: the game starts as if no team was
    // chosen, and keeps the position and capital.
    if (TeamOf(LblInfo1->text()) == 0)
        LblInfo1->clear();
    PickATeam();
    show();
    RollTheDice();
}

void FrmGame::ShowFootball()
{
    const Result<QByteArray> stored = footballFile.read(recordNumber);
    const QStringList fields = DecodeRecord(stored.valueOr({}), kFootballFields);
    if (!stored)
        app.DataReadFailed(footballFile, stored.failure());
    footballRecord = {TrimBlanks(fields.value(0)), TrimBlanks(fields.value(1)), TrimBlanks(fields.value(2))};
    LblInfo1->setText(footballRecord.TeamLine);
    LblInfo2->setText(footballRecord.Place);
    LblInfo3->setText(footballRecord.Capital);
    // The boot room spends the capital the user sees: one figure, so that the first purchase
    // after a load cannot replace a saved capital by a different sum. A capital that is no number
    // is read as the game reads it, and shown so.
    balance = CapitalValue(footballRecord.Capital);
    if (!footballRecord.Capital.isEmpty())
        ShowBalance();
}

void FrmGame::SaveFootball()
{
    // A saved game that could not be read is not written over with what was shown for it.
    if (!footballFile.wasRead(recordNumber))
        return;
    footballRecord = {LblInfo1->text(), LblInfo2->text(), LblInfo3->text()};
    const QByteArray bytes =
        EncodeRecord({footballRecord.TeamLine, footballRecord.Place, footballRecord.Capital}, kFootballFields);
    if (const Result<void> written = footballFile.write(recordNumber, bytes); !written)
        app.DataWriteFailed(footballFile, written.failure());
}

void FrmGame::Positions()
{
    for (int k = 1; k <= kTeams; ++k)
        teamNames[size_t(k)] = QString::fromLatin1(Teams()[size_t(k - 1)].name);
}

void FrmGame::ResetGame()
{
    matchNumber = 0;
    points = goalsFor = goalsAgainst = QStringLiteral("0");
    for (int k = 1; k <= kTeams; ++k) {
        Label[size_t(k)]->setText(LeagueRow(k, matchNumber, points, goalsFor, goalsAgainst));
        SetRowColour(k, kWhite);
    }
    choosing = false;
    gambleTactic = strongTactic = boostTactic = false;
    seasonGranted = false;
    userTeam.clear();

    for (QWidget* page : {static_cast<QWidget*>(FrmStastistics), FrameGame, static_cast<QWidget*>(FrameBootRoom)})
        page->hide();
    for (QPushButton* b : {CmdDone, CmdChoose, CmdReStart, CmdBack})
        b->hide();
    for (QPushButton* b : {CmdStart, CmdBegin, CmdBootRoom, CmdTransfers, CmdTacTics})
        b->setEnabled(true);
    SetTrophy(false);
    LblHeader->clear();
    LblSubHeader->clear();
    for (QLabel* label : {Lbl1, lbl2, LblHelp, LblTactics})
        label->clear();
    ShowMoral(Moral::Poor);

    Timer1.stop();
    animationPaused_ = false;
    userDieLeft = 120;
    opponentDieLeft = 5640;
    PlaceDice();
    ShowFaces(true);
}

QString FrmGame::PictureFile(const QString& name) const { return QDir(app.platform.programFolder()).filePath(name); }

void FrmGame::LoadPicture(cImage* image, const QString& file)
{
    // The game goes on without a picture that cannot be read.
    if (!image->LoadPicture(PictureFile(file)))
        image->ClearPicture();
}

// ---- team choice and the league table ------------------------------------------------------------

void FrmGame::SetRowColour(int row, Bgr colour)
{
    rowColour_[size_t(row)] = colour;
    ::SetBackColour(Label[size_t(row)], colour);
}

void FrmGame::PickATeam()
{
    // The row is found by the team it names, so that a row saved later in a season, with other
    // figures than the table's, still brings its team back to row 16.
    const QString team = TeamKey(LblInfo1->text());
    if (team.size() < kTeamKeyLength)
        return;
    for (int k = 1; k < kTeams; ++k) {
        if (TeamKey(Label[size_t(k)]->text()) != team)
            continue;
        const QString row = Label[size_t(k)]->text();
        Label[size_t(k)]->setText(Label[16]->text());
        Label[16]->setText(row);
        return;
    }
}

void FrmGame::OpenTeamChoice()
{
    LblHeader->setText(QStringLiteral("You Have Chosen"));
    LblSubHeader->setText(QStringLiteral("Click A Name And Choose Your Team") + kLineBreak +
                          QStringLiteral("Click Done When Finished") + kLineBreak + kLineBreak +
                          QStringLiteral("Click Start If You Are Happy With Your Choice"));
    FrmStastistics->show();
    choosing = true;
    PickATeam();
    CmdDone->show();
}

bool FrmGame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int k = 1; k <= kTeams; ++k)
            if (watched == Label[size_t(k)]) {
                Label_Click(k);
                return true;
            }
    }
    return cForm::eventFilter(watched, event);
}

void FrmGame::Label_Click(int row)
{
    for (int k = 1; k <= kTeams; ++k)
        SetRowColour(k, k == row ? kBlue : kWhite);
    if (choosing)
        LblInfo1->setText(Label[size_t(row)]->text());
    if (row == kTeams && Label[16]->text() == LblInfo1->text() && !choosing)
        SetRowColour(16, kRed);
    if (!choosing && CmdDone->isHidden() && CmdChoose->isHidden())
        LeagePosition();
}

void FrmGame::CmdDone_Click()
{
    SaveFootball();
    choosing = false;
    PickATeam();
    if (LblInfo2->text().isEmpty())
        LblInfo2->setText(WholeText(kTeams));
    if (LblInfo3->text().isEmpty()) {
        balance = AddMoney(balance, 10'000'000);
        ShowBalance();
    }
    SaveFootball();
    for (int k = 1; k < kTeams; ++k)
        SetRowColour(k, kWhite);
    SetRowColour(16, kRed);
    userTeam = TeamKey(Label[16]->text());
    LblHeader->setText(QStringLiteral("You Have Chosen") + kLineBreak + userTeam);
    CmdChoose->show();
    CmdDone->hide();
    CmdStart->setEnabled(true);
}

void FrmGame::CmdChoose_Click()
{
    CmdDone->show();
    LblHeader->clear();
    choosing = true;
}

void FrmGame::CmdTransfers_Click()
{
    FrameGame->hide();
    FrmStastistics->show();
    choosing = false;
    CmdDone->hide();
    CmdChoose->hide();
    CmdBack->show();
}

void FrmGame::CmdBack_Click()
{
    FrmStastistics->hide();
    FrameGame->show();
    CmdBack->hide();
}

void FrmGame::LeagePosition()
{
    if (const int place = PlaceOf(LblInfo2->text()))
        SetRowColour(place, kRed);
    int clicked = 0;
    for (int k = 1; k <= kTeams && !clicked; ++k)
        if (RowColour(k) == kBlue)
            clicked = k;
    if (!clicked)
        return;
    SetTrophy(false); // the description takes the trophy's place
    LblHeader->setText(TeamKey(Label[size_t(clicked)]->text()));
    LblSubHeader->setText(PositionDescription(clicked));
}

void FrmGame::SetTrophy(bool shown)
{
    ImgTrophy->setVisible(shown);
    LblHeader->setVisible(!shown);
    LblSubHeader->setVisible(!shown);
}
