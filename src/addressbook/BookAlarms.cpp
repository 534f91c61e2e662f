// Date alarms and notes: the calendar with its date texts, the start-up search for today's
// alarms, Alarm, Set and Delete Alarm, and the pictures that open and close the notes page.
#include "FrmRizuzAzuz.h"

#include "AlarmDates.h"
#include "BookPictures.h"
#include "shell/Convert.h"
#include "shell/ImageBox.h"
#include "shell/PictureBox.h"
#include "shell/Ui.h"
#include "shell/WindowHost.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
QFont SansBold(double points) { return MakeFont(QStringLiteral("MS Sans Serif"), points, true); }

// A label with a background of its own and a single border, its text centred.
QLabel* NewBoxedLabel(QWidget* parent, int left, int top, int width, int height, Bgr back, const QFont& font)
{
    QLabel* label = NewLabel(parent, QString(), left, top, width, height);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    ::SetBackColour(label, back);
    return label;
}

// A button whose caption wraps onto a second line when it is wider than the button, as the tall
// Delete Alarm button needs.
class cWrapButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect().adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                         text());
    }
};

QLabel* NewCentredLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                        const QFont& font)
{
    QLabel* label = NewLabel(parent, caption, left, top, width, height);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    return label;
}
} // namespace

void FrmRizuzAzuz::BuildAlarmControls()
{
    LblCalendar = Named(NewBoxedLabel(FrmBook, 0, 0, 2415, 255, 0x0000FF, SansBold(8.25)), "LblCalendar");
    LblCalendar->setCursor(Qt::UpArrowCursor);

    Picture1 = Named(new cPictureBox(FrmBook, cPictureBox::Appearance::ThreeD), "Picture1");
    PlaceTwips(Picture1, 0, 240, 1935, 1575);
    Picture1->SetBackColour(0x00FFFF);
    Picture1->SetForeColour(0x000000);
    Picture1->SetDrawFont(SansBold(8.25));
    Picture1->setCursor(Qt::UpArrowCursor);
    connect(Picture1, &cPictureBox::MouseDown, this,
            [this](int button, int shift, double x, double y) { Picture1_MouseDown(button, shift, x, y); });

    const QFont plain = MakeFont(QStringLiteral("MS Sans Serif"), 8.25);
    Label3 = Named(NewCentredLabel(FrmBook, QStringLiteral("Date Alarm"), 2805, 0, 795, 195, plain), "Label3");
    LblDateRecord = Named(NewBoxedLabel(FrmBook, 2520, 240, 1575, 375, 0x0000FF,
                                        MakeFont(QStringLiteral("Lucida Console"), 14.25, true)),
                          "LblDateRecord");
    CmdSet = Named(NewButton(FrmBook, QStringLiteral("Set"), 2520, 600, 375, 375), "CmdSet");
    CmdSet->setFont(plain);
    CmdSet->hide();
    Label2 = Named(NewCentredLabel(FrmBook, QStringLiteral("Date Today"), 4425, 0, 855, 195, plain), "Label2");
    LblDate = Named(NewBoxedLabel(FrmBook, 4200, 240, 1575, 375, 0x00FFFF,
                                  MakeFont(QStringLiteral("Lucida Console"), 14.25, true)),
                    "LblDate");
    LblSubHeader = Named(NewLabel(FrmBook, QStringLiteral("Data-Record"), 2640, 1080, 1350, 240), "LblSubHeader");
    LblSubHeader->setFont(SansBold(9.75));
    LblHeader = Named(NewCentredLabel(FrmBook, QStringLiteral("Address Book"), 3120, 1440, 1695, 360,
                                      MakeFont(QStringLiteral("Times New Roman"), 12, true)),
                      "LblHeader");
    LblHeader->setFrameShape(QFrame::Box);

    Image1 = Named(new cImage(FrmBook), "Image1");
    PlaceTwips(Image1, 5040, 1920, 615, 375);
    Image1->SetPicture(AddressCardPicture());

    CmdAlarm = Named(NewButton(FrmBook, QStringLiteral("&Alarm"), 6000, 2040, 1095, 255), "CmdAlarm");
    CmdAlarm->setFont(SansBold(9.75));
    CmdDeleteAlarm = Named(new cWrapButton(QStringLiteral("De&lete Alarm"), FrmBook), "CmdDeleteAlarm");
    PlaceTwips(CmdDeleteAlarm, 6000, 2400, 1095, 615);
    CmdDeleteAlarm->setFont(MakeFont(QStringLiteral("Times New Roman"), 12, true));
    connect(CmdSet, &QPushButton::clicked, this, [this] { CmdSet_Click(); });
    connect(CmdAlarm, &QPushButton::clicked, this, [this] { CmdAlarm_Click(); });
    connect(CmdDeleteAlarm, &QPushButton::clicked, this, [this] { CmdDeleteAlarm_Click(); });

    TxtComments = Named(NewNotesBox(FrmBook, 0, 2400, 5775, 3015, kCommentsWidth), "TxtComments");
    ::SetBackColour(TxtComments, 0xFFFFFF);
    ::SetForeColour(TxtComments, 0x000000);
    TxtComments->setFont(MakeFont(QStringLiteral("Times New Roman"), 12, true, true));
    TxtComments->hide();
    TxtComments->setAccessibleName(QStringLiteral("Notes")); // no label stands beside it
    TxtComments->installEventFilter(this);

    Label1 = Named(NewCentredLabel(FrmBook, QStringLiteral("Notes!"), 6120, 3000, 795, 300, SansBold(12)), "Label1");
    Label1->setWordWrap(true);

    Img1 = Named(new cImage(FrmBook), "Img1");
    PlaceTwips(Img1, 6000, 3360, 1095, 855);
    Img1->SetPicture(ClosedNotepadPicture());
    Img2 = Named(new cImage(FrmBook), "Img2");
    PlaceTwips(Img2, 6000, 3360, 1095, 855);
    Img2->SetPicture(OpenNotepadPicture());
    Img2->hide();
    connect(Img1, &cImage::Click, this, [this] { Img1_Click(); });
    connect(Img2, &cImage::Click, this, [this] { Img2_Click(); });
}

void FrmRizuzAzuz::SearchForDate()
{
    const QString today = LblDate->text();
    if (today.isEmpty())
        return; // an empty today text would match every record without an alarm
    // A big book takes a while to read: between reads the event loop turns, so that the welcome
    // screen stays drawn and an end request is answered (the book stores nothing then: it has not
    // loaded). What the user does waits until the book is up; an ended program reads no further.
    const int found = FindAlarmDate(recordFile, records.count(), today, [this] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !host.ended();
    });
    // An alarm in a record that could not be read would go unseen.
    if (const Result<void> read = recordFile.wasRead(1, records.count()); !read)
        host.DataReadFailed(recordFile, read.failure());
    if (!found)
        return;
    records.MoveTo(found);
    ShowCurrentRecord();
    TxtComments->show();
    ShowAddressBoxes(false);
    const QString notice = QStringLiteral("An Alarm Has Been Triggered In Your Address Book Please Check!");
    host.ShowAlarmNotice(notice);
    alarmRecord = found;
    AnnounceAlarm(notice);
}

void FrmRizuzAzuz::AnnounceAlarm(const QString& notice)
{
    Platform& platform = host.platform;
    platform.playSound(EventSound::AlarmClockElapsed);
    const QString name = TrimBlanks(TxtFirstname->text() + QLatin1Char(' ') + TxtLastName->text());
    alarmNotice = platform.notify({.summary = notice, .body = name, .actionLabel = QStringLiteral("Show")},
                                  [book = QPointer<FrmRizuzAzuz>(this)] {
                                      if (book)
                                          book->ShowAlarmRecord();
                                  });
}

void FrmRizuzAzuz::ShowAlarmRecord()
{
    alarmNotice = 0; // the desktop takes it down as its action is picked
    // Moving to it is a move like Next or Previous: the record on screen is kept first.
    if (alarmRecord != records.current() && alarmRecord <= records.count()) {
        if (!SaveCurrentRecord())
            return;
        records.MoveTo(alarmRecord);
        ShowCurrentRecord();
        FocusAfterMove();
    }
    BringUp();
}

void FrmRizuzAzuz::Picture1_MouseDown(int Button, int Shift, double X, double Y)
{
    calendar.MouseDown(qint16(Button), qint16(Shift), float(X), float(Y));
    LblCalendar->setText(CalendarPickText(calendar.CurrentDate()));
    if (settingAlarm)
        LblDateRecord->setText(AlarmText(LblCalendar->text()));
}

void FrmRizuzAzuz::CmdAlarm_Click()
{
    settingAlarm = true;
    LblHeader->hide();
    Image1->hide();
    CmdSet->show();
}

void FrmRizuzAzuz::CmdSet_Click()
{
    LblDateRecord->setText(AlarmText(LblCalendar->text()));
    LblHeader->show();
    Image1->show();
    CmdSet->hide();
    SaveCurrentRecord();
    TxtComments->show();
    ShowAddressBoxes(false);
    TxtComments->setFocus();
    Img2->show();
    Img1->hide();
    settingAlarm = false;
}

void FrmRizuzAzuz::CmdDeleteAlarm_Click()
{
    // While the private page is open the button reads "Finished" and leaves the alarm alone.
    if (!secret.IsOpen()) {
        LblDateRecord->clear();
        SaveCurrentRecord();
        // The alarm the desktop still tells of is gone.
        if (records.current() == alarmRecord && alarmNotice) {
            host.platform.closeNotification(alarmNotice);
            alarmNotice = 0;
        }
    }
    ClosePrivatePage();
    HideNotesBox(TxtComments);
    TxtLastName->setFocus();
    ShowAddressBoxes(true);
    Label1->setText(QStringLiteral("Notes!"));
    CmdDeleteAlarm->setText(QStringLiteral("De&lete Alarm"));
    SaveHidden();
}

void FrmRizuzAzuz::Img1_Click()
{
    if (!Img1->isHidden()) {
        Img1->hide();
        Img2->show();
        TxtComments->show();
        TxtComments->setFocus();
        ShowAddressBoxes(false);
    }
    Image1->setVisible(TxtComments->isHidden());
}

void FrmRizuzAzuz::Img2_Click()
{
    if (!Img2->isHidden()) {
        Img2->hide();
        Img1->show();
        HideNotesBox(TxtComments);
        ShowAddressBoxes(true);
    }
    Image1->setVisible(TxtComments->isHidden());
}

void FrmRizuzAzuz::TxtComments_FocusChange()
{
    const bool notes = !TxtComments->isHidden();
    LblHeader->setText(notes ? QStringLiteral("Write Note") : QStringLiteral("Address Book"));
    LblSubHeader->setText(notes ? QStringLiteral("Notepad-Record") : QStringLiteral("Data-Record"));
}
