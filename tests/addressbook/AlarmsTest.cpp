// Date alarms and notes: the alarm search at start-up with the notice on the
// welcome screen, Alarm, Set and Delete Alarm with the bytes they leave, the notes pictures and
// the headers that follow the focus.
#include "BookFixture.h"

#include "addressbook/AlarmDates.h"
#include "app/FrmWellcome.h"
#include "support/Controls.h"
#include "shell/Convert.h"
#include "shell/EndSignals.h"
#include "shell/ImageBox.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <signal.h>

namespace {
AddressRecord WithAlarm(const QString& last, const QString& alarm)
{
    AddressRecord r;
    r.LastName = last;
    r.Comments = QStringLiteral("note of ") + last;
    r.AlarmDate = alarm;
    return r;
}

const QString kNotice = QStringLiteral("An Alarm Has Been Triggered In Your Address Book Please Check!");
} // namespace

class AlarmTest : public BookTest {
protected:
    // A click in the middle of a cell of the calendar.
    void clickCell(int row, int col)
    {
        FrmRizuzAzuz& b = book();
        b.Picture1_MouseDown(1, 0, col * b.calendar.CellWidth() + b.calendar.CellWidth() / 2.0,
                             row * b.calendar.CellHeight() + b.calendar.CellHeight() / 2.0);
    }
    // A click on a day of the month on show.
    void clickDay(int day)
    {
        const cCalenda& c = book().calendar;
        const int index = cCalenda::FirstColumn(c.ShownMonth(), c.ShownYear()) + day - 1;
        clickCell(2 + index / 7, index % 7);
    }
    QLabel* notice() { return &Control<QLabel>(app().wellcome(), "LblWellcome"); }
};

TEST_F(AlarmTest, StartUpShowsTheFirstRecordWithTodaysAlarmOnItsNotesPage)
{
    writeRecords({WithAlarm(QStringLiteral("Past"), ShortDate("14/03/2024")),
                  WithAlarm(QStringLiteral("First"), QStringLiteral("  ") + ShortDate("15/03/2024")),
                  WithAlarm(QStringLiteral("Second"), ShortDate("15/03/2024"))});
    startUp(); // the book loads behind the welcome screen
    FrmRizuzAzuz& b = book();
    EXPECT_EQ(b.LblDate->text(), ShortDate("15/03/2024"));
    EXPECT_EQ(b.TxtRecord->text(), " 2 /  3");
    EXPECT_EQ(b.TxtLastName->text(), "First");
    EXPECT_FALSE(b.TxtComments->isHidden());
    EXPECT_EQ(b.TxtComments->toPlainText(), "note of First");
    EXPECT_FALSE(addressBoxesShown());
    // The pictures and headers keep their start state.
    EXPECT_FALSE(b.Img1->isHidden());
    EXPECT_TRUE(b.Img2->isHidden());
    EXPECT_FALSE(b.Image1->isHidden());
    EXPECT_EQ(notice()->text(), kNotice);
    EXPECT_EQ(notice()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // A screen reader reads the notice too, not the caption the label was made with.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notice())->text(QAccessible::Name), kNotice);
}

TEST_F(AlarmTest, StartUpAlarmSoundsAndTellsTheDesktopWhichRecordItIsOn)
{
    AddressRecord alarmed = WithAlarm(QStringLiteral("Jones"), ShortDate("15/03/2024"));
    alarmed.FirstName = QStringLiteral("Mary");
    writeRecords({WithAlarm(QStringLiteral("Smith"), QString()), alarmed});
    startUp();
    FrmRizuzAzuz& b = book();
    EXPECT_THAT(platform.sounds, ::testing::ElementsAre(EventSound::AlarmClockElapsed));
    ASSERT_EQ(platform.notifications.size(), 1u);
    const RaisedNotification& raised = platform.notifications.front();
    EXPECT_EQ(raised.shown.summary, kNotice);
    EXPECT_EQ(raised.shown.body, "Mary Jones");
    EXPECT_EQ(raised.shown.actionLabel, "Show");

    // Its action brings the book up on that record, kept as a move to another record keeps it.
    b.CmdPrevious_Click();
    b.TxtFirstname->setText(QStringLiteral("John"));
    b.hide();
    platform.pickNotificationAction(raised.id);
    EXPECT_EQ(b.currentRecord, 2);
    EXPECT_EQ(b.TxtLastName->text(), "Jones");
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(stored(1).FirstName.trimmed(), "John");

    // Delete Alarm on that record takes the notification down when it is still up.
    restart();
    platform.notifications.clear();
    startUp();
    ASSERT_EQ(platform.openNotifications().size(), 1u);
    book().CmdDeleteAlarm_Click();
    EXPECT_TRUE(platform.openNotifications().empty());
}

TEST_F(AlarmTest, AnAlarmTriggersOnItsDayOnly)
{
    writeRecords({WithAlarm(QStringLiteral("A"), QString()), WithAlarm(QStringLiteral("B"), ShortDate("16/03/2024"))});
    const struct {
        QDate day;
        bool triggers;
    } days[] = {{QDate(2024, 3, 15), false}, {QDate(2024, 3, 16), true}, {QDate(2024, 3, 16), true},
                {QDate(2024, 3, 17), false}};
    for (const auto& d : days) {
        restart();
        platform.clock = QDateTime(d.day, QTime(7, 30));
        startUp();
        EXPECT_EQ(notice()->text(), d.triggers ? kNotice : QString()) << d.day.toString().toStdString();
        EXPECT_EQ(book().currentRecord, d.triggers ? 2 : 1);
        EXPECT_EQ(book().TxtComments->isHidden(), !d.triggers);
        EXPECT_EQ(platform.openNotifications().size(), d.triggers ? 1u : 0u) << d.day.toString().toStdString();
        platform.notifications.clear();
    }
}

TEST_F(AlarmTest, AlarmCalendarClickAndSetStoreTheDayAndOpenTheNotes)
{
    writeRecords({WithAlarm(QStringLiteral("A"), QString())});
    FrmRizuzAzuz& b = book();
    EXPECT_EQ(b.LblCalendar->text(), "15:03:24");
    EXPECT_EQ(b.calendar.ShownMonth(), 3);
    EXPECT_EQ(b.calendar.ShownYear(), 2024);

    b.CmdAlarm_Click();
    EXPECT_TRUE(b.settingAlarm);
    EXPECT_FALSE(b.CmdSet->isHidden());
    EXPECT_TRUE(b.LblHeader->isHidden());
    EXPECT_TRUE(b.Image1->isHidden());

    clickDay(25);
    EXPECT_EQ(b.LblCalendar->text(), "25/03/24");
    EXPECT_EQ(b.LblDateRecord->text(), ShortDate("25/03/2024"));
    EXPECT_EQ(stored(1).AlarmDate.trimmed(), ""); // not saved by the click

    b.CmdSet_Click();
    EXPECT_EQ(b.LblDateRecord->text(), ShortDate("25/03/2024"));
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).mid(2880, 25), ShortDate("25/03/2024").toLatin1().leftJustified(25, ' '));
    EXPECT_FALSE(b.settingAlarm);
    EXPECT_TRUE(b.CmdSet->isHidden());
    EXPECT_FALSE(b.LblHeader->isHidden());
    EXPECT_FALSE(b.Image1->isHidden());
    EXPECT_FALSE(b.TxtComments->isHidden());
    EXPECT_FALSE(addressBoxesShown());
    EXPECT_EQ(focused(), b.TxtComments);
    EXPECT_FALSE(b.Img2->isHidden());
    EXPECT_TRUE(b.Img1->isHidden());

    // Outside alarm mode a click changes the calendar text only.
    clickDay(3);
    EXPECT_EQ(b.LblCalendar->text(), "03/03/24");
    EXPECT_EQ(b.LblDateRecord->text(), ShortDate("25/03/2024"));
}

TEST_F(AlarmTest, InAlarmModeTheArrowsAndEmptyCellsRewriteTheAlarmText)
{
    FrmRizuzAzuz& b = book();
    b.CmdAlarm_Click();
    clickCell(0, 6); // next month
    EXPECT_EQ(b.LblCalendar->text(), "01/04/24");
    EXPECT_EQ(b.LblDateRecord->text(), ShortDate("01/04/2024"));
    clickCell(1, 3); // a weekday initial: no day
    EXPECT_EQ(b.LblCalendar->text(), "");
    EXPECT_EQ(b.LblDateRecord->text(), "");
    clickCell(0, 0);
    clickCell(0, 0); // back across the year's start is fine too
    EXPECT_EQ(b.LblDateRecord->text(), ShortDate("01/02/2024"));

    // A record saved while in alarm mode keeps the alarm on screen even without Set.
    b.CmdNew_Click();
    EXPECT_EQ(stored(1).AlarmDate.trimmed(), ShortDate("01/02/2024"));
    EXPECT_EQ(stored(2).AlarmDate.trimmed(), "");
}

TEST_F(AlarmTest, SetBeforeAnyCalendarClickStoresTodaysDate)
{
    FrmRizuzAzuz& b = book();
    b.CmdAlarm_Click();
    b.CmdSet_Click();
    EXPECT_EQ(stored(1).AlarmDate.trimmed(), ShortDate("15/03/2024"));
}

TEST_F(AlarmTest, DeleteAlarmEmptiesTheAlarmAndReturnsToTheAddressPage)
{
    writeRecords({WithAlarm(QStringLiteral("A"), ShortDate("15/03/2024"))});
    FrmRizuzAzuz& b = book(); // opens on the notes page: the alarm is today
    ASSERT_FALSE(b.TxtComments->isHidden());
    b.TxtComments->setPlainText(QStringLiteral("kept"));
    b.CmdDeleteAlarm_Click();
    EXPECT_EQ(b.LblDateRecord->text(), "");
    const AddressRecord r = stored(1);
    EXPECT_EQ(r.AlarmDate, QString(25, QLatin1Char(' ')));
    EXPECT_EQ(r.Comments.trimmed(), "kept");
    EXPECT_TRUE(b.TxtComments->isHidden());
    EXPECT_TRUE(addressBoxesShown());
    EXPECT_EQ(focused(), b.TxtLastName);
    EXPECT_EQ(b.Label1->text(), "Notes!");
    EXPECT_EQ(b.CmdDeleteAlarm->text(), "De&lete Alarm");
    // No private notes without a password: Hidden.Dat is left as it is.
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")), QByteArray());
}

TEST_F(AlarmTest, TheNotesPicturesSwitchPagesAndTheCardPicture)
{
    FrmRizuzAzuz& b = book();
    b.Img1_Click();
    EXPECT_TRUE(b.Img1->isHidden());
    EXPECT_FALSE(b.Img2->isHidden());
    EXPECT_FALSE(b.TxtComments->isHidden());
    EXPECT_FALSE(addressBoxesShown());
    EXPECT_TRUE(b.Image1->isHidden());
    EXPECT_EQ(focused(), b.TxtComments);

    b.Img1_Click(); // hidden: only the card picture follows the page
    EXPECT_TRUE(b.Image1->isHidden());

    b.Img2_Click();
    EXPECT_FALSE(b.Img1->isHidden());
    EXPECT_TRUE(b.Img2->isHidden());
    EXPECT_TRUE(b.TxtComments->isHidden());
    EXPECT_TRUE(addressBoxesShown());
    EXPECT_FALSE(b.Image1->isHidden());

    // The page stays as it is when moving to another record.
    b.Img1_Click();
    b.CmdNew_Click();
    EXPECT_FALSE(b.TxtComments->isHidden());
}

TEST_F(AlarmTest, TheHeadersFollowTheFocusInAndOutOfTheNotes)
{
    FrmRizuzAzuz& b = book();
    b.show();
    b.activateWindow();
    QApplication::setActiveWindow(&b);
    ASSERT_TRUE(b.isActiveWindow());
    b.TxtLastName->setFocus();
    EXPECT_EQ(b.LblHeader->text(), "Address Book");

    b.Img1_Click(); // the focus goes into the notes
    EXPECT_EQ(b.LblHeader->text(), "Write Note");
    EXPECT_EQ(b.LblSubHeader->text(), "Notepad-Record");

    b.Img2_Click(); // hiding the notes moves the focus on
    EXPECT_EQ(b.LblHeader->text(), "Address Book");
    EXPECT_EQ(b.LblSubHeader->text(), "Data-Record");
    EXPECT_EQ(QApplication::focusWidget(), b.TxtLastName);
}

// The notes box takes no more than the record's 2500 bytes of notes, a line break counting two:
// keys past the end are refused, and the record keeps byte for byte what the box showed.
TEST_F(AlarmTest, TheNotesTakeNoMoreThanTheRecordHolds)
{
    writeRecords({WithAlarm(QStringLiteral("A"), QString()), WithAlarm(QStringLiteral("B"), QString())});
    FrmRizuzAzuz& b = book();
    b.Img1_Click();
    b.TxtComments->clear();
    b.TxtComments->insertPlainText(QString(1200, QLatin1Char('a')) + QLatin1Char('\n') + QString(1200, QLatin1Char('b')));
    for (int i = 0; i < 150; ++i) { // 2402 bytes so far: 98 keys fit
        QKeyEvent key(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
        QApplication::sendEvent(b.TxtComments, &key);
    }
    const QString shown = b.TxtComments->toPlainText();
    EXPECT_EQ(shown, QString(1200, QLatin1Char('a')) + QLatin1Char('\n') + QString(1200, QLatin1Char('b')) +
                         QString(98, QLatin1Char('c')));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(b.TxtComments, &enter);
    EXPECT_EQ(b.TxtComments->toPlainText(), shown);

    b.CmdNext_Click();
    EXPECT_EQ(stored(1).Comments, NotesForFile(shown)); // all 2500 bytes, nothing cut
    b.CmdPrevious_Click();
    EXPECT_EQ(b.TxtComments->toPlainText(), shown);
}

// The search of a big book turns the event loop between its reads: an end request made before it
// began is answered while it runs, stores nothing (the book has not loaded) and stops it.
TEST_F(AlarmTest, AnEndRequestIsAnsweredWhileTheSearchRuns)
{
    // 32767 records, all blank but the last, whose alarm is today: a sparse file.
    const qint64 lastAt = qint64(kMostRecords - 1) * kAddressRecordLength;
    writeRecords({WithAlarm(QStringLiteral("First"), QString())});
    {
        QFile file(path(QStringLiteral("Records.Dat")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(lastAt));
        ASSERT_EQ(file.write(WithAlarm(QStringLiteral("Last"), ShortDate("15/03/2024")).Encode()), kAddressRecordLength);
    }
    const QByteArray before = readFile(QStringLiteral("Records.Dat"));

    bool answeredWhileLoading = false;
    cEndSignals ending([&] {
        answeredWhileLoading = app().hasAddressBook() && !app().rizuzAzuz().loaded();
        app().SaveAndEnd();
    });
    raise(SIGTERM);
    FrmRizuzAzuz& b = book();
    EXPECT_TRUE(answeredWhileLoading);
    EXPECT_TRUE(platform.ended);
    EXPECT_FALSE(b.loaded());
    // The search stopped: the alarm was not found, nor told of.
    EXPECT_EQ(b.TxtLastName->text(), "First");
    EXPECT_TRUE(notice()->text().isEmpty());
    EXPECT_TRUE(platform.notifications.empty());
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), before);

    // Without the request the same search finds the last record.
    restart();
    FrmRizuzAzuz& again = book();
    EXPECT_TRUE(again.loaded());
    EXPECT_EQ(again.TxtLastName->text(), "Last");
    EXPECT_EQ(notice()->text(), kNotice);
}
