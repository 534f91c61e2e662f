#include "Ui.h"

#include "Codepage.h"
#include "Label.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QValidator>
#include <algorithm>
#include <cmath>

int Px(int twips) { return int(std::lround(double(twips) / kTwipsPerPixel)); }
int Twips(int pixels) { return pixels * kTwipsPerPixel; }

void PlaceTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

void InstallFontSubstitutes()
{
    const struct {
        const char* name;
        const char* installed;
    } map[] = {
        {"Times New Roman", "Liberation Serif"}, {"Times NR C20thC", "Liberation Serif"},
        {"MS Sans Serif", "Liberation Sans"},    {"Arial", "Liberation Sans"},
        {"Lucida Console", "Liberation Mono"},  {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},         {"MS Serif", "Liberation Serif"},
        {"Lucida Sans Unicode", "Liberation Sans"},
    };
    for (const auto& m : map)
        QFont::insertSubstitution(QString::fromLatin1(m.name), QString::fromLatin1(m.installed));
    // The windows were laid out for the small system font of their day; with it their menu bars
    // fit on one line. It is named by the installed font that stands in for it, which draws the
    // same: Qt searches every font for a family it does not know before it takes the substitute,
    // and the first window to come up would wait for that search.
    QApplication::setFont(MakeFont(QFont::substitute(QStringLiteral("MS Sans Serif")), 8.25));
}

QFont MakeFont(const QString& family, double points, bool bold, bool underline)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void SetBackColour(QWidget* widget, Bgr colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    palette.setColor(QPalette::Base, ToQColor(colour));
    palette.setColor(QPalette::Button, ToQColor(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetForeColour(QWidget* widget, Bgr colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    palette.setColor(QPalette::Text, ToQColor(colour));
    palette.setColor(QPalette::ButtonText, ToQColor(colour));
    widget->setPalette(palette);
}

void UseSystemColours(QWidget* widget)
{
    const QPalette system = QApplication::palette();
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                     QPalette::Button, QPalette::ButtonText})
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, role, system.color(group, role));
    widget->setPalette(palette);
}

QLabel* NewLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height)
{
    auto* label = new cLabel(caption, parent);
    PlaceTwips(label, left, top, width, height);
    return label;
}

QPushButton* NewButton(QWidget* parent, const QString& caption, int left, int top, int width, int height)
{
    auto* button = new QPushButton(caption, parent);
    PlaceTwips(button, left, top, width, height);
    return button;
}

QLineEdit* NewTextBox(QWidget* parent, int left, int top, int width, int height)
{
    auto* box = new QLineEdit(parent);
    PlaceTwips(box, left, top, width, height);
    RestrictToCp1252(box);
    return box;
}

QPlainTextEdit* NewNotesBox(QWidget* parent, int left, int top, int width, int height, int fieldBytes)
{
    auto* box = new QPlainTextEdit(parent);
    PlaceTwips(box, left, top, width, height);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    HoldToField(box, fieldBytes);
    return box;
}

QFrame* NewLine(QWidget* parent, int x1, int y1, int x2, int y2, int pixels)
{
    auto* line = new QFrame(parent);
    const int left = Px(std::min(x1, x2));
    const int top = Px(std::min(y1, y2));
    line->setGeometry(left, top, std::max(pixels, Px(std::max(x1, x2)) - left),
                      std::max(pixels, Px(std::max(y1, y2)) - top));
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::WindowText));
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->lower();
    return line;
}

namespace {
class Cp1252Validator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        if (Cp1252Holds(input))
            return Acceptable;
        // Drop what cannot be stored and keep the cursor where the user left it.
        const int before = int(Cp1252Only(input.left(pos)).size());
        input = Cp1252Only(input);
        pos = before;
        return Acceptable;
    }
};
} // namespace

void RestrictToCp1252(QLineEdit* box) { box->setValidator(new Cp1252Validator(box)); }

void HoldToField(QLineEdit* box, int fieldBytes) { box->setMaxLength(fieldBytes); }

int FieldBytes(const QString& boxText) { return int(boxText.size() + boxText.count(QLatin1Char('\n'))); }

namespace {
// The longest start of the text that takes no more than `room` bytes in its field.
QString FittingStart(const QString& text, int room)
{
    qsizetype n = 0;
    for (int used = 0; n < text.size(); ++n) {
        used += text[n] == QLatin1Char('\n') ? 2 : 1;
        if (used > room)
            break;
    }
    return text.left(n);
}
} // namespace

void HoldToField(QPlainTextEdit* box, int fieldBytes)
{
    // One handler for both rules: each looks at what came in, and a second one would be told of
    // text the first had already changed.
    QObject::connect(box->document(), &QTextDocument::contentsChange, box,
                     [box, fieldBytes](int position, int /*removed*/, int added) {
                         if (added <= 0)
                             return;
                         QTextDocument* document = box->document();
                         QTextCursor cursor(document);
                         // A text set whole reports one character more than the document holds
                         // (its closing paragraph mark); keep the selection inside the document.
                         const int end = std::min(position + added, document->characterCount() - 1);
                         cursor.setPosition(position);
                         cursor.setPosition(end, QTextCursor::KeepAnchor);
                         // Line breaks inside a selection read as U+2029; they are stored as CR LF.
                         QString came = cursor.selectedText();
                         came.replace(QChar(0x2029), QLatin1Char('\n'));
                         // Each line break is one character of the document and two bytes of the field.
                         const int whole = document->characterCount() - 1 + document->blockCount() - 1;
                         const int room = fieldBytes - (whole - FieldBytes(came));
                         const QString kept = FittingStart(Cp1252Only(came), room);
                         if (kept == came)
                             return;
                         const QSignalBlocker block(document);
                         cursor.insertText(kept);
                     });
}

namespace {
// A menu bar is drawn in the application's font whatever font its window gives its controls, as
// menus always were; a window of large text would otherwise push entries off its bar.
QMenuBar* InMenuFont(QMenuBar* bar)
{
    QFont font = QApplication::font();
    font.setResolveMask(QFont::AllPropertiesResolved);
    bar->setFont(font);
    return bar;
}
} // namespace

QMenu* AddMenu(QMenuBar* bar, const QString& caption, std::function<void()> onOpen)
{
    QMenu* menu = InMenuFont(bar)->addMenu(caption);
    if (onOpen)
        QObject::connect(menu, &QMenu::aboutToShow, menu, std::move(onOpen));
    return menu;
}

QAction* AddItem(QMenu* menu, const QString& caption, std::function<void()> onClick)
{
    QAction* action = menu->addAction(caption);
    if (onClick)
        QObject::connect(action, &QAction::triggered, action, std::move(onClick));
    return action;
}

QAction* AddCommand(QMenuBar* bar, const QString& caption, std::function<void()> onClick)
{
    QAction* action = InMenuFont(bar)->addAction(caption);
    if (onClick)
        QObject::connect(action, &QAction::triggered, action, std::move(onClick));
    return action;
}

QAction* AddSpacer(QMenuBar* bar)
{
    QAction* action = bar->addAction(QString()); // narrow, so the entries after it stay on the bar
    action->setEnabled(false);
    return action;
}
