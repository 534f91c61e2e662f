#pragma once
// The about window: a fixed block of product information.

#include "ReturnAfter.h"
#include "shell/Form.h"

class QLabel;
class QPushButton;

class FrmAbout : public cForm {
    Q_OBJECT
public:
    explicit FrmAbout(WindowHost& host);
    void Form_Load() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Command1_Click();
    static QString ProductText();

    QLabel* Lbl1;
    QPushButton* Command1;
    cReturnAfter returnTo_;
};
