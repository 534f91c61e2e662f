// The keyboard reaches the window in use: each window's menu letters (Alt and the underlined
// letter) open its own menus or run its own commands, whatever kind of window it is, and nothing
// of the welcome screen's, whose windows they all are.

#include "addressbook/FrmRizuzAzuz.h"
#include "app/FrmAbout.h"
#include "app/FrmHelp.h"
#include "app/FrmWellcome.h"
#include "clock/FrmClock.h"
#include "finance/FrmFinance.h"
#include "game/FrmGame.h"
#include "lottery/FrmLottery.h"
#include "planner/FrmPlanner.h"
#include "print/FrmPrint.h"
#include "shell/QtPlatform.h"
#include "support/AppFixture.h"
#include "support/Controls.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <map>
#include <set>

namespace {
// Every menu-bar entry of a window that has a letter, by its letter's key sequence (Alt+O).
std::map<QKeySequence, QAction*> LetteredEntries(cForm& window)
{
    std::map<QKeySequence, QAction*> entries;
    for (QAction* entry : window.menuBar()->actions())
        if (const QKeySequence letter = QKeySequence::mnemonic(entry->text()); !letter.isEmpty())
            entries.emplace(letter, entry);
    return entries;
}

// Writes down which menu bar each menu letter reaches, and whether Qt found it meant for more than
// one. A letter that reaches a menu is let through, to open it; any other (a command on a bar, a
// button's letter) is kept from running: the commands end the program, print, ...
class LetterWatch : public QObject {
public:
    LetterWatch() { qApp->installEventFilter(this); }
    ~LetterWatch() override { qApp->removeEventFilter(this); }
    struct Reached {
        QMenuBar* bar;
        bool ambiguous;
    };
    std::vector<Reached> reached;
    std::map<QMenuBar*, std::map<QKeySequence, QAction*>> menus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        const auto* letter = static_cast<QShortcutEvent*>(event);
        auto* bar = qobject_cast<QMenuBar*>(watched);
        if (!bar)
            return true;
        reached.push_back({bar, letter->isAmbiguous()});
        return !menus[bar].contains(letter->key());
    }
};

// Qt's own wait for an active window also takes a window whose owner is active for it.
bool BecomesActive(QWidget& window)
{
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; });
}

void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(BecomesActive(window)) << window.windowTitle().toStdString();
}

// The welcome screen on show and the address book in use over it, with the focus in the book's
// field of that name: where the keyboard tests of a window the user came from begin.
QLineEdit& FocusInTheBook(App& app, const char* field)
{
    app.wellcome().show();
    FrmRizuzAzuz& book = app.rizuzAzuz();
    ShowActive(book);
    QLineEdit& edit = Control<QLineEdit>(book, field);
    edit.setFocus();
    return edit;
}

std::string Title(const QObject* menuOrBar)
{
    for (const QObject* up = menuOrBar; up; up = up->parent())
        if (const auto* form = qobject_cast<const cForm*>(up))
            return form->windowTitle().trimmed().toStdString();
    return "no window";
}

// Escape, as a person leaves a menu: once for each menu open, once more for the bar.
void LeaveMenus()
{
    while (QWidget* menu = QApplication::activePopupWidget())
        QTest::keyClick(menu, Qt::Key_Escape);
    if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget()))
        QTest::keyClick(bar, Qt::Key_Escape);
}
} // namespace

using MenuLetters = AppFixture;

// Every menu letter in use anywhere, pressed in each window in turn with the welcome screen on
// show behind it: a letter of the window's own bar reaches that bar alone, taken as meant for it
// and nothing else, and opens its menu (or is its command); any other letter reaches no bar at
// all, the welcome screen's least of all. No button of a window takes a letter of its bar.
TEST_F(MenuLetters, EachWindowsLettersReachItsOwnBarAndNoOther)
{
    FrmWellcome& screen = app().wellcome();
    screen.show();
    cForm* const windows[] = {&app().rizuzAzuz(), &app().clock(), &app().planner(), &app().finance(),
                              &app().lottery(),   &app().print(), &app().game(),    &app().help(),
                              &app().about(),     &screen};
    LetterWatch watch;
    std::set<QKeySequence> everyLetter;
    for (cForm* window : windows)
        for (const auto& [letter, entry] : LetteredEntries(*window)) {
            everyLetter.insert(letter);
            if (entry->menu())
                watch.menus[window->menuBar()].emplace(letter, entry);
        }

    for (cForm* window : windows) {
        const std::string name = window->windowTitle().trimmed().toStdString();
        ShowActive(*window);
        const std::map<QKeySequence, QAction*> own = LetteredEntries(*window);
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            EXPECT_FALSE(own.contains(button->shortcut()))
                << name << ": the button \"" << button->text().toStdString() << "\" has a letter of the bar";
        for (const QKeySequence& letter : everyLetter) {
            const std::string pressed = name + ", " + letter.toString().toStdString();
            watch.reached.clear();
            QTest::keySequence(window, letter);
            QWidget* opened = QApplication::activePopupWidget();
            LeaveMenus();
            const std::string reached = watch.reached.empty() ? "nothing" : Title(watch.reached.front().bar);
            const auto mine = own.find(letter);
            if (mine == own.end()) {
                EXPECT_TRUE(watch.reached.empty()) << pressed << " reached " << reached;
                EXPECT_EQ(opened, nullptr) << pressed << " opened a menu of " << Title(opened);
            } else {
                EXPECT_EQ(watch.reached.size(), 1u) << pressed << " reached " << watch.reached.size() << " bars";
                EXPECT_EQ(reached, name) << pressed;
                EXPECT_FALSE(!watch.reached.empty() && watch.reached.front().ambiguous)
                    << pressed << " was taken as meant for more than one control";
                EXPECT_EQ(opened, mine->second->menu()) << pressed << " opened a menu of " << Title(opened);
            }
            ASSERT_TRUE(BecomesActive(*window)) << pressed;
        }
        if (window != &screen)
            window->hide();
    }
}

namespace {
// A window manager's part as a box goes: it hands the activation to a window of its own choosing,
// here the welcome screen, as openbox and xfwm4 do; right away, or late, once the window that
// asked has been made active again (xfwm4, now and then). Each box is cancelled as soon as it
// shows, and the window it belongs to is written down.
class BoxCloser : public QObject {
public:
    enum When { Early, Late };
    BoxCloser(QWidget& chosen, QWidget& asker, When when) : chosen_(chosen), asker_(asker), when_(when)
    {
        qApp->installEventFilter(this);
    }
    ~BoxCloser() override { qApp->removeEventFilter(this); }
    std::vector<QWidget*> owners;
    bool choseLate = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &asker_ && event->type() == QEvent::WindowActivate && armed_) {
            armed_ = false;
            choseLate = true;
            chosen_.windowHandle()->requestActivate();
        }
        auto* box = qobject_cast<QDialog*>(watched);
        if (!box || !box->isWindow())
            return false;
        if (event->type() == QEvent::Show) {
            owners.push_back(box->parentWidget());
            QTimer::singleShot(0, box, &QDialog::reject);
        } else if (event->type() == QEvent::Hide) {
            if (when_ == Early)
                chosen_.windowHandle()->requestActivate();
            else
                armed_ = true;
        }
        return false;
    }

private:
    QWidget& chosen_;
    QWidget& asker_;
    When when_;
    bool armed_ = false;
};
} // namespace

using AfterABox = AppFixture;

// Every kind of box and dialog, asked for from the address book with the focus in one of its
// boxes: once it has gone, the book is the active window again and the focus where it was,
// whichever window the window manager chose as the box went.
TEST_F(AfterABox, TheWindowThatAskedIsActiveAgainWithTheFocusWhereItWas)
{
    QtPlatform real;
    FrmWellcome& screen = app().wellcome();
    screen.show();
    FrmRizuzAzuz& book = app().rizuzAzuz();
    ShowActive(book);
    QLineEdit& address1 = Control<QLineEdit>(book, "TxtAddress1");
    QPrinter printer;
    const struct {
        const char* kind;
        std::function<void()> ask;
    } boxes[] = {
        {"message box", [&] { real.messageBox({.text = "Delete This Record?", .buttons = MsgButtons::YesNo}); }},
        {"input box", [&] { real.inputBox({.prompt = "Search", .title = "Search"}); }},
        {"file dialog", [&] { real.openFileDialog("Open", {{"Pictures", "*.bmp"}}, 0); }},
        {"printer dialog", [&] { real.printerDialog(printer, &book); }},
    };
    for (const auto& box : boxes) {
        address1.setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &address1) << box.kind;
        BoxCloser windowManager(screen, book, BoxCloser::Early);
        box.ask();
        EXPECT_EQ(windowManager.owners.size(), 1u) << box.kind;
        EXPECT_TRUE(BecomesActive(book)) << box.kind << ": the active window is "
                                         << (QApplication::activeWindow() ? Title(QApplication::activeWindow()) : "none");
        EXPECT_EQ(QApplication::focusWidget(), &address1) << box.kind;
    }
}

// The window manager's choice comes late, after the book was asked for again, and the book asks
// for a second box at once, before its activation is back (the lottery's Printer does, when the
// first is answered No): the second box belongs to the book too, and the book is in use at the end.
TEST_F(AfterABox, ALateChoiceAndABoxRightAfterStillEndInTheWindowThatAsked)
{
    QtPlatform real;
    QLineEdit& address1 = FocusInTheBook(app(), "TxtAddress1");
    FrmWellcome& screen = app().wellcome();
    FrmRizuzAzuz& book = app().rizuzAzuz();
    BoxCloser windowManager(screen, book, BoxCloser::Late);
    real.messageBox({.title = "Is The Printer Ready!", .buttons = MsgButtons::YesNo});
    real.messageBox({.title = "Problem!"});
    EXPECT_THAT(windowManager.owners, ::testing::ElementsAre(&book, &book));
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowManager.choseLate; })) << "the window manager's late choice never came";
    EXPECT_TRUE(BecomesActive(book));
    EXPECT_EQ(QApplication::focusWidget(), &address1);
}

using OwnedWindows = AppFixture;

// The help and about windows come up in use over the window that asked for them, and once their
// OK has closed them that window is in use again, with the focus where it was: left to itself the
// window manager handed the activation to the welcome screen behind everything (xfwm4), or never
// gave it to the help window at all (openbox, a bare X server).
TEST_F(OwnedWindows, TheWindowThatAskedIsInUseAgainAfterHelpAndAbout)
{
    FrmWellcome& screen = app().wellcome();
    ShowActive(screen);
    FrmRizuzAzuz& book = app().rizuzAzuz();
    FrmClock& clock = app().clock();
    const struct {
        cForm& asker;
        const char* entry;
        const char* window; // the title of the window it brings up
    } cases[] = {{book, "MnuHelp", "Help!"},        {clock, "MnuHelp", "Help!"}, {screen, "MnuHelper", "Help!"},
                 {book, "MnuA", "About Box"},        {screen, "MnuAbout", "About Box"}};
    for (const auto& c : cases) {
        const std::string name = c.asker.windowTitle().toStdString() + " " + c.entry;
        ShowActive(c.asker);
        QWidget* const focus = QApplication::focusWidget();
        Control<QAction>(c.asker, c.entry).trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return QApplication::activeWindow() && QApplication::activeWindow()->windowTitle().trimmed() == QLatin1String(c.window);
        })) << name << ": the window in use is " << (QApplication::activeWindow() ? Title(QApplication::activeWindow()) : "none");
        QWidget* const owned = QApplication::activeWindow();
        Control<QPushButton>(*owned, "Command1").click();
        EXPECT_TRUE(BecomesActive(c.asker)) << name << ": the window in use is "
                                            << (QApplication::activeWindow() ? Title(QApplication::activeWindow()) : "none");
        EXPECT_EQ(QApplication::focusWidget(), focus) << name;
        if (&c.asker != &screen)
            c.asker.hide();
    }
}

// "Blanker Off!" hides the welcome screen the user is in: the keyboard goes back to the window the
// user came from, with the focus where it was. Left alone, a bare X server put the focus on no
// window and xfwm4 on one of its own, and what the user typed next went nowhere.
TEST_F(OwnedWindows, AfterBlankerOffTheWindowTheUserCameFromIsInUse)
{
    QLineEdit& address1 = FocusInTheBook(app(), "TxtAddress1");
    FrmWellcome& screen = app().wellcome();
    FrmRizuzAzuz& book = app().rizuzAzuz();
    ShowActive(screen); // a click on the backdrop, as its menu is reached
    Control<QAction>(screen, "MnuBlanker").trigger();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_TRUE(BecomesActive(book)) << "the window in use is "
                                     << (QApplication::activeWindow() ? Title(QApplication::activeWindow()) : "none");
    EXPECT_EQ(QApplication::focusWidget(), &address1);
}

namespace {
// Alt and the menu's letter, then the entry's letter in the menu that opens, as a person chooses
// an entry by keyboard.
void ChooseByLetters(QWidget& window, const QKeySequence& menu, Qt::Key entry)
{
    ASSERT_TRUE(BecomesActive(window)) << Title(&window);
    QTest::keySequence(&window, menu);
    QWidget* opened = QApplication::activePopupWidget();
    ASSERT_NE(opened, nullptr) << Title(&window) << ": " << menu.toString().toStdString() << " opened no menu";
    QTest::keyClick(opened, entry);
}
} // namespace

using SwitchByKeyboard = AppFixture;

// A window left by an entry of its own menu chosen by keyboard, and brought back later, has the
// focus where the user left it. Under X the focus comes back to the window the menu belonged to
// only after the entry has run, and so to a window already hidden: Qt then moved the hidden
// window's focus on to the next control of its tab order (the book's Alarm button), and what the
// user typed on coming back went there.
TEST_F(SwitchByKeyboard, AWindowGivenTheFocusWhileHiddenComesBackWithItWhereItWas)
{
    QLineEdit& lastName = FocusInTheBook(app(), "TxtLastName");
    FrmRizuzAzuz& book = app().rizuzAzuz();
    ChooseByLetters(book, QKeySequence(Qt::ALT | Qt::Key_F), Qt::Key_C); // File, Clock
    ASSERT_FALSE(book.isVisible());
    // The focus that comes back late, as the menu goes: Qt makes the hidden window the active one,
    // as an X focus event for it does.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(&book);
    QT_WARNING_POP
    ChooseByLetters(app().clock(), QKeySequence(Qt::ALT | Qt::Key_F), Qt::Key_D); // File, Address!
    ASSERT_TRUE(BecomesActive(book));
    EXPECT_EQ(QApplication::focusWidget(), &lastName)
        << "the focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
}
