// The window tests run headless on Qt's offscreen platform, in the settings of TestLocale.h.
// Metafiles are played by the player the build made.
//
// Each test program keeps its temporary files and its locks in a folder of its own (TMPDIR and
// XDG_RUNTIME_DIR), removed when it ends: test programs that run side by side, or a second
// checkout's tests on the same machine, then never meet in the shared temporary folder or in one
// runtime folder, where the lock that tells of another running copy of the program lies.

#include "shell/Metafile.h"
#include "shell/Style.h"
#include "shell/Ui.h"
#include "support/TestLocale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {
// Makes the folder's "tmp" and "runtime" (private to the user, as a runtime folder must be) the
// process's temporary and runtime folders.
bool UseOwnFolders(const QTemporaryDir& own)
{
    const QString tmp = own.filePath(QStringLiteral("tmp"));
    const QString runtime = own.filePath(QStringLiteral("runtime"));
    if (!own.isValid() || !QDir().mkdir(tmp) || !QDir().mkdir(runtime) ||
        ::chmod(QFile::encodeName(runtime).constData(), 0700) != 0)
        return false;
    qputenv("TMPDIR", QFile::encodeName(tmp));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir own(QDir::tempPath() + QStringLiteral("/tolva-tests-XXXXXX"));
    if (!UseOwnFolders(own)) {
        std::fprintf(stderr, "cannot make a temporary folder of the tests' own in %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv); // calls setlocale(LC_ALL, "")
    InstallFontSubstitutes();
    InstallStyle();
    SetMetafilePlayer(QStringLiteral(TOLVA_METAFILE_PLAYER)); // the build's own, not one beside the test
    UseTestLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
