#pragma once

#include "shell/Form.h"

class FrmGame : public cForm {
    Q_OBJECT
public:
    explicit FrmGame(App& app);
    void Form_Load() override;
};
