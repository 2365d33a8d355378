// The cloud boss: a large cloud that cries. Its attacks are thrown drops and
// tears that arc back down, and squads of small clouds it sends out.
#pragma once

#include <string_view>

#include "hostiles/oBoss.h"

class oCloud_XL : public BossEnemy {
  ENG_OBJECT(oCloud_XL, BossEnemy)
 public:
  void OnCreate() override;

  // "cloud_s3", "cloud_s2", "cloud_s1", "cry4" ... "cry1" by exact text;
  // anything else "base".
  oSpawner_Boss* CreateSpawner(double t, std::string_view type = {}) override;
  oSpawner_Boss* CreateBaseSpawner(double t) override;
  oSpawner_Boss* CreateCry1Spawner(double t);
  oSpawner_Boss* CreateCry2Spawner(double t);
  oSpawner_Boss* CreateCry3Spawner(double t);
  oSpawner_Boss* CreateCry4Spawner(double t);
  oSpawner_Boss* CreateSCloud1Spawner(double t);
  oSpawner_Boss* CreateSCloud2Spawner(double t);
  oSpawner_Boss* CreateSCloud3Spawner(double t);
};
