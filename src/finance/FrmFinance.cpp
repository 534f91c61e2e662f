#include "FrmFinance.h"

FrmFinance::FrmFinance(App& app) : cForm(app, QStringLiteral("The Interest Rate Is A Fixed Amount "), 4980, 4155, Border::FixedTool) {}

void FrmFinance::Form_Load() { Centre(); }

