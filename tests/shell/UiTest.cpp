#include "shell/Ui.h"
#include "support/Controls.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Types each character as a key press carrying that text, as a keyboard layout would send it.
void Type(QWidget* box, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}
} // namespace

// Characters the data files cannot hold never reach a text box, typed or pasted, so no save can
// change them silently; everything the code page holds, the euro sign and curly quotes included,
// goes in as typed.
TEST(TextBoxes, RefuseWhatTheCodePageCannotHold)
{
    QWidget window;
    QLineEdit* line = NewTextBox(&window, 0, 0, 3000, 400);
    Type(line, QString::fromUtf8("Łukasz €“”"));
    EXPECT_EQ(line->text(), QString::fromUtf8("ukasz €“”"));
    line->setText(QString::fromUtf8("Kraków")); // program-set texts come from the files and fit
    EXPECT_EQ(line->text(), QString::fromUtf8("Kraków"));

    QPlainTextEdit* notes = NewNotesBox(&window, 0, 0, 3000, 3000, 2500);
    Type(notes, QString::fromUtf8("a→b"));
    EXPECT_EQ(notes->toPlainText(), "ab");
    QApplication::clipboard()->setText(QString::fromUtf8("Zürich\nŁódź ✓"));
    notes->paste();
    EXPECT_EQ(notes->toPlainText(), QString::fromUtf8("abZürich\nód "));
}

// The application's font is named by its installed stand-in, and draws as the old system font's
// name does.
TEST(Fonts, TheApplicationFontIsTheOldSystemFont)
{
    const QFontInfo application(QApplication::font());
    const QFontInfo old(MakeFont(QStringLiteral("MS Sans Serif"), 8.25));
    EXPECT_EQ(application.family(), old.family());
    EXPECT_EQ(application.styleName(), old.styleName());
    EXPECT_EQ(application.pixelSize(), old.pixelSize());
    EXPECT_EQ(QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Programs Options Help")),
              QFontMetrics(MakeFont(QStringLiteral("MS Sans Serif"), 8.25)).horizontalAdvance(QStringLiteral("Programs Options Help")));
}

// A control is found by the name the window's code gives it, an array's element by its index;
// a name that is missing, or held by two controls, fails the test that asked instead of handing
// it the wrong control.
TEST(ControlNames, FindTheOneControlOfThatName)
{
    QWidget window;
    QLabel* header = Named(NewLabel(&window, QStringLiteral("Week"), 0, 0, 600, 300), "LblHeader");
    QLabel* third = Named(NewLabel(&window, QString(), 0, 300, 600, 300), "Label", 3);
    Named(NewLabel(&window, QString(), 0, 600, 600, 300), "Label", 4);
    EXPECT_EQ(&Control<QLabel>(window, "LblHeader"), header);
    EXPECT_EQ(&Control<QLabel>(window, "Label", 3), third);
    EXPECT_THROW(Control<QLabel>(window, "Label"), std::runtime_error);
    EXPECT_THROW(Control<QLineEdit>(window, "LblHeader"), std::runtime_error);
    Named(NewLabel(&window, QString(), 0, 900, 600, 300), "LblHeader");
    EXPECT_THROW(Control<QLabel>(window, "LblHeader"), std::runtime_error);
}

TEST(Twips, FifteenToAPixel)
{
    EXPECT_EQ(Px(1440), 96);
    EXPECT_EQ(Px(7), 0);
    EXPECT_EQ(Px(8), 1);
    EXPECT_EQ(Twips(96), 1440);
    QWidget widget;
    PlaceTwips(&widget, 150, 300, 1500, 405);
    EXPECT_EQ(widget.geometry(), QRect(10, 20, 100, 27));
}

#include "shell/Form.h"
#include "shell/Label.h"
#include "support/AppFixture.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {
class SampleForm : public cForm {
public:
    explicit SampleForm(App& app) : cForm(app, QStringLiteral("Sample"), 6000, 3000)
    {
        // Added out of order on purpose: Tab must follow the layout, not the creation order.
        Second = NewTextBox(client(), 1560, 2400, 2415, 405);
        NewLabel(client(), QStringLiteral("First Name:"), 120, 2400, 1395, 300);
        Ok = NewButton(client(), QStringLiteral("&OK"), 4000, 1920, 1000, 375);
        First = NewTextBox(client(), 1560, 1920, 2000, 405);
        NewLabel(client(), QStringLiteral("Last Name:"), 240, 1920, 1380, 300);
    }
    QLineEdit* First;
    QLineEdit* Second;
    QPushButton* Ok;
};
} // namespace

// The next control that Tab reaches.
QWidget* NextTabStop(QWidget* from)
{
    QWidget* next = from->nextInFocusChain();
    while (next != from && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// The name a screen reader speaks for a control.
QString Spoken(QWidget* control) { return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name); }

using Accessibility = AppFixture;

TEST_F(Accessibility, BoxesAreNamedByTheirLabelsAndTabFollowsTheLayout)
{
    SampleForm form(app());
    form.NameControlsAndTabOrder();
    EXPECT_EQ(Spoken(form.First), "Last Name:");
    EXPECT_EQ(Spoken(form.Second), "First Name:");
    EXPECT_EQ(Spoken(form.Ok), "OK");
    EXPECT_EQ(NextTabStop(form.First), form.Ok);
    EXPECT_EQ(NextTabStop(form.Ok), form.Second);
}

// Labels and buttons whose captions change as the program runs (the welcome screen's notice, the
// book's "Delete Alarm" that turns into "Finished") are spoken as they read now, never with the
// caption they were made with.
TEST_F(Accessibility, LabelsAndButtonsAreSpokenAsTheyReadNow)
{
    SampleForm form(app());
    QLabel* notice = NewLabel(form.client(), QStringLiteral("No Alarms!"), 0, 0, 1000, 300);
    form.NameControlsAndTabOrder();
    EXPECT_EQ(Spoken(notice), "No Alarms!");
    notice->setText(QStringLiteral("An Alarm!"));
    EXPECT_EQ(Spoken(notice), "An Alarm!");
    notice->clear();
    EXPECT_EQ(Spoken(notice), "");
    form.Ok->setText(QStringLiteral("&Finished"));
    EXPECT_EQ(Spoken(form.Ok), "Finished");
}

#include "addressbook/FrmRizuzAzuz.h"
#include "clock/FrmClock.h"
#include "finance/FrmFinance.h"
#include "game/FrmGame.h"
#include "lottery/FrmLottery.h"
#include "planner/FrmPlanner.h"
#include "print/FrmPrint.h"
#include "app/FrmAbout.h"
#include "app/FrmHelp.h"
#include "app/FrmWellcome.h"
#include "shell/Frame.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QListWidget>
#include <QPlainTextEdit>

// Whatever a person can reach with Tab in any window of the program, a screen reader can name.
TEST_F(Accessibility, EveryControlThatTakesTheFocusHasASpokenName)
{
    const std::vector<cForm*> windows = {&app().wellcome(), &app().rizuzAzuz(), &app().clock(),
                                         &app().planner(),  &app().finance(),   &app().lottery(),
                                         &app().print(),    &app().game(),      &app().help(),
                                         &app().about()};
    int controls = 0;
    for (cForm* window : windows) {
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (!(control->focusPolicy() & Qt::TabFocus))
                continue;
            if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLineEdit*>(control) &&
                !qobject_cast<QPlainTextEdit*>(control) && !qobject_cast<QListWidget*>(control) &&
                !qobject_cast<QAbstractSlider*>(control))
                continue; // the inner parts of a control, named by the control itself
            ++controls;
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(spoken, nullptr);
            const QString name = spoken->text(QAccessible::Name);
            // Its own name: never the caption of the frame it lies in.
            QString frameCaption;
            for (QWidget* up = control->parentWidget(); up; up = up->parentWidget())
                if (auto* frame = qobject_cast<cFrame*>(up))
                    frameCaption = frame->title().trimmed();
            EXPECT_TRUE(!name.trimmed().isEmpty() && name.trimmed() != frameCaption)
                << window->windowTitle().toStdString() << ": " << control->metaObject()->className() << " "
                << control->objectName().toStdString() << " at " << control->x() << "," << control->y() << " is \""
                << name.toStdString() << "\"";
        }
        // A label with no caption says nothing.
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) {
                EXPECT_EQ(Spoken(label), "") << window->windowTitle().toStdString() << ": label at " << label->x()
                                             << "," << label->y();
            }
        }
    }
    EXPECT_GT(controls, 50); // every window was built, not an empty shell
    // A planner box is named by the day beside it, which moves on with the date.
    EXPECT_EQ(Spoken(&Control<QPlainTextEdit>(app().planner(), "Text3")), Control<QLabel>(app().planner(), "Label3").text());
}

// The installed fonts run wider than the ones the windows were laid out for. A one-line caption
// that would be cut at its label's edge is drawn smaller, never below four fifths of its size; a
// caption that wraps has the height it needs.
TEST_F(Accessibility, EveryCaptionIsShownWhole)
{
    const std::vector<cForm*> windows = {&app().rizuzAzuz(), &app().clock(), &app().planner(), &app().finance(),
                                         &app().lottery(),   &app().print(), &app().game(),    &app().help(),
                                         &app().about(),     &app().wellcome()};
    int shrunk = 0;
    for (cForm* window : windows) {
        for (QLabel* label : window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly) + window->client()->findChildren<QLabel*>()) {
            const QString text = label->text();
            if (text.trimmed().isEmpty() || Qt::mightBeRichText(text))
                continue;
            const QString where = window->windowTitle() + QStringLiteral(": \"") + text + QStringLiteral("\"");
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                const QRect needed = label->fontMetrics().boundingRect(room, Qt::TextWordWrap | int(label->alignment()), text);
                EXPECT_LE(needed.height(), room.height()) << where.toStdString();
                continue;
            }
            auto* own = dynamic_cast<cLabel*>(label);
            ASSERT_NE(own, nullptr) << where.toStdString();
            const QFont shown = own->FittedFont();
            EXPECT_LE(QFontMetricsF(shown).horizontalAdvance(text), room.width()) << where.toStdString();
            EXPECT_GE(shown.pointSizeF(), 0.8 * label->font().pointSizeF()) << where.toStdString();
            shrunk += shown != label->font();
        }
    }
    EXPECT_GT(shrunk, 0); // the game's "Final  Position" is one
}

// The game's "Final  Position" was cut to "Final  Positio": drawn whole, no letter reaches the
// label's right edge.
TEST_F(Accessibility, ACaptionWiderThanItsLabelIsDrawnSmallerNotCut)
{
    QLabel* label = &Control<QLabel>(app().game(), "LblFinal");
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label->render(&image, {}, {}, QWidget::DrawWindowBackground);
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                right = std::max(right, x);
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_LT(right, image.width() - 1);
}

#include "shell/Style.h"

#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolButton>

namespace {
// The program's windows as they are drawn now, and the button a new menu bar keeps for the
// entries it cannot show.
std::vector<QImage> DrawnNow(const std::vector<cForm*>& windows)
{
    std::vector<QImage> drawn;
    for (cForm* window : windows)
        drawn.push_back(window->grab().toImage());
    QMenuBar bar;
    const QToolButton* more = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    drawn.push_back(more ? more->icon().pixmap(16, 16).toImage() : QImage());
    return drawn;
}
} // namespace

using Style = AppFixture;

// The program's style draws every window just as the desktop's own style does, and the button of
// a menu bar's hidden entries too, though its picture is read only when it is first drawn.
TEST_F(Style, DrawsAsTheDesktopStyle)
{
    const auto* ours = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(ours, nullptr);
    const QString desktop = ours->baseStyle()->name();
    const std::vector<cForm*> windows = {&app().wellcome(), &app().rizuzAzuz(), &app().clock(), &app().planner(),
                                         &app().finance(), &app().print(), &app().help(), &app().about()};
    const std::vector<QImage> withOurs = DrawnNow(windows);
    QApplication::setStyle(QStyleFactory::create(desktop));
    const std::vector<QImage> withDesktops = DrawnNow(windows);
    InstallStyle();
    ASSERT_EQ(withOurs.size(), withDesktops.size());
    for (size_t i = 0; i < withOurs.size(); ++i) {
        EXPECT_FALSE(withOurs[i].isNull());
        EXPECT_TRUE(withOurs[i] == withDesktops[i])
            << (i < windows.size() ? windows[i]->windowTitle().toStdString() : std::string("the menu bar's button"));
    }
}
