// Every device makes its own effects: they must never draw from the random
// stream that decides play, or two devices on one seed would part ways.
#include <gtest/gtest.h>

#include "objects/oClockVFX.h"
#include "objects/oCoinVFX.h"
#include "objects/oEnemyExplosionVFX.h"
#include "support/effects_world.h"
#include "widgets/Btn_cover_Item.h"
#include "widgets/oBG_Inst01.h"
#include "widgets/oBossKeyVFX.h"
#include "widgets/oCoverSticker.h"
#include "widgets/oUI_BG_Color.h"
#include "widgets/oWaveClearExplosionVFX.h"

namespace {

// Plays 120 frames from a fixed seed and returns one gameplay random number per frame. The flag is
// the sole difference between two runs, so any mismatch comes from the effects.
std::vector<std::uint64_t> PlayNumbers(bool effects) {
  EffectsWorld w(2024);
  std::vector<std::uint64_t> out;
  for (int frame = 0; frame < 120; ++frame) {
    // Fires at frames 0, 20 ... 100, so later frames run with effects of several ages.
    if (effects && frame % 20 == 0) {
      for (int k = 0; k < 20; ++k) w.world.Create<oEnemyExplosionVFX>(40.0 * k, 200);
      w.world.Create<oBossKeyVFX>(300, 300);
      w.world.Create<oWaveClearExplosionVFX>(500, 300);
      w.world.Create<oClockVFX>(200, 100);
      w.world.Create<oCoinVFX>(100, 100);
      w.world.Create<oBG_Inst01>(50, 50);
      w.world.Create<oUI_BG_With_Block>();
      w.world.Create<oCoverStickWord>(10, 10)->is_collected = 1;
      w.world.Create<Btn_cover_Item>(300, 200);
      kvlp_confetti_burst();
      kvlp_gold_burst();
    }
    w.Run();
    // Drawn after the frame, so a single stray draw during creation or update shifts this number
    // and those after it.
    out.push_back(w.world.random().NextU64());
  }
  if (effects) {
    // Guards against an empty pass: equal numbers prove nothing unless the effects really made
    // particles.
    EXPECT_GT(w.ps().Count(w.fn().app_ps1) + w.ps().Count(w.fn().ui_ps), 1000);
  }
  return out;
}

TEST(CosmeticStream, HeavyEffectsLeaveTheGameplayNumbersAlone) {
  EXPECT_EQ(PlayNumbers(true), PlayNumbers(false));
}

}  // namespace
