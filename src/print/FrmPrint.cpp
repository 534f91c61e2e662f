#include "FrmPrint.h"

FrmPrint::FrmPrint(App& app) : cForm(app, QStringLiteral("Print Me"), 6720, 3120, Border::FixedSingle) {}

void FrmPrint::Form_Load() { Centre(); }

