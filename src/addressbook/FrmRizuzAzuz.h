#pragma once

#include "shell/Form.h"

class FrmRizuzAzuz : public cForm {
    Q_OBJECT
public:
    explicit FrmRizuzAzuz(App& app);
    void Form_Load() override;
    void SaveCurrentRecord();
};
