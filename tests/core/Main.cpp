// The core's tests need no display: Qt Core's application object hands the environment's locale
// to the C library, as the program's does, and the tests run in the settings of TestLocale.h.

#include "support/TestLocale.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    UseTestLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
