// The start gate: the harmless target of the first hammer of every game. A
// hazard body of threat level -1, so characters pass through it unharmed; it
// bursts in eight colours when the first wave begins.
#pragma once

#include "hostiles/oObstacle.h"

class oGate : public oObstacle {
  ENG_OBJECT(oGate, oObstacle)
 public:
  void OnCreate() override;
};
