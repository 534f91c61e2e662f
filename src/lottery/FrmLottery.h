#pragma once

#include "shell/Form.h"

class FrmLottery : public cForm {
    Q_OBJECT
public:
    explicit FrmLottery(App& app);
    void Form_Load() override;
};
