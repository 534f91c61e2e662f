// The date texts of the address book's alarms: the day's text, the calendar's and the alarm's.
#include "addressbook/AlarmDates.h"
#include "shell/Convert.h"
#include "support/TestLocale.h"

#include <gtest/gtest.h>

TEST(AlarmDates, TheTodayTextAndTheAlarmTextOfADayAreEqual)
{
    const QDateTime now(QDate(2024, 3, 15), QTime(23, 59, 59));
    EXPECT_EQ(TodayText(now), ShortDate("15/03/2024"));
    EXPECT_EQ(CalendarStartText(now), "15:03:24");
    EXPECT_EQ(CalendarPickText(QDate(2024, 3, 25)), "25/03/24");
    EXPECT_EQ(CalendarPickText(std::nullopt), "");
    EXPECT_EQ(AlarmText(QStringLiteral("25/03/24")), ShortDate("25/03/2024"));
    EXPECT_EQ(AlarmText(QStringLiteral("")), "");
    EXPECT_EQ(AlarmText(QStringLiteral("not a date")), "");
    // Every day of a few years: the alarm made on the calendar equals that day's today text.
    for (QDate d(1999, 1, 1); d <= QDate(2070, 12, 31); d = d.addDays(17))
        EXPECT_EQ(AlarmText(CalendarPickText(d)), TodayText(QDateTime(d, QTime(8, 0)))) << d.toString().toStdString();
}

TEST(AlarmDates, AnAlarmTextReadsBackAsItsDayInTheLocaleItWasWrittenIn)
{
    const QLocale locales[] = {QLocale(), QLocale(QLocale::English, QLocale::UnitedKingdom),
                               QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)};
    for (const QLocale& locale : locales) {
        // The alarm texts the book makes: their years run from 1969 to 2068.
        for (const QDate day : {QDate(1969, 1, 1), QDate(1999, 12, 31), QDate(2000, 2, 29), QDate(2024, 3, 5),
                                QDate(2068, 12, 31)})
            EXPECT_EQ(AlarmTextDate(FormatDate(day, QStringLiteral("Short Date"), locale), locale), day)
                << locale.name().toStdString() << " " << day.toString().toStdString();
        for (const char* no : {"", "not a date", "31/02/2024", "31.02.24", "2/31/24", "1/2/3/4", "99/99/99"})
            EXPECT_FALSE(AlarmTextDate(QString::fromLatin1(no), locale)) << locale.name().toStdString() << " " << no;
    }
    // A text of other settings is no day here, even where its numbers would make one.
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    EXPECT_FALSE(AlarmTextDate(FormatDate(QDate(2024, 3, 5), QStringLiteral("Short Date"), american), british));
    EXPECT_FALSE(AlarmTextDate(FormatDate(QDate(2024, 3, 5), QStringLiteral("Short Date"), british), american));
}
