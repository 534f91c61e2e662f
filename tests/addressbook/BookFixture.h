#pragma once
// The address book over a working folder whose Records.Dat and Hidden.Dat a test lays out first,
// driven through its controls as the user drives it, and the bytes those files hold afterwards.

#include "addressbook/AddressRecord.h"
#include "addressbook/FrmRizuzAzuz.h"
#include "calendar/cCalenda.h"
#include "shell/ImageBox.h"
#include "shell/PictureBox.h"
#include "shell/RecordFile.h"
#include "support/AppFixture.h"
#include "support/Boxes.h"
#include "support/Controls.h"
#include "support/TestLocale.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

class BookTest : public AppFixture {
protected:
    // The book, created (and loaded) by its first reference, as the welcome screen does.
    FrmRizuzAzuz& book() { return app().rizuzAzuz(); }

    // The book's controls by the names its code gives them.
    QLineEdit& box(const char* name) { return Control<QLineEdit>(book(), name); }
    QPlainTextEdit& notesBox(const char* name) { return Control<QPlainTextEdit>(book(), name); }
    QLabel& label(const char* name) { return Control<QLabel>(book(), name); }
    QPushButton& button(const char* name) { return Control<QPushButton>(book(), name); }
    QAction& menu(const char* name) { return Control<QAction>(book(), name); }
    cImage& image(const char* name) { return Control<cImage>(book(), name); }
    void click(const char* name) { button(name).click(); }
    void choose(const char* name) { menu(name).trigger(); }
    // A click with the left button at a place on a control, pressed and let go there.
    static void clickAt(QWidget& control, QPointF at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, control.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&control, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, control.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(&control, &release);
    }
    // A click on one of the notes pictures, Img1 or Img2.
    void clickImage(const char* name)
    {
        cImage& picture = image(name);
        clickAt(picture, QPointF(picture.width() / 2.0, picture.height() / 2.0));
    }
    // A click in the middle of a cell of the calendar: row 0 holds the arrows and the title, row 1
    // the weekdays' initials, rows 2 to 7 the days. The calendar fills its box with 7 x 8 cells.
    void clickCalendar(int row, int col)
    {
        cPictureBox& picture = Control<cPictureBox>(book(), "Picture1");
        const double border = (picture.width() - picture.ScaleWidth()) / 2;
        const double cellWidth = picture.ScaleWidth() / 7;
        const double cellHeight = picture.ScaleHeight() / 8;
        clickAt(picture, QPointF(border + (col + 0.5) * cellWidth, border + (row + 0.5) * cellHeight));
    }
    // A click on a day of the month the calendar shows.
    void clickDay(const QDate& day)
    {
        const int index = cCalenda::FirstColumn(day.month(), day.year()) + day.day() - 1;
        clickCalendar(2 + index / 7, index % 7);
    }
    // " 3 /  10": which record is on screen out of how many.
    QString recordNumber() { return box("TxtRecord").text(); }

    void writeRecords(const std::vector<AddressRecord>& records)
    {
        QByteArray bytes;
        for (const AddressRecord& r : records)
            bytes += r.Encode();
        writeFile(QStringLiteral("Records.Dat"), bytes);
    }
    // Record n of Records.Dat as it lies on the disk now.
    AddressRecord stored(int n)
    {
        return AddressRecord::Decode(readFile(QStringLiteral("Records.Dat")).mid((n - 1) * kAddressRecordLength,
                                                                                 kAddressRecordLength));
    }
    int storedCount() { return int(readFile(QStringLiteral("Records.Dat")).size() / kAddressRecordLength); }
    // The last names of every record in the file, trimmed.
    QStringList storedNames()
    {
        QStringList names;
        for (int n = 1; n <= storedCount(); ++n)
            names.append(stored(n).LastName.trimmed());
        return names;
    }
    // The six boxes below the last name are on show (the address page).
    bool addressBoxesShown()
    {
        bool all = true;
        for (const char* name : {"TxtFirstname", "TxtAddress1", "TxtAddress2", "TxtState", "TxtZip", "TxtPhoneNumber"})
            all = all && !box(name).isHidden();
        return all;
    }
    // The box the focus is in, or would be in once the window is active.
    QWidget* focused() { return book().focusWidget(); }

    // The one box expected since the last check.
    void expectBox(const QString& title, const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok)
    {
        EXPECT_THAT(takeShown(), ::testing::ElementsAre(
                                     IsBox({.title = title, .text = text, .icon = icon, .buttons = buttons})));
    }
};
