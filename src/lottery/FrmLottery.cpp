#include "FrmLottery.h"

FrmLottery::FrmLottery(App& app) : cForm(app, QStringLiteral("Lottery"), 5535, 3780, Border::FixedTool) {}

void FrmLottery::Form_Load() { Centre(); }

