#include "shell/Ui.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

// A whole text put into a notes box at once (as a window does when it shows a stored record, or a
// paste replacing everything) is held to the code page like typing is.
TEST(NotesBox, TextSetWholeIsHeldToTheCodePage)
{
    QWidget parent;
    QPlainTextEdit* box = NewNotesBox(&parent, 0, 0, 1500, 1500);
    box->setPlainText(QStringLiteral("a\u6F22b\u20AC"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("ab\u20AC"));
    box->setPlainText(QStringLiteral("kept\nas it is"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("kept\nas it is"));
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QStringLiteral("\u6F22!"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("kept\nas it is!"));
}
