#include "calendar/cCalenda.h"
#include "shell/Convert.h"
#include "shell/PictureBox.h"
#include "shell/Ui.h"

#include <gtest/gtest.h>

TEST(CalendarArithmetic, DaysAndFirstColumn)
{
    EXPECT_EQ(cCalenda::DaysInMonth(2, 2000), 29);
    EXPECT_EQ(cCalenda::DaysInMonth(2, 1900), 28);
    EXPECT_EQ(cCalenda::DaysInMonth(2, 1997), 28);
    EXPECT_EQ(cCalenda::DaysInMonth(12, 1997), 31);
    EXPECT_EQ(cCalenda::DaysInMonth(4, 1997), 30);
    EXPECT_EQ(cCalenda::FirstColumn(11, 1997), 6); // 1 Nov 1997 was a Saturday
    EXPECT_EQ(cCalenda::FirstColumn(2, 2015), 0);  // 1 Feb 2015 was a Sunday
    EXPECT_EQ(cCalenda::Title(6, 1997), "June 1997");
    EXPECT_EQ(cCalenda::Title(9, 1997), "Sept 1997");
    EXPECT_EQ(cCalenda::Title(1, 1998), "Jan 1998");
}

TEST(CalendarArithmetic, HitTesting)
{
    // October 1997 begins on a Wednesday (column 3).
    ASSERT_EQ(cCalenda::FirstColumn(10, 1997), 3);
    EXPECT_EQ(cCalenda::DayAt(10, 1997, 2, 3), QDate(1997, 10, 1));
    EXPECT_EQ(cCalenda::DayAt(10, 1997, 3, 0), QDate(1997, 10, 5));
    EXPECT_EQ(cCalenda::DayAt(10, 1997, 2, 2), std::nullopt);
    EXPECT_EQ(cCalenda::DayAt(10, 1997, 1, 4), std::nullopt); // initials
    EXPECT_EQ(cCalenda::DayAt(10, 1997, 6, 5), QDate(1997, 10, 31));
    EXPECT_EQ(cCalenda::DayAt(10, 1997, 6, 6), std::nullopt);
    EXPECT_EQ(cCalenda::DayAt(10, 1997, 30000, 6), std::nullopt);
    // A 31-day month starting on a Saturday ends in row 7; a Sunday February fills rows 2 to 5.
    ASSERT_EQ(cCalenda::FirstColumn(11, 1997) + 0, 6);
    EXPECT_EQ(cCalenda::DayAt(8, 1998, 7, 1), QDate(1998, 8, 31)); // 1 Aug 1998: Saturday
    EXPECT_EQ(cCalenda::DayAt(2, 2015, 5, 6), QDate(2015, 2, 28));
    EXPECT_EQ(cCalenda::DayAt(2, 2015, 6, 0), std::nullopt);
}

class CalendarBox : public ::testing::Test {
protected:
    CalendarBox() : box(nullptr, cPictureBox::Appearance::ThreeD)
    {
        box.SetDrawFont(MakeFont(QStringLiteral("MS Sans Serif"), 8.25, true));
        box.SetBackColour(0x00FFFF);
        calendar.PictureControl(&box);
    }
    // The centre of a cell, in the box's pixels.
    void click(int row, int col)
    {
        calendar.MouseDown(1, 0, float(col * calendar.CellWidth() + calendar.CellWidth() / 2),
                           float(row * calendar.CellHeight() + calendar.CellHeight() / 2));
    }
    cPictureBox box;
    cCalenda calendar;
};

TEST_F(CalendarBox, NoDateBeforeThePaintThenTheFirstOfTheMonth)
{
    EXPECT_EQ(calendar.CurrentDate(), std::nullopt);
    calendar.MouseDown(1, 0, 10, 10); // ignored before the first paint
    calendar.PaintCalendar(10, 1997);
    EXPECT_EQ(calendar.CurrentDate(), QDate(1997, 10, 1));
    click(3, 0);
    EXPECT_EQ(calendar.CurrentDate(), QDate(1997, 10, 5));
    click(2, 2);
    EXPECT_EQ(calendar.CurrentDate(), std::nullopt);
    click(1, 4);
    EXPECT_EQ(calendar.CurrentDate(), std::nullopt);
}

TEST_F(CalendarBox, ArrowsCarryAcrossTheYearAndTheTitleDoesNothing)
{
    calendar.PaintCalendar(1, 1998);
    click(2, 5); // 2 Jan 1998 (a Friday)
    ASSERT_EQ(calendar.CurrentDate(), QDate(1998, 1, 2));
    click(0, 3);
    EXPECT_EQ(calendar.CurrentDate(), QDate(1998, 1, 2));
    EXPECT_EQ(calendar.ShownMonth(), 1);
    click(0, 0);
    EXPECT_EQ(calendar.ShownMonth(), 12);
    EXPECT_EQ(calendar.ShownYear(), 1997);
    EXPECT_EQ(calendar.CurrentDate(), QDate(1997, 12, 1));
    click(0, 6);
    EXPECT_EQ(calendar.ShownMonth(), 1);
    EXPECT_EQ(calendar.ShownYear(), 1998);
    EXPECT_EQ(calendar.CurrentDate(), QDate(1998, 1, 1));
}

TEST_F(CalendarBox, CellsFillALargerBoxWhichIsThenShrunkToFit)
{
    box.SetScaleMode(cPictureBox::Scale::Pixels);
    const int textHeight = int(RoundHalfEven(box.TextHeight(QStringLiteral("W"))));
    const int textWidth = int(RoundHalfEven(box.TextWidth(QStringLiteral("000"))));
    // Inner area 8 text lines plus 29 pixels high: cells of (8h + 29) \ 8 = h + 3.
    box.resize(7 * textWidth + 20 + 4, 8 * textHeight + 29 + 4);
    calendar.PaintCalendar(6, 1997);
    EXPECT_EQ(calendar.CellHeight(), textHeight + 3);
    EXPECT_EQ(calendar.CellWidth(), (7 * textWidth + 20) / 7);
    EXPECT_EQ(box.ScaleHeight(), 8 * calendar.CellHeight());
    EXPECT_EQ(box.ScaleWidth(), 7 * calendar.CellWidth());
    const int kept = calendar.CellHeight();
    calendar.PaintCalendar(7, 1997);
    EXPECT_EQ(calendar.CellHeight(), kept);

    // A box smaller than the text keeps cells of the text's size and grows to fit them.
    box.resize(20, 20);
    calendar.PaintCalendar(7, 1997);
    EXPECT_EQ(calendar.CellHeight(), textHeight);
    EXPECT_EQ(calendar.CellWidth(), textWidth);
    EXPECT_EQ(box.ScaleHeight(), 8 * textHeight);
}

TEST_F(CalendarBox, DrawsTheGridTheRaisedLinesAndBlueDaysAndLeavesBoldOff)
{
    box.resize(200, 200);
    calendar.PaintCalendar(10, 1997);
    const QImage& image = box.Drawing();
    const int c = calendar.CellHeight();
    const int w = calendar.CellWidth();
    EXPECT_EQ(image.pixelColor(w / 2, c), QColor(Qt::black)); // row line
    EXPECT_EQ(image.pixelColor(w / 2, c + 1), QColor(Qt::white)); // the 3-D line below it
    EXPECT_EQ(image.pixelColor(w, c + c / 2), QColor(Qt::black)); // column line
    // Day 1 stands in row 2, column 3, in blue.
    bool blue = false;
    for (int x = 3 * w + 1; x < 4 * w; ++x)
        for (int y = 2 * c + 2; y < 3 * c; ++y)
            blue |= image.pixelColor(x, y).blue() > image.pixelColor(x, y).red() + 100; // blue ink, smoothed
    EXPECT_TRUE(blue);
    // The cell before day 1 holds nothing but the yellow ground.
    for (int x = 2 * w + 2; x < 3 * w - 1; ++x)
        for (int y = 2 * c + 3; y < 3 * c - 1; ++y)
            ASSERT_EQ(image.pixelColor(x, y), QColor(255, 255, 0)) << x << "," << y;
    EXPECT_FALSE(box.DrawFont().bold());
}
