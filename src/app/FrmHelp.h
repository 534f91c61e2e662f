#pragma once
// The one help window every Help menu fills: a header naming the window, a body of paragraphs.

#include "ReturnAfter.h"
#include "shell/Form.h"

class QLabel;
class QPushButton;

class FrmHelp : public cForm {
    Q_OBJECT
public:
    explicit FrmHelp(WindowHost& host);
    void Form_Load() override;

    void SetText(const QString& title, const QStringList& paragraphs);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Command1_Click();

    QLabel* LblAddressHeader;
    QLabel* LblAddress;
    QPushButton* Command1;
    cReturnAfter returnTo_;
};
