// The tests run headless on Qt's offscreen platform. They take the locale of their environment as
// the program does: QApplication hands it to the C library, and QLocale's default follows it.
// Where the environment names none (the C locale) they run in English (UK), so that the short date
// and the number texts they expect do not depend on the machine; the test command runs them once
// more under German settings. Metafiles are played by the player the build made.

#include "shell/Metafile.h"
#include "shell/Ui.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv); // calls setlocale(LC_ALL, "")
    InstallFontSubstitutes();
    SetMetafilePlayer(QStringLiteral(TOLVA_METAFILE_PLAYER)); // the build's own, not one beside the test
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
