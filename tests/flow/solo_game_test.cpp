// The benchmark's scripted game, shorter: waves advance, the boss key of
// wave 4 opens a boss wave, and every credited coin reaches the save.
#include "support/solo_game.h"

#include <gtest/gtest.h>

TEST(SoloGame, WavesAdvanceTheForcedBossWaveComesAndCoinsReachTheSave) {
  SoloGame g;
  const SoloGame::Report r = g.Play(90000);
  EXPECT_GE(r.game_ms, 90000);
  EXPECT_GE(r.waves, 5);
  EXPECT_TRUE(r.boss_wave);
  EXPECT_GT(r.coins_credited, 0);
  EXPECT_EQ(r.coins_credited, r.save_growth);
}
