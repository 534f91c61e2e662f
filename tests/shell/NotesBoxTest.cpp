// The notes box keeps out what the data files cannot hold, whether typed, pasted or set whole,
// and setting a whole text (also an empty one) goes by without a complaint from the text engine.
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
    QPlainTextEdit* box = NewNotesBox(&parent, 0, 0, 1500, 1500);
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
