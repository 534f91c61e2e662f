#pragma once
// The entries of a window's menu that switch to another program window. One table lists every
// window's entries; the windows keep the items and say what choosing one does.

#include "WindowHost.h"

#include <QString>
#include <functional>
#include <initializer_list>

class QAction;
class QMenu;

struct ProgramsEntry {
    QString caption;
    WindowKind target;
    // Most entries hide their window and then bring the target up; a few bring the target up
    // before their window goes.
    bool targetFirst = false;
};

// What choosing an entry does.
using ProgramsChoice = std::function<void(const ProgramsEntry&)>;

// Adds the entries of the menu of programs of window `from` to `menu`, in the table's order, and
// keeps each item in the member of `items` at the same place.
void AddProgramsEntries(QMenu* menu, WindowKind from, std::initializer_list<QAction**> items,
                        const ProgramsChoice& choose);

// The choice of a program window's own menu: runs `before` when there is one (the planner stores
// its week), then hides `from` and brings the entry's window up.
ProgramsChoice SwitchFrom(WindowHost& host, cForm& from, std::function<void()> before = {});
