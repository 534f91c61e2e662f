// The notes box keeps out what the data files cannot hold, whether typed, pasted or set whole,
// and setting a whole text (also an empty one) goes by without a complaint from the text engine.
// Every stored box takes no more than its field holds.
#include "addressbook/FrmRizuzAzuz.h"
#include "planner/FrmPlanner.h"
#include "shell/Ui.h"
#include "support/AppFixture.h"
#include "support/Controls.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

// A whole text put into a notes box at once (as a window does when it shows a stored record, or a
// paste replacing everything) is held to the code page like typing is.
TEST(NotesBox, TextSetWholeIsHeldToTheCodePage)
{
    QWidget parent;
    QPlainTextEdit* box = NewNotesBox(&parent, 0, 0, 1500, 1500, 2500);
    box->setPlainText(QStringLiteral("a\u6F22b\u20AC"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("ab\u20AC"));
    box->setPlainText(QStringLiteral("kept\nas it is"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("kept\nas it is"));
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QStringLiteral("\u6F22!"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("kept\nas it is!"));
}

namespace {
QStringList warnings;
void Collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg)
        warnings.append(message);
}
} // namespace

TEST(NotesBox, WholeTextsAreSetQuietly)
{
    QWidget parent;
    QPlainTextEdit* box = NewNotesBox(&parent, 0, 0, 1500, 1500, 2500);
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    box->setPlainText(QString());
    box->setPlainText(QStringLiteral("a\nb \u20AC"));
    box->setPlainText(QString());
    box->insertPlainText(QStringLiteral("x\u4E2Dy\nz"));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(box->toPlainText(), "xy\nz");
}

// A notes box takes no more than its field holds, a line break counting two bytes (CR LF): typing
// stops at the field's end, and a paste or a whole text keeps the start that fits.
TEST(NotesBox, TakesNoMoreThanItsFieldHolds)
{
    QWidget parent;
    QPlainTextEdit* box = NewNotesBox(&parent, 0, 0, 1500, 1500, 10);
    box->insertPlainText(QStringLiteral("abcdefghi"));
    box->insertPlainText(QStringLiteral("\n")); // two bytes, one left
    EXPECT_EQ(box->toPlainText(), "abcdefghi");
    box->insertPlainText(QStringLiteral("\u6F22j")); // what the code page cannot hold takes no room
    EXPECT_EQ(box->toPlainText(), "abcdefghij");
    box->insertPlainText(QStringLiteral("k"));
    EXPECT_EQ(box->toPlainText(), "abcdefghij");

    // A paste in the middle keeps what fits of it; the text after it stays.
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(2);
    cursor.setPosition(6, QTextCursor::KeepAnchor); // replaces "cdef": four bytes of room
    box->setTextCursor(cursor);
    box->insertPlainText(QStringLiteral("1\n23"));
    EXPECT_EQ(box->toPlainText(), "ab1\n2ghij");
    EXPECT_EQ(FieldBytes(box->toPlainText()), 10);

    box->setPlainText(QStringLiteral("0123\n56789xyz"));
    EXPECT_EQ(box->toPlainText(), "0123\n5678");
    box->clear();
    box->insertPlainText(QString(20, QLatin1Char('x')));
    EXPECT_EQ(box->toPlainText(), QString(10, QLatin1Char('x')));
}

using FieldBoxes = AppFixture;

// Every box whose text is stored takes no more than its field in the file holds, so that no save
// cuts anything the user typed.
TEST_F(FieldBoxes, EveryStoredBoxTakesNoMoreThanItsField)
{
    FrmRizuzAzuz& book = app().rizuzAzuz();
    FrmPlanner& planner = app().planner();
    const struct {
        const char* name;
        QWidget* box;
        int field;
    } boxes[] = {
        {"TxtLastName", &Control<QLineEdit>(book, "TxtLastName"), 60},
        {"TxtFirstname", &Control<QLineEdit>(book, "TxtFirstname"), 60},
        {"TxtAddress1", &Control<QLineEdit>(book, "TxtAddress1"), 100},
        {"TxtAddress2", &Control<QLineEdit>(book, "TxtAddress2"), 100},
        {"TxtState", &Control<QLineEdit>(book, "TxtState"), 25},
        {"TxtZip", &Control<QLineEdit>(book, "TxtZip"), 10},
        {"TxtPhoneNumber", &Control<QLineEdit>(book, "TxtPhoneNumber"), 25},
        {"TxtComments", &Control<QPlainTextEdit>(book, "TxtComments"), 2500},
        {"TxtSecret", &Control<QPlainTextEdit>(book, "TxtSecret"), 5000},
        {"planner Text1", &Control<QPlainTextEdit>(planner, "Text1"), 500},
        {"planner Text2", &Control<QPlainTextEdit>(planner, "Text2"), 500},
        {"planner Text3", &Control<QPlainTextEdit>(planner, "Text3"), 500},
        {"planner Text4", &Control<QPlainTextEdit>(planner, "Text4"), 500},
        {"planner Text5", &Control<QPlainTextEdit>(planner, "Text5"), 500},
        {"planner Text6", &Control<QPlainTextEdit>(planner, "Text6"), 500},
        {"planner Text7", &Control<QPlainTextEdit>(planner, "Text7"), 500},
        {"planner Text8", &Control<QLineEdit>(planner, "Text8"), 250},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        const QString longer(b.field + 50, QLatin1Char('x'));
        if (auto* line = qobject_cast<QLineEdit*>(b.box)) {
            line->clear();
            line->insert(longer);
            EXPECT_EQ(line->text().size(), b.field);
        } else {
            auto* notes = qobject_cast<QPlainTextEdit*>(b.box);
            ASSERT_NE(notes, nullptr);
            notes->clear();
            notes->insertPlainText(longer.left(b.field - 1) + QLatin1Char('\n'));
            EXPECT_EQ(FieldBytes(notes->toPlainText()), b.field - 1); // the break did not fit
            notes->insertPlainText(longer);
            EXPECT_EQ(FieldBytes(notes->toPlainText()), b.field);
        }
    }
}
