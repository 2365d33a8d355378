/*
 * Checks text wrapping, dotted lines and rounded sprite drawing by their exact results. The
 * drawing functions run against a RecordingGraphics, which keeps each sprite drawn as a piece, so
 * position, colour and alpha can be compared without a screen. All tests share one fixture, whose
 * font gives every character the same width, and that makes the expected breaks a matter of
 * counting.
 */
#include <gtest/gtest.h>

#include "core/draw_fn.h"
#include "core/init.h"
#include "core/str_wordwrap_width.h"
#include "engine/world.h"
#include "support/recording_graphics.h"

namespace {

class oDrawer : public eng::Instance {
  ENG_OBJECT(oDrawer, eng::Instance)
};

struct Fixture : ::testing::Test {
  Fixture() {
    // The world takes ownership in set_graphics, so the plain pointer has to be fetched before the
    // move; it stays good as long as the world lives.
    auto g = std::make_unique<RecordingGraphics>();
    gfx = g.get();
    world.set_graphics(std::move(g));
    // The base measures half the size per character: 10 px here.
    eng::FontRegistry::Add({"t_wrap", "/nonexistent.ttf", 0, 20});
    gfx->SetFont("t_wrap");
  }
  eng::World world;
  eng::World::Scope scope{world};
  RecordingGraphics* gfx;
};

using WordWrap = Fixture;

TEST_F(WordWrap, Cases) {
  struct Case {
    const char* name;
    const char* text;
    double width;
    bool split;
    const char* want;
  };
  // At 10 px a character, a width of 60 holds six. "hello " fills it exactly and still fits, and
  // the blank stays at the end of its line.
  const Case cases[] = {
      {"breaks after the last blank", "hello world foo", 60, false, "hello \nworld \nfoo"},
      {"fits: unchanged", "hello", 60, false, "hello"},
      {"a long word stays whole", "abcdefghij", 50, false, "abcdefghij"},
      {"a long word is cut when asked", "abcdefghij", 50, true, "abcde\nfghij"},
      {"a word that ran over breaks at the blank after it", "abcdefgh ij", 50, false,
       "abcdefgh \nij"},
      {"a blank seen wins over cutting the word", "ab cdefgh", 50, true, "ab \ncdefg\nh"},
      {"a first character wider than the line", "ab", 5, true, "\na\nb"},
      {"characters, not bytes", "жж жж", 30, false, "жж \nжж"},
      {"empty", "", 10, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(str_wordwrap_width(c.text, c.width, "\n", c.split), c.want);
  }
  EXPECT_EQ(str_wordwrap_width("hello world", 60, 1.0, false), "hello #world");
}

using DottedLine = Fixture;

TEST_F(DottedLine, DotsFromTheLeftEndEveryGap) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2, gap;
    std::vector<std::pair<double, double>> dots;
  };
  // The dots start at the left end, whichever way the line is given, and stop short of the far
  // end. The diagonal is 10 long, so a gap of 5 puts dots at 0 and 5, the second at (3,4).
  const Case cases[] = {
      {"left to right", 0, 0, 20, 0, 8, {{0, 0}, {8, 0}, {16, 0}}},
      {"ends swapped", 20, 0, 0, 0, 8, {{0, 0}, {8, 0}, {16, 0}}},
      {"equal x starts at the smaller y", 5, 30, 5, 10, 10, {{5, 10}, {5, 20}}},
      {"the far end on a multiple is left out", 0, 0, 16, 0, 8, {{0, 0}, {8, 0}}},
      {"a gap below 1 is 1", 0, 0, 2.5, 0, 0, {{0, 0}, {1, 0}, {2, 0}}},
      {"diagonal", 0, 0, 6, 8, 5, {{0, 0}, {3, 4}}},
      {"no length, no dots", 3, 3, 3, 3, 8, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gfx->pieces.clear();
    draw_line_dotted_color(c.x1, c.y1, c.x2, c.y2, 0x112233, c.gap);
    ASSERT_EQ(gfx->pieces.size(), c.dots.size());
    for (std::size_t i = 0; i < c.dots.size(); ++i) {
      EXPECT_NEAR(gfx->pieces[i].x, c.dots[i].first, 1e-9);
      EXPECT_NEAR(gfx->pieces[i].y, c.dots[i].second, 1e-9);
      EXPECT_EQ(gfx->pieces[i].sprite, "s_path_dot");
      EXPECT_EQ(gfx->pieces[i].blend, 0x112233u);
    }
  }
}

TEST_F(DottedLine, CallersAlphaAndPathColour) {
  eng::Instance* self = world.Create<oDrawer>();
  self->image_alpha = 0.4;
  // The dots take the alpha of the instance that draws, so the call has to run as self.
  world.RunAs(self, [] { draw_line_dotted(0, 0, 10, 0); });
  ASSERT_EQ(gfx->pieces.size(), 2u);
  EXPECT_EQ(gfx->pieces[0].blend, eng::MakeColor(136, 190, 200));
  EXPECT_DOUBLE_EQ(gfx->pieces[0].alpha, 0.4);
  EXPECT_EQ(gfx->pieces[0].xscale, 1);
  EXPECT_EQ(gfx->pieces[0].angle, 0);
  ruq_globals().ruq_path_color = 0x010203;
  draw_line_dotted(0, 0, 1, 0);
  EXPECT_EQ(gfx->pieces.back().blend, 0x010203u);
}

TEST_F(DottedLine, RoundedSpritesLandOnWholePixels) {
  const int coin = gfx->FindSprite("s_coin");
  // Only the position is rounded. 10.5 goes up to 11, and -1.6 goes to the nearer -2, where
  // cutting the fraction would give -1.
  draw_sprite_rounded(coin, 0, 10.5, 3.4);
  draw_sprite_ext_rounded(coin, 2, -1.6, 7.49, 2, 3, 45, 0xFF0000, 0.5);
  ASSERT_EQ(gfx->pieces.size(), 2u);
  EXPECT_EQ(gfx->pieces[0].x, 11);
  EXPECT_EQ(gfx->pieces[0].y, 3);
  EXPECT_EQ(gfx->pieces[1].x, -2);
  EXPECT_EQ(gfx->pieces[1].y, 7);
  EXPECT_EQ(gfx->pieces[1].xscale, 2);
  EXPECT_EQ(gfx->pieces[1].angle, 45);
  EXPECT_EQ(gfx->pieces[1].frame, 2);
}

}  // namespace
