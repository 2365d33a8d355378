/*
 * Checks the camera's sizes, its shake, its follow movement and the way it composes the screen, by
 * running the engine's world frame by frame. The fixture starts a 900 x 520 room, prepares three
 * interface surfaces and creates a camera, whose start width of 552 lasts until the first
 * RunFrame. A test that needs another display therefore sets device_display before that frame. Two
 * tests build a world of their own: one records the surfaces drawn, the other logs the timers.
 */
#include "objects/oCam.h"

#include <gtest/gtest.h>

#include "core/init.h"
#include "engine/world.h"
#include "support/recording_graphics.h"
#include "ui/ui_element_fn.h"

namespace {

TEST(CamLogicalSize, FromTheDisplaysAspect) {
  struct Case {
    const char* name;
    int dw, dh;
    int w, h;
  };
  // Worked sizes: at 16:9 the height is 414 and the width 414 * 1920 / 1080 = 736; at 4:3 the
  // height is 520 and the width 693. In between, 16:10 lies 40% of the way from 16:9 to 4:3, and
  // 456 lies about 40% of the way from 414 to 520. Beyond both ends the height stays put and the
  // width alone follows the aspect.
  const Case cases[] = {
      {"16:9", 1920, 1080, 736, 414},
      {"4:3", 1024, 768, 693, 520},
      {"16:10", 1280, 800, 730, 456},
      {"lower than 414 keeps its size", 711, 400, 711, 400},
      {"exactly 414 high is scaled", 736, 414, 736, 414},
      {"desktop window", 750, 414, 750, 414},
      {"wider than 16:9", 2520, 1080, 966, 414},
      {"taller than 4:3", 900, 900, 520, 520},
      {"a sliver keeps one pixel of width", 1, 2000, 1, 520},
      {"no display: the start size", 0, 0, 552, 414},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CamSize s = CamLogicalSize(c.dw, c.dh);
    EXPECT_EQ(s.width, c.w);
    EXPECT_EQ(s.height, c.h);
  }
}

struct CamFixture : ::testing::Test {
  CamFixture() {
    world.SetRooms({eng::RoomDef{0, "Room0", 900, 520, {{"Instances", 0}, {"UI_grid", 10}}, {}}});
    world.StartRoom(0);
    init_ui_surfaces(3);
    cam = world.Create<oCam>();
  }
  eng::World world;
  // Declared after the world and before the constructor body runs, so that free functions such as
  // init_ui_surfaces find this world as the current one. It also ends before the world is
  // destroyed.
  eng::World::Scope scope{world};
  oCam* cam = nullptr;
};

TEST_F(CamFixture, DesktopSizesOneFrameAfterCreation) {
  EXPECT_EQ(cam->current_width, 552);
  world.RunFrame();
  EXPECT_EQ(cam->current_width, 750);
  EXPECT_EQ(cam->current_height, 414);
  EXPECT_EQ(cam->display_width, 750);
  EXPECT_DOUBLE_EQ(world.Get<RuqGlobals>().display_scale, 1);
  EXPECT_EQ(world.graphics().display_width(), 750);
  EXPECT_EQ(world.graphics().gui_width(), 750);
  EXPECT_TRUE(world.log().Contains("Room0== h:414|w:750 s:1"));
  EXPECT_TRUE(world.log().Contains("Display h:414|w:750"));
  // The surfaces are made at their sizes by the pre-draw.
  eng::Graphics& g = world.graphics();
  EXPECT_EQ(g.SurfaceWidth(ui_surface()[0]), 750);
  EXPECT_EQ(g.SurfaceWidth(ui_surface()[1]), 750);
}

TEST_F(CamFixture, HandsItsSizesToTheSurfacesUntilItGoes) {
  cam->device_display = CamSize{1920, 1080};
  world.RunFrame();
  const std::optional<UiSurfaceSizes>& sizes = world.Get<UiSurfaceState>().sizes;
  ASSERT_TRUE(sizes.has_value());
  EXPECT_EQ(sizes->logical_width, 736);
  EXPECT_EQ(sizes->display_width, 1920);
  // No frame runs between this and the next check, so the camera has to withdraw its sizes as part
  // of its own destruction.
  world.Destroy(cam);
  EXPECT_FALSE(world.Get<UiSurfaceState>().sizes.has_value());
  // The surface made in the frame above still exists; without freeing it, the last check could not
  // tell whether confirm_ui_surface0 made one.
  world.graphics().FreeSurface(ui_surface()[0]);
  confirm_ui_surface0();
  EXPECT_FALSE(world.graphics().SurfaceExists(ui_surface()[0]))
      << "nothing is made without a camera";
}

TEST_F(CamFixture, ShakeAndBlendFlagReachTheFirstCamera) {
  world.Destroy(cam);
  set_ui_surf0_blendenable(false);  // no camera: nothing happens
  ScreenShake();
  cam = world.Create<oCam>();
  set_ui_surf0_blendenable(false);
  EXPECT_FALSE(cam->ui_surf0_blendenable);
  ScreenShake();
  // No frame has passed since the shake, so it still has its full strength of 6.
  EXPECT_DOUBLE_EQ(cam->_shake_remain, 6);
}

TEST_F(CamFixture, PhoneDisplayScalesTheFrame) {
  cam->device_display = CamSize{1920, 1080};
  world.RunFrame();
  EXPECT_EQ(cam->current_width, 736);
  // 1920 / 736 is about 2.61 display pixels for one logical pixel. Surface 1 alone is made 1920
  // wide; the others stay at 736 and are enlarged when composed.
  EXPECT_DOUBLE_EQ(world.Get<RuqGlobals>().display_scale, 1920.0 / 736);
  eng::Graphics& g = world.graphics();
  EXPECT_EQ(g.SurfaceWidth(g.app_surface()), 736);
  EXPECT_EQ(g.SurfaceWidth(ui_surface()[0]), 736);
  EXPECT_EQ(g.SurfaceWidth(ui_surface()[1]), 1920);
  EXPECT_EQ(g.SurfaceWidth(ui_surface()[2]), 736);
  EXPECT_NEAR(g.DisplayToGuiX(1920), 736, 1e-9);
  EXPECT_NEAR(world.input().ToGui(960, 540).x, 368, 1e-9);
}

TEST_F(CamFixture, ShakeFadesOverOneSecondAndRestarts) {
  world.RunFrame();
  cam->DoShake();
  world.RunFrame();
  // The strength falls by 6 per second, so one frame at 60 per second takes 0.1 and leaves 5.9.
  EXPECT_NEAR(cam->_shake_remain, 6 - 6.0 / 60, 1e-9);
  EXPECT_LE(std::abs(cam->_shake_xoff), 6);
  EXPECT_LE(std::abs(cam->_shake_yoff), 6);
  // These frames bring the strength to about 2.9, well below the start, so that a restart can be
  // told from a shake that merely goes on.
  for (int i = 0; i < 30; ++i) world.RunFrame();
  cam->DoShake();
  EXPECT_DOUBLE_EQ(cam->_shake_remain, 6) << "a shake during a shake restarts at full strength";
  // Sixty steps of 0.1 cover the fade; the extra frame absorbs rounding, and the strength must
  // stop at exactly 0 instead of going below it. The offset is checked after one more frame.
  for (int i = 0; i < 61; ++i) world.RunFrame();
  EXPECT_DOUBLE_EQ(cam->_shake_remain, 0);
  world.RunFrame();
  EXPECT_EQ(cam->_shake_xoff, 0);
}

TEST_F(CamFixture, FollowEasesToTheClampedTargetAndStops) {
  world.RunFrame();  // sizes: 750 x 414 in a 900 x 520 room
  struct Case {
    const char* name;
    double fx, fy;
    double tx, ty;  // the view's target
  };
  // A target is the followed point minus half the view: 450 - 375 = 75 and 260 - 207 = 53. The
  // room leaves 900 - 750 = 150 px of horizontal travel, and the 6 px margin limits x to 6..144,
  // so 2000 ends at 144.
  const Case cases[] = {
      {"centred on the point", 450, 260, 75, 53},
      {"clamped 6 px inside the room", 2000, -500, 144, 6},
      {"clamped at the top left", 0, 0, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from 0 makes the first step a plain tenth of the target, for example 7.5 of 75.
    cam->view_x = cam->view_y = 0;
    cam->_follow_x = c.fx;
    cam->_follow_y = c.fy;
    world.RunFrame();
    EXPECT_NEAR(cam->view_x, c.tx * 0.1, 1e-9);
    EXPECT_NEAR(cam->view_y, c.ty * 0.1, 1e-9);
    for (int i = 0; i < 200 && cam->_follow_x; ++i) {
      // Set before the frame, not after it: the camera clears the value once it arrives, and the
      // loop condition has to see it empty.
      cam->_follow_x = c.fx;  // the avatar sets it every update
      cam->_follow_y = c.fy;
      world.RunFrame();
    }
    EXPECT_FALSE(cam->_follow_x.has_value()) << "cleared once reached";
    EXPECT_NEAR(cam->view_x, c.tx, 2);
    EXPECT_NEAR(cam->view_y, c.ty, 2);
    EXPECT_EQ(world.graphics().view_x(), cam->view_x);
  }
}

TEST_F(CamFixture, CrossedBoundsCentreTheView) {
  // With a view as tall as the room, the vertical limits become 6 and 520 - 520 - 6 = -6. They
  // have crossed, so the view is centred at y 0. Horizontally 450 - 346.5 = 103.5 lies within its
  // limits.
  cam->device_display = CamSize{1024, 768};  // 693 x 520: as tall as the field
  world.RunFrame();
  cam->view_x = 100;
  cam->view_y = 0;
  cam->_follow_x = 450;
  cam->_follow_y = 100;
  // The point is set once here and must last over several frames: from 100, steps of a tenth need
  // six frames to come within 2 px of 103.5.
  for (int i = 0; i < 200 && cam->_follow_x; ++i) world.RunFrame();
  EXPECT_NEAR(cam->view_y, 0, 1e-9);
  EXPECT_NEAR(cam->view_x, 103.5, 2);
}

TEST_F(CamFixture, ScreenshotIsMadeAtDisplayResolution) {
  cam->device_display = CamSize{1920, 1080};
  world.RunFrame();
  eng::Graphics& g = world.graphics();
  // The caller owns the returned sprite and has to delete it.
  const int spr = cam->GetScreenshot();
  ASSERT_GE(spr, 0);
  EXPECT_EQ(g.SpriteWidth(spr), 1920);
  EXPECT_EQ(g.SpriteHeight(spr), 1080);
  EXPECT_EQ(g.sprite(spr)->xorigin, 0);
  g.DeleteSprite(spr);
  EXPECT_FALSE(g.SpriteExists(spr));
}

TEST(CamComposition, GameImageThenSurfacesInOrderWithTheirScales) {
  eng::World world;
  auto rec = std::make_unique<RecordingGraphics>();
  // Taken before the move, because the world owns the recorder afterwards; the pointer is valid as
  // long as the world keeps it.
  RecordingGraphics* gfx = rec.get();
  world.set_graphics(std::move(rec));
  eng::World::Scope scope(world);
  world.SetRooms({eng::RoomDef{0, "Room0", 900, 520, {{"Instances", 0}}, {}}});
  world.StartRoom(0);
  init_ui_surfaces(3);
  oCam* cam = world.Create<oCam>();
  cam->device_display = CamSize{1920, 1080};  // 736 x 414 logical
  world.RunFrame();
  cam->ui_surf0_blendenable = false;
  cam->_shake_xoff = 3;
  cam->_shake_yoff = -2;
  // The frame above has already recorded its own draws. Calling OnPostDraw directly gives exactly
  // one composition and leaves the shake offsets set by hand untouched by a step.
  gfx->surfaces_drawn.clear();
  gfx->BeginPhase(eng::DrawPhase::kPostDraw);  // on the screen, in display pixels
  cam->OnPostDraw();
  const double s = 1920.0 / 736;
  struct Want {
    const char* name;
    int id;
    double x, y, scale;
    bool blend, filter;
  };
  // The shake moves the game image alone, by 3 and -2 display pixels that are not multiplied by
  // the scale. Texts are already at display size, hence scale 1 and no filtering. Sprites go
  // without blending because the flag was cleared above.
  const Want want[] = {
      {"game image", gfx->app_surface(), 3, -2, s, false, true},
      {"sprites", ui_surface()[0], 0, 0, s, false, true},
      {"texts", ui_surface()[1], 0, 0, 1, true, false},
      {"particles", ui_surface()[2], 0, 0, s, true, false},
  };
  ASSERT_EQ(gfx->surfaces_drawn.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(want[i].name);
    const DrawnSurface& d = gfx->surfaces_drawn[i];
    EXPECT_EQ(d.id, want[i].id);
    EXPECT_DOUBLE_EQ(d.x, want[i].x);
    EXPECT_DOUBLE_EQ(d.y, want[i].y);
    EXPECT_DOUBLE_EQ(d.xscale, want[i].scale);
    EXPECT_DOUBLE_EQ(d.yscale, want[i].scale);
    EXPECT_EQ(d.blend, want[i].blend);
    EXPECT_EQ(d.filter, want[i].filter);
  }
}

// Records which timers ran in which frame.
class oCamProbe : public oCam {
  ENG_OBJECT(oCamProbe, oCam)
 public:
  void OnAlarm(int index) override {
    // Noted before the base handler runs, which still has to do the camera's work for the timer.
    fired.push_back({world().frame(), index});
    oCam::OnAlarm(index);
  }
  std::vector<std::pair<std::uint64_t, int>> fired;
};

TEST(CamTimers, RelayoutAndCentringComeOneFrameAfterTheResize) {
  eng::World world;
  eng::World::Scope scope(world);
  world.SetRooms({eng::RoomDef{0, "Room0", 900, 520, {{"Instances", 0}}, {}}});
  world.StartRoom(0);
  init_ui_surfaces(3);
  auto* cam = world.Create<oCamProbe>();
  const std::uint64_t first = world.frame();
  // Two frames more than the timers need, so that one that armed itself again would add an entry
  // and break the exact comparison.
  for (int i = 0; i < 4; ++i) world.RunFrame();
  // Timer 1 (sizes) in the first frame; timers 0 (centring) and 2 (relayout)
  // in the next one.
  const std::vector<std::pair<std::uint64_t, int>> want = {
      {first, 1}, {first + 1, 0}, {first + 1, 2}};
  EXPECT_EQ(cam->fired, want);
}

TEST_F(CamFixture, LivesAcrossRoomsAndResizesAfterEach) {
  world.RunFrame();
  world.SetRooms({eng::RoomDef{0, "Room0", 900, 520, {}, {}},
                  eng::RoomDef{1, "Room1", 900, 520, {{"UI_grid", 0}}, {}}});
  world.RoomGoto(1);
  world.RunFrame();
  ASSERT_TRUE(world.Exists(cam->id()));
  // Drops the lines of the frame that changed rooms, so the size line below has to come from the
  // frame after it.
  world.log().Clear();
  world.RunFrame();
  EXPECT_TRUE(world.log().Contains("Room1== h:414|w:750 s:1"));
  EXPECT_FALSE(world.FindLayer("UI_grid")->visible);
}

}  // namespace
