// The wind boss: a large wind that blows gusts across the field and sends
// small winds in from its own place or from the field's edges.
#pragma once

#include <string_view>

#include "hostiles/oBoss.h"

class oWind_XL : public BossEnemy {
  ENG_OBJECT(oWind_XL, BossEnemy)
 public:
  void OnCreate() override;

  // "wind01", "swind01" ... "swind06" by exact text; anything else "base".
  oSpawner_Boss* CreateSpawner(double t, std::string_view type = {}) override;
  oSpawner_Boss* CreateBaseSpawner(double t) override;
  oSpawner_Boss* CreateSpawner01(double t);
  oSpawner_Boss* CreateSWind1Spawner(double t);
  oSpawner_Boss* CreateSWind2Spawner(double t);
  oSpawner_Boss* CreateSWind3Spawner(double t);
  oSpawner_Boss* CreateSWind4Spawner(double t);
  oSpawner_Boss* CreateSWind5Spawner(double t);
  oSpawner_Boss* CreateSWind6Spawner(double t);
};
