/*
 * Draws stretched sprites and manages the interface surfaces through free functions, then compares
 * what reached the graphics layer with numbers worked out by hand. A fresh world for each test
 * owns a recording graphics object, and a scope held for the length of the test ties the free
 * functions, most of which take no world, to it. The slice tests read back the recorded pieces in
 * drawing order. The surface tests depend on call order: the list is initialised, sizes are handed
 * over, and only then can a confirm make a surface.
 */
#include "ui/ui_element_fn.h"

#include <gtest/gtest.h>

#include "engine/world.h"
#include "support/recording_graphics.h"

namespace {

// Slice test sprites, away from the game's numbers.
const bool g_sprites = [] {
  // Runs during static initialisation, so the sprites are registered before a test body looks them
  // up by name. The bool exists only to give the lambda something to initialise.
  auto add = [](int number, const char* name, int w, int h, int frames) {
    eng::SpriteDef d;
    d.number = number;
    d.name = name;
    d.width = w;
    d.height = h;
    d.frames = frames;
    eng::SpriteRegistry::Add(d);
  };
  // Widths 96 and 60 cut into whole thirds of 32 and 20. Width 100 does not, which is what the
  // warning test needs.
  add(90001, "t_slice_96x48", 96, 48, 3);
  add(90002, "t_slice_60x60", 60, 60, 2);
  add(90003, "t_slice_100x48", 100, 48, 1);
  return true;
}();

// Has no behaviour of its own. It serves as the running instance whose frame, blend and alpha the
// 3-slice picks up.
class oWidgetStub : public eng::Instance {
  ENG_OBJECT(oWidgetStub, eng::Instance)
};

// The world takes ownership of the recorder, so gfx is a borrowed pointer, valid as long as the
// world. The scope is declared after the world and is therefore destroyed before it.
struct Fixture : ::testing::Test {
  Fixture() {
    auto g = std::make_unique<RecordingGraphics>();
    gfx = g.get();
    world.set_graphics(std::move(g));
  }
  eng::World world;
  RecordingGraphics* gfx;
  eng::World::Scope scope{world};
};

using SliceTest = Fixture;

// left and top are the cut's offset inside the sprite, x and y the place it is drawn at, and the
// scales stretch that cut.
struct Piece {
  double left, top, x, y, xscale, yscale;
};

// The size check guards the indexing below. A failed ASSERT leaves only this helper, so the
// calling test carries on.
void ExpectPieces(const std::vector<DrawnPiece>& got, const std::vector<Piece>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("piece " + std::to_string(i));
    EXPECT_NEAR(got[i].left, want[i].left, 1e-9);
    EXPECT_NEAR(got[i].top, want[i].top, 1e-9);
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9);
    EXPECT_NEAR(got[i].xscale, want[i].xscale, 1e-9);
    EXPECT_NEAR(got[i].yscale, want[i].yscale, 1e-9);
  }
}

TEST_F(SliceTest, ThreeSliceGeometry) {
  struct Case {
    const char* name;
    const char* sprite;
    double x1, y1, x2;
    std::vector<Piece> want;
  };
  // The ends keep scale 1 and the middle takes up the rest: from 10 to 202 is 192 px, less two
  // ends of 32 leaves 128, and 128 / 32 gives scale 4. At 64 px nothing is left, yet a middle
  // piece of scale 0 is still recorded. In the last case 10.4, 5.6 and 201.6 round to 10, 6 and
  // 202, hence the same scale.
  const Case cases[] = {
      {"96 px from 10 to 202",
       "t_slice_96x48",
       10,
       5,
       202,
       {{0, 0, 10, 5, 1, 1}, {32, 0, 42, 5, 4, 1}, {64, 0, 170, 5, 1, 1}}},
      {"two slices wide: no middle",
       "t_slice_96x48",
       0,
       0,
       64,
       {{0, 0, 0, 0, 1, 1}, {32, 0, 32, 0, 0, 1}, {64, 0, 32, 0, 1, 1}}},
      {"coordinates rounded",
       "t_slice_96x48",
       10.4,
       5.6,
       201.6,
       {{0, 0, 10, 6, 1, 1}, {32, 0, 42, 6, 4, 1}, {64, 0, 170, 6, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gfx->pieces.clear();
    draw_3slice(gfx->FindSprite(c.sprite), c.x1, c.y1, c.x2);
    ExpectPieces(gfx->pieces, c.want);
  }
}

// Each cut is 20 px. The target is 100 by 80, so the middle stretches by (100 - 40) / 20 = 3
// across and (80 - 40) / 20 = 2 down. The expected order is also the drawing order, so a
// reordering in the helper fails here.
TEST_F(SliceTest, NineSliceOf60x60Over100x80) {
  draw_9slice(gfx->FindSprite("t_slice_60x60"), 100, 50, 200, 130);
  ExpectPieces(gfx->pieces, {
                                {0, 0, 100, 50, 1, 1},  // corners
                                {40, 0, 180, 50, 1, 1},
                                {0, 40, 100, 110, 1, 1},
                                {40, 40, 180, 110, 1, 1},
                                {20, 0, 120, 50, 3, 1},  // top and bottom
                                {20, 40, 120, 110, 3, 1},
                                {0, 20, 100, 70, 1, 2},  // left and right
                                {40, 20, 180, 70, 1, 2},
                                {20, 20, 120, 70, 3, 2},  // centre
                            });
}

TEST_F(SliceTest, FramesBlendAndAlphaComeFromTheCaller) {
  eng::Instance* w = world.Create<oWidgetStub>();
  w->image_index = 2;
  w->image_blend = 0x808080;
  w->image_alpha = 0.5;
  world.RunAs(w, [&] {
    draw_3slice(gfx->FindSprite("t_slice_96x48"), 0, 0, 96);
    draw_9slice(gfx->FindSprite("t_slice_60x60"), 0, 0, 60, 60, 0x112233, 0.25);
  });
  // Three pieces from the first call and nine from the second, in that order, which the two index
  // ranges below rely on.
  ASSERT_EQ(gfx->pieces.size(), 12u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gfx->pieces[i].frame, 2);
    EXPECT_EQ(gfx->pieces[i].blend, 0x808080u);
    EXPECT_DOUBLE_EQ(gfx->pieces[i].alpha, 0.5);
  }
  for (int i = 3; i < 12; ++i) {
    EXPECT_EQ(gfx->pieces[i].frame, 0) << "the 9-slice always draws frame 0";
    EXPECT_EQ(gfx->pieces[i].blend, 0x112233u);
    EXPECT_DOUBLE_EQ(gfx->pieces[i].alpha, 0.25);
  }
}

// The sprite is still drawn after the warning, with its thirds left fractional: 100 / 3 is about
// 33.33, and no rounding to whole pixels takes place.
TEST_F(SliceTest, WidthNotDivisibleByThreeWarnsOncePerCall) {
  draw_3slice(gfx->FindSprite("t_slice_100x48"), 0, 0, 200);
  int warnings = 0;
  for (const std::string& line : world.log().lines()) {
    warnings += line == "WARNING: Sprite is not a multiple of 3.";
  }
  EXPECT_EQ(warnings, 1);
  ASSERT_EQ(gfx->pieces.size(), 3u);
  EXPECT_NEAR(gfx->pieces[1].x, 100.0 / 3, 1e-9);
  EXPECT_NEAR(gfx->pieces[1].w, 100.0 / 3, 1e-9);
}

// Both negative numbers have to count as no sprite.
TEST_F(SliceTest, NoSpriteDrawsNothing) {
  draw_3slice(-4, 0, 0, 100);
  draw_9slice(-1, 0, 0, 100, 100);
  EXPECT_TRUE(gfx->pieces.empty());
}

using SurfaceTest = Fixture;

TEST_F(SurfaceTest, NothingIsMadeWithoutSizes) {
  init_ui_surfaces(3);
  EXPECT_EQ(ui_surface(), (std::vector<int>{-4, -4, -4}));
  EXPECT_FALSE(gfx->auto_draw_app_surface());
  confirm_ui_surface0();
  EXPECT_EQ(ui_surface()[0], -4);
}

// Surfaces 0 and 2 share the first pair of sizes, and surface 1 takes the second pair.
TEST_F(SurfaceTest, SizesAreTheOnesHandedOverAndALostSurfaceIsMadeAgain) {
  init_ui_surfaces(3);
  set_ui_surface_sizes(world, UiSurfaceSizes{736, 414, 1472, 828});
  confirm_ui_surface0();
  confirm_ui_surface1();
  confirm_ui_surface2();
  struct Case {
    int index;
    int w, h;
  };
  const Case made[] = {{0, 736, 414}, {1, 1472, 828}, {2, 736, 414}};
  for (const Case& c : made) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(gfx->SurfaceWidth(ui_surface()[c.index]), c.w);
    EXPECT_EQ(gfx->SurfaceHeight(ui_surface()[c.index]), c.h);
  }
  const int first = ui_surface()[0];
  confirm_ui_surface0();
  EXPECT_EQ(ui_surface()[0], first) << "an existing surface is kept";

  gfx->LoseSurfaces();  // the app went to the background
  // New sizes arrive before the confirm, so the surface made again must use these and not the ones
  // it had when it was lost.
  set_ui_surface_sizes(world, UiSurfaceSizes{693, 520, 1472, 828});
  confirm_ui_surface0();
  EXPECT_NE(ui_surface()[0], first);
  EXPECT_EQ(gfx->SurfaceWidth(ui_surface()[0]), 693);
  EXPECT_EQ(gfx->SurfaceHeight(ui_surface()[0]), 520);

  // Surface 1 was lost too and has not been confirmed since, so the resize has to make it before
  // it can have a width.
  resize_ui_surface1();
  EXPECT_EQ(gfx->SurfaceWidth(ui_surface()[1]), 1472) << "resize confirms first";
  set_ui_surface_sizes(world, UiSurfaceSizes{693, 520, 800, 600});
  resize_ui_surface1();
  EXPECT_EQ(gfx->SurfaceWidth(ui_surface()[1]), 800);
  EXPECT_EQ(gfx->SurfaceHeight(ui_surface()[1]), 600);
}

}  // namespace
