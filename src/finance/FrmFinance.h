#pragma once

#include "shell/Form.h"

class FrmFinance : public cForm {
    Q_OBJECT
public:
    explicit FrmFinance(App& app);
    void Form_Load() override;
};
