// The fire boss's phases and its two waits between them.
#pragma once

#include "bosspatterns/boss_move.h"

RUQ_BOSS_MOVE(oBossMove_F_01_1);
RUQ_BOSS_MOVE(oBossMove_F_01_2);
RUQ_BOSS_MOVE(oBossMove_F_01_3);
RUQ_BOSS_MOVE(oBossMove_F_02_1);
RUQ_BOSS_MOVE(oBossMove_F_02_2);
RUQ_BOSS_MOVE(oBossMove_F_02_3);
RUQ_BOSS_MOVE(oBossMove_F_03_1);
RUQ_BOSS_MOVE(oBossMove_F_03_2);
RUQ_BOSS_MOVE(oBossMove_F_03_3);
RUQ_BOSS_MOVE(oBossMove_F_Stop_prev);
RUQ_BOSS_MOVE(oBossMove_F_Stop);
