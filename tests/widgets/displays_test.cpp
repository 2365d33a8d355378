/*
 * Drives small on-screen displays through input, time, windows and room changes, and checks what
 * they show and which events they send. Each test places its widget on a fresh device and steps
 * frames, since most results appear only after a run. Event logs, recorded draws and particles
 * gather across steps, so the tests empty them before the part they want to count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/widget_device.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_screen_fn.h"
#include "widgets/generic_displays.h"
#include "widgets/oGiftGold_display.h"
#include "widgets/oLoading_display.h"
#include "widgets/oUI_Slider.h"
#include "widgets/particles_fn.h"

namespace {

// The defaulted comparison lets whole event lists be checked at once, which covers their number
// and order too.
struct SliderEvent {
  int value;
  bool is_max;
  bool operator==(const SliderEvent&) const = default;
};

// Reading also empties the log, so each call returns just the events since the last one. Other
// events heard in between are dropped with them.
std::vector<SliderEvent> SliderEvents(WidgetDevice& d) {
  std::vector<SliderEvent> v;
  for (const auto& h : d.log->heard) {
    if (h.ns == "oUI_Slider" && h.id == EV_SLIDER_CHANGED)
      v.push_back(
          {static_cast<int>(h.params.Get("value").AsNumber()), h.params.Get("is_max").AsBool()});
  }
  d.log->heard.clear();
  return v;
}

TEST(Slider, ValuesClampsAndAnEventOnEverySet) {
  struct Case {
    double position;
    double knob;
    SliderEvent event;
  };
  // The knob travels 280 and the value runs to 80, so 140 gives 140 / 280 * 80 = 40 and 7 gives 2.
  // Positions outside the bar are clamped first: -30 acts as 0, and 1000 as 280, where is_max
  // turns true.
  const Case cases[] = {
      {140, 140, {40, false}}, {7, 7, {2, false}},     {7, 7, {2, false}},  // unchanged: still one
      {-30, 0, {0, false}},    {280, 280, {80, true}}, {1000, 280, {80, true}},
  };
  WidgetDevice d;
  d.Listen(oUI_Slider::StaticType());
  auto* s = d.Place<oUI_Slider>(136, 200);
  ASSERT_TRUE(d.Shown(s));
  const double bar = s->bar_left();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    s->set_slider_x(c.position);
    EXPECT_EQ(s->slider_x, c.knob);
    EXPECT_EQ(SliderEvents(d), std::vector<SliderEvent>{c.event});
    EXPECT_DOUBLE_EQ(s->bar_left(), bar) << "the bar stays put";
    // The instance itself moves with the knob, so the bar's left edge has to be worked out apart
    // from x.
    EXPECT_DOUBLE_EQ(s->x, bar + c.knob);
    // The touch area is always the whole bar.
    EXPECT_TRUE(s->TouchAreaHolds(bar, s->y + 1));
    EXPECT_TRUE(s->TouchAreaHolds(bar + 280, s->y + 1));
    EXPECT_FALSE(s->TouchAreaHolds(bar + 281, s->y + 1));
  }
}

TEST(Slider, TapJumpsDragAddsAndHidingResetsWithOneEvent) {
  WidgetDevice d;
  d.Listen(oUI_Slider::StaticType());
  auto* s = d.Place<oUI_Slider>(136, 200);
  ASSERT_TRUE(d.Shown(s));
  const double bar = s->bar_left(), y = s->y + 5;
  d.Tap(bar + 140, y);
  EXPECT_EQ(s->slider_x, 140);
  EXPECT_EQ(SliderEvents(d), (std::vector<SliderEvent>{{40, false}}));
  // A drag from the knob: the press jumps to it, each move adds its movement.
  d.input->Press(0, bar + 140, y);
  d.Run();
  // The moves add 30, 30 and 200 to a knob at 140. The last would bring it to 400, so it stops at
  // 280.
  for (double to : {bar + 170, bar + 200, bar + 400}) {
    d.input->Move(0, to, y);
    d.Run();
  }
  d.input->Release(0);
  d.Run();
  EXPECT_EQ(s->slider_x, 280) << "held at the right end";
  EXPECT_FALSE(s->is_drag);
  // Called only to discard the events of the drag, leaving the reset as the single event after
  // hiding.
  SliderEvents(d);
  ui_element_toggle_active(*s, false);
  d.Run(3);
  ASSERT_EQ(s->state, UI_STATE_HIDDEN);
  EXPECT_EQ(SliderEvents(d), (std::vector<SliderEvent>{{0, false}}));
  EXPECT_EQ(s->slider_x, 0);
}

TEST(LoadingDots, EightStatesEveryThreeTenthsOfASecond) {
  const std::vector<std::string> states = {"10000", "11000", "11100", "01110",
                                           "00111", "00011", "00001", "00000"};
  WidgetDevice d(Cover);
  auto* dots = d.Place<oLoading_display>(276, 300);
  // Sixteen steps cover the cycle twice, so the wrap from 7 to 0 is tested. Each 0.31 s frame
  // passes one 0.3 s step, and the 0.01 s left over adds up to only 0.16 s, too little for an
  // extra step.
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    std::string lit;
    for (int i = 0; i < 5; ++i) lit += dots->dot_lit(i) ? '1' : '0';
    EXPECT_EQ(dots->loading_idx, k % 8);
    EXPECT_EQ(lit, states[k % 8]);
    d.Run(1, 0.31);
  }
  d.gfx->pieces.clear();
  ui_element_toggle_active(*dots, true);
  d.Run(2, 0.01);
  int drawn = 0;
  double last_x = -1e9;
  for (const DrawnPiece& p : d.gfx->pieces) {
    if (p.sprite != "s_loading_dot" || p.target != ui_surface()[0]) continue;
    // The first dot of each five starts a new row, so its distance from the previous dot is not
    // checked. Within a row, neighbours lie 16 apart.
    if (drawn % 5 != 0) {
      EXPECT_DOUBLE_EQ(p.x - last_x, 10 + 6);
    }
    last_x = p.x;
    ++drawn;
  }
  EXPECT_EQ(drawn % 5, 0);
  EXPECT_GT(drawn, 0);
}

TEST(GoldAmount, RebuiltOnlyOnAChangeAndBurstsEachTimeItShows) {
  WidgetDevice d;
  auto* gold = d.Place<oGiftGold_display>(276, 200, "Gold");
  d.Run(3);
  open_window_gold(1000, true, "ad gift");
  d.Run(5);
  ASSERT_EQ(gold->state, UI_STATE_ACTIVE);
  EXPECT_EQ(*gold->_number_text, "1000");
  // Counted from here, so the rebuilds made while opening do not matter: five idle frames must add
  // none, and a new amount exactly one.
  const int rebuilt = gold->_rebuilds;
  d.Run(5);
  EXPECT_EQ(gold->_rebuilds, rebuilt);
  gold->gold_num = 1200;
  d.Run();
  EXPECT_EQ(gold->_rebuilds, rebuilt + 1);
  EXPECT_EQ(*gold->_number_text, "1200");
  const int ps = particles_fn().ui_ps;
  ASSERT_NE(ps, KVL_NONE);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    ui_go_back();
    d.Run(5);
    // Cleared between closing and reopening, so the 50 counted belong to this showing and none are
    // left from the one before.
    d.world.particles().Clear(ps);
    open_window_gold(50, true, "ad gift");
    d.Run(5);
    EXPECT_EQ(d.world.particles().Count(ps), 50);
  }
}

TEST(BannerText, GoneWhileBannersAreOff) {
  WidgetDevice d;
  set_ui_cookie("banner_enabled", false);
  EXPECT_FALSE(d.Place<oUI_Text_Banner_RMText>(276, 390)->alive()) << "never shows";
  set_ui_cookie("banner_enabled", true);
  auto* text = d.Place<oUI_Text_Banner_RMText>(276, 390, "");
  // Persistence keeps the room change itself from removing the text, so its end in the new room
  // comes from the banner setting.
  text->persistent = true;
  const eng::InstanceId id = text->id();
  d.Run(2);
  set_ui_cookie("banner_enabled", false);
  d.Run(2);
  EXPECT_TRUE(d.world.Exists(id)) << "it waits for the next room start";
  ui_room_goto(Setting);
  ASSERT_TRUE(d.RunUntilRoom(Setting));
  EXPECT_FALSE(d.world.Exists(id));
}

}  // namespace
