// The touch sticks: claiming a touch, the firing distance, taps, letting go,
// the two regions, their size, and steering the avatar.
#include <gtest/gtest.h>

#include <cmath>

#include "objects/oCam.h"
#include "support/play_world.h"

namespace {

constexpr double kFrameMs = 10;

struct Sticks : PlayWorld {
  // The controller sets the regions: the move stick everywhere, the other the right half.
  Sticks() { Run(1, kFrameMs); }
  // Looked up on each call, so nothing here holds a pointer to a stick across frames.
  oVS_Move& move() { return *world.First<oVS_Move>(); }
  oVS_Attack& attack() { return *world.First<oVS_Attack>(); }
};

TEST(VirtualStick, AnAxisFiresPastFifteenPixels) {
  struct Case {
    double dx, dy;
    bool up, down, left, right;
  };
  // Exactly 15 px is not enough, 16 is. The vertical axis grows downwards, so -16 means up. In the
  // last case both axes are past the distance, yet 30 beats 20 and up fires alone.
  const Case cases[] = {
      {15, 0, false, false, false, false},
      {16, 0, false, false, false, true},
      {-16, 0, false, false, true, false},
      {0, 16, false, true, false, false},
      {0, -16, true, false, false, false},
      {20, -30, true, false, false, false},  // the stronger axis wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    Sticks w;
    // The press gets a frame of its own: the stick claims the touch there, and the later move is
    // measured from this place.
    w.input->Press(0, 200, 200);
    w.Run(1, kFrameMs);
    ASSERT_TRUE(w.move().tracking());
    w.input->Move(0, 200 + c.dx, 200 + c.dy);
    w.Run(1, kFrameMs);
    EXPECT_EQ(w.move().up, c.up);
    EXPECT_EQ(w.move().down, c.down);
    EXPECT_EQ(w.move().left, c.left);
    EXPECT_EQ(w.move().right, c.right);
    // The direction is set even at 15 px, where none of the four flags fires.
    ASSERT_TRUE(w.move().axis_dir);
    // Degrees run counter-clockwise from the right, so the vertical distance is negated, and the
    // sum is wrapped into 0 to 360. For (0, 16), straight down, -90 becomes 270.
    EXPECT_NEAR(*w.move().axis_dir, std::fmod(std::atan2(-c.dy, c.dx) * 180 / M_PI + 360, 360),
                1e-9);
  }
}

TEST(VirtualStick, AShortTouchWithoutADirectionIsATapInItsReleaseFrame) {
  struct Case {
    int frames_held;
    double swipe;
    bool tap;
  };
  // 10 frames are 100 ms and pass as a tap, 30 are 300 ms and too long. A swipe of 40 px has a
  // direction, so a short hold doesn't help it.
  const Case cases[] = {{10, 0, true}, {30, 0, false}, {10, 40, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames_held);
    Sticks w;
    w.input->Press(0, 200, 200);
    w.Run(1, kFrameMs);
    if (c.swipe > 0) w.input->Move(0, 200 + c.swipe, 200);
    // The frame of the press counts as held too, hence one less here.
    w.Run(c.frames_held - 1, kFrameMs);
    EXPECT_FALSE(w.move().tap);
    w.input->Release(0);
    // The tap shows in the frame that sees the release and is gone in the next, so code that wants
    // it has to read it in that frame.
    w.Run(1, kFrameMs);
    EXPECT_EQ(w.move().tap, c.tap);
    w.Run(1, kFrameMs);
    EXPECT_FALSE(w.move().tap);
  }
}

TEST(VirtualStick, LetsGoOfAJumpBeyondHalfTheRegionAndOfANewPress) {
  Sticks w;
  const double half = w.move().tw / 2;
  w.input->Press(0, 100, 200);
  w.Run(2, kFrameMs);
  // One pixel over half the region's width, covered within a single frame.
  w.input->Move(0, 100 + half + 1, 200);  // another finger took the touch number
  w.Run(1, kFrameMs);
  EXPECT_FALSE(w.move().tracking());
  // The claim on touch 0 has to be given up together with the tracking, or the touch would stay
  // taken.
  EXPECT_EQ(w.world.Get<VirtualStickClaims>().device_status[0], 0);
}

TEST(VirtualStick, ATouchStartingOutsideARegionIsNeverItsEvenInside) {
  Sticks w;
  const double mid = w.attack().tx;
  ASSERT_GT(mid, 0);  // the second stick keeps the right half
  // Starts 50 px left of the second region and then moves 50 px inside it. The place of the press
  // decides, so the touch stays with the move stick, whose region covers both places.
  w.input->Press(0, mid - 50, 200);
  w.Run(1, kFrameMs);
  w.input->Move(0, mid + 50, 200);
  w.Run(3, kFrameMs);
  EXPECT_FALSE(w.attack().tracking());
  EXPECT_TRUE(w.move().tracking());
}

TEST(VirtualStick, OneTouchInBothRegionsGoesToTheStickThatRunsFirst) {
  Sticks w;
  w.input->Press(0, w.attack().tx + 50, 200);
  w.Run(1, kFrameMs);
  EXPECT_TRUE(w.move().tracking());
  EXPECT_FALSE(w.attack().tracking());
  // A second finger there is the second stick's.
  w.input->Press(1, w.attack().tx + 80, 100);
  w.Run(1, kFrameMs);
  // Holds the number of the touch, here the second finger's, not a yes or no.
  EXPECT_EQ(w.attack().tracking_device, 1);
}

TEST(VirtualStick, RegionsByModeAndFollowingTheInterfaceSizeAFrameLater) {
  PlayWorld w;
  w.Run(1, kFrameMs);
  struct Case {
    int mode;
    double move_left, attack_left;  // fractions of the width
  };
  // Mode 0 starts the second stick's region in the middle, mode 1 swaps the two left edges. The
  // checks run no frame in between, so a reset takes effect at once.
  const Case cases[] = {{0, 0, 0.5}, {1, 0.5, 0}};
  const double gw = w.world.graphics().gui_width();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    w.gc->ResetVirtualStickRegions(c.mode);
    EXPECT_EQ(w.world.First<oVS_Move>()->tx, gw * c.move_left);
    EXPECT_EQ(w.world.First<oVS_Attack>()->tx, gw * c.attack_left);
  }
  w.gc->ResetVirtualStickRegions(0);
  oCam* cam = w.world.Create<oCam>();
  cam->device_display = CamSize{1024, 768};  // 4:3: 693 x 520
  w.Run(1, kFrameMs);                        // sizes measured
  EXPECT_EQ(w.world.graphics().gui_width(), 693);
  // The interface is already 693 wide here while the stick still has the old width. Code that
  // relies on both has to allow for that one frame.
  EXPECT_EQ(w.world.First<oVS_Move>()->tw, gw);
  w.Run(1, kFrameMs);  // one frame later
  EXPECT_EQ(w.world.First<oVS_Move>()->tw, 693);
  EXPECT_EQ(w.world.First<oVS_Attack>()->tx, 693 * 0.5);
  EXPECT_EQ(w.world.First<oVS_Move>()->th, 520);
}

TEST(VirtualStick, TheAvatarKeepsGoingTheWayOfTheLastSwipe) {
  PlayWorld w;
  w.Run(1, kFrameMs);
  oPlayer& me = *w.avatar();
  w.input->Press(0, 200, 200);
  w.Run(1, kFrameMs);
  w.input->Move(0, 200, 170);  // up
  w.Run(1, kFrameMs);
  // Read after the swipe's own frame, so just the ten resting frames are measured: 2.4 px each, 24
  // px upwards.
  const double y0 = me.y;
  w.Run(10, kFrameMs);  // the finger rests; the anchor trails it at 14 px
  EXPECT_NEAR(me.y, y0 - 10 * 2.4, 1e-6);
  // A trail of 14 px is below the 15 px needed to fire, so up is held over from the swipe and not
  // fired anew.
  EXPECT_TRUE(w.world.First<oVS_Move>()->up);
  w.input->Release(0);
  w.Run(1, kFrameMs);
  // Read after the release frame, so a last step taken in that frame would not fail the check.
  const double y1 = me.y;
  w.Run(3, kFrameMs);
  EXPECT_EQ(me.y, y1);
}

}  // namespace
