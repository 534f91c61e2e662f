#pragma once
// The small toolkit layer the windows are built with: twips, fonts, colours, controls placed in
// twips, and menus whose top-level entries can be commands.

#include "Palette.h"

#include <QFont>
#include <QString>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QWidget;

constexpr int kTwipsPerPixel = 15;

// Twips to device-independent pixels; high-density screens scale through Qt.
int Px(int twips);
int Twips(int pixels);
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// Maps the font names the windows are laid out with to installed metric-compatible fonts, and
// makes the old small system font the application's default.
void InstallFontSubstitutes();
QFont MakeFont(const QString& family, double points, bool bold = false, bool underline = false);

void SetBackColour(QWidget* widget, Bgr colour);
void SetForeColour(QWidget* widget, Bgr colour);
// Gives a control the system's own colours, so that it does not take on the colours of the window
// it lies on (buttons, scroll bars and list boxes keep theirs when a window is painted black).
void UseSystemColours(QWidget* widget);

QLabel* NewLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height);
QPushButton* NewButton(QWidget* parent, const QString& caption, int left, int top, int width, int height);
QLineEdit* NewTextBox(QWidget* parent, int left, int top, int width, int height);
// A multi-line box for a record field of `fieldBytes` bytes (HoldToField).
QPlainTextEdit* NewNotesBox(QWidget* parent, int left, int top, int width, int height, int fieldBytes);
// A decorative line in the window's text colour, from (x1, y1) to (x2, y2) in twips; horizontal or
// vertical, `pixels` wide. It lies beneath the controls and takes no clicks.
QFrame* NewLine(QWidget* parent, int x1, int y1, int x2, int y2, int pixels = 1);

// Keeps characters that the data files cannot hold out of a text box: they are refused as they
// are typed or pasted, so nothing is ever changed silently when it is saved.
void RestrictToCp1252(QLineEdit* box);

// A text box whose text goes into a record field takes no more than the field holds in the file:
// one byte a character (the boxes take code page text only) and two a line break, stored as CR LF.
// Typing, a paste or a whole text set beyond that keeps what fits, so nothing is ever cut without
// a word when the record is saved. The notes box is held to the code page as well.
void HoldToField(QLineEdit* box, int fieldBytes);
void HoldToField(QPlainTextEdit* box, int fieldBytes);
// What a notes box's text takes in its field.
int FieldBytes(const QString& boxText);

// A top-level entry with items; opening it also runs onOpen, when given.
QMenu* AddMenu(QMenuBar* bar, const QString& caption, std::function<void()> onOpen = {});
QAction* AddItem(QMenu* menu, const QString& caption, std::function<void()> onClick);
// A top-level entry that is itself a command: one click runs it.
QAction* AddCommand(QMenuBar* bar, const QString& caption, std::function<void()> onClick);
// An empty top-level entry that only makes room between the others.
QAction* AddSpacer(QMenuBar* bar);

// Gives a control the name the window's code knows it by: the object tree then carries the same
// names as the code, and whoever finds a control by name (a test, an inspection tool) finds it by
// the name a reader of the window's code knows. An element of a control array is named with its
// index in brackets, as "Label(3)".
template <class Control> Control* Named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
template <class Control> Control* Named(Control* control, const char* name, int index)
{
    control->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index));
    return control;
}
