// The fire boss's minions: their arrival at a slot about the boss, their
// orbits and their departure. Every position is about the boss, which the
// minion's own tween handling follows while it moves.
#pragma once

#include "bosspatterns/boss_move.h"

RUQ_BOSS_MOVE(oBossMove_F_Follow_init);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit_To_Target);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit_and_stop_01_03);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit_and_stop_02_01);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit_and_stop_02_02);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit_and_stop_02_03);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Orbit_and_stop_03_03);
RUQ_BOSS_MOVE(oBossMove_F_Follow_Tween_out);
