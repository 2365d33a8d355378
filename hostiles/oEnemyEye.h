// One eye of an enemy body. It shows the body's look with the sprites named
// after the enemy sprite: "_eye_n" (normal), "_eye_hit" and "_eye_attack".
#pragma once

#include <string>

#include "hostiles/oObstacle.h"

class oEnemyEye : public oObstacle {
  ENG_OBJECT(oEnemyEye, oObstacle)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;

  bool _is_init = false;
  int _p_spr_id = -1;  // the enemy sprite, set by the body
  std::string _p_spr_name;
  int _state = 0;
  int _laststate = 0;
};
