#include "ui/oUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/kvle_events.h"
#include "core/twerp.h"
#include "engine/anim_curve.h"
#include "engine/world.h"
#include "objects/oCam.h"
#include "support/recording_graphics.h"
#include "ui/ui_element_fn.h"

namespace {

// Hears the widget state events and notes "state@frame".
class oStateListener : public eng::Instance {
  ENG_OBJECT(oStateListener, eng::Instance)
 public:
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override {
    // Listeners are registered for the whole widget type, so events of other widgets have to be
    // filtered out by id.
    if (sender && sender->id() == widget) {
      // "3@1" means that state 3 was heard in frame 1. The tests that care about order alone cut
      // the part from the @ on.
      heard.push_back(params.Get("id").ToString() + "@" + std::to_string(world().frame()));
    }
  }
  eng::InstanceId widget = eng::kNoInstance;
  std::vector<std::string> heard;
};
ENG_REGISTER(oStateListener);

struct UiWorld {
  UiWorld() : scope(world) {
    auto g = std::make_unique<RecordingGraphics>();
    // The world takes ownership on the next line; this plain pointer lets the tests read the
    // recording and is good as long as the world lives.
    gfx = g.get();
    world.set_graphics(std::move(g));
    init_ui_surfaces(3);
  }
  // Makes a widget with its own listener. A second call points `listener` at the new one, so use
  // it once per world when the events matter.
  oUI* Widget(double x = 100, double y = 50) {
    oUI* w = world.Create<oUI>(x, y);
    listener = world.Create<oStateListener>();
    listener->widget = w->id();
    kvle_addEventListener(oUI::StaticType(), listener);
    return w;
  }
  // Frames of 0.1 s.
  void Run(int frames = 1) {
    for (int k = 0; k < frames; ++k) world.RunFrame(0.1);
  }
  // The world is declared before its scope, so it is built first and destroyed last.
  eng::World world;
  eng::World::Scope scope;
  RecordingGraphics* gfx = nullptr;
  oStateListener* listener = nullptr;
};

TEST(WidgetBase, ADelayedActivationWaitsThenSlidesInWithAnOvershoot) {
  UiWorld u;
  oUI* w = u.Widget();
  w->time_delay = 0.3;
  u.Run();  // frame 0: hidden, at its place above the top edge
  // With no height the offset is -(50 + 0 + 100) = -150, so the widget waits at 50 - 150 = -100.
  const double hidden_y = w->active_pos[1] + w->inactive_offset[1];
  EXPECT_DOUBLE_EQ(w->inactive_offset[1], -(50 + 0 + 100));
  EXPECT_DOUBLE_EQ(w->y, hidden_y);
  ui_element_toggle_active(*w, true);
  std::vector<double> ys, alphas;
  // The delay takes 0.3 s and the movement 0.5 s. Sample 3 is 0.4 s after the request, so 0.1 /
  // 0.5 = 0.2 of the movement.
  for (int k = 0; k < 10; ++k) {
    u.Run();
    ys.push_back(w->y);
    alphas.push_back(w->image_alpha);
  }
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(ys[k], hidden_y) << "still in its delay";
    EXPECT_DOUBLE_EQ(alphas[k], 0);
  }
  // 0.1 s into the movement: t = 0.2 along the back curve.
  EXPECT_NEAR(ys[3], twerp(EASE_OUT_BACK, hidden_y, 50, 0.2), 1e-9);
  // Alpha runs on the same time as the place but along its own curve, so it does not overshoot 1.
  EXPECT_NEAR(alphas[3], twerp(EASE_IN_SINE, 0, 1, 0.2), 1e-9);
  EXPECT_GT(*std::max_element(ys.begin(), ys.end()), 50) << "overshoots its place";
  u.Run();
  EXPECT_EQ(w->state, UI_STATE_ACTIVE);
  EXPECT_DOUBLE_EQ(w->y, 50);
  EXPECT_DOUBLE_EQ(w->image_alpha, 1);
  // Activating raised at the first update, active 0.8 s (8 frames) later.
  EXPECT_EQ(u.listener->heard, (std::vector<std::string>{"3@1", "0@9"}));
}

TEST(WidgetBase, SwitchesThatCrossATransitionTakeEffectAtOnce) {
  UiWorld u;
  oUI* w = u.Widget();
  ui_element_toggle_active(*w, true);
  u.Run(2);
  ui_element_toggle_active(*w, false);  // still sliding in: hidden at once
  EXPECT_EQ(w->state, UI_STATE_HIDDEN);
  // Events are raised by the update, not by the request, so the hidden state needs this frame to
  // be heard before the next switch.
  u.Run();
  ui_element_toggle_active(*w, true);
  u.Run(8);
  ASSERT_EQ(w->state, UI_STATE_ACTIVE);
  // From the active state the same request starts a fade, unlike the one above that came in the
  // middle of the slide.
  ui_element_toggle_active(*w, false);
  u.Run();  // fading out, in place
  EXPECT_EQ(w->state, UI_STATE_DEACTIVATING);
  EXPECT_DOUBLE_EQ(w->y, 50);
  ui_element_toggle_active(*w, true);  // back at once
  EXPECT_EQ(w->state, UI_STATE_ACTIVE);
  u.Run();
  // Off and on before an update: nothing at all.
  ui_element_toggle_active(*w, false);
  ui_element_toggle_active(*w, true);
  u.Run();
  // The frame numbers are dropped because the order of the states is what counts here.
  const std::vector<std::string> states = [&] {
    std::vector<std::string> out;
    for (const std::string& h : u.listener->heard) out.push_back(h.substr(0, h.find('@')));
    return out;
  }();
  // In turn: sliding in, hidden, sliding in, active, fading out, active. The last off and on add
  // nothing.
  EXPECT_EQ(states, (std::vector<std::string>{"3", "2", "3", "0", "1", "0"}));
  EXPECT_EQ(w->image_alpha, 1);
}

TEST(WidgetBase, AnchorsAndInactiveOffsetsFollowTheInterfaceSize) {
  struct Case {
    // Offset types: 0 stays in place, 1 waits above, 2 below, 3 to the left, 4 to the right, each
    // 100 px clear of the edge.
    int anchor, offset_type;
    double gw, gh;
    // The expected place, then the way from it to the hidden place. For anchor 8 at a width of
    // 750, x is 750 - (552 - 540) + 3 = 741.
    double x, y, dx, dy;
  };
  // Placed at (540, 400) on the design canvas, 20 x 10 px; offset (3, -2).
  const Case cases[] = {
      {8, 4, 552, 414, 543, 398, 552 - 543 + 100, 0},
      {8, 0, 750, 414, 741, 398, 0, 0},
      {8, 2, 750, 520, 741, 504, 0, 520 - 504 + 100},
      {4, 3, 750, 414, 642, 398, -(642 + 20 + 100), 0},
      {9, 1, 750, 414, 543, 398, 0, -(398 + 10 + 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.anchor) + " on " + std::to_string(int(c.gw)));
    UiWorld u;
    u.world.graphics().SetGuiSize(c.gw, c.gh);
    oUI* w = u.world.Create<oUI>(540, 400);
    w->width = 20;
    w->height = 10;
    w->anchor = c.anchor;
    w->inactive_offset_type = c.offset_type;
    // Lays the widget out at once, without a frame, so size, anchor and offset type have to be set
    // before it.
    w->SetUIOffset(3, -2);
    EXPECT_DOUBLE_EQ(w->x, c.x);
    EXPECT_DOUBLE_EQ(w->y, c.y);
    EXPECT_DOUBLE_EQ(w->active_pos[0], c.x);
    EXPECT_DOUBLE_EQ(w->inactive_offset[0], c.dx);
    EXPECT_DOUBLE_EQ(w->inactive_offset[1], c.dy);
  }
}

TEST(WidgetBase, DrawsItsSpriteIntoSurfaceZeroUnlessHidden) {
  UiWorld u;
  u.world.Create<oCam>();
  u.Run(3);  // the camera's sizes
  oUI* w = u.world.Create<oUI>(100.4, 50.6);
  w->sprite_index = u.world.graphics().FindSprite("s_icon_gold_s");
  w->is_disabled = true;
  // The camera's frames may have drawn something; what counts starts here.
  u.gfx->pieces.clear();
  u.Run();
  EXPECT_TRUE(u.gfx->pieces.empty()) << "hidden: nothing";
  ui_element_toggle_active(*w, true);
  // Long enough for the slide to end, so the piece recorded next shows the widget at its resting
  // place.
  u.Run(7);
  u.gfx->pieces.clear();
  u.Run();
  ASSERT_EQ(u.gfx->pieces.size(), 1u);
  const DrawnPiece& p = u.gfx->pieces[0];
  EXPECT_EQ(p.target, ui_surface()[0]);
  // Places are rounded to whole pixels when drawn: 100.4 becomes 100 and 50.6 becomes 51.
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 51);
  EXPECT_EQ(p.blend, eng::MakeColor(128, 128, 128)) << "disabled is drawn grey";
  EXPECT_EQ(w->image_blend, eng::kWhite) << "and the blend goes back";
}

TEST(WidgetBase, RoomStartPutsItAtItsLayerDepthPlusTheOffset) {
  UiWorld u;
  eng::RoomDef a, b;
  a.number = 1;
  a.layers = {{"UI_Page", -300}};
  b.number = 2;
  b.layers = {{"Other", 5}};
  u.world.SetRooms({a, b});
  u.world.StartRoom(1);
  oUI* w = u.world.CreateOnLayer<oUI>(0, 0, "UI_Page");
  oUI* plain = u.world.CreateOnLayer<oUI>(0, 0, "UI_Page");
  // Persistent, so that both widgets live through the room changes below.
  w->persistent = plain->persistent = true;
  // Set after creation, so it shows in the depth from the next room start on: -300 + 1 = -299.
  w->layer_depth_offset = 1;
  EXPECT_EQ(w->layer_name, "UI_Page");
  EXPECT_EQ(w->layer_depth_original, -300);
  u.world.StartRoom(1);
  EXPECT_EQ(w->depth, -299);
  EXPECT_EQ(plain->depth, -300) << "no offset: its depth stays";
  u.world.StartRoom(2);  // no layer of that name: the depth at creation
  // The offset is added to the depth kept from creation, not to the current one, which would have
  // drifted to -298.
  EXPECT_EQ(w->depth, -299);
}

// Requests, each before an update: "on", "off", or "run" (one 0.1 s frame).
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::size_t from = 0;
  // A trailing space leaves `from` equal to the size, where substr still gives an empty word and
  // the loop ends.
  while (from <= s.size()) {
    const std::size_t to = s.find(' ', from);
    const std::string word =
        s.substr(from, to == std::string::npos ? std::string::npos : to - from);
    // Doubled spaces and an empty string give no words.
    if (!word.empty()) out.push_back(word);
    if (to == std::string::npos) break;
    from = to + 1;
  }
  return out;
}

TEST(WidgetBase, StatesRequestsAndTime) {
  struct Case {
    const char* name;
    int start;  // brought there first, its events not counted
    double delay;
    int offset_type;
    const char* steps;
    int state;
    const char* events;  // raised during the steps, in order
    double x, y, alpha;  // NaN: between its ends
  };
  // NaN does not equal even itself, so the check below has to ask isnan instead of comparing.
  const double mid = std::nan("");
  // A 20 x 10 widget placed at (100, 50) on a 552 x 414 interface.
  const double above = 50 - (50 + 10 + 100);
  const Case cases[] = {
      {"in its delay", UI_STATE_HIDDEN, 0.3, 1, "on run run", UI_STATE_ACTIVATING, "3", 100, above,
       0},
      {"after delay and slide", UI_STATE_HIDDEN, 0.3, 1, "on run run run run run run run run run",
       UI_STATE_ACTIVE, "3 0", 100, 50, 1},
      {"off while sliding in hides at once", UI_STATE_HIDDEN, 0, 1, "on run off run",
       UI_STATE_HIDDEN, "3 2", 100, above, 0},
      {"off fades in place", UI_STATE_ACTIVE, 0, 1, "off run", UI_STATE_DEACTIVATING, "1", 100, 50,
       mid},
      {"on while fading shows at once", UI_STATE_ACTIVE, 0, 1, "off run on run", UI_STATE_ACTIVE,
       "1 0", 100, 50, 1},
      {"off and on before an update", UI_STATE_ACTIVE, 0, 1, "off on run run", UI_STATE_ACTIVE, "",
       100, 50, 1},
      {"on and off before an update", UI_STATE_HIDDEN, 0, 1, "on off run", UI_STATE_HIDDEN, "", 100,
       above, 0},
      {"type 0 fades in place", UI_STATE_HIDDEN, 0, 0, "on run run", UI_STATE_ACTIVATING, "3", 100,
       50, mid},
      {"type 4 waits beyond the right edge", UI_STATE_HIDDEN, 0, 4, "run", UI_STATE_HIDDEN, "",
       552 + 100, 50, 0},
      {"type 3 waits beyond the left edge", UI_STATE_HIDDEN, 0, 3, "run", UI_STATE_HIDDEN, "",
       -(20 + 100), 50, 0},
      {"type 2 waits below", UI_STATE_HIDDEN, 0, 2, "run", UI_STATE_HIDDEN, "", 100, 414 + 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiWorld u;
    oUI* w = u.Widget();
    w->width = 20;
    w->height = 10;
    w->inactive_offset_type = c.offset_type;
    // The offsets depend on the size just set, so they are worked out again before any frame.
    w->SetUIOffset(0, 0);
    if (c.start == UI_STATE_ACTIVE) {
      // Done while the delay is still 0, so 8 frames are enough for the slide to finish.
      ui_element_toggle_active(*w, true);
      u.Run(8);
      ASSERT_EQ(w->state, UI_STATE_ACTIVE);
    }
    // Puts a hidden widget at its waiting place and lets events still due be heard before the list
    // is cleared.
    u.Run();
    w->time_delay = c.delay;
    u.listener->heard.clear();
    for (const std::string& step : Split(c.steps)) {
      if (step == "run") u.Run();
      // Requests do not run a frame, so "off on" reaches the next update as one net change.
      if (step == "on" || step == "off") ui_element_toggle_active(*w, step == "on");
    }
    EXPECT_EQ(w->state, c.state);
    std::string events;
    for (const std::string& h : u.listener->heard) {
      events += (events.empty() ? "" : " ") + h.substr(0, h.find('@'));
    }
    EXPECT_EQ(events, c.events);
    EXPECT_NEAR(w->x, c.x, 1e-9);
    EXPECT_NEAR(w->y, c.y, 1e-9);
    if (std::isnan(c.alpha)) {
      EXPECT_GT(w->image_alpha, 0);
      EXPECT_LT(w->image_alpha, 1);
    } else {
      EXPECT_DOUBLE_EQ(w->image_alpha, c.alpha);
    }
  }
}

TEST(WidgetBase, EveryAnchorOnTwoInterfaceSizes) {
  // Placed at (540, 400): each anchor keeps its design-canvas distance to its
  // edge or centre.
  struct Size {
    double gw, gh;
  };
  for (const Size s : {Size{552, 414}, Size{750, 520}}) {
    // On the 552 x 414 canvas the widget is 12 from the right, 14 from the bottom and (264, 193)
    // from the centre. At 750 x 520 that gives 540, 639 and 738 across, and 400, 453 and 506 down.
    const double left = 540, centre = s.gw / 2 - (276 - 540), right = s.gw - 12;
    const double top = 400, middle = s.gh / 2 - (207 - 400), bottom = s.gh - 14;
    // Anchors go row by row from the top left; 9 acts like 0. At the design size all ten give
    // (540, 400).
    const double expected[10][2] = {
        {left, top},     {centre, top},  {right, top},     {left, middle},  {centre, middle},
        {right, middle}, {left, bottom}, {centre, bottom}, {right, bottom}, {left, top}};
    for (int a = 0; a <= 9; ++a) {
      SCOPED_TRACE("anchor " + std::to_string(a) + " on " + std::to_string(int(s.gw)));
      UiWorld u;
      u.world.graphics().SetGuiSize(s.gw, s.gh);
      oUI* w = u.world.Create<oUI>(540, 400);
      w->anchor = a;
      // Runs the layout directly, so no frame is needed before the place is read.
      u.world.RunUserEvent(w, UI_USER_LAYOUT);
      EXPECT_DOUBLE_EQ(w->x, expected[a][0]);
      EXPECT_DOUBLE_EQ(w->y, expected[a][1]);
    }
  }
}

TEST(WidgetBase, AMovedPlacementIsLaidOutAgain) {
  UiWorld u;
  u.world.graphics().SetGuiSize(750, 414);
  oUI* w = u.world.Create<oUI>(540, 400);
  w->anchor = 8;
  w->xstart = 500;  // moved by its owner
  // The update sees that xstart differs from last_xstart and lays the widget out anew: 52 from the
  // right edge gives 698.
  u.Run();
  EXPECT_DOUBLE_EQ(w->active_pos[0], 750 - (552 - 500));
  EXPECT_DOUBLE_EQ(w->last_xstart, 500);
}

TEST(WidgetBase, TouchAreas) {
  struct Case {
    const char* name;
    bool circular;
    // For a box the offsets move the left and top edges alone; for a circle they move the centre.
    double ox, oy, w, h;
    double px, py;
    bool hit;
  };
  // The widget stands at (100, 50).
  const Case cases[] = {
      {"inside the box", false, 0, 0, 40, 20, 120, 60, true},
      {"right edge from the position", false, 0, 0, 40, 20, 140, 70, true},
      {"past the right edge", false, 0, 0, 40, 20, 141, 60, false},
      // A back button: offsets -16 and a size of width + 8 reach 16 px left
      // and up, but the right edge stays at x + w.
      {"negative offset reaches left", false, -16, -16, 48, 28, 85, 35, true},
      {"negative offset, right edge from x", false, -16, -16, 48, 28, 148, 60, true},
      {"negative offset, not past x + w", false, -16, -16, 48, 28, 149, 60, false},
      {"left of the offset", false, -16, -16, 48, 28, 83, 60, false},
      // A circle inscribed in the 40 x 20 box at the offsets: centre (120, 60), r 10.
      {"circle centre", true, 0, 0, 40, 20, 120, 60, true},
      {"circle edge", true, 0, 0, 40, 20, 130, 60, true},
      {"box corner outside the circle", true, 0, 0, 40, 20, 102, 52, false},
      {"circle moved by the offsets", true, -20, -10, 40, 20, 100, 50, true},
      {"outside the moved circle", true, -20, -10, 40, 20, 120, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiWorld u;
    oUI* w = u.world.Create<oUI>(100, 50);
    w->touch_area_is_circular = c.circular;
    w->touch_area_x_offset = c.ox;
    w->touch_area_y_offset = c.oy;
    w->touch_area_w = c.w;
    w->touch_area_h = c.h;
    // Asked without activation or a frame: the answer comes from geometry alone. The point (102,
    // 52) is about 19.7 from the centre (120, 60), so it misses the radius of 10 though the box
    // would hold it.
    EXPECT_EQ(w->TouchAreaHolds(c.px, c.py), c.hit);
  }
}

TEST(WidgetBase, ATouchedWidgetDipsFourPixelsForAFifthOfASecond) {
  UiWorld u;
  oUI* w = u.Widget();
  ui_element_toggle_active(*w, true);
  u.Run(8);
  ASSERT_EQ(w->state, UI_STATE_ACTIVE);
  // Sets by hand the state of a widget just touched: the full dip with its timer at the start.
  w->pressed_offset_y = w->pressed_offset_y_max;
  w->_pressed_timer = 0;
  std::vector<double> ys;
  for (int k = 0; k < 6; ++k) {
    // Frames of half the usual length, to see the end of the dip more finely.
    u.world.RunFrame(0.05);
    ys.push_back(w->y);
  }
  // The dip is 4 px below 50 with no easing: the widget drops at once and comes back in one step.
  EXPECT_EQ(ys, (std::vector<double>{54, 54, 54, 54, 54, 50}));
  EXPECT_EQ(w->pressed_offset_y, 0);
}

TEST(WidgetBase, ThePopInCurveRunsFromActivationPlusDelayFor600Ms) {
  eng::AnimCurve c;
  c.number = 9301;
  c.name = "t_pop";
  // Channel x drives the width scale and y the height scale. They start and end at different
  // values, so a mix-up of the two would show.
  c.channels = {{"x", eng::CurveInterpolation::kLinear, {{0, 0.5}, {1, 1.5}}},
                {"y", eng::CurveInterpolation::kLinear, {{0, 2}, {1, 1}}}};
  // The widget refers to the curve by number, so it has to be registered before the activation.
  eng::CurveRegistry::Add(c);
  UiWorld u;
  oUI* w = u.Widget();
  w->active_scale_curve = 9301;
  w->time_delay = 0.2;
  ui_element_toggle_active(*w, true);
  u.Run();  // activation at 100 ms of the clock; the curve starts at 300
  EXPECT_DOUBLE_EQ(w->image_xscale, 0.5) << "still at the curve's start in the delay";
  EXPECT_DOUBLE_EQ(w->image_yscale, 2);
  u.Run(5);  // 600 ms: half way
  // (600 - 300) / 600 = 0.5 of the curve: x is 0.5 + 0.5 = 1 and y is 2 - 0.5 = 1.5.
  EXPECT_NEAR(w->image_xscale, 1.0, 1e-9);
  EXPECT_NEAR(w->image_yscale, 1.5, 1e-9);
  u.Run(3);  // 900 ms: over
  // The scale returns to 1 when the curve is over, though the x channel itself ends at 1.5.
  EXPECT_EQ(w->image_xscale, 1);
  EXPECT_EQ(w->image_yscale, 1);
  EXPECT_EQ(w->curr_active_curve, KVL_NONE);
}

}  // namespace
