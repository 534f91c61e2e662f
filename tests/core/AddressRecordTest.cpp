#include "addressbook/AddressRecord.h"
#include "print/EnvelopeLayout.h"

#include <gtest/gtest.h>

TEST(AddressLines, TheRecordsStaircaseHasSevenLinesEachTwoBlanksFurtherRight)
{
    const QStringList lines =
        AddressLines(RecordLayout(), {QStringLiteral("Ann"), QStringLiteral("Lee "), QStringLiteral("1 Road"),
                                      QStringLiteral(" Town"), QStringLiteral("Kent"), QStringLiteral("AB1")});
    EXPECT_EQ(lines, QStringList({"          ", "          ", "          Ann  Lee ", "            1 Road",
                                  "               Town", "                Kent", "                  AB1"}));
    // Empty boxes still give their lines.
    const QStringList empty = AddressLines(RecordLayout(), {});
    ASSERT_EQ(empty.size(), 7);
    const int blanks[] = {10, 10, 12, 12, 14, 16, 18};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(empty[i], QString(blanks[i], QLatin1Char(' '))) << i;
}

TEST(RecordNumbers, DisplayAndCount)
{
    EXPECT_EQ(RecordNumberText(3, 10), " 3 /  10");
    EXPECT_EQ(RecordNumberText(1, 1), " 1 /  1");
    EXPECT_EQ(RecordNumberText(40000, 40000), " 40000 /  40000");
    EXPECT_EQ(RecordCountForLength(0), 1);
    EXPECT_EQ(RecordCountForLength(1452), 1);
    EXPECT_EQ(RecordCountForLength(2905), 1);
    EXPECT_EQ(RecordCountForLength(2905 + 1452), 1);
    EXPECT_EQ(RecordCountForLength(2905 + 1453), 2);
    EXPECT_EQ(RecordCountForLength(qint64(100000) * 2905), 100000);
}
