/*
 * Checks that MakeVerifier turns a password into a 25-character "~1" string of letters, digits,
 * '-', '_' and '~', with a new salt on each call. PasswordMatches then accepts only the exact
 * password. Strings that IsVerifier rejects are compared as plain text.
 */
#include "addressbook/HiddenPassword.h"

#include <gtest/gtest.h>

TEST(HiddenPassword, AVerifierChecksThePasswordExactlyAndHidesIt)
{
    // Spaces at both ends, non-ASCII characters and more than 25 characters let the checks below
    // refuse trimmed, cut and upper-cased forms.
    const QString password = QStringLiteral(" Pass word é€ with more than twenty-five characters ");
    const Result<QString> made = MakeVerifier(password);
    ASSERT_TRUE(made);
    const QString v = *made;
    ASSERT_EQ(v.size(), 25);
    EXPECT_TRUE(v.startsWith(QStringLiteral("~1")));
    EXPECT_TRUE(IsVerifier(v));
    for (QChar c : v)
        EXPECT_TRUE(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('~')) << int(c.unicode());
    EXPECT_NE(MakeVerifier(password), v); // a new salt each time

    EXPECT_TRUE(PasswordMatches(v, password));
    EXPECT_FALSE(PasswordMatches(v, password.trimmed()));
    EXPECT_FALSE(PasswordMatches(v, password.left(25)));
    EXPECT_FALSE(PasswordMatches(v, password.toUpper()));
    EXPECT_FALSE(PasswordMatches(v, v)); // the stored string is no password
    EXPECT_FALSE(PasswordMatches(QString(), QString()));

    // Not verifiers: older plain passwords, compared as they stand.
    for (const QString& plain : {QStringLiteral("secret"), QString(v).replace(5, 1, QLatin1Char('*')), v.left(24),
                                 QStringLiteral("~1") + QString(23, QLatin1Char('A')).replace(22, 1, QLatin1Char('B'))}) {
        EXPECT_FALSE(IsVerifier(plain)) << plain.toStdString();
        EXPECT_TRUE(PasswordMatches(plain, plain)) << plain.toStdString();
        EXPECT_FALSE(PasswordMatches(plain, plain + QLatin1Char(' '))) << plain.toStdString();
    }
}
