// The notes box keeps out what the data files cannot hold, and setting a whole text (also an
// empty one) goes by without a complaint from the text engine.
#include "shell/Ui.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {
QStringList warnings;
void Collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg)
        warnings.append(message);
}
} // namespace

TEST(NotesBox, WholeTextsAreSetQuietlyAndOnlyTheCodePageIsKept)
{
    QPlainTextEdit* box = NewNotesBox(nullptr, 0, 0, 1500, 1500);
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    box->setPlainText(QString());
    box->setPlainText(QStringLiteral("a\nb \u20AC"));
    box->setPlainText(QString());
    box->insertPlainText(QStringLiteral("x\u4E2Dy\nz"));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(box->toPlainText(), "xy\nz");
    delete box;
}
