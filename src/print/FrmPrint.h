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

    // The address book writes its address onto the window's surface line by line: at the text
    // cursor in the current font, each line ended. ClearText empties the surface's text.
    void PrintLine(const QString& text);
    void ClearText();
};
