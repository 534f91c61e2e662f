#include "FrmClock.h"

FrmClock::FrmClock(App& app) : cForm(app, QStringLiteral("Clock"), 3990, 4710, Border::FixedSingle) {}

void FrmClock::Form_Load() { Centre(); }

void FrmClock::SaveClock() {}
