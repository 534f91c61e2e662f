#include "FrmGame.h"

FrmGame::FrmGame(App& app) : cForm(app, QStringLiteral("The  Foot - Ball  Game"), 7350, 5715, Border::FixedTool) {}

void FrmGame::Form_Load() { Centre(); }

