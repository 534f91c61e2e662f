#pragma once

#include "shell/Form.h"

class FrmClock : public cForm {
    Q_OBJECT
public:
    explicit FrmClock(App& app);
    void Form_Load() override;
    void SaveClock();
};
