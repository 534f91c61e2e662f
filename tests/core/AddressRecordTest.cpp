/*
 * Checks the padded "current / total" record-number text and the record count derived from a file
 * length, which is never below one.
 */
#include "addressbook/AddressRecord.h"

#include <gtest/gtest.h>

TEST(RecordNumbers, DisplayAndCount)
{
    EXPECT_EQ(RecordNumberText(3, 10), " 3 /  10");
    EXPECT_EQ(RecordNumberText(1, 1), " 1 /  1");
    EXPECT_EQ(RecordNumberText(40000, 40000), " 40000 /  40000");
    EXPECT_EQ(RecordCountForLength(0), 1);
    EXPECT_EQ(RecordCountForLength(1452), 1);
    EXPECT_EQ(RecordCountForLength(2905), 1);
    EXPECT_EQ(RecordCountForLength(2905 + 1452), 1);
    // 2905 + 1453 is just over one and a half records, so it rounds up to two; 2905 + 1452 stays
    // at one.
    EXPECT_EQ(RecordCountForLength(2905 + 1453), 2);
    EXPECT_EQ(RecordCountForLength(qint64(100000) * 2905), 100000);
}
