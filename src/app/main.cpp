// Tolva PIM: builds the application, the real platform and the window registry, and starts on
// the welcome screen. Data files live in the working folder the program is started in.

#include "App.h"
#include "exchange/Commands.h"
#include "shell/EndSignals.h"
#include "shell/FolderLock.h"
#include "shell/QtPlatform.h"
#include "shell/Random.h"
#include "shell/Ui.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <cstdio>

namespace {
bool DisplayAvailable()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true; // the user chose a platform; let Qt speak for it
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
} // namespace

int main(int argc, char** argv)
{
    // The terminal commands need no display and build no application.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (IsCommandLine(arguments))
        return RunCommandLine(arguments, {stdin, stdout, stderr});

    if (!DisplayAvailable()) {
        std::fprintf(stderr, "tolva: no display to open its windows on (DISPLAY and WAYLAND_DISPLAY are not set)\n");
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(Platform::applicationTitle());
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutes();

    // The data folder is ours for the run: no terminal command writes it meanwhile.
    cFolderLock folderLock(QDir::currentPath());
    folderLock.HoldForWindows();
    QtPlatform platform;
    SystemRandom random;
    App app(platform, random);
    // Logout, shutdown and Ctrl+C end the program as its Exit does. A session manager asks for a
    // save before it logs out; a store that fails (its box told why) holds the logout back.
    cEndSignals endSignals([&app] { app.SaveAndEnd(); });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application, [&app](QSessionManager& manager) {
        if (!app.SaveWindows())
            manager.cancel();
    });
    app.Start();
    if (app.ended())
        return 1;
    return QApplication::exec();
}
