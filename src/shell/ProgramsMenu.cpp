/*
 * Builds each program window's menu of switches to the other program windows from one table, and
 * turns a chosen entry into the switch itself. AddProgramsEntries pairs that window's table
 * entries with the caller's QAction pointers by position, so the caller passes exactly as many
 * pointers as the table lists, in the table's order. SwitchFrom makes the callback the items run:
 * an optional step first, then the target window is looked up in the host and shown, and `from`
 * goes. The callback keeps the host and `from` by reference, so both must outlive the menu.
 */
#include "ProgramsMenu.h"

#include "Form.h"
#include "Ui.h"

#include <QList>

namespace {
// Each window's entries for the other programs, in the order its menu shows them.
QList<ProgramsEntry> EntriesOf(WindowKind window)
{
    using K = WindowKind;
    // targetFirst defaults to false, so only the Address and Planner windows' rows set it.
    const auto entry = [](const char* caption, K target, bool targetFirst = false) {
        return ProgramsEntry{QString::fromLatin1(caption), target, targetFirst};
    };
    switch (window) {
    case K::Wellcome:
        return {entry("&Address", K::RizuzAzuz), entry("Plan&ner", K::Planner), entry("&Lottery", K::Lottery),
                entry("&Clock", K::Clock), entry("&Finance", K::Finance)};
    case K::RizuzAzuz: // Clock and Game come up before the book goes; the others after
        return {entry("&Clock", K::Clock, true), entry("Lotter&y", K::Lottery), entry("Planner &", K::Planner),
                entry("F&inance", K::Finance), entry("Game", K::Game, true)};
    case K::Clock:
        return {entry("A&ddress!", K::RizuzAzuz), entry("&Lottery", K::Lottery), entry("&Planner", K::Planner),
                entry("&Finance", K::Finance)};
    case K::Planner: // Address! and Clock come up before the planner goes
        return {entry("&Address!", K::RizuzAzuz, true), entry("&Clock", K::Clock, true),
                entry("&Lottery", K::Lottery), entry("&Finance", K::Finance)};
    case K::Finance:
        return {entry("Address!", K::RizuzAzuz), entry("Planner", K::Planner), entry("Clock", K::Clock),
                entry("Lottery", K::Lottery)};
    case K::Lottery:
        return {entry("&Clock", K::Clock), entry("&Address!", K::RizuzAzuz), entry("Pla&nner", K::Planner),
                entry("&Finance", K::Finance)};
    // These windows have no menu of programs: they get an empty list and must pass no items.
    case K::Print:
    case K::Game:
    case K::Help:
    case K::About:
        break;
    }
    return {};
}
} // namespace

void AddProgramsEntries(QMenu* menu, WindowKind from, std::initializer_list<QAction**> items,
                        const ProgramsChoice& choose)
{
    const QList<ProgramsEntry> entries = EntriesOf(from);
    // For example, the Clock window lists four entries, so it passes four pointers.
    Q_ASSERT(entries.size() == qsizetype(items.size()));
    auto item = items.begin();
    // Each item's callback keeps its own copies of `choose` and the entry, so it still works after
    // this function returns.
    for (const ProgramsEntry& entry : entries)
        **item++ = AddItem(menu, entry.caption, [choose, entry] { choose(entry); });
}

ProgramsChoice SwitchFrom(WindowHost& host, cForm& from, std::function<void()> before)
{
    return [&host, &from, before = std::move(before)](const ProgramsEntry& entry) {
        if (before)
            before();
        cForm& target = host.window(entry.target);
        // For example, choosing Clock from the Planner raises the clock and only then hides the
        // planner; without targetFirst, `from` switches itself.
        if (entry.targetFirst) {
            target.BringUp();
            from.hide();
        } else {
            from.SwitchTo(target);
        }
    };
}
