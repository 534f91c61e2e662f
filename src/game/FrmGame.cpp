// The game window: its controls, the saved game, and the season drawn into the controls.

#include "FrmGame.h"

#include "GamePictures.h"
#include "shell/Convert.h"
#include "shell/ImageBox.h"
#include "shell/PictureBox.h"
#include "shell/Platform.h"
#include "shell/Ui.h"
#include "shell/WindowHost.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

using namespace football;

namespace {
// Grey is the background of the three page frames and of the table's picture box.
constexpr Bgr kGrey = 0xC0C0C0;

// Bold is the default because most captions here are bold; the client area's default font passes
// false.
QFont SansSerif(double points, bool bold = true, bool underline = false)
{
    return MakeFont(QStringLiteral("MS Sans Serif"), points, bold, underline);
}

// Buttons default to bold 13.5 points. The boot room's Change and Agree buttons pass 9.75 instead.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height, double points = 13.5)
{
    QPushButton* button = Named(NewButton(parent, caption, left, top, width, height), name);
    button->setFont(SansSerif(points));
    return button;
}

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    return Named(NewLabel(parent, caption, left, top, width, height), name);
}

void SingleBorder(QLabel* label) { label->setFrameStyle(QFrame::Box | QFrame::Plain); }

// Every page frame starts hidden. DrawPages shows the one that season_.page names.
QWidget* Frame(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* frame = Named(new QWidget(parent), name);
    PlaceTwips(frame, left, top, width, height);
    SetBackColour(frame, kGrey);
    frame->hide();
    return frame;
}

cImage* Image(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* image = Named(new cImage(parent), name);
    PlaceTwips(image, left, top, width, height);
    return image;
}

// Also gives the image its index in the name, for the control arrays Img1 to Img4.
cImage* Image(QWidget* parent, const char* name, int index, int left, int top, int width, int height)
{
    return Named(Image(parent, name, left, top, width, height), name, index);
}

// Red is held in the low byte, so 0xFF0000 is blue and 0x0000FF is red.
constexpr Bgr kWhite = 0xFFFFFF;
constexpr Bgr kBlue = 0xFF0000;
constexpr Bgr kRed = 0x0000FF;

Bgr RowColour(RowMark mark)
{
    switch (mark) {
    case RowMark::Plain: return kWhite;
    case RowMark::Clicked: return kBlue;
    case RowMark::Marked: return kRed;
    }
    // This return covers a mark outside the three values the switch lists.
    return kWhite;
}

// Draw runs on every tick of Timer1, every 150 ms while the dice roll. Setting a label only when
// its text differs spares every unchanged label an update.
void SetText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}
} // namespace

// The Build steps create the buttons that the connects below use, so they must come first. Neither
// timer is started here: DrawTimers decides when each one runs.
FrmGame::FrmGame(WindowHost& registry) : cForm(registry, QStringLiteral("The  Foot - Ball  Game"), 7350, 5715, Border::FixedTool)
{
    client()->setFont(SansSerif(8.25, false)); // what every control without a font of its own shows
    CmdStart = Button(client(), "CmdStart", QStringLiteral("&Start"), 120, 5160, 3135, 495);
    CmdQuit = Button(client(), "CmdQuit", QStringLiteral("&Quit"), 5280, 5160, 1215, 495);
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

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(150);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // The faces turn at a pace the eye can follow; the timer runs only while they are on show.
    TmrRoll = Named(new QTimer(this), "TmrRoll");
    TmrRoll->setInterval(200);
    connect(TmrRoll, &QTimer::timeout, this, [this] { TmrRoll_Timer(); });
}

void FrmGame::BuildBootRoom()
{
    FrameBootRoom = Named(new cFrame(QStringLiteral("Boot Room"), client()), "FrameBootRoom");
    PlaceTwips(FrameBootRoom, 480, 240, 5655, 2895);
    ::SetBackColour(FrameBootRoom, kGrey);
    SetForeColour(FrameBootRoom, 0xFF0000);
    FrameBootRoom->setFont(SansSerif(12, true, true));
    FrameBootRoom->hide();
    QWidget* room = FrameBootRoom;

    CmdChange = Button(room, "CmdChange", QStringLiteral("Change"), 360, 480, 1095, 375, 9.75);
    CmdTacTics = Button(room, "CmdTacTics", QStringLiteral("Agree"), 4440, 2400, 1095, 375, 9.75);
    CmdThatsIt = Button(room, "CmdThatsIt", QStringLiteral("That's It!"), 2280, 2400, 1815, 375);
    ImgMoral = Image(room, "ImgMoral", 1920, 360, 510, 510);

    LblA = NamedLabel(room, "LblA", QStringLiteral("Team Moral Is"), 120, 960, 1575, 255);
    LblA->setFont(SansSerif(9.75, true, true));
    LblMoral = NamedLabel(room, "LblMoral", QStringLiteral("Poor"), 1680, 960, 975, 255);
    LblMoral->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LblMoral->setFont(SansSerif(9.75, true, true));
    SetForeColour(LblMoral, 0x000000);
    // The pound sign is right-aligned, so it sits against LblInfo3, which shows season_.capital.
    LblB = NamedLabel(room, "LblB", QStringLiteral("\u00a3"), 600, 1200, 255, 375);
    LblB->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LblB->setFont(SansSerif(13.5));
    LblInfo3 = NamedLabel(room, "LblInfo3", QString(), 840, 1200, 1815, 375);
    LblInfo3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LblInfo3->setWordWrap(true);
    LblInfo3->setFont(SansSerif(9.75));
    LblHelp = NamedLabel(room, "LblHelp", QString(), 120, 1680, 2055, 975);
    LblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblHelp->setWordWrap(true);
    LblHelp->setFont(SansSerif(9.75, false));
    SetForeColour(LblHelp, 0xFF0000);
    LblTactics = NamedLabel(room, "LblTactics", QString(), 2760, 240, 2775, 2055);
    LblTactics->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblTactics->setWordWrap(true);
    LblTactics->setFont(SansSerif(8.25, false));
    SingleBorder(LblTactics);
    ::SetBackColour(LblTactics, 0xFFFFFF);
    SetForeColour(LblTactics, 0x000000);
}

void FrmGame::BuildMatchDay()
{
    FrameGame = Frame(client(), "FrameGame", 0, 120, 6735, 4935);
    ImgStadia = Image(FrameGame, "ImgStadia", 120, 120, 6495, 1695);
    ImgStadia->SetPicture(DrawStadium(ImgStadia->size()));
    // Die 1 is the opponent's. Its images take index 0, its score image is ImgScore2, which
    // DrawDice fills with the opponent's goals, and DrawDice places Picture1[1] at
    // opponentDieLeft. Picture1[0] is the table's box, made in BuildTable.
    BuildDie(1, 5640, 0x80FF80, 0x008000);
    BuildDie(2, 120, 0xFF0000, 0x000000);

    Lbl1 = NamedLabel(FrameGame, "Lbl1", QString(), 120, 1920, 4695, 375);
    SingleBorder(Lbl1);
    Lbl1->setFont(SansSerif(12));
    lbl2 = NamedLabel(FrameGame, "lbl2", QString(), 4920, 1920, 1695, 375);
    SingleBorder(lbl2);
    lbl2->setAlignment(Qt::AlignCenter);
    lbl2->setFont(SansSerif(12));
    LblStats = NamedLabel(FrameGame, "LblStats", QString(), 2040, 2520, 3495, 375);
    LblInfo1 = NamedLabel(FrameGame, "LblInfo1", QString(), 960, 2880, 5415, 495);
    LblInfo1->setTextFormat(Qt::PlainText); // it shows the saved row: never read as rich text
    SingleBorder(LblInfo1);

    CmdBootRoom = Button(FrameGame, "CmdBootRoom", QStringLiteral("Boot Room"), 120, 3720, 1815, 495);
    CmdTransfers = Button(FrameGame, "CmdTransfers", QStringLiteral("Statistics"), 120, 4320, 1815, 495);
    CmdBegin = Button(FrameGame, "CmdBegin", QStringLiteral("&Begin"), 3000, 4200, 1215, 495);
}

void FrmGame::BuildDie(int index, int left, Bgr back, Bgr drawing)
{
    auto* die = Named(new cPictureBox(FrameGame, cPictureBox::Appearance::None), "Picture1", index);
    Picture1[size_t(index)] = die;
    PlaceTwips(die, left, 120, 975, 1095);
    die->SetForeColour(drawing);
    die->SetBackColour(back);
    DrawDie(*die, index == 1);

    const int i = index - 1; // the opponent's images are index 0
    Img1[size_t(i)] = Image(die, "Img1", i, 360, 480, 495, 495);
    Img2[size_t(i)] = Image(die, "Img2", i, 120, 120, 615, 135);
    Img3[size_t(i)] = Image(die, "Img3", i, 0, 360, 255, 480);
    Img4[size_t(i)] = Image(die, "Img4", i, 720, 360, 240, 480);
    // Each die's score image covers the whole die and starts hidden. DrawDice shows it in place of
    // the four face images while scores are shown.
    cImage* score = Image(die, index == 1 ? "ImgScore2" : "ImgScore1", 0, 0, 735, 855);
    score->hide();
    (index == 1 ? ImgScore2 : ImgScore1) = score;
}

void FrmGame::BuildTable()
{
    FrmStastistics = Frame(client(), "FrmStastistics", 0, 0, 7335, 4935);
    Picture1[0] = Named(new cPictureBox(FrmStastistics, cPictureBox::Appearance::None), "Picture1", 0);
    PlaceTwips(Picture1[0], 0, 120, 4455, 4095);
    Picture1[0]->SetBackColour(kGrey);

    LblState = NamedLabel(Picture1[0], "LblState", QString(), 0, 0, 4455, 255);
    ::SetBackColour(LblState, 0xC0FFFF);
    // Rows run from 1 to kTeams, matching the indexes of season_.rows and season_.marks. Each row
    // is 255 high but placed 240 apart (row 1 at 240, row 2 at 480), so neighbouring rows overlap
    // by 15. The header sits at 0.
    for (int k = 1; k <= kTeams; ++k) {
        QLabel* row = Named(NewLabel(Picture1[0], QString(), 0, 240 * k, 4455, 255), "Label", k);
        Label[size_t(k)] = row;
        // A label has no click signal, so its mouse releases are caught in eventFilter.
        row->installEventFilter(this);
        row->setCursor(Qt::PointingHandCursor);
        ::SetBackColour(row, kWhite);
    }

    CmdDone = Button(FrmStastistics, "CmdDone", QStringLiteral("&Done"), 240, 4320, 1215, 495);
    CmdChoose = Button(FrmStastistics, "CmdChoose", QStringLiteral("&Choose Again"), 1560, 4320, 2535, 495);
    CmdReStart = Button(FrmStastistics, "CmdReStart", QStringLiteral("ReStart"), 4440, 3720, 1335, 495);
    CmdBack = Button(FrmStastistics, "CmdBack", QStringLiteral("Back"), 4440, 4320, 1335, 495);
    // The four table buttons start hidden. DrawPages shows each one as the season offers it.
    for (QPushButton* b : {CmdDone, CmdChoose, CmdReStart, CmdBack})
        b->hide();

    ImgTrophy = Image(FrmStastistics, "ImgTrophy", 4560, 120, 2655, 3495);
    // The trophy is drawn once, at the image's size, and shown later in place of the header texts.
    ImgTrophy->SetPicture(DrawTrophy(ImgTrophy->size()));
    ImgTrophy->hide();
    LblHeader = NamedLabel(FrmStastistics, "LblHeader", QString(), 4440, 120, 2895, 975);
    LblHeader->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LblHeader->setWordWrap(true);
    LblHeader->setFont(SansSerif(12));
    SetForeColour(LblHeader, 0x0000FF);
    LblSubHeader = NamedLabel(FrmStastistics, "LblSubHeader", QString(), 4560, 1320, 2655, 2415);
    LblSubHeader->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LblSubHeader->setWordWrap(true);
    LblSubHeader->setFont(SansSerif(9.75));
    SetForeColour(LblSubHeader, 0x400000);
    LblFinal = NamedLabel(FrmStastistics, "LblFinal", QStringLiteral("Final  Position"), 6120, 4080, 975, 255);
    LblInfo2 = NamedLabel(FrmStastistics, "LblInfo2", QString(), 6000, 4440, 1215, 375);
    SingleBorder(LblInfo2);
    LblInfo2->setAlignment(Qt::AlignCenter);
}

// ---- loading and the saved game -------------------------------------------------------------------

void FrmGame::Form_Load()
{
    Centre();
    recordLength = RecordLength(kFootballFields);
    // If the data file cannot be opened, the window is neither drawn nor shown.
    if (!host.OpenDataFile(footballFile, QStringLiteral("Football.Dat"), recordLength))
        return;
    // The saved game is the file's first record.
    recordNumber = 1;
    ShowFootball();
    LblStats->setText(StatsHeader());
    LblState->setText(TableHeader());
    // The digit pictures are loaded before Draw, because DrawDice and TmrRoll_Timer take their
    // pictures from digits_.
    for (int n = 0; n < int(digits_.size()); ++n)
        // Read as every other picture is; a missing file leaves no picture.
        digits_[size_t(n)] = QPixmap::fromImage(cImage::ReadPicture(PictureFile(ScoreFile(n))));
    season_ = LoadSeason(footballRecord);
    Draw();
    // show() comes before RollTheDice. The showEvent it triggers runs DrawTimers while rolling_ is
    // still false. RollTheDice then starts the face timer, which DrawTimers starts only while the
    // window is visible.
    show();
    RollTheDice();
}

void FrmGame::ShowFootball()
{
    const Result<QByteArray> stored = footballFile.read(recordNumber);
    const QStringList fields = DecodeRecord(stored.valueOr({}), kFootballFields);
    // A failed read still decodes an empty record, which gives blank fields; the failure is
    // reported after that.
    if (!stored)
        host.DataReadFailed(footballFile, stored.failure());
    footballRecord = {TrimBlanks(fields.value(0)), TrimBlanks(fields.value(1)), TrimBlanks(fields.value(2))};
}

void FrmGame::SaveFootball()
{
    // A saved game that could not be read is not written over with what was shown for it.
    if (!footballFile.wasRead(recordNumber))
        return;
    // footballRecord takes what is about to be written, so it stays equal to the stored record.
    footballRecord = season_.Saved();
    const QByteArray bytes =
        EncodeRecord({footballRecord.TeamLine, footballRecord.Place, footballRecord.Capital}, kFootballFields);
    // A write that fails is told; the game goes on with what it shows.
    static_cast<void>(host.WriteRecords(footballFile, recordNumber, bytes));
}

// Pictures are looked up in the program folder, not in the working directory.
QString FrmGame::PictureFile(const QString& name) const { return QDir(host.platform.programFolder()).filePath(name); }

void FrmGame::LoadPicture(cImage* image, const QString& file)
{
    // The game goes on without a picture that cannot be read.
    if (!image->LoadPicture(PictureFile(file)))
        image->ClearPicture();
}

// ---- drawing the season ---------------------------------------------------------------------------

void FrmGame::Draw()
{
    SetText(LblInfo1, season_.teamLine);
    SetText(LblInfo2, season_.place);
    SetText(LblInfo3, season_.capital);
    SetText(LblMoral, MoralText(season_.moral));
    // The face file is read only when its name changes, not on every one of the frequent redraws.
    if (season_.moralFace != moralFaceShown_) {
        moralFaceShown_ = season_.moralFace;
        LoadPicture(ImgMoral, moralFaceShown_);
    }
    SetText(LblHelp, season_.help);
    SetText(LblTactics, season_.tactics);
    SetText(Lbl1, season_.fixture);
    SetText(lbl2, season_.venue);
    DrawTable();
    DrawPages();
    DrawDice();
    // Every redraw ends by starting or stopping the timers. A change that ends the rolling or
    // leaves the match day therefore stops them from within the same handler.
    DrawTimers();
}

void FrmGame::DrawTable()
{
    for (int k = 1; k <= kTeams; ++k) {
        QLabel* row = Label[size_t(k)];
        SetText(row, season_.rows[size_t(k)]);
        const QColor colour = ToQColor(RowColour(season_.marks[size_t(k)]));
        // The colour is compared with the row's palette first, as SetText does for the text, so an
        // unchanged row is not recoloured on each redraw.
        if (row->palette().color(QPalette::Window) != colour)
            ::SetBackColour(row, RowColour(season_.marks[size_t(k)]));
    }
    SetText(LblHeader, season_.header);
    SetText(LblSubHeader, season_.subHeader);
    // The trophy and the two header texts take turns: whenever one is shown, the other is hidden.
    ImgTrophy->setVisible(season_.trophy);
    LblHeader->setVisible(!season_.trophy);
    LblSubHeader->setVisible(!season_.trophy);
}

void FrmGame::DrawPages()
{
    // Each page is shown only when season_.page names it, so one redraw switches pages completely.
    FrmStastistics->setVisible(season_.page == Page::Table);
    FrameGame->setVisible(season_.page == Page::MatchDay);
    FrameBootRoom->setVisible(season_.page == Page::BootRoom);
    CmdDone->setVisible(season_.doneOffered);
    CmdChoose->setVisible(season_.chooseOffered);
    CmdReStart->setVisible(season_.reStartOffered);
    CmdBack->setVisible(season_.backOffered);
    CmdStart->setEnabled(season_.startEnabled);
    for (QPushButton* b : {CmdBegin, CmdBootRoom, CmdTransfers})
        b->setEnabled(season_.matchButtonsEnabled);
    CmdTacTics->setEnabled(season_.agreeEnabled);
}

void FrmGame::DrawDice()
{
    // The user's die is Picture1[2] and the opponent's is Picture1[1]. Only their left edge comes
    // from season_.
    PlaceTwips(Picture1[2], season_.userDieLeft, 120, 975, 1095);
    PlaceTwips(Picture1[1], season_.opponentDieLeft, 120, 975, 1095);
    for (size_t i = 0; i < 2; ++i)
        for (cImage* image : {Img1[i], Img2[i], Img3[i], Img4[i]})
            image->setVisible(!season_.scoresShown);
    ImgScore1->setVisible(season_.scoresShown);
    ImgScore2->setVisible(season_.scoresShown);
    // New score pictures are taken only when season_.scored is set. Otherwise the score images
    // keep their last pictures.
    if (season_.scored) {
        ImgScore1->SetPicture(digits_[size_t(season_.userGoals)]);
        ImgScore2->SetPicture(digits_[size_t(season_.opponentGoals)]);
    }
}

void FrmGame::DrawTimers()
{
    // The dice move only while the window shows; a match hidden halfway goes on where it stood.
    const bool shown = isVisible();
    RunWhile(Timer1, season_.rolling && shown);
    // The faces turn only where they can be seen: on the match day, with no score in their place.
    RunWhile(TmrRoll, rolling_ && shown && season_.page == Page::MatchDay && !season_.scoresShown);
}

void FrmGame::RunWhile(QTimer* timer, bool running)
{
    // A timer started again would begin its interval afresh: one that runs is left running.
    if (running && !timer->isActive())
        timer->start();
    else if (!running)
        timer->stop();
}

// ---- the handlers ----------------------------------------------------------------------------------

bool FrmGame::eventFilter(QObject* watched, QEvent* event)
{
    // A release of the left button over a row counts as a click on that row and is consumed. Every
    // other event goes on to cForm.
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
    // Every handler follows the same pattern: a function changes season_, then Draw brings all the
    // controls into line with it.
    ClickRow(season_, row);
    Draw();
}

void FrmGame::CmdStart_Click()
{
    Start(season_);
    Draw();
}

void FrmGame::CmdDone_Click()
{
    // SaveFootball is passed in rather than called here, so the season function decides whether
    // and when the game is saved.
    Done(season_, [this] { SaveFootball(); });
    Draw();
}

void FrmGame::CmdChoose_Click()
{
    ChooseAgain(season_);
    Draw();
}

void FrmGame::CmdTransfers_Click()
{
    ShowStatistics(season_);
    Draw();
}

void FrmGame::CmdBack_Click()
{
    Back(season_);
    Draw();
}

void FrmGame::CmdBegin_Click()
{
    Begin(season_, host.random, [this] { SaveFootball(); });
    Draw();
}

void FrmGame::Timer1_Timer()
{
    // Each tick of Timer1 moves the match on by one step, using the host's random source.
    Tick(season_, host.random);
    Draw();
}

void FrmGame::CmdBootRoom_Click()
{
    OpenBootRoom(season_);
    Draw();
}

void FrmGame::CmdChange_Click()
{
    Change(season_, [this] { SaveFootball(); });
    Draw();
}

void FrmGame::CmdTacTics_Click()
{
    Agree(season_, [this] { SaveFootball(); });
    Draw();
}

void FrmGame::CmdThatsIt_Click()
{
    ThatsIt(season_);
    Draw();
}

void FrmGame::CmdReStart_Click()
{
    ReStart(season_, [this] { SaveFootball(); });
    Draw();
}

void FrmGame::CmdQuit_Click()
{
    // Quit is drawn before the window hides. Hiding then stops both timers, and the host's
    // RizuzAzuz window is brought up in its place.
    Quit(season_, [this] { SaveFootball(); });
    Draw();
    hide();
    host.window(WindowKind::RizuzAzuz).BringUp();
}

void FrmGame::RollTheDice()
{
    // Only the flag is set here. DrawTimers then starts the face timer if the window shows the
    // match day with no score.
    rolling_ = true;
    DrawTimers();
}

void FrmGame::TmrRoll_Timer()
{
    // The opponent's four images (index 0) come first, then the user's. Image i shows the digit
    // picture for diceFaces_.Face(i).
    const std::array<cImage*, cDiceFaces::kImages> images{Img1[0], Img2[0], Img3[0], Img4[0],
                                                          Img1[1], Img2[1], Img3[1], Img4[1]};
    for (int i = 0; i < cDiceFaces::kImages; ++i)
        images[size_t(i)]->SetPicture(digits_[size_t(diceFaces_.Face(i))]);
    // Advance comes after the faces are set, so the first tick shows the starting faces.
    diceFaces_.Advance();
}

void FrmGame::showEvent(QShowEvent* event)
{
    cForm::showEvent(event);
    // The base handling runs first, then DrawTimers restarts whatever hideEvent stopped, so a
    // match hidden halfway resumes.
    DrawTimers();
}

void FrmGame::hideEvent(QHideEvent* event)
{
    // Nothing turns or moves while the window is out of sight.
    TmrRoll->stop();
    // Both timers are stopped before the base handler runs, whatever state season_ holds.
    Timer1->stop();
    cForm::hideEvent(event);
}
