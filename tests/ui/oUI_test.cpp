#include "ui/oUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/kvle_events.h"
#include "core/twerp.h"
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
    if (sender && sender->id() == widget) {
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
    gfx = g.get();
    world.set_graphics(std::move(g));
    init_ui_surfaces(3);
  }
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
  const double hidden_y = w->active_pos[1] + w->inactive_offset[1];
  EXPECT_DOUBLE_EQ(w->inactive_offset[1], -(50 + 0 + 100));
  EXPECT_DOUBLE_EQ(w->y, hidden_y);
  ui_element_toggle_active(*w, true);
  std::vector<double> ys, alphas;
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
  u.Run();
  ui_element_toggle_active(*w, true);
  u.Run(8);
  ASSERT_EQ(w->state, UI_STATE_ACTIVE);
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
  const std::vector<std::string> states = [&] {
    std::vector<std::string> out;
    for (const std::string& h : u.listener->heard) out.push_back(h.substr(0, h.find('@')));
    return out;
  }();
  EXPECT_EQ(states, (std::vector<std::string>{"3", "2", "3", "0", "1", "0"}));
  EXPECT_EQ(w->image_alpha, 1);
}

TEST(WidgetBase, AnchorsAndInactiveOffsetsFollowTheInterfaceSize) {
  struct Case {
    int anchor, offset_type;
    double gw, gh;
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
  u.gfx->pieces.clear();
  u.Run();
  EXPECT_TRUE(u.gfx->pieces.empty()) << "hidden: nothing";
  ui_element_toggle_active(*w, true);
  u.Run(7);
  u.gfx->pieces.clear();
  u.Run();
  ASSERT_EQ(u.gfx->pieces.size(), 1u);
  const DrawnPiece& p = u.gfx->pieces[0];
  EXPECT_EQ(p.target, ui_surface()[0]);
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
  w->persistent = plain->persistent = true;
  w->layer_depth_offset = 1;
  EXPECT_EQ(w->layer_name, "UI_Page");
  EXPECT_EQ(w->layer_depth_original, -300);
  u.world.StartRoom(1);
  EXPECT_EQ(w->depth, -299);
  EXPECT_EQ(plain->depth, -300) << "no offset: its depth stays";
  u.world.StartRoom(2);  // no layer of that name: the depth at creation
  EXPECT_EQ(w->depth, -299);
}

}  // namespace
