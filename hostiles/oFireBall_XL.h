// The heart boss: an enemy of three hits whose phases each order a hammer.
#pragma once

#include "objects/oEnemy.h"

class oFireBall_XL : public oEnemy {
  ENG_OBJECT(oFireBall_XL, oEnemy)
 public:
  void OnCreate() override;
};
