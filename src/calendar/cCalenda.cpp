#include "cCalenda.h"

#include "shell/Convert.h"
#include "shell/PictureBox.h"
#include "shell/Ui.h"

namespace {
// Twelve slots of four characters; a slot trimmed of blanks is the month's name.
const QString kMonthNames = QStringLiteral("Jan Feb Mar Apr May JuneJulyAug SeptOct Nov Dec ");
const QString kInitials = QStringLiteral("SMTWTFS");

int Round(double v) { return int(RoundHalfEven(v)); }
} // namespace

int cCalenda::FirstColumn(int month, int year) { return Weekday(QDate(year, month, 1)) - 1; }

int cCalenda::DaysInMonth(int month, int year) { return MakeDate(year, month + 1, 1).addDays(-1).day(); }

std::optional<QDate> cCalenda::DayAt(int month, int year, int row, int col)
{
    // Kept in 32 bits: a click far outside the grid is simply no day.
    const int day = (row - 2) * 7 + col - FirstColumn(month, year) + 1;
    if (row < 2 || day < 1 || day > DaysInMonth(month, year))
        return std::nullopt;
    return QDate(year, month, day);
}

QString cCalenda::Title(int month, int year)
{
    return TrimBlanks(kMonthNames.mid((month - 1) * 4, 4)) + QLatin1Char(' ') + WholeText(year);
}

void cCalenda::PaintCalendar(qint16 aMonth, qint16 aYear)
{
    shownMonth = aMonth;
    shownYear = aYear;
    if (!picture)
        return;
    picture->SetScaleMode(cPictureBox::Scale::Pixels);
    picture->Cls();

    // Cells of the text's size, or larger ones that fill a larger box.
    cellHeight = qint16(Round(picture->TextHeight(QStringLiteral("W"))));
    if (picture->ScaleHeight() > 8 * cellHeight)
        cellHeight = qint16(Round(picture->ScaleHeight()) / 8);
    cellWidth = qint16(Round(picture->TextWidth(QStringLiteral("000"))));
    if (picture->ScaleWidth() > 7 * cellWidth)
        cellWidth = qint16(Round(picture->ScaleWidth()) / 7);

    // The box is resized to hold exactly seven by eight cells, so the next paint keeps them.
    const int allowance = Twips(int(picture->width() - picture->ScaleWidth()));
    picture->SetOuterSizeTwips(cellWidth * 7 * kTwipsPerPixel + allowance, cellHeight * 8 * kTwipsPerPixel + allowance);

    DrawGrid();
    DrawTexts();
    pickedDate = QDate(shownYear, shownMonth, 1);
    picture->Refresh();
}

void cCalenda::DrawGrid()
{
    const int w = cellWidth;
    const int c = cellHeight;
    const int h = c / 2;
    picture->SetForeColour(0x000000);
    for (int i = 1; i <= 7; ++i)
        picture->Line(0, i * c, 7 * w, i * c);
    for (int i = 1; i <= 7; ++i)
        picture->Line(i * w, c, i * w, 8 * c);
    picture->Line(w, 0, w, c);
    picture->Line(0, h, w, 0);
    picture->Line(0, h, w, c);
    picture->Line(6 * w, 0, 6 * w, c);
    picture->Line(6 * w, 0, 7 * w, h);
    picture->Line(6 * w, c, 7 * w, h);

    if (picture->appearance() == cPictureBox::Appearance::ThreeD) {
        // A white line just below every row line gives the grid its raised look.
        picture->SetForeColour(0xFFFFFF);
        for (int r = 1; r <= 7; ++r)
            for (int j = 0; j <= 6; ++j)
                picture->Line(j * w + 1, r * c + 1, (j + 1) * w, r * c + 1);
    }
    picture->SetForeColour(0x000000);
}

void cCalenda::DrawTexts()
{
    const int w = cellWidth;
    const int c = cellHeight;

    const QString title = Title(shownMonth, shownYear);
    picture->SetFontBold(true);
    picture->CurrentY = Round(c - picture->TextHeight(QString())) / 2;
    picture->CurrentX = Round(picture->ScaleWidth() - picture->TextWidth(title)) / 2;
    picture->Print(title);
    picture->SetFontBold(false);

    // Initials and days are centred vertically by the width of "W", as the grid always was.
    const double wW = picture->TextWidth(QStringLiteral("W"));
    picture->CurrentY = c + Round(c - wW) / 2;
    for (int j = 0; j <= 6; ++j) {
        const QString letter = kInitials.mid(j, 1);
        picture->CurrentX = j * w + Round(w - picture->TextWidth(letter)) / 2;
        picture->Print(letter);
    }

    picture->SetForeColour(0xFF0000);
    const int daysInMonth = DaysInMonth(shownMonth, shownYear);
    picture->CurrentY = 2 * c + Round(c - wW) / 2;
    int col = FirstColumn(shownMonth, shownYear);
    for (int d = 1; d <= daysInMonth; ++d) {
        const QString text = WholeText(d);
        picture->CurrentX = col * w + Round(w - picture->TextWidth(text)) / 2;
        picture->Print(text);
        col = (col + 1) % 7;
        if (col == 0)
            picture->CurrentY += c;
    }
}

void cCalenda::MouseDown(qint16, qint16, float X, float Y)
{
    if (cellWidth <= 0 || cellHeight <= 0)
        return; // not painted yet
    const int row = Round(Y) / cellHeight;
    const int col = Round(X) / cellWidth;
    if (row == 0) {
        if (col == 0 || col == 6) {
            const QDate shown = MakeDate(shownYear, shownMonth + (col == 0 ? -1 : 1), 1);
            PaintCalendar(qint16(shown.month()), qint16(shown.year()));
        }
        return;
    }
    pickedDate = DayAt(shownMonth, shownYear, row, col);
}
