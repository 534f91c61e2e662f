#pragma once
// The menu entries that hide the window they are in and show another one in its place.
//
//   ExpectSwitches(app(), w, {{w.MnuClock, &App::clock}, {w.MnuPlanner, &App::planner}});

#include "addressbook/FrmRizuzAzuz.h"
#include "clock/FrmClock.h"
#include "finance/FrmFinance.h"
#include "game/FrmGame.h"
#include "lottery/FrmLottery.h"
#include "planner/FrmPlanner.h"
#include "app/App.h"
#include "shell/Form.h"

#include <QAction>
#include <functional>
#include <initializer_list>

// A menu entry and the window it brings up, by the registry's accessor for that window (which
// creates it on first use, so it is only asked for after the entry was chosen). The program's
// windows are included above so that each accessor's window converts to cForm.
struct MenuSwitch {
    template <class Window>
    MenuSwitch(QAction* item, Window& (App::*window)())
        : item(item), target([window](App& app) -> cForm& { return (app.*window)(); })
    {
    }
    QAction* item;
    std::function<cForm&(App&)> target;
};

// Chooses the entry and checks that the chosen window is shown, and never hidden on its way up.
cForm& ExpectBroughtUp(App& app, const MenuSwitch& entry);
// Shows `from`, chooses the entry and checks that `from` is hidden and the chosen window brought
// up; then hides the chosen window again, so the next entry starts from `from` alone.
void ExpectSwitch(App& app, cForm& from, const MenuSwitch& entry);
// The same for each entry in turn.
void ExpectSwitches(App& app, cForm& from, std::initializer_list<MenuSwitch> entries);
