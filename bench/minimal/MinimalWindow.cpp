// The baseline of the desktop benchmarks: the smallest Qt Widgets program that shows a window with
// one line of text in Liberation Serif, started and measured the same way as the organiser. The
// text makes it pay for matching and loading a font as the organiser's windows do.

#include <QApplication>
#include <QFont>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("One line of text"));
    window.setFont(QFont(QStringLiteral("Liberation Serif"), 10));
    window.setWindowTitle(QStringLiteral("Minimal Window"));
    window.resize(483, 362);
    window.show();
    return QApplication::exec();
}
