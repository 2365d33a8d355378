// The cloud boss's phases and its wait between them.
#pragma once

#include "bosspatterns/boss_move.h"

RUQ_BOSS_MOVE(oBossMove_C_01_1);
RUQ_BOSS_MOVE(oBossMove_C_01_2);
RUQ_BOSS_MOVE(oBossMove_C_01_3);
RUQ_BOSS_MOVE(oBossMove_C_02_1);
RUQ_BOSS_MOVE(oBossMove_C_02_2);
RUQ_BOSS_MOVE(oBossMove_C_02_3);
RUQ_BOSS_MOVE(oBossMove_C_03_1);
RUQ_BOSS_MOVE(oBossMove_C_03_2);
RUQ_BOSS_MOVE(oBossMove_C_03_3);
RUQ_BOSS_MOVE(oBossMove_C_Stop);
