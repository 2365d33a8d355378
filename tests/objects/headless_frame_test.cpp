// One frame through the headless renderer and the camera's composition,
// checked loosely at known points.
#include <gtest/gtest.h>

#include "core/art.h"
#include "core/init.h"
#include "engine/backend/headless/headless_graphics.h"
#include "engine/world.h"
#include "objects/oCam.h"
#include "ui/UI_Ctrl.h"
#include "ui/ui_element_fn.h"
#include "widgets/particles_fn.h"

namespace {

// A bar whose origin is its left end, to see which way turns and mirrors go.
const bool g_bar = [] {
  // The initialiser runs before main, so the sprite is registered before a test creates its
  // graphics. With a height of 2 and yorigin 1 the origin is at mid-height; the white fill lets a
  // tint show as its own colour.
  eng::SpriteDef d;
  d.number = 92001;
  d.name = "t_bar";
  d.width = 8;
  d.height = 2;
  d.yorigin = 1;
  d.paint = [](eng::Canvas& c, int) { c.Fill(0xFFFFFF); };
  eng::SpriteRegistry::Add(d);
  return true;
}();

class oScene : public eng::Instance {
  ENG_OBJECT(oScene, eng::Instance)
 public:
  void OnDraw() override {
    eng::Graphics& g = world().graphics();
    g.SetColor(eng::MakeColor(200, 30, 30));
    g.DrawRect(0, 0, 900, 520);
    // A white 4 x 4 square tinted green and scaled to 40 x 40 around (100, 100).
    g.DrawSprite(g.FindSprite("s_b_4x4"), 0, 100, 100, 10, 10, 0, eng::MakeColor(0, 255, 0));
    // A recoloured template look: the white face becomes blue.
    g.SetReplaceColors({{0xFFFFFF, 1, 0x0000FF, 1}});
    g.DrawSprite(g.FindSprite("s_minion_1"), 0, 600, 300, 2, 2);
    // The replacement stays in force until reset, and the bars drawn next are white as well, the
    // very colour being replaced.
    g.ResetReplaceColors();
    const int bar = g.FindSprite("t_bar");
    // At scale 5 the bar is 40 px long and 10 px thick. Turned by 90 degrees it covers y 160 to
    // 200 above its origin, so (200, 180) is yellow and (200, 220) still shows the field.
    g.DrawSprite(bar, 0, 200, 200, 5, 5, 90, eng::MakeColor(255, 255, 0));  // counter-clockwise
    // A negative x scale lays the bar from 560 back to 520, which puts (540, 200) on it and (580,
    // 200) off it.
    g.DrawSprite(bar, 0, 560, 200, -5, 5, 0, eng::MakeColor(255, 255, 0));  // mirrored
    // The surface has to exist before it can become the target. ResetTarget is called only when
    // SetTarget succeeded, and it returns drawing to the previous target.
    confirm_ui_surface0();
    if (g.SetTarget(ui_surface()[0])) {
      draw_9slice(g.FindSprite("s_panel"), 300, 40, 480, 160);
      g.ResetTarget();
    }
    confirm_ui_surface1();
    if (g.SetTarget(ui_surface()[1])) {
      g.SetFont("s4_en");
      g.SetColor(eng::kWhite);
      g.DrawText(40, 300, "HELLO");
      g.SetFont("s4_cn");
      g.DrawText(40, 360, "你好");
      g.ResetTarget();
    }
  }
};

struct Rgb {
  int r, g, b;
};

TEST(HeadlessFrame, CameraComposesTheFrame) {
  std::string error;
  auto gfx = eng::MakeHeadlessGraphics(750, 414, &error);
  ASSERT_TRUE(gfx) << error;
  // Kept because the world takes ownership below, while the frame's pixels are read through this
  // pointer at the end.
  eng::SdlGraphics* g = gfx.get();
  // Needed for last_frame to hold pixels that can be read back.
  g->SetKeepFrames(true);
  eng::World world;
  world.set_graphics(std::move(gfx));
  world.SetRooms({eng::RoomDef{0, "Scene", 900, 520, {{"Instances", 0}}, [](eng::World& w) {
                                 w.CreateOnLayer<oScene>(0, 0, "Instances");
                               }}});
  {
    eng::World::Scope s(world);
    init_ui_surfaces(3);
    world.Create<oCam>();
  }
  world.StartRoom(0);
  world.RunFrame();
  world.RunFrame();

  const std::vector<std::uint32_t>& px = g->last_frame();
  ASSERT_EQ(px.size(), 750u * 414u);
  auto at = [&](int x, int y) {
    // Rows follow one another, 750 pixels each, so (700, 20) is at 20 * 750 + 700 = 15700. Red
    // sits in bits 16 to 23, green in 8 to 15 and blue in the lowest eight.
    std::uint32_t p = px[static_cast<std::size_t>(y) * 750 + x];
    return Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
               static_cast<int>(p & 255)};
  };
  struct Case {
    const char* name;
    int x, y;
    Rgb want;
  };
  const Case cases[] = {
      {"the field", 700, 20, {200, 30, 30}},
      {"the tinted square", 100, 100, {0, 255, 0}},
      {"outside the square", 125, 100, {200, 30, 30}},
      {"the recoloured face", 596, 294, {0, 0, 255}},
      {"the panel's lower inside", 390, 140, {0x20, 0x30, 0x48}},
      {"a turn of 90 goes up", 200, 180, {255, 255, 0}},
      {"and not down", 200, 220, {200, 30, 30}},
      {"a mirror goes left", 540, 200, {255, 255, 0}},
      {"and not right", 580, 200, {200, 30, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rgb got = at(c.x, c.y);
    // The tolerance of 12 leaves room for filtering and rounding, yet is far smaller than the gaps
    // between the colours that each point has to tell apart.
    EXPECT_NEAR(got.r, c.want.r, 12);
    EXPECT_NEAR(got.g, c.want.g, 12);
    EXPECT_NEAR(got.b, c.want.b, 12);
  }
  // Text: light pixels where the words are, none in a plain stretch of field.
  auto light = [&](int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) {
        Rgb p = at(x, y);
        // A pixel counts when all three channels pass 230. The field's (200, 30, 30) fails on each
        // of them, so just the near-white pixels of the letters add to n.
        n += p.r > 230 && p.g > 230 && p.b > 230;
      }
    return n;
  };
  // The limits are low, 50 of 4800 pixels here and 30 of 2400 below, so that they prove that
  // glyphs appear without fixing their shapes.
  EXPECT_GT(light(40, 300, 200, 330), 50) << "Latin text drawn";
  EXPECT_GT(light(40, 360, 120, 390), 30) << "CJK text drawn";
  EXPECT_EQ(light(250, 300, 400, 400), 0);
  EXPECT_TRUE(g->SaveScreenshot(::testing::TempDir() + "/ruq_frame.png"));
}

// The field's colour under everything, drawn before the game's particles.
class oDarkField : public eng::Instance {
  ENG_OBJECT(oDarkField, eng::Instance)
 public:
  // A greater depth is drawn earlier, which puts the field below the particles.
  void OnCreate() override { depth = 1000; }
  void OnDraw() override {
    eng::Graphics& g = world().graphics();
    g.SetColor(eng::MakeColor(40, 44, 52));
    g.DrawRect(0, 0, 900, 520);
    g.SetColor(eng::kWhite);
  }
};

TEST(HeadlessFrame, AHalfTransparentParticleLooksTheSameOnTheInterfaceAsInTheGame) {
  std::string error;
  auto gfx = eng::MakeHeadlessGraphics(750, 414, &error);
  ASSERT_TRUE(gfx) << error;
  eng::SdlGraphics* g = gfx.get();
  g->SetKeepFrames(true);
  eng::World world;
  world.set_graphics(std::move(gfx));
  world.SetRooms({eng::RoomDef{0, "Field", 900, 520, {{"Instances", 0}}, [](eng::World& w) {
                                 w.CreateOnLayer<oDarkField>(0, 0, "Instances");
                               }}});
  // Stays open to the end of the test, since init_globals and particles_fn look up the current
  // world.
  eng::World::Scope scope(world);
  init_globals();
  world.Create<oCam>();
  world.Create<UI_Ctrl>();
  world.StartRoom(0);
  for (int k = 0; k < 5; ++k) world.RunFrame();

  eng::ParticleType half;
  half.shape = eng::ParticleShape::kSquare;
  half.size = {0.5, 0.5, 0, 0};  // 32 px
  half.alpha = {0.5, 0.5, 0.5};
  // Long enough for the particles to be alive in the frame that is examined; the alpha stays at
  // one half throughout.
  half.life_min = half.life_max = 100;
  eng::Particles& ps = world.particles();
  const int type = ps.CreateType(half);
  struct Case {
    const char* name;
    int system;
    int x, y;  // room coordinates for the game's system, the surface's for the interface's
  };
  const Case cases[] = {{"a game system", particles_fn().app_ps0, 200, 200},
                        {"the interface's surface", particles_fn().ui_ps, 500, 200}};
  for (const Case& c : cases) ps.Emit(c.system, c.x, c.y, type, 1);
  world.RunFrame();

  const std::vector<std::uint32_t>& px = g->last_frame();
  ASSERT_EQ(px.size(), 750u * 414u);
  std::vector<Rgb> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t p = px[static_cast<std::size_t>(c.y) * 750 + c.x];
    const Rgb got{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                  static_cast<int>(p & 255)};
    // White at half over (40, 44, 52).
    EXPECT_NEAR(got.r, 147, 2);
    // (44 + 255) / 2 is 149.5. The interface's particle goes onto its surface first and then onto
    // the screen; if its alpha counted twice, white would weigh a quarter and give about 97 here.
    EXPECT_NEAR(got.g, 149, 2);
    EXPECT_NEAR(got.b, 153, 2);
    seen.push_back(got);
  }
  // Compares the two paths with each other as well, since each could sit at an opposite edge of
  // its own tolerance.
  EXPECT_NEAR(seen[0].r, seen[1].r, 2);
  EXPECT_NEAR(seen[0].g, seen[1].g, 2);
  EXPECT_NEAR(seen[0].b, seen[1].b, 2);
}

}  // namespace
