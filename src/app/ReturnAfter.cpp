/*
 * Remember stores the active form when a window comes up; GiveBack, called as it goes, reactivates
 * that form once and then forgets it.
 */
#include "ReturnAfter.h"

#include "shell/WindowHost.h"

#include <QApplication>

void cReturnAfter::Remember(const QWidget& self)
{
    auto* active = qobject_cast<cForm*>(QApplication::activeWindow());
    if (active != &self)
        asker_ = active;
}

void cReturnAfter::GiveBack(WindowHost& host)
{
    cForm* const asker = asker_;
    asker_ = nullptr;
    if (!asker || !asker->isVisible())
        return;
    if (asker == &host.window(WindowKind::Wellcome))
        asker->activateWindow();
    else
        asker->BringUp();
}
