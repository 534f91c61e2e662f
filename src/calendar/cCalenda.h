#pragma once
// The month calendar the address book, the clock and the planner each embed: a grid of seven
// columns and eight rows drawn into the owner's picture box (a title row between two arrows, the
// weekday initials, six rows of days). A click on a day picks it; a click on an arrow shows the
// neighbouring month.

#include <QDate>
#include <QString>
#include <optional>

class cPictureBox;

class cCalenda {
public:
    // The owner's picture box; set once, before the first PaintCalendar.
    void PictureControl(cPictureBox* box) { picture = box; }
    // Draws the month and picks its first day.
    void PaintCalendar(qint16 aMonth, qint16 aYear);
    // A click at X, Y (pixels of the box): picks a day, shows another month, or picks no date; a
    // click on the title between the arrows changes nothing.
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    // The picked day; no date before the first paint and after a click below the title that hits
    // no day.
    std::optional<QDate> CurrentDate() const { return pickedDate; }

    qint16 CellWidth() const { return cellWidth; }
    qint16 CellHeight() const { return cellHeight; }
    int ShownMonth() const { return shownMonth; }
    int ShownYear() const { return shownYear; }

    // The grid's arithmetic, apart from any drawing.
    // The column (0 = Sunday) of the month's first day.
    static int FirstColumn(int month, int year);
    static int DaysInMonth(int month, int year);
    // The day in row, col (rows 2 to 7 hold days) of the month, or no date.
    static std::optional<QDate> DayAt(int month, int year, int row, int col);
    // "June 1997", "Sept 1997", "Jan 1998".
    static QString Title(int month, int year);

private:
    void DrawGrid();
    void DrawTexts();

    cPictureBox* picture = nullptr;
    qint16 cellWidth = 0;
    qint16 cellHeight = 0;
    qint16 shownMonth = 1;
    qint16 shownYear = 2000;
    std::optional<QDate> pickedDate;
};
