// The fire boss's minions: their arrival at a slot about the boss, their
// orbits and their departure. Every position is about the boss, which the
// minion's own tween handling follows while it moves.
#pragma once

#include <functional>
#include <optional>

#include "bosspatterns/boss_move.h"
#include "core/helper_fn.h"
#include "engine/types.h"

class oEnemy;

RUQ_BOSS_MOVE(oBossMove_F_Follow_init);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit_To_Target);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit_and_stop_01_03);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit_and_stop_02_01);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit_and_stop_02_02);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit_and_stop_02_03);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit_and_stop_03_03);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Tween_out);

// What a minion's spawner gave it, as the patterns read it.
struct MinionFields {
  eng::InstanceId follow_id = KVL_NONE;  // the boss
  double od = 100, dist = 80, idx = 0;
  double dir = 0, dir2 = 0;
  double orbit_time = 1000;
  bool clockwise = true;
  double orbit_a_speed = 30;
  bool do_scale = false;
};
// The minion kind tells the patterns its fields, once at start-up; none for
// an enemy that is no minion.
using MinionFieldReader = std::function<std::optional<MinionFields>(const oEnemy&)>;
void RegisterMinionFields(MinionFieldReader reader);
std::optional<MinionFields> GetMinionFields(const oEnemy& minion);
