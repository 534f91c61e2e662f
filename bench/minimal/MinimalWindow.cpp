// The baseline of the desktop benchmarks: the smallest Qt Widgets program that shows one empty
// window, started and measured the same way as the organiser.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal Window"));
    window.resize(483, 362);
    window.show();
    return QApplication::exec();
}
