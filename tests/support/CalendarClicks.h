#pragma once
// A click on a window's month calendar, where a person clicks: in the middle of a cell of the
// picture box the calendar draws its grid into (seven columns, eight rows filling the box).
//
//   ClickCalendarDay(Control<cPictureBox>(window, "PicCalendar"), QDate(2024, 3, 20));

#include "calendar/cCalenda.h"
#include "shell/PictureBox.h"

#include <QDate>

// The cell in row, col: row 0 holds the title between the arrows, row 1 the weekday initials.
inline void ClickCalendarCell(cPictureBox& box, int row, int col)
{
    const double cellWidth = box.ScaleWidth() / 7;
    const double cellHeight = box.ScaleHeight() / 8;
    emit box.MouseDown(1, 0, (col + 0.5) * cellWidth, (row + 0.5) * cellHeight);
}

// The day's cell, in the month shown, which must be the day's month.
inline void ClickCalendarDay(cPictureBox& box, const QDate& day)
{
    const int offset = cCalenda::FirstColumn(day.month(), day.year()) + day.day() - 1;
    ClickCalendarCell(box, 2 + offset / 7, offset % 7);
}
