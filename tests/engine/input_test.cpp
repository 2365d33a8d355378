/*
 * Feeds scripted touches and keys to an engine world and checks what its input object reports
 * afterwards. Events given to the ScriptedInput show up once the world has run a frame, so a test
 * scripts events, runs a frame and then reads world.input(). Pressed and released are edges that
 * last one frame, while held and position carry over. Drag reports are built on the same touches
 * and are compared as a whole list per frame.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/headless/scripted_input.h"
#include "engine/world.h"

namespace {

// The world owns the scripted input and the raw pointer is a second way to reach it, usable for as
// long as the rig lives.
struct InputRig {
  eng::World world;
  eng::ScriptedInput* input;
  InputRig() {
    auto owned = std::make_unique<eng::ScriptedInput>();
    // Taken before the move, because owned is null once the world has it.
    input = owned.get();
    world.set_input(std::move(owned));
  }
  void Frame() { world.RunFrame(); }
};

TEST(Input, PressedAndReleasedHoldForOneFrameOnly) {
  InputRig r;
  r.input->Press(0, 10, 20);
  r.Frame();
  EXPECT_TRUE(r.world.input().TouchPressed(0));
  EXPECT_TRUE(r.world.input().TouchHeld(0));
  EXPECT_DOUBLE_EQ(r.world.input().TouchX(0), 10);
  EXPECT_DOUBLE_EQ(r.world.input().TouchY(0), 20);
  // Nothing was scripted for this frame, so the press edge is gone while the held state stays.
  r.Frame();
  EXPECT_FALSE(r.world.input().TouchPressed(0));
  EXPECT_TRUE(r.world.input().TouchHeld(0));
  r.input->Press(0, 30, 30);  // a second down while held is no new press
  r.Frame();
  EXPECT_FALSE(r.world.input().TouchPressed(0));
  r.input->Release(0);
  r.Frame();
  EXPECT_TRUE(r.world.input().TouchReleased(0));
  EXPECT_FALSE(r.world.input().TouchHeld(0));
  r.input->Release(0);  // up again without a down: nothing
  r.Frame();
  EXPECT_FALSE(r.world.input().TouchReleased(0));
}

// Both edges must survive although the touch is already up when the frame is read. The position is
// the one of the release, 6, and not the 5 of the press.
TEST(Input, ATapWithinOneFrameIsBothPressedAndReleased) {
  InputRig r;
  r.input->Press(1, 5, 5);
  r.input->Release(1, 6, 5);
  r.Frame();
  const eng::Input& in = r.world.input();
  EXPECT_TRUE(in.TouchPressed(1));
  EXPECT_TRUE(in.TouchReleased(1));
  EXPECT_FALSE(in.TouchHeld(1));
  EXPECT_DOUBLE_EQ(in.TouchX(1), 6);
  EXPECT_FALSE(in.TouchPressed(0));
}

// Escape and backspace set the back state in addition to their own key state. The other keys must
// leave it alone.
TEST(Input, KeysAndTheBackKey) {
  struct Case {
    int key;
    bool back;
  };
  const Case cases[] = {{eng::kKeyEscape, true},
                        {eng::kKeyBackspace, true},
                        {eng::kKeySpace, false},
                        {eng::kKeyLeft, false},
                        {eng::kKeyDown, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    InputRig r;
    // Taken before the first frame and read after each later one, so the reference has to show the
    // current state and not a snapshot.
    const eng::Input& in = r.world.input();
    r.input->KeyDown(c.key);
    r.input->KeyDown(c.key);  // auto-repeat
    r.Frame();
    EXPECT_TRUE(in.KeyPressed(c.key));
    EXPECT_TRUE(in.KeyHeld(c.key));
    EXPECT_EQ(in.BackPressed(), c.back);
    r.Frame();
    EXPECT_FALSE(in.KeyPressed(c.key));
    EXPECT_TRUE(in.KeyHeld(c.key));
    r.input->KeyUp(c.key);
    r.Frame();
    EXPECT_TRUE(in.KeyReleased(c.key));
    EXPECT_EQ(in.BackReleased(), c.back);
    EXPECT_FALSE(in.KeyHeld(c.key));
    r.Frame();
    EXPECT_FALSE(in.KeyReleased(c.key));
  }
}

TEST(Input, OutOfRangeTouchesAndKeysAreNeverHeld) {
  InputRig r;
  // Index 5 is already past the end, as is -1 before the start. These calls must be dropped
  // without harm, and TouchX then gives 0 instead of the 1 passed here.
  r.input->Press(5, 1, 1);
  r.input->Press(-1, 1, 1);
  r.input->KeyDown(300);
  r.input->KeyDown(-2);
  r.Frame();
  const eng::Input& in = r.world.input();
  for (int t : {-1, 5, 99}) {
    EXPECT_FALSE(in.TouchHeld(t));
    EXPECT_FALSE(in.TouchPressed(t));
    EXPECT_DOUBLE_EQ(in.TouchX(t), 0);
  }
  EXPECT_FALSE(in.KeyHeld(300));
  EXPECT_FALSE(in.KeyPressed(-2));
}

TEST(Input, GuiPositionsGoThroughTheCamerasMapping) {
  InputRig r;
  r.input->Press(0, 100, 50);
  r.Frame();
  EXPECT_DOUBLE_EQ(r.world.input().GuiX(0), 100);  // identity by default
  // No frame runs between setting the mapping and reading, so the mapping is applied on reading to
  // the stored position: (100, 50) becomes 100 / 2 = 50 and 50 / 2 + 10 = 35.
  r.world.input().SetGuiMapping([](double x, double y) {
    return eng::GuiPoint{x / 2, y / 2 + 10};
  });
  EXPECT_DOUBLE_EQ(r.world.input().GuiX(0), 50);
  EXPECT_DOUBLE_EQ(r.world.input().GuiY(0), 35);
  // The mouse is followed while no button is down.
  r.input->Release(0);
  // Follows the release in the same frame and still counts: 20 / 2 = 10.
  r.input->Move(0, 20, 20);
  r.Frame();
  EXPECT_DOUBLE_EQ(r.world.input().GuiX(0), 10);
}

using eng::DragPhase;
// An expected drag report. The position and the difference are in GUI pixels, and dx and dy are
// compared with diff_x and diff_y.
struct Report {
  DragPhase phase;
  double x, y, dx, dy;
};

void ExpectReports(const eng::Input& in, const std::vector<Report>& want) {
  const auto& got = in.drags();
  // Guards the indexing below. A failed ASSERT leaves just this helper, and the calling test goes
  // on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].phase, want[i].phase);
    EXPECT_DOUBLE_EQ(got[i].x, want[i].x);
    EXPECT_DOUBLE_EQ(got[i].y, want[i].y);
    EXPECT_DOUBLE_EQ(got[i].diff_x, want[i].dx);
    EXPECT_DOUBLE_EQ(got[i].diff_y, want[i].dy);
  }
}

TEST(Input, DragReportsStartMovesAndEnd) {
  InputRig r;
  const eng::Input& in = r.world.input();
  r.input->Press(0, 100, 100);
  r.Frame();
  ExpectReports(in, {});
  r.input->Move(0, 104, 100);  // within the threshold: still a press
  r.Frame();
  ExpectReports(in, {});
  // At 10 pixels from the press the drag begins. One frame then gives two reports: a start at the
  // press point with no difference, and a move holding the whole way from there.
  r.input->Move(0, 110, 100);
  r.Frame();
  ExpectReports(in, {{DragPhase::kStart, 100, 100, 0, 0}, {DragPhase::kMove, 110, 100, 10, 0}});
  r.input->Move(0, 112, 101);
  r.input->Move(0, 115, 102);  // several moves in a frame make one report
  r.Frame();
  // The difference is measured from the last frame's position (110, 100), not from the last event:
  // 115 - 110 = 5 and 102 - 100 = 2.
  ExpectReports(in, {{DragPhase::kMove, 115, 102, 5, 2}});
  // The touch is still down, but a frame without movement makes no report.
  r.Frame();
  ExpectReports(in, {});
  r.input->Move(0, 125, 102);
  r.input->Release(0);
  r.Frame();
  // Movement and release in one frame give a move and then an end, and the end repeats the move's
  // difference of 10.
  ExpectReports(in, {{DragPhase::kMove, 125, 102, 10, 0}, {DragPhase::kEnd, 125, 102, 10, 0}});
  r.Frame();
  ExpectReports(in, {});
}

// The end report's difference depends on the last two frames. Moving from 70 to 50 while lifting
// gives -20. Lifting one frame after the move from 100 to 70 still gives -30, and a frame of rest
// in between brings it to 0.
TEST(Input, DragEndCarriesTheLastFramesMovement) {
  struct Case {
    const char* name;
    bool move_when_lifting;
    int idle_frames;  // frames without movement before the release
    double end_dx;
  };
  const Case cases[] = {{"moved while lifting", true, 0, -20},
                        {"lifted right after moving", false, 0, -30},
                        {"rested a frame first", false, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputRig r;
    r.input->Press(0, 100, 0);
    r.Frame();
    r.input->Move(0, 70, 0);
    r.Frame();
    for (int i = 0; i < c.idle_frames; ++i) r.Frame();
    if (c.move_when_lifting) r.input->Move(0, 50, 0);
    r.input->Release(0);
    r.Frame();
    const auto& d = r.world.input().drags();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back().phase, DragPhase::kEnd);
    EXPECT_DOUBLE_EQ(d.back().diff_x, c.end_dx);
  }
}

TEST(Input, DragDeltasAreInGuiPixels) {
  InputRig r;
  r.world.input().SetGuiMapping([](double x, double y) { return eng::GuiPoint{x / 2, y / 2}; });
  r.input->Press(2, 100, 100);
  r.Frame();
  // The threshold is measured after the mapping. The same 10 raw pixels start a drag under the
  // identity mapping, but here they are halved.
  r.input->Move(2, 110, 100);  // 5 GUI px: not yet a drag
  r.Frame();
  ExpectReports(r.world.input(), {});
  r.input->Move(2, 120, 90);
  r.Frame();
  // Raw (100, 100) and (120, 90) map to (50, 50) and (60, 45), so the difference is (10, -5).
  ExpectReports(r.world.input(),
                {{DragPhase::kStart, 50, 50, 0, 0}, {DragPhase::kMove, 60, 45, 10, -5}});
  EXPECT_EQ(r.world.input().drags()[0].touch, 2);
}

}  // namespace
