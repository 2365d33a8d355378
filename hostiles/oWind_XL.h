// The wind boss: an enemy of three hits whose phases each order a hammer.
#pragma once

#include "objects/oEnemy.h"

class oWind_XL : public oEnemy {
  ENG_OBJECT(oWind_XL, oEnemy)
 public:
  void OnCreate() override;
};
