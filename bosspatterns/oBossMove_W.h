// The wind boss's phases and its wait between them.
#pragma once

#include "bosspatterns/boss_move.h"

RUQ_BOSS_MOVE(oBossMove_W_01_1);
RUQ_BOSS_MOVE(oBossMove_W_01_2);
RUQ_BOSS_MOVE(oBossMove_W_01_3);
RUQ_BOSS_MOVE(oBossMove_W_02_1);
RUQ_BOSS_MOVE(oBossMove_W_02_2);
RUQ_BOSS_MOVE(oBossMove_W_02_3);
RUQ_BOSS_MOVE(oBossMove_W_03_1);
RUQ_BOSS_MOVE(oBossMove_W_03_2);
RUQ_BOSS_MOVE(oBossMove_W_03_3);
RUQ_BOSS_MOVE(oBossMove_W_Stop);
