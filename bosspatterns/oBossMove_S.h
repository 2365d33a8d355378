// The small hazards that boss spawners put out: small clouds, small winds,
// small and medium fireballs, each running one of these on its own.
#pragma once

#include "bosspatterns/boss_move.h"

RUQ_BOSS_MOVE(oBossMove_C_03_S01);
RUQ_BOSS_MOVE(oBossMove_C_03_S02);
RUQ_BOSS_MOVE(oBossMove_C_03_S03);
RUQ_BOSS_MOVE(oBossMove_W_02_S01);
RUQ_BOSS_MOVE(oBossMove_W_02_S02);
RUQ_BOSS_MOVE(oBossMove_W_02_S03);
RUQ_BOSS_MOVE(oBossMove_F_03_S01);
RUQ_BOSS_MOVE(oBossMove_F_03_S02);
RUQ_BOSS_MOVE(oBossMove_F_03_S03);
