#include "FrmRizuzAzuz.h"

FrmRizuzAzuz::FrmRizuzAzuz(App& app) : cForm(app, QStringLiteral("Rizuz Azuz"), 7245, 5430, Border::FixedTool) {}

void FrmRizuzAzuz::Form_Load() { Centre(); }

void FrmRizuzAzuz::SaveCurrentRecord() {}
