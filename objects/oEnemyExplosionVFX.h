// The burst with which enemy bodies and the start gate explode: 20 particles at
// its frames 0 and 5, each of a type from its list (lime unless the exploding
// object hands over its own).
#pragma once

#include "widgets/oPartEmitter.h"

class oEnemyExplosionVFX : public oPartEmitter {
  ENG_OBJECT(oEnemyExplosionVFX, oPartEmitter)
 public:
  void OnCreate() override;
};
