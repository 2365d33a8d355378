// The cloud boss: an enemy of three hits whose phases each order a hammer.
#pragma once

#include "objects/oEnemy.h"

class oCloud_XL : public oEnemy {
  ENG_OBJECT(oCloud_XL, oEnemy)
 public:
  void OnCreate() override;
};
