#include "MenuSwitch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSet>

namespace {
// The widgets hidden while it stands, of every window in the program (a window the entry creates
// included, which does not exist yet when the watch begins).
class HideWatch : public QObject {
public:
    HideWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~HideWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            hidden.insert(watched);
        return false;
    }
    QSet<const QObject*> hidden;
};
} // namespace

cForm& ExpectBroughtUp(App& app, const MenuSwitch& entry)
{
    HideWatch watch;
    entry.item->trigger();
    cForm& target = entry.target(app);
    EXPECT_TRUE(target.isVisible());
    // Shown once on its way up, never withdrawn between a show and the next (a window that shows
    // itself as it loads, as the game does, is already on its way when it is brought up).
    EXPECT_FALSE(watch.hidden.contains(&target));
    return target;
}

void ExpectSwitch(App& app, cForm& from, const MenuSwitch& entry)
{
    SCOPED_TRACE(entry.item->text().toStdString());
    from.show();
    cForm& target = ExpectBroughtUp(app, entry);
    EXPECT_FALSE(from.isVisible());
    target.hide();
}

void ExpectSwitches(App& app, cForm& from, std::initializer_list<MenuSwitch> entries)
{
    for (const MenuSwitch& entry : entries)
        ExpectSwitch(app, from, entry);
}
