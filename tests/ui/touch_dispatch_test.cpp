// The touch dispatch: a press on a widget's touch area clicks it, and every
// widget under the press, however it looks; hidden, display-only and
// frozen interfaces take no click.
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/headless/scripted_input.h"
#include "engine/world.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"

namespace {

class oCountingButton : public oUI {
  ENG_OBJECT(oCountingButton, oUI)
 public:
  void ClickHandler() override { ++clicks; }
  int clicks = 0;
};
ENG_REGISTER(oCountingButton);

struct Ui {
  Ui() : scope(world) {
    auto in = std::make_unique<eng::ScriptedInput>();
    input = in.get();
    world.set_input(std::move(in));
    ctrl = world.Create<UI_Ctrl>();
  }
  oCountingButton* Button(double x, double y, double w, double h) {
    auto* b = world.Create<oCountingButton>(x, y);
    b->width = w;
    b->height = h;
    b->state = b->last_state = UI_STATE_ACTIVE;
    return b;
  }
  void Tap(double x, double y) {
    input->Press(0, x, y);
    world.RunFrame(1.0 / 60);
    input->Release(0);
    world.RunFrame(1.0 / 60);
  }
  eng::World world;
  eng::World::Scope scope;
  eng::ScriptedInput* input = nullptr;
  UI_Ctrl* ctrl = nullptr;
};

TEST(TouchDispatch, ClicksEveryShownWidgetUnderThePressAndDipsIt) {
  Ui u;
  auto* a = u.Button(100, 100, 50, 40);
  auto* b = u.Button(120, 110, 50, 40);
  auto* disabled = u.Button(100, 100, 50, 40);
  disabled->is_disabled = true;
  auto* hidden = u.Button(100, 100, 50, 40);
  hidden->state = UI_STATE_HIDDEN;
  auto* display = u.Button(100, 100, 50, 40);
  display->display_only = true;
  u.input->Press(0, 130, 120);
  u.world.RunFrame(1.0 / 60);
  EXPECT_EQ(a->clicks, 1);
  EXPECT_EQ(b->clicks, 1);
  EXPECT_EQ(disabled->clicks, 1);
  EXPECT_EQ(hidden->clicks, 0);
  EXPECT_EQ(display->clicks, 0);
  EXPECT_EQ(u.ctrl->clicked_element, disabled->id());  // the last one hit
  EXPECT_EQ(a->pressed_offset_y, a->pressed_offset_y_max);
  // Held down, it clicks no more.
  u.world.RunFrame(1.0 / 60);
  EXPECT_EQ(a->clicks, 1);
}

TEST(TouchDispatch, TouchAreasRectangularAndCircular) {
  struct Case {
    double x, y;
    bool rect, circle;
  };
  // Both widgets at (200, 200); the rectangle from (-10, -10) to (40, 30), the
  // circle inscribed in the 60 x 60 box whose corner is at (-30, -30).
  const Case cases[] = {
      {200, 200, true, true},   {191, 191, true, true},  {239, 229, true, false},
      {241, 200, false, false}, {225, 225, true, false}, {175, 200, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Ui u;
    auto* rect = u.Button(200, 200, 40, 30);
    rect->touch_area_x_offset = rect->touch_area_y_offset = -10;
    auto* circle = u.Button(200, 200, 0, 0);
    circle->touch_area_is_circular = true;
    circle->touch_area_x_offset = circle->touch_area_y_offset = -30;
    circle->touch_area_w = circle->touch_area_h = 60;
    u.Tap(c.x, c.y);
    EXPECT_EQ(rect->clicks, c.rect ? 1 : 0);
    EXPECT_EQ(circle->clicks, c.circle ? 1 : 0);
  }
}

TEST(TouchDispatch, AFrozenInterfaceTakesNoClickUntilTheFreezeIsOver) {
  Ui u;
  auto* a = u.Button(100, 100, 50, 40);
  u.ctrl->ui_freeze_timer = 0.02;
  u.Tap(110, 110);
  EXPECT_EQ(a->clicks, 0);
  u.Tap(110, 110);
  EXPECT_EQ(a->clicks, 1);
  u.ctrl->all_ui_disabled = true;
  u.Tap(110, 110);
  EXPECT_EQ(a->clicks, 1);
}

}  // namespace
