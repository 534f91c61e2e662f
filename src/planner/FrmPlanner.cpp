#include "FrmPlanner.h"

FrmPlanner::FrmPlanner(App& app) : cForm(app, QStringLiteral("Planner"), 8325, 3735, Border::FixedTool) {}

void FrmPlanner::Form_Load() { Centre(); }

void FrmPlanner::SavePlanner() {}
