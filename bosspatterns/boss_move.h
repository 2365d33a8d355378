// Declares one boss action: a pattern type with no instances of its own,
// whose steps run on the enemy that has it as its current entry.
#pragma once

#include "objects/oEnemyPattern.h"

#define RUQ_BOSS_MOVE(Type)           \
  class Type : public oEnemyPattern { \
    ENG_OBJECT(Type, oEnemyPattern)   \
  }
