/*
 * Prints a small window to a PDF through RenderWidgetToPrinter, once at screen resolution and once
 * at high resolution. It then reads the word's box back with pdftotext. The box must exist and
 * stand about as tall as the font's point size.
 */
#include "shell/QtPlatform.h"

#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A window printed whole keeps its text as text, in the size the screen shows it, whatever the
// printer's resolution.
TEST(Printing, AWindowPrintsItsTextAsTextInProportion)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without pdftotext the PDF's text cannot be read back, so the test is skipped rather than
    // failed.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    // Each mode is tried because the printer's resolution must not change the size on paper; the
    // trace names the mode that failed.
    for (const QPrinter::PrinterMode mode : {QPrinter::ScreenResolution, QPrinter::HighResolution}) {
        SCOPED_TRACE(int(mode));
        QWidget window;
        window.resize(300, 60);
        auto* label = new QLabel(QStringLiteral("Proportion"), &window);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(10);
        label->setFont(font);
        label->setGeometry(10, 10, 280, 40);

        // Each mode writes its own file, so one pass never reads the other's PDF.
        const QString pdf = folder.filePath(QStringLiteral("window%1.pdf").arg(int(mode)));
        QPrinter printer(mode);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ASSERT_TRUE(RenderWidgetToPrinter(window, printer));

        QProcess process;
        // -bbox lists each word with its box in points, and "-" sends that list to standard
        // output.
        process.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString boxes = QString::fromUtf8(process.readAllStandardOutput());
        const QRegularExpressionMatch word =
            QRegularExpression(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">Proportion<"))
                .match(boxes);
        // No match means the word did not come out as text; the whole output is printed to show
        // what did.
        ASSERT_TRUE(word.hasMatch()) << boxes.toStdString();
        // A 10-point font stands about 10 to 12 points high on paper.
        const double height = word.captured(2).toDouble() - word.captured(1).toDouble();
        EXPECT_GT(height, 8);
        EXPECT_LT(height, 16);
    }
}
