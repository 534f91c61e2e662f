#include "FrmPrint.h"

#include "shell/App.h"
#include "shell/Platform.h"

FrmPrint::FrmPrint(App& app) : cForm(app, QStringLiteral("Print Me"), 6720, 3120, Border::FixedSingle) {}

void FrmPrint::Form_Load() { Centre(); }

bool FrmPrint::ShowPrinterDialog(QPrinter& printer) { return app.platform.printerDialog(printer, this); }

// The surface that holds the text comes with the window's layouts; until then nothing is drawn.
void FrmPrint::PrintLine(const QString&) {}

void FrmPrint::ClearText() {}
