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
    QLabel* notice() { return &Control<QLabel>(app().wellcome(), "LblWellcome"); }
};

TEST_F(AlarmTest, StartUpShowsTheFirstRecordWithTodaysAlarmOnItsNotesPage)
{
    writeRecords({WithAlarm(QStringLiteral("Past"), ShortDate("14/03/2024")),
                  WithAlarm(QStringLiteral("First"), QStringLiteral("  ") + ShortDate("15/03/2024")),
                  WithAlarm(QStringLiteral("Second"), ShortDate("15/03/2024"))});
    startUp(); // the book loads behind the welcome screen
    book();
    EXPECT_EQ(label("LblDate").text(), ShortDate("15/03/2024"));
    EXPECT_EQ(box("TxtRecord").text(), " 2 /  3");
    EXPECT_EQ(box("TxtLastName").text(), "First");
    EXPECT_FALSE(notesBox("TxtComments").isHidden());
    EXPECT_EQ(notesBox("TxtComments").toPlainText(), "note of First");
    EXPECT_FALSE(addressBoxesShown());
    // The pictures and headers keep their start state.
    EXPECT_FALSE(image("Img1").isHidden());
    EXPECT_TRUE(image("Img2").isHidden());
    EXPECT_FALSE(image("Image1").isHidden());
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
    click("CmdPrevious");
    box("TxtFirstname").setText(QStringLiteral("John"));
    b.hide();
    platform.pickNotificationAction(raised.id);
    EXPECT_EQ(recordNumber(), " 2 /  2");
    EXPECT_EQ(box("TxtLastName").text(), "Jones");
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(stored(1).FirstName.trimmed(), "John");

    // Delete Alarm on that record takes the notification down when it is still up.
    restart();
    platform.notifications.clear();
    startUp();
    ASSERT_EQ(platform.openNotifications().size(), 1u);
    click("CmdDeleteAlarm");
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
        EXPECT_EQ(recordNumber(), d.triggers ? " 2 /  2" : " 1 /  2");
        EXPECT_EQ(notesBox("TxtComments").isHidden(), !d.triggers);
        EXPECT_EQ(platform.openNotifications().size(), d.triggers ? 1u : 0u) << d.day.toString().toStdString();
        platform.notifications.clear();
    }
}

TEST_F(AlarmTest, AlarmCalendarClickAndSetStoreTheDayAndOpenTheNotes)
{
    writeRecords({WithAlarm(QStringLiteral("A"), QString())});
    EXPECT_EQ(label("LblCalendar").text(), "15:03:24");

    click("CmdAlarm");
    EXPECT_FALSE(button("CmdSet").isHidden());
    EXPECT_TRUE(label("LblHeader").isHidden());
    EXPECT_TRUE(image("Image1").isHidden());

    clickDay(QDate(2024, 3, 25)); // the calendar shows today's month
    EXPECT_EQ(label("LblCalendar").text(), "25/03/24");
    EXPECT_EQ(label("LblDateRecord").text(), ShortDate("25/03/2024"));
    EXPECT_EQ(stored(1).AlarmDate.trimmed(), ""); // not saved by the click

    click("CmdSet");
    EXPECT_EQ(label("LblDateRecord").text(), ShortDate("25/03/2024"));
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")).mid(2880, 25), ShortDate("25/03/2024").toLatin1().leftJustified(25, ' '));
    EXPECT_TRUE(button("CmdSet").isHidden());
    EXPECT_FALSE(label("LblHeader").isHidden());
    EXPECT_FALSE(image("Image1").isHidden());
    EXPECT_FALSE(notesBox("TxtComments").isHidden());
    EXPECT_FALSE(addressBoxesShown());
    EXPECT_EQ(focused(), &notesBox("TxtComments"));
    EXPECT_FALSE(image("Img2").isHidden());
    EXPECT_TRUE(image("Img1").isHidden());

    // Outside alarm mode a click changes the calendar text only.
    clickDay(QDate(2024, 3, 3));
    EXPECT_EQ(label("LblCalendar").text(), "03/03/24");
    EXPECT_EQ(label("LblDateRecord").text(), ShortDate("25/03/2024"));
}

TEST_F(AlarmTest, InAlarmModeTheArrowsAndEmptyCellsRewriteTheAlarmText)
{
    book();
    click("CmdAlarm");
    clickCalendar(0, 6); // next month
    EXPECT_EQ(label("LblCalendar").text(), "01/04/24");
    EXPECT_EQ(label("LblDateRecord").text(), ShortDate("01/04/2024"));
    clickCalendar(1, 3); // a weekday initial: no day
    EXPECT_EQ(label("LblCalendar").text(), "");
    EXPECT_EQ(label("LblDateRecord").text(), "");
    clickCalendar(0, 0);
    clickCalendar(0, 0); // back across the year's start is fine too
    EXPECT_EQ(label("LblDateRecord").text(), ShortDate("01/02/2024"));

    // A record saved while in alarm mode keeps the alarm on screen even without Set.
    click("CmdNew");
    EXPECT_EQ(stored(1).AlarmDate.trimmed(), ShortDate("01/02/2024"));
    EXPECT_EQ(stored(2).AlarmDate.trimmed(), "");
}

TEST_F(AlarmTest, SetBeforeAnyCalendarClickStoresTodaysDate)
{
    book();
    click("CmdAlarm");
    click("CmdSet");
    EXPECT_EQ(stored(1).AlarmDate.trimmed(), ShortDate("15/03/2024"));
}

TEST_F(AlarmTest, DeleteAlarmEmptiesTheAlarmAndReturnsToTheAddressPage)
{
    writeRecords({WithAlarm(QStringLiteral("A"), ShortDate("15/03/2024"))});
    book(); // opens on the notes page: the alarm is today
    ASSERT_FALSE(notesBox("TxtComments").isHidden());
    notesBox("TxtComments").setPlainText(QStringLiteral("kept"));
    click("CmdDeleteAlarm");
    EXPECT_EQ(label("LblDateRecord").text(), "");
    const AddressRecord r = stored(1);
    EXPECT_EQ(r.AlarmDate, QString(25, QLatin1Char(' ')));
    EXPECT_EQ(r.Comments.trimmed(), "kept");
    EXPECT_TRUE(notesBox("TxtComments").isHidden());
    EXPECT_TRUE(addressBoxesShown());
    EXPECT_EQ(focused(), &box("TxtLastName"));
    EXPECT_EQ(label("Label1").text(), "Notes!");
    EXPECT_EQ(button("CmdDeleteAlarm").text(), "De&lete Alarm");
    // No private notes without a password: Hidden.Dat is left as it is.
    EXPECT_EQ(readFile(QStringLiteral("Hidden.Dat")), QByteArray());
}

TEST_F(AlarmTest, TheNotesPicturesSwitchPagesAndTheCardPicture)
{
    book();
    clickImage("Img1");
    EXPECT_TRUE(image("Img1").isHidden());
    EXPECT_FALSE(image("Img2").isHidden());
    EXPECT_FALSE(notesBox("TxtComments").isHidden());
    EXPECT_FALSE(addressBoxesShown());
    EXPECT_TRUE(image("Image1").isHidden());
    EXPECT_EQ(focused(), &notesBox("TxtComments"));

    clickImage("Img1"); // hidden: only the card picture follows the page
    EXPECT_TRUE(image("Image1").isHidden());

    clickImage("Img2");
    EXPECT_FALSE(image("Img1").isHidden());
    EXPECT_TRUE(image("Img2").isHidden());
    EXPECT_TRUE(notesBox("TxtComments").isHidden());
    EXPECT_TRUE(addressBoxesShown());
    EXPECT_FALSE(image("Image1").isHidden());

    // The page stays as it is when moving to another record.
    clickImage("Img1");
    click("CmdNew");
    EXPECT_FALSE(notesBox("TxtComments").isHidden());
}

TEST_F(AlarmTest, TheHeadersFollowTheFocusInAndOutOfTheNotes)
{
    FrmRizuzAzuz& b = book();
    b.show();
    b.activateWindow();
    QApplication::setActiveWindow(&b);
    ASSERT_TRUE(b.isActiveWindow());
    box("TxtLastName").setFocus();
    EXPECT_EQ(label("LblHeader").text(), "Address Book");

    clickImage("Img1"); // the focus goes into the notes
    EXPECT_EQ(label("LblHeader").text(), "Write Note");
    EXPECT_EQ(label("LblSubHeader").text(), "Notepad-Record");

    clickImage("Img2"); // hiding the notes moves the focus on
    EXPECT_EQ(label("LblHeader").text(), "Address Book");
    EXPECT_EQ(label("LblSubHeader").text(), "Data-Record");
    EXPECT_EQ(QApplication::focusWidget(), &box("TxtLastName"));
}

// The notes box takes no more than the record's 2500 bytes of notes, a line break counting two:
// keys past the end are refused, and the record keeps byte for byte what the box showed.
TEST_F(AlarmTest, TheNotesTakeNoMoreThanTheRecordHolds)
{
    writeRecords({WithAlarm(QStringLiteral("A"), QString()), WithAlarm(QStringLiteral("B"), QString())});
    book();
    clickImage("Img1");
    notesBox("TxtComments").clear();
    notesBox("TxtComments").insertPlainText(QString(1200, QLatin1Char('a')) + QLatin1Char('\n') + QString(1200, QLatin1Char('b')));
    for (int i = 0; i < 150; ++i) { // 2402 bytes so far: 98 keys fit
        QKeyEvent key(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
        QApplication::sendEvent(&notesBox("TxtComments"), &key);
    }
    const QString shown = notesBox("TxtComments").toPlainText();
    EXPECT_EQ(shown, QString(1200, QLatin1Char('a')) + QLatin1Char('\n') + QString(1200, QLatin1Char('b')) +
                         QString(98, QLatin1Char('c')));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&notesBox("TxtComments"), &enter);
    EXPECT_EQ(notesBox("TxtComments").toPlainText(), shown);

    click("CmdNext");
    EXPECT_EQ(stored(1).Comments, NotesForFile(shown)); // all 2500 bytes, nothing cut
    click("CmdPrevious");
    EXPECT_EQ(notesBox("TxtComments").toPlainText(), shown);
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

    app().wellcome(); // it stands before the book loads, as at every start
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
    EXPECT_EQ(box("TxtLastName").text(), "First");
    EXPECT_TRUE(notice()->text().isEmpty());
    EXPECT_TRUE(platform.notifications.empty());
    EXPECT_EQ(readFile(QStringLiteral("Records.Dat")), before);

    // Without the request the same search finds the last record.
    restart();
    EXPECT_TRUE(book().loaded());
    EXPECT_EQ(box("TxtLastName").text(), "Last");
    EXPECT_EQ(notice()->text(), kNotice);
}
