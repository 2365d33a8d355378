/*
 * Paints sprites onto memory canvases and compares the colours they use with the palettes they are
 * made from, then checks frame counts and one animation curve. Sprites come from the registry, by
 * number for the blocks, rainbow segments and burst, and by name for the rest, so no window or
 * world is needed.
 */
#include "core/art_effects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/art.h"
#include "core/art_paint.h"
#include "engine/anim_curve.h"

namespace {

// Every colour a sprite paints (alpha above 0), over all its frames.
std::set<std::uint32_t> Colours(const eng::SpriteDef& s) {
  std::set<std::uint32_t> out;
  for (int f = 0; f < s.frames; ++f) {
    eng::Canvas c(s.width, s.height);
    s.paint(c, f);
    for (int i = 0; i < s.width * s.height; ++i) {
      // A pixel holds alpha in its top byte and the colour in the low 24 bits. Alpha is masked
      // off, so a half-transparent edge counts as its plain colour.
      if (c.data()[i] >> 24) out.insert(c.data()[i] & 0xFFFFFF);
    }
  }
  return out;
}

TEST(EffectArt, RecolouredSpritesUseOnlyTheirSourceColours) {
  struct Case {
    int first, count;
    std::set<std::uint32_t> allowed;
  };
  const std::set<std::uint32_t> rainbow(art::kRainbowColors.begin(), art::kRainbowColors.end());
  const Case cases[] = {
      {art::kBlockFirst, art::kBlockCount, {art::kFace, art::kShade, art::kEdge}},
      {art::kRainbowFirst, 3, rainbow},
      {art::kPartBurst, 1, {0xFFFFFF}},
  };
  for (const Case& c : cases) {
    for (int n = c.first; n < c.first + c.count; ++n) {
      const eng::SpriteDef* s = eng::SpriteRegistry::Find(n);
      ASSERT_NE(s, nullptr) << n;
      SCOPED_TRACE(s->name);
      const std::set<std::uint32_t> got = Colours(*s);
      // One way only: a sprite may leave out an allowed colour but not add another.
      for (std::uint32_t colour : got) EXPECT_TRUE(c.allowed.count(colour)) << std::hex << colour;
      // The rainbow segments show every band; the blocks show a face.
      if (c.first == art::kRainbowFirst) {
        EXPECT_EQ(got, rainbow);
      }
      if (c.first == art::kBlockFirst) {
        EXPECT_TRUE(got.count(art::kFace));
      }
    }
  }
}

TEST(EffectArt, AnimationsHaveTheFramesTheirModesCount) {
  struct Case {
    const char* name;
    int frames;
  };
  // The coin is stretched over the 8 frames of a spark; each celebration
  // cycles once through the 12 frames of its pop.
  const Case cases[] = {{"s_pt_coin", 8},
                        {"s_pt_celebration_a", 12},
                        {"s_pt_celebration_b", 12},
                        {"s_box_open", 6},
                        {"s_wave_clear_explosion", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::SpriteDef* s = eng::SpriteRegistry::Find(c.name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frames, c.frames);
  }
  const eng::AnimCurve* drift = eng::CurveRegistry::Find("ac_bg_inst01_drift");
  ASSERT_NE(drift, nullptr);
  // Channel 0 must have the same value at both ends, 0 and 1, for the end to join the start.
  EXPECT_EQ(drift->Channel(0)->Sample(0), drift->Channel(0)->Sample(1)) << "loops without a jump";
}

}  // namespace
