#include "Form.h"

#include "Ui.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

cForm::cForm(App& app, const QString& caption, int widthTwips, int heightTwips, Border border)
    : QMainWindow(nullptr), app(app), client_(new QWidget(this))
{
    setWindowTitle(caption);
    setCentralWidget(client_);
    client_->setFixedSize(Px(widthTwips), Px(heightTwips));
    switch (border) {
    case Border::Sizable:
        break;
    case Border::FixedSingle:
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
        break;
    case Border::FixedTool:
        // A tool window: no task-bar button, no maximize, minimize or close box.
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        break;
    }
    if (border != Border::Sizable)
        layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QSize cForm::ScreenTwips()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    return {Twips(size.width()), Twips(size.height())};
}

void cForm::Centre()
{
    const QSize screen = ScreenTwips();
    const QSize own = sizeHint().expandedTo(size());
    MoveTwips((screen.width() - Twips(own.width())) / 2, (screen.height() - Twips(own.height())) / 2);
}

void cForm::MoveTwips(int left, int top) { move(Px(left), Px(top)); }

void cForm::SendToBack() { lower(); }

void cForm::BringUp()
{
    show();
    raise();
    activateWindow();
}

void cForm::SwitchTo(cForm& other)
{
    hide();
    other.BringUp();
}

void cForm::SetBackColour(Bgr colour) { ::SetBackColour(client_, colour); }
