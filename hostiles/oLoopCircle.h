// One half orbit per queue entry (the waves add it repeating): the enemy
// circles half way round its circle, the sides alternating from entry to
// entry, firing its kind's bullets; while it orbits it holds a reference on
// its circle in the path registry, which draws the ring.
#pragma once

#include "objects/oEnemyPattern.h"

class oLoopCircle : public oEnemyPattern {
  ENG_OBJECT(oLoopCircle, oEnemyPattern)
};
