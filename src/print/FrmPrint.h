#pragma once

#include "shell/Form.h"

class FrmPrint : public cForm {
    Q_OBJECT
public:
    explicit FrmPrint(App& app);
    void Form_Load() override;
};
