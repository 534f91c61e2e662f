// The baseline of the desktop benchmarks: the smallest Qt Widgets program that shows a window with
// one line of text in Liberation Serif, started and measured the same way as the organiser. The
// text makes it pay for matching and loading a font as the organiser's windows do.
// With --maximised the window fills the screen, as the organiser's welcome screen does, so that
// the cost of drawing a whole screen can be told apart from the organiser's own.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("One line of text"));
    window.setFont(QFont(QStringLiteral("Liberation Serif"), 10));
    window.setWindowTitle(QStringLiteral("Minimal Window"));
    window.resize(483, 362);
    if (QApplication::arguments().contains(QStringLiteral("--maximised"))) {
        // Without a window manager the maximised state is only a wish; the geometry makes it so.
        window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        window.showMaximized();
    } else {
        window.show();
    }
    return QApplication::exec();
}
