// One leg of a path walk per queue entry (the waves add it repeating): the
// enemy moves from its node to the next one and stands there for the rest of
// the leg time, firing its kind's bullets, and shows its whole path dotted.
// An open path is walked back and forth, a closed one round and round; a
// relative walk is the path shifted so that its node lies at the enemy.
#pragma once

#include "objects/oEnemyPattern.h"
#include "objects/oPattern.h"

class oLoopPath : public oEnemyPattern {
  ENG_OBJECT(oLoopPath, oEnemyPattern)
};

// What the walk keeps on its enemy for one leg.
struct LoopPathState : PatternState {
  bool valid = false;  // the path exists and has nodes
  int path_id = 0;
  int path_num = 0;
  bool path_closed = false;
  double path_offsetx = 0, path_offsety = 0;  // shift of the drawn path
  double path_fade_in_time = 0.3;             // s
  double path_fade_in_timer = 0;              // s
};
