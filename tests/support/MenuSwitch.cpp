#include "MenuSwitch.h"

#include <gtest/gtest.h>

void ExpectSwitch(App& app, cForm& from, const MenuSwitch& entry)
{
    SCOPED_TRACE(entry.item->text().toStdString());
    from.show();
    entry.item->trigger();
    cForm& target = entry.target(app);
    EXPECT_FALSE(from.isVisible());
    EXPECT_TRUE(target.isVisible());
    target.hide();
}

void ExpectSwitches(App& app, cForm& from, std::initializer_list<MenuSwitch> entries)
{
    for (const MenuSwitch& entry : entries)
        ExpectSwitch(app, from, entry);
}
