/*
 * Checks the synthesised sounds for length, level, distinctness and the joins of looped music.
 * Each asset description is turned into a clip by make_sound_clip, whose flag decides whether
 * samples are produced or just the frame count.
 */
#include "core/sound_bank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

TEST(SoundBank, EveryAssetIsSynthesisedAudibleAndDistinct) {
  std::set<std::string> names;
  std::vector<std::vector<float>> heads;
  for (const SoundAsset& a : sound_assets()) {
    SCOPED_TRACE(a.name);
    const eng::Clip with = make_sound_clip(a, true);
    const eng::Clip without = make_sound_clip(a, false);
    EXPECT_EQ(with.frames, without.frames);
    EXPECT_EQ(with.samples.size(), with.frames);
    EXPECT_TRUE(without.samples.empty());
    EXPECT_NEAR(static_cast<double>(with.frames) / with.sample_rate, a.seconds, 1e-3);
    float peak = 0;
    for (float s : with.samples) {
      // Checked before the peak, because std::max would silently pass over a NaN.
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.2f);
    // The insertion reports false for a name already taken.
    EXPECT_TRUE(names.insert(with.name).second);
    // At most the first 2000 samples are kept, enough to tell the clips apart without comparing
    // them in full.
    heads.emplace_back(with.samples.begin(),
                       with.samples.begin() + std::min<std::size_t>(with.frames, 2000));
  }
  for (std::size_t i = 0; i < heads.size(); ++i) {
    for (std::size_t j = i + 1; j < heads.size(); ++j)
      EXPECT_NE(heads[i], heads[j]) << i << " " << j;
  }
  EXPECT_EQ(names.count("windfl"), 1u);
}

TEST(SoundBank, RegistersOnceIntoTheBackend) {
  // The base backend keeps nothing, so registering must simply not fail.
  eng::Audio none;
  register_sounds(none);
  EXPECT_FALSE(none.HasClip(game_music));
}

TEST(SoundBank, LoopedTunesJoinWithoutAClick) {
  for (int id : {game_music, menu_music, boss_loop_music}) {
    SCOPED_TRACE(id);
    // Sound ids start at 1, so id 1 sits at index 0.
    const eng::Clip c = make_sound_clip(sound_assets()[id - 1], true);
    ASSERT_EQ(sound_assets()[id - 1].id, id);
    // A loop jumps from the last sample to the first, and a large step there would be heard as a
    // click.
    EXPECT_LT(std::abs(c.samples.back() - c.samples.front()), 0.05f);
  }
}
