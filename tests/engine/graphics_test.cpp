/*
 * Checks the drawing layer without a display: surfaces and the target stack, sprite lookups, pixel
 * recolouring, text measuring, animation, and the arithmetic that turns a draw call into target
 * pixels. Tests of state use a plain eng::Graphics, while tests of drawing use a
 * RecordingGraphics, whose pieces list shows what would have been drawn and is cleared between the
 * draws compared. A frame runs as BeginDraw, BeginPhase, the draws and EndDraw, and the phase
 * decides how coordinates are mapped. The sprite and font registries are shared by all tests, so
 * what one test adds stays for the next.
 */
#include "engine/graphics.h"

#include <gtest/gtest.h>

#include "engine/world.h"
#include "support/recording_graphics.h"

namespace {

// Registers the shared test sprite during static initialisation, before any test runs; the bool
// only gives the lambda something to initialise. The sprite has four frames of 10 x 20 with the
// origin at the centre.
const bool g_sprite = [] {
  eng::SpriteDef d;
  d.number = 91001;
  d.name = "t_gfx_square";
  d.width = 10;
  d.height = 20;
  d.frames = 4;
  d.xorigin = 5;
  d.yorigin = 10;
  eng::SpriteRegistry::Add(d);
  return true;
}();

TEST(GraphicsSurfaces, TargetStackAndFreeing) {
  eng::Graphics g;
  const int a = g.CreateSurface(10, 10);
  const int b = g.CreateSurface(20, 5);
  EXPECT_NE(a, b);
  // A refused target must not be pushed, which the next line confirms by finding the stack still
  // empty.
  EXPECT_FALSE(g.SetTarget(9999));
  EXPECT_FALSE(g.ResetTarget()) << "nothing pushed";
  ASSERT_TRUE(g.SetTarget(a));
  ASSERT_TRUE(g.SetTarget(b));
  EXPECT_EQ(g.target(), b);
  g.FreeSurface(b);  // a freed target is popped
  EXPECT_EQ(g.target(), a);
  // Succeeds because a is still on the stack, and ends at no surface because freeing b removed its
  // entry rather than leaving a second one behind.
  EXPECT_TRUE(g.ResetTarget());
  EXPECT_EQ(g.target(), eng::kNoSurface);
  // A width of 0 is raised to 1, so this surface is usable, whereas the freed b answers 0.
  const int c = g.CreateSurface(0, -3);
  EXPECT_GT(c, b) << "numbers are never reused";
  EXPECT_EQ(g.SurfaceWidth(c), 1);
  EXPECT_EQ(g.SurfaceWidth(b), 0);
  g.ResizeSurface(a, 30, 40);
  EXPECT_EQ(g.SurfaceHeight(a), 40);
}

// Sprites of the art table (small numbers and large), made at run time and
// deleted: each lookup answers for the sprite it names, even right after
// another lookup of the same number.
TEST(GraphicsSprites, LookupsFollowAddsAndDeletes) {
  eng::SpriteDef small;
  small.number = 3301;
  small.name = "t_gfx_small";
  small.width = 7;
  eng::SpriteRegistry::Add(small);
  eng::Graphics g;
  const int surface = g.CreateSurface(4, 3);
  const int made = g.SpriteFromSurface(surface, 0, 0, 4, 3);
  struct Case {
    int number;
    int width;
  };
  // The last three name no sprite: a gap right beside a real number, a negative number, and one
  // far above the others. Each must answer 0 instead of reading outside a table.
  const Case cases[] = {{3301, 7}, {91001, 10}, {made, 4}, {3302, 0}, {-1, 0}, {1 << 20, 0}};
  // Asking twice in a row tests a repeated lookup, and the second round asks for 3301 straight
  // after a number that was not found, so neither a remembered hit nor a remembered miss may leak
  // into the next answer.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.number);
      EXPECT_EQ(g.SpriteWidth(c.number), c.width);
      EXPECT_EQ(g.SpriteWidth(c.number), c.width);
    }
  }
  EXPECT_EQ(g.FindSprite("t_gfx_small"), 3301);
  // One letter short of a real name: a prefix is not a match.
  EXPECT_EQ(g.FindSprite("t_gfx_smal"), eng::kNoSprite);
  g.DeleteSprite(made);
  EXPECT_EQ(g.SpriteWidth(made), 0) << "gone at once, though it was the last one looked up";
}

TEST(GraphicsSurfaces, LosingKeepsOnlyTheGameImage) {
  eng::Graphics g;
  const int a = g.CreateSurface(10, 10);
  g.SetTarget(a);
  // The current target is among the surfaces lost, so the stack must be emptied with them, or
  // later draws would aim at a number that no longer exists.
  g.LoseSurfaces();
  EXPECT_FALSE(g.SurfaceExists(a));
  EXPECT_EQ(g.target(), eng::kNoSurface);
  EXPECT_TRUE(g.SurfaceExists(g.app_surface()));
}

TEST(GraphicsColors, ShaderStandIns) {
  EXPECT_TRUE(eng::Graphics::ShaderAvailable("sh_replace_color"));
  EXPECT_TRUE(eng::Graphics::ShaderAvailable("sh_replace_color5"));
  EXPECT_TRUE(eng::Graphics::ShaderAvailable("sh_smooth_scaling"));
  EXPECT_FALSE(eng::Graphics::ShaderAvailable("sh_fade"));
}

TEST(GraphicsColors, ReplacePixel) {
  // Pairs hold plain RGB colours with a separate alpha, while the pixels below carry their alpha
  // in the top byte.
  const std::vector<eng::ColorReplacement> pairs = {
      {0xFFFFFF, 1, 0x0000FF, 1}, {0xCCCCCC, 1, 0x00FF00, 0.5}, {0x000000, 1, 0xFF0000, 1}};
  struct Case {
    const char* name;
    std::uint32_t in, out;
  };
  // The near match is off by 2, 1 and 4 in its three channels. For the grey pixel, alpha 255 times
  // 0.5 is 127.5, which rounds to 0x80. The transparent pixel stays as it is although its colour
  // equals the first pair's.
  const Case cases[] = {
      {"white to blue", 0xFFFFFFFF, 0xFF0000FF},
      {"a near match counts", 0xFFFDFEFB, 0xFF0000FF},
      {"soft edge keeps its coverage", 0x80FFFFFF, 0x800000FF},
      {"destination alpha multiplies", 0xFFCCCCCC, 0x8000FF00},
      {"black to red", 0xFF000000, 0xFFFF0000},
      {"other colours stay", 0xFF123456, 0xFF123456},
      {"transparent stays", 0x00FFFFFF, 0x00FFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(eng::Graphics::ReplacePixel(c.in, pairs), c.out);
  }
}

TEST(GraphicsDraw, PartsAreClippedToTheirFrame) {
  RecordingGraphics g;
  struct Case {
    const char* name;
    double left, top, w, h, xscale, yscale;
    bool drawn;
    double want_left, want_top, want_w, want_h, want_x, want_y;
  };
  // The 10 x 20 sprite drawn at (100, 50).
  const Case cases[] = {
      {"inside", 2, 3, 4, 5, 2, 2, true, 2, 3, 4, 5, 100, 50},
      {"past the right and bottom", 6, 15, 10, 10, 2, 2, true, 6, 15, 4, 5, 100, 50},
      {"before the left and top", -3, -2, 6, 6, 2, 3, true, 0, 0, 3, 4, 106, 56},
      {"mirrored, before the left", -3, 0, 6, 20, -2, 1, true, 0, 0, 3, 20, 94, 50},
      {"wholly to the right", 10, 0, 5, 5, 1, 1, false, 0, 0, 0, 0, 0, 0},
      {"wholly above", 0, -8, 5, 5, 1, 1, false, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.pieces.clear();
    g.DrawSpritePart(g.FindSprite("t_gfx_square"), 1, c.left, c.top, c.w, c.h, 100, 50, c.xscale,
                     c.yscale);
    ASSERT_EQ(g.pieces.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    const DrawnPiece& p = g.pieces[0];
    EXPECT_DOUBLE_EQ(p.left, c.want_left);
    EXPECT_DOUBLE_EQ(p.top, c.want_top);
    EXPECT_DOUBLE_EQ(p.w, c.want_w);
    EXPECT_DOUBLE_EQ(p.h, c.want_h);
    EXPECT_DOUBLE_EQ(p.x, c.want_x);
    EXPECT_DOUBLE_EQ(p.y, c.want_y);
    EXPECT_EQ(p.frame, 1);
  }
}

TEST(GraphicsDraw, PhasesPlaceDrawsInTheirTargets) {
  RecordingGraphics g;
  g.SetDisplaySize(1000, 500);
  g.SetGuiSize(500, 250);
  g.SetView(100, 50);
  eng::World world;
  struct Case {
    eng::DrawPhase phase;
    double x, y, xscale;
  };
  // Every phase gets the same draw at (200, 100). The view at (100, 50) is subtracted only in
  // kDraw, giving (100, 50); the interface is 500 wide on a display of 1000, so kDrawGui doubles
  // both position and scale.
  const Case cases[] = {
      {eng::DrawPhase::kPreDraw, 200, 100, 1},
      {eng::DrawPhase::kDraw, 100, 50, 1},  // room coordinates less the view
      {eng::DrawPhase::kPostDraw, 200, 100, 1},
      {eng::DrawPhase::kDrawGui, 400, 200, 2},  // interface scaled to the display
  };
  g.BeginDraw(world);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.phase));
    g.pieces.clear();
    g.BeginPhase(c.phase);
    // The fraction is dropped before wrapping: 5.7 becomes 5, and 5 modulo 4 frames is 1.
    g.DrawSprite(g.FindSprite("t_gfx_square"), 5.7, 200, 100);
    ASSERT_EQ(g.pieces.size(), 1u);
    EXPECT_DOUBLE_EQ(g.pieces[0].x, c.x);
    EXPECT_DOUBLE_EQ(g.pieces[0].y, c.y);
    EXPECT_DOUBLE_EQ(g.pieces[0].xscale, c.xscale);
    EXPECT_EQ(g.pieces[0].frame, 1) << "frames wrap";
  }
  // Inside a surface, its own pixels.
  const int s = g.CreateSurface(50, 50);
  g.BeginPhase(eng::DrawPhase::kDraw);
  g.SetTarget(s);
  g.pieces.clear();
  // Still in kDraw, but with a surface as target the view is not subtracted, so x stays 200
  // instead of becoming 100. Frame -1 wraps backwards to the last frame, 3.
  g.DrawSprite(g.FindSprite("t_gfx_square"), -1, 200, 100);
  EXPECT_DOUBLE_EQ(g.pieces[0].x, 200);
  EXPECT_EQ(g.pieces[0].frame, 3);
  EXPECT_EQ(g.pieces[0].target, s);
  g.EndDraw(world);
  EXPECT_EQ(g.target(), eng::kNoSurface) << "a forgotten target does not leak";
}

TEST(GraphicsText, FontsAndMeasuresWithoutABackend) {
  // The file does not exist, and need not: without a backend a code point counts as half the font
  // size wide and a line as the full size high, so at size 20 "abcd" is 4 * 10 = 40.
  eng::FontRegistry::Add({"t_font", "/nonexistent.ttf", 0, 20});
  eng::Graphics g;
  EXPECT_FALSE(g.SetFont("no_such_font"));
  ASSERT_TRUE(g.SetFont("t_font"));
  EXPECT_DOUBLE_EQ(g.TextWidth("abcd"), 40);
  EXPECT_DOUBLE_EQ(g.TextWidth("ab\nabcdef"), 60) << "the widest line";
  EXPECT_DOUBLE_EQ(g.TextWidth("жж"), 20) << "code points, not bytes";
  EXPECT_DOUBLE_EQ(g.TextHeight("a\nb\nc"), 60);
  // The last argument replaces the font's line height: two lines of 8 make 16.
  EXPECT_DOUBLE_EQ(g.TextHeight("a\nb", 8), 16);
}

// Each drawn text's box as the backend lays its lines, in target pixels,
// with the instance named as drawing it; only while asked for.
TEST(GraphicsText, ExtentsOfTheFramesTexts) {
  eng::FontRegistry::Add({"t_font", "/nonexistent.ttf", 0, 20});
  struct Case {
    const char* name;
    eng::HAlign h;
    eng::VAlign v;
    const char* text;
    double scale, angle;
    double x0, y0, x1, y1;
  };
  // Lines 10 px a code point and 20 px high; drawn at (100, 50) in the
  // interface, twice the size on the display.
  const Case cases[] = {
      {"top left", eng::HAlign::kLeft, eng::VAlign::kTop, "abcd", 1, 0, 200, 100, 280, 140},
      {"centred, two lines", eng::HAlign::kCenter, eng::VAlign::kMiddle, "ab\nabcdef", 1, 0, 140,
       60, 260, 140},
      {"right, bottom, scaled", eng::HAlign::kRight, eng::VAlign::kBottom, "ab", 2, 0, 120, 20,
       200, 100},
      {"turned a quarter", eng::HAlign::kLeft, eng::VAlign::kTop, "abcd", 1, 90, 200, 20, 240,
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingGraphics g;
    g.SetDisplaySize(1000, 500);
    g.SetGuiSize(500, 250);
    eng::World world;
    // The callback supplies the id of whoever is drawing; the 7 must come back as the extent's
    // drawer.
    g.KeepTextExtents([] { return eng::InstanceId(7); });
    g.BeginDraw(world);
    g.BeginPhase(eng::DrawPhase::kDrawGui);
    ASSERT_TRUE(g.SetFont("t_font"));
    g.SetHAlign(c.h);
    g.SetVAlign(c.v);
    g.DrawText(100, 50, c.text, c.scale, c.scale, c.angle);
    ASSERT_EQ(g.text_extents().size(), 1u);
    const eng::Graphics::TextExtent& e = g.text_extents()[0];
    EXPECT_EQ(e.drawer, 7);
    EXPECT_EQ(e.target, eng::kNoSurface);
    EXPECT_EQ(e.text, c.text);
    // Compared with a tolerance because rotating by sine and cosine can leave tiny rounding
    // errors.
    EXPECT_NEAR(e.x0, c.x0, 1e-9);
    EXPECT_NEAR(e.y0, c.y0, 1e-9);
    EXPECT_NEAR(e.x1, c.x1, 1e-9);
    EXPECT_NEAR(e.y1, c.y1, 1e-9);
    g.EndDraw(world);
    // A new frame starts empty; without the keeping nothing is kept.
    g.KeepTextExtents(nullptr);
    g.BeginDraw(world);
    g.DrawText(100, 50, c.text);
    EXPECT_TRUE(g.text_extents().empty());
    g.EndDraw(world);
  }
}

TEST(Text, LinesSplitAtEachNewline) {
  using Lines = std::vector<std::string_view>;
  // There is always one line more than there are newlines, so empty text is one empty line and a
  // closing newline adds an empty line at the end.
  EXPECT_EQ(eng::SplitLines(""), (Lines{""}));
  EXPECT_EQ(eng::SplitLines("ab"), (Lines{"ab"}));
  EXPECT_EQ(eng::SplitLines("a\n\nb\n"), (Lines{"a", "", "b", ""}));
}

TEST(Utf8, DecodesAndSurvivesBadBytes) {
  EXPECT_EQ(eng::DecodeUtf8("aж中"), (std::vector<std::uint32_t>{'a', 0x436, 0x4E2D}));
  // The first two bytes of a three-byte character: each stray byte gives its own replacement
  // character, not one for the pair.
  EXPECT_EQ(eng::DecodeUtf8("\xE4\xB8"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD}));
  // Decoding resumes right after the bad byte. The literal is in two pieces because "a" is a hex
  // digit and would otherwise be taken into the escape.
  EXPECT_EQ(eng::DecodeUtf8("\xFF"
                            "a"),
            (std::vector<std::uint32_t>{0xFFFD, 'a'}));
}

}  // namespace

namespace {

TEST(SpriteAnimation, SpeedUnitsAndPassingTheLastFrame) {
  eng::SpriteDef per_second;
  per_second.frames = 4;
  per_second.speed = 30;  // frames per second at 60 game frames per second: 0.5 per frame
  eng::SpriteDef per_frame = per_second;
  per_frame.speed = 1;
  per_frame.speed_unit = eng::SpeedUnit::kPerFrame;
  struct Case {
    const char* name;
    const eng::SpriteDef* s;
    double index, image_speed;
    double want;
    bool passed;
  };
  // AdvanceAnimation changes the index in place and returns whether it passed an end. With four
  // frames, 3.5 + 1 = 4.5 wraps to 0.5, and backwards 0.5 - 1 = -0.5 wraps to 3.5; both count as
  // passing.
  const Case cases[] = {
      {"per second", &per_second, 0, 1, 0.5, false},
      {"per game frame", &per_frame, 1, 1, 2, false},
      {"image speed scales", &per_frame, 1, 0.25, 1.25, false},
      {"past the last frame wraps", &per_frame, 3.5, 1, 0.5, true},
      {"stopped", &per_frame, 2, 0, 2, false},
      {"backwards past the first", &per_frame, 0.5, -1, 3.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double index = c.index;
    EXPECT_EQ(eng::AdvanceAnimation(*c.s, index, c.image_speed, 60), c.passed);
    EXPECT_DOUBLE_EQ(index, c.want);
  }
}

// Adds no drawing of its own, so what is recorded comes from the sprite fields of eng::Instance
// alone.
class oSprited : public eng::Instance {
  ENG_OBJECT(oSprited, eng::Instance)
};

TEST(GraphicsDraw, InstanceDrawsItsOwnSprite) {
  RecordingGraphics g;
  eng::World world;
  eng::Instance* i = world.Create<oSprited>(30, 40);
  i->sprite_index = g.FindSprite("t_gfx_square");
  i->image_index = 2;
  i->image_xscale = -1;
  i->image_angle = 90;
  i->image_alpha = 0.5;
  g.DrawInstance(*i);
  ASSERT_EQ(g.pieces.size(), 1u);
  EXPECT_EQ(g.pieces[0].frame, 2);
  EXPECT_EQ(g.pieces[0].x, 30);
  EXPECT_EQ(g.pieces[0].xscale, -1);
  EXPECT_EQ(g.pieces[0].angle, 90);
  EXPECT_EQ(g.pieces[0].alpha, 0.5);
  i->sprite_index = -1;
  g.DrawInstance(*i);
  // The list was not cleared, so the count staying at 1 means the second call added nothing.
  EXPECT_EQ(g.pieces.size(), 1u) << "no sprite, nothing drawn";
}

}  // namespace
