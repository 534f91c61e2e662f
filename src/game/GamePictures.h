#pragma once
// The pictures the game window carries from the start rather than loading them from files: the
// stadium behind the dice, the trophy of a won season, and the wire-frame cube of a die.

#include <QPixmap>
#include <QSize>

class cPictureBox;

QPixmap DrawStadium(QSize size);
QPixmap DrawTrophy(QSize size);
// The cube's twelve edges and two thick corner strokes, in the die's drawing colour; the corners
// of the strokes differ between the two dice.
void DrawDie(cPictureBox& die, bool strokesTopLeft);
