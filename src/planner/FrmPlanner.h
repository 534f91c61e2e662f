#pragma once

#include "shell/Form.h"

class FrmPlanner : public cForm {
    Q_OBJECT
public:
    explicit FrmPlanner(App& app);
    void Form_Load() override;
    void SavePlanner();
};
