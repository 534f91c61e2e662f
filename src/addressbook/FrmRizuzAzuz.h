#pragma once

#include "shell/Form.h"

class QLineEdit;

class FrmRizuzAzuz : public cForm {
    Q_OBJECT
public:
    explicit FrmRizuzAzuz(App& app);
    void Form_Load() override;
    void SaveCurrentRecord();

    // The address boxes; the print window reads the first six as they stand.
    QLineEdit* TxtLastName;
    QLineEdit* TxtFirstname;
    QLineEdit* TxtAddress1;
    QLineEdit* TxtAddress2;
    QLineEdit* TxtState;
    QLineEdit* TxtZip;
    QLineEdit* TxtPhoneNumber;
};
