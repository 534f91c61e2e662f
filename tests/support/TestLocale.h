#pragma once
// The settings the tests run in. They take the locale of their environment as the program does;
// where the environment names none (the C locale) they run in English (UK), so that the short
// date and the number texts they expect do not depend on the machine. The test command runs them
// once more under German settings.

#include <QDate>
#include <QLocale>
#include <QString>

// Call once the application object has handed the environment's locale to the C library.
inline void UseTestLocale()
{
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

// A day as the "Short Date" form writes it in the user's settings: "15/03/2024" in English (UK)
// settings, "15.03.24" in German ones.
inline QString ShortDate(const char* dayMonthYear)
{
    return QLocale().toString(QDate::fromString(QString::fromLatin1(dayMonthYear), QStringLiteral("dd/MM/yyyy")),
                              QLocale::ShortFormat);
}
