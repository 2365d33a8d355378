// The touch dispatch as the dash button meets it: a press on a widget's touch
// area clicks it and every other shown widget under the press, however it
// looks; hidden, display-only and frozen interfaces take no click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_device.h"

namespace {

TEST(TouchDispatch, ClicksEveryShownWidgetUnderThePressAndDipsIt) {
  UiDevice d;
  oUI* a = d.Widget("a", 100, 100, "UI_Page", 50, 40);
  oUI* b = d.Widget("b", 120, 110, "UI_Page", 50, 40);
  oUI* disabled = d.Widget("disabled", 100, 100, "UI_Page", 50, 40);
  disabled->is_disabled = true;
  oUI* display = d.Widget("display", 100, 100, "UI_Page", 50, 40);
  display->display_only = true;
  // Left out of the page's switching, and never shown.
  d.Widget("hidden", 100, 100, "UI_Page", 50, 40)->is_activate_independent = true;
  for (oUI* w : {a, b, disabled, display}) ui_element_toggle_active(*w, true);
  d.Run(3);
  d.input->Press(0, 130, 120);
  d.Run();
  EXPECT_EQ(d.clicks, (std::vector<std::string>{"a", "b", "disabled"}));
  EXPECT_EQ(d.ui->clicked_element, disabled->id());  // the last one hit
  EXPECT_EQ(a->pressed_offset_y, a->pressed_offset_y_max);
  d.Run();  // held down, it clicks no more
  EXPECT_EQ(d.clicks.size(), 3u);
}

TEST(TouchDispatch, TouchAreasRectangularAndCircular) {
  struct Case {
    double x, y;
    bool rect, circle;
  };
  // Both widgets at (200, 200); the rectangle from (-10, -10) to (40, 30), the
  // circle inscribed in the 60 x 60 box whose corner is at (-30, -30), as the
  // dash button's.
  const Case cases[] = {
      {200, 200, true, true},   {191, 191, true, true},  {239, 229, true, false},
      {241, 200, false, false}, {225, 225, true, false}, {175, 200, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    UiDevice d;
    oUI* rect = d.Widget("rect", 200, 200, "UI_Page", 40, 30);
    rect->touch_area_x_offset = rect->touch_area_y_offset = -10;
    oUI* circle = d.Widget("circle", 200, 200, "UI_Page", 60, 60);
    circle->touch_area_is_circular = true;
    circle->touch_area_x_offset = circle->touch_area_y_offset = -30;
    for (oUI* w : {rect, circle}) ui_element_toggle_active(*w, true);
    d.Run(3);
    d.Tap(c.x, c.y);
    std::vector<std::string> want;
    if (c.rect) want.push_back("rect");
    if (c.circle) want.push_back("circle");
    EXPECT_EQ(d.clicks, want);
  }
}

TEST(TouchDispatch, AFrozenInterfaceTakesNoClickUntilTheFreezeIsOver) {
  UiDevice d;
  ui_element_toggle_active(*d.Widget("a", 100, 100, "UI_Page", 50, 40), true);
  d.Run(3);
  d.ui->ui_freeze_timer = 0.02;
  d.Tap(110, 110);
  EXPECT_TRUE(d.clicks.empty());
  d.Tap(110, 110);
  EXPECT_EQ(d.clicks.size(), 1u);
  d.ui->all_ui_disabled = true;
  d.Tap(110, 110);
  EXPECT_EQ(d.clicks.size(), 1u);
}

}  // namespace
