// Small enemy actions, each built once in its update from the action end:
// moves, holds and base spawners. Only oMove03 and oMove05 can travel with a
// replicated enemy (the waves use oMove05); the others have no wire number.
#pragma once

#include "objects/oEnemyPattern.h"
#include "objects/oPattern.h"

// Towards a point near the middle, drawn per device, then a hold and two shots.
class oMove00 : public oEnemyPattern {
  ENG_OBJECT(oMove00, oEnemyPattern)
};
// An alert animation, then eight shots two at a time.
class oMove01 : public oEnemyPattern {
  ENG_OBJECT(oMove01, oEnemyPattern)
};
// An alert animation, a slow drift along CFG_DIRECTION with two spawners and
// the animation backwards; the direction turns round at the end.
class oMove02 : public oEnemyPattern {
  ENG_OBJECT(oMove02, oEnemyPattern)
};
// A hold with the "test" spawner, then a 240 px dash towards the middle,
// previewed as a dotted line.
class oMove03 : public oEnemyPattern {
  ENG_OBJECT(oMove03, oEnemyPattern)
};
// A half orbit in 5 s with a shot near its end.
class oMove04 : public oEnemyPattern {
  ENG_OBJECT(oMove04, oEnemyPattern)
};
// A 5 s hold with one base spawner.
class oMove05 : public oEnemyPattern {
  ENG_OBJECT(oMove05, oEnemyPattern)
};

// The ends of oMove03's preview line.
struct Move03State : PatternState {
  double sx = 0, sy = 0, dx = 0, dy = 0;
};
