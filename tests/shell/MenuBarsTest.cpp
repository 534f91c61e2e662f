// Every menu-bar entry of every window stands on the bar itself: none is pushed behind the
// overflow button, where a user would not find it.

#include "addressbook/FrmRizuzAzuz.h"
#include "clock/FrmClock.h"
#include "finance/FrmFinance.h"
#include "game/FrmGame.h"
#include "lottery/FrmLottery.h"
#include "planner/FrmPlanner.h"
#include "print/FrmPrint.h"
#include "app/FrmWellcome.h"
#include "support/AppFixture.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>

using MenuBars = AppFixture;

TEST_F(MenuBars, EveryEntryFitsOnTheBar)
{
    cForm* const windows[] = {&app().wellcome(), &app().rizuzAzuz(), &app().clock(), &app().planner(),
                              &app().finance(),  &app().lottery(),   &app().print(), &app().game()};
    for (cForm* window : windows) {
        // The bar is as wide as its window, as on a screen; entries that do not fit go behind the
        // overflow button.
        window->show();
        window->layout()->activate();
        QMenuBar* bar = window->menuBar();
        for (QAction* entry : bar->actions()) {
            if (!entry->isVisible() || entry->text().isEmpty())
                continue;
            const QRect at = bar->actionGeometry(entry);
            EXPECT_TRUE(!at.isEmpty() && bar->rect().contains(at))
                << window->windowTitle().toStdString() << ": " << entry->text().toStdString();
        }
    }
}
