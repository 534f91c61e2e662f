#include "FrmRizuzAzuz.h"

#include "shell/Ui.h"

#include <QLineEdit>

FrmRizuzAzuz::FrmRizuzAzuz(App& app) : cForm(app, QStringLiteral("Rizuz Azuz"), 7245, 5430, Border::FixedTool)
{
    TxtLastName = NewTextBox(client(), 1560, 1920, 3255, 405);
    TxtFirstname = NewTextBox(client(), 1560, 2400, 2415, 405);
    TxtAddress1 = NewTextBox(client(), 1560, 2880, 4095, 405);
    TxtAddress2 = NewTextBox(client(), 1560, 3360, 4095, 405);
    TxtState = NewTextBox(client(), 1560, 3840, 1815, 405);
    TxtZip = NewTextBox(client(), 3840, 3840, 1695, 405);
    TxtPhoneNumber = NewTextBox(client(), 1920, 4320, 2775, 405);
}

void FrmRizuzAzuz::Form_Load() { Centre(); }

void FrmRizuzAzuz::SaveCurrentRecord() {}
