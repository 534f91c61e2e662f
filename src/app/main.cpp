// Tolva PIM: builds the application, the real platform and the window registry, and starts on
// the welcome screen. Data files live in the working folder the program is started in. vCard
// files named on the command line go into the address book, or to the copy already running there.

#include "App.h"
#include "exchange/Commands.h"
#include "shell/EndSignals.h"
#include "shell/FolderLock.h"
#include "shell/Handoff.h"
#include "shell/QtPlatform.h"
#include "shell/Random.h"
#include "shell/Style.h"
#include "shell/Ui.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <cstdio>
#include <optional>

namespace {
bool DisplayAvailable()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true; // the user chose a platform; let Qt speak for it
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The files the program is started with, as the desktop's open-with names them: every argument
// that Qt left and that is no option.
QStringList ContactFiles()
{
    QStringList files = QApplication::arguments().mid(1);
    files.removeIf([](const QString& argument) { return argument.isEmpty() || argument.startsWith(QLatin1Char('-')); });
    return files;
}

// Another copy of the program holds the data folder: the files go to it, which imports them and
// tells how it went. When they cannot, the user is told here, with a box and on standard error.
int HandToRunningCopy(const QStringList& files)
{
    const ImportFiles read = ReadImportFiles(files);
    const Result<void> handed = read ? HandOver(QDir::currentPath(), *read) : Result<void>(read.failure());
    if (handed)
        return 0;
    const QString text = QStringLiteral("Tolva PIM is running on the data folder %1, and the files could not be handed "
                                        "to it: %2.\nNothing was imported.")
                             .arg(QDir::currentPath(), handed.failure().text);
    std::fprintf(stderr, "tolva: %s\n", text.toLocal8Bit().constData());
    QtPlatform platform;
    platform.messageBox({.title = QStringLiteral("vCard Import!"), .text = text, .icon = MsgIcon::Critical});
    return 2;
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
    // The desktop entry, by which a Wayland compositor finds the program's name and icon.
    QApplication::setDesktopFileName(QStringLiteral("org.tolva.Tolva"));
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutes();
    InstallStyle();

    // The data folder is ours for the run: no terminal command writes it meanwhile, and the files
    // a command or a later start would import come to us. Its lock and the lock that tells a later
    // copy of the program of this one are files that their library writes through to the disk, so
    // they are taken once the welcome screen is on screen, before the address book opens its files;
    // started with files, the program asks at once whether another copy holds the folder, to hand
    // them over.
    const QStringList contactFiles = ContactFiles();
    cFolderLock folderLock(QDir::currentPath());
    std::optional<bool> holder; // whether this copy holds the folder, once it has asked
    if (!contactFiles.isEmpty()) {
        holder = folderLock.HoldForWindows();
        if (!*holder)
            return HandToRunningCopy(contactFiles);
    }
    QtPlatform platform;
    SystemRandom random;
    App app(platform, random);
    cHandoffServer handoff(QDir::currentPath(), [&app](const QList<ImportSource>& files) { app.ImportContacts(files); });
    app.HoldDataFolderWith([&folderLock, &holder, &platform, &handoff](const App::KeepWaiting& keepWaiting) {
        if (!holder)
            holder = folderLock.HoldForWindows(keepWaiting);
        if (const Result<void> listening = *holder ? handoff.Listen() : Result<void>(); !listening)
            std::fprintf(stderr, "tolva: files cannot be handed to this program: %s\n",
                         listening.failure().text.toLocal8Bit().constData());
        platform.HoldInstanceLock();
    });
    if (!contactFiles.isEmpty())
        app.ImportContacts(ReadImportFiles(contactFiles));
    // Logout, shutdown and Ctrl+C end the program as its Exit does. A session manager asks for a
    // save before it logs out, the same store as the end's; a store that fails (its box told why)
    // holds the logout back.
    cEndSignals endSignals([&app] { app.SaveAndEnd(); });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application, [&app](QSessionManager& manager) {
        if (!app.StoreForEnd())
            manager.cancel();
    });
    // A session brought back at the next login starts the program again in its data folder, not
    // in the session manager's own, where it would open an empty book.
    QObject::connect(&application, &QGuiApplication::saveStateRequest, &application, [](QSessionManager& manager) {
        manager.setManagerProperty(QStringLiteral("CurrentDirectory"), QDir::currentPath());
    });
    app.Start();
    if (app.ended())
        return 1;
    return QApplication::exec();
}
