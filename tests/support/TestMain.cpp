// The window tests run headless on Qt's offscreen platform, in the settings of TestLocale.h.
// Metafiles are played by the player the build made.

#include "shell/Metafile.h"
#include "shell/Ui.h"
#include "support/TestLocale.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv); // calls setlocale(LC_ALL, "")
    InstallFontSubstitutes();
    SetMetafilePlayer(QStringLiteral(TOLVA_METAFILE_PLAYER)); // the build's own, not one beside the test
    UseTestLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
