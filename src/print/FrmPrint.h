#pragma once

#include "shell/Form.h"

class QPrinter;

class FrmPrint : public cForm {
    Q_OBJECT
public:
    explicit FrmPrint(App& app);
    void Form_Load() override;

    // The printer dialog of the window's dialog control, which the lottery window borrows;
    // false when the user cancels.
    bool ShowPrinterDialog(QPrinter& printer);
};
