// The entry of every wave enemy and boss placed with a transition: a warning
// line grows from beyond the nearest field edge to the enemy's place for its
// body's warning time, and the enemy bounces in along it, the slide starting
// 100 ms before the line ends.
#pragma once

#include "objects/oEnemyPattern.h"

class oSlideIn : public oEnemyPattern {
  ENG_OBJECT(oSlideIn, oEnemyPattern)
};
