/*
 * Binds hand-built records to a lobby card and a game-over card, then checks the layout, fields
 * and draw calls that result. Each test builds a fresh Cards device, binds a record, steps frames
 * by a chosen time and compares with fixed values. State carries over inside a test: a later row
 * or bind starts from what the earlier one left, so the order of steps matters. Recorded shapes
 * and pieces are cleared just before the frames under inspection, so that older draws cannot
 * satisfy a check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/twerp.h"
#include "engine/anim_curve.h"
#include "services/msg_fn.h"
#include "support/widget_device.h"
#include "widgets/Btn_cover_96x96_with_loader.h"
#include "widgets/Btn_gameover.h"
#include "widgets/card_layouts.h"
#include "widgets/msg_layouts.h"
#include "widgets/particles_fn.h"

namespace {

// Looked up by name, so the records hold whatever number the sprite gets. The sprite has to be
// registered before a record is built.
int Gift() {
  return eng::SpriteRegistry::Find("s_msg_gift_box")->number;
}

// A message record as the feed makes it: key, value, key, value ...
eng::Value Record(int layout, std::vector<std::pair<int, eng::Value>> more = {}) {
  eng::Value r = eng::Value::NewArray();
  r.Push(MSG_KEY_LAYOUT);
  r.Push(layout);
  r.Push(MSG_KEY_SPRITE);
  r.Push(Gift());
  // Extra pairs follow the two fixed ones, so adding MSG_KEY_NUMBER with 5 gives an array of six
  // values: layout key and id, sprite key and number, then the number key and 5.
  for (auto& [k, v] : more) {
    r.Push(k);
    r.Push(v);
  }
  return r;
}

// Both hosts live on one device, so a test can put the same record through each and compare. The
// two times set here are what the bar and slide numbers rest on: a 0.5 s run after a 0.1 s wait.
// The three frames run before any record is bound, which leaves the cards in their recordless
// state.
struct Cards : WidgetDevice {
  Cards() : WidgetDevice(Game) {
    lobby = Place<Btn_cover_96x96_with_loader>(60, 150);
    over = Place<Btn_gameover>(276, 200, "UI_GameOverLayer");
    over->active_time_len = 0.5;
    over->time_delay = 0.1;
    Run(3);
  }
  Btn_cover_96x96_with_loader* lobby;
  Btn_gameover* over;
};

TEST(CardHosts, EachHostMapsTheLayoutIdsItsOwnWay) {
  struct Case {
    int id;
    const char* lobby;
    const char* over;
  };
  // A null name means that the id gives no layout and the card hides. Ids 4 and 15 sit just
  // outside the mapped range on either side. The same two cards go through all rows, so 15 also
  // proves that the layout left by 14 is dropped.
  const Case cases[] = {
      {4, nullptr, nullptr},
      {5, "Layout_LY_Spr_T_S", "Layout_GY_Spr_T_S"},
      {6, "Layout_LY_Spr_S", "Layout_GY_Spr_T_S"},
      {7, "Layout_LY_Spr_Num_S", "Layout_GY_Spr_T_Num_S"},
      {8, "Layout_LY_Spr_T2_S", "Layout_GY_Spr_T2_S"},
      {9, "Layout_LB_Spr_T_S", "Layout_GB_Spr_T_S"},
      {10, "Layout_LB_Spr_S", "Layout_GB_Spr_T_S"},
      {11, "Layout_LB_Spr_Num_S", "Layout_GB_Spr_T_Num_S"},
      {12, "Layout_LB_Spr_T", "Layout_GB_Spr_T"},
      {13, "Layout_L_T", "Layout_G_T"},
      {14, "Layout_L_Spr_T2", "Layout_G_Spr_T2"},
      {15, nullptr, nullptr},
  };
  Cards d;
  EXPECT_FALSE(d.lobby->visible) << "no record yet";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    for (oMsg_card_host* card :
         {static_cast<oMsg_card_host*>(d.lobby), static_cast<oMsg_card_host*>(d.over)}) {
      card->bind_record(Record(c.id, {{MSG_KEY_TEXT, eng::Value("game_best")}}));
      const char* want = card == d.lobby ? c.lobby : c.over;
      // Wrapped in std::string to compare the characters rather than the pointers, and to let a
      // missing layout compare as "none".
      EXPECT_EQ(card->olayout ? std::string(card->olayout->name) : "none",
                want ? std::string(want) : "none");
      EXPECT_EQ(card->visible, want != nullptr);
    }
  }
  // The game-over family sets the bar's colour.
  d.over->bind_record(Record(MSG_LAYOUT_FREE_GOLD));
  EXPECT_EQ(d.over->bg_color, eng::MakeColor(255, 221, 0));
  d.over->bind_record(Record(MSG_LAYOUT_LINK));
  EXPECT_EQ(d.over->bg_color, eng::MakeColor(0, 187, 255));
}

TEST(GameOverCard, TheBarGrowsLeftwardsThenTheCardSlides) {
  Cards d;
  d.over->bind_record(Record(MSG_LAYOUT_LINK));
  // The resting position has to be read before activation, since the rows detect the slide by any
  // difference from it.
  const double max_w = d.over->bg_color_max_w, hidden_x = d.over->x;
  EXPECT_EQ(max_w, 552);
  ui_element_toggle_active(*d.over, true);
  struct Row {
    double bar;  // fraction of the width
    bool slid;
  };
  // Frames of 0.1 s from the first frame of activation.
  const Row rows[] = {{0.2, false}, {0.4, true}, {0.6, true}, {0.8, true}, {1, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.bar);
    d.gfx->shapes.clear();
    d.Run(1, 0.1);
    // Each 0.1 s frame covers a fifth of the 0.5 s run, so the first gives 0.2 * 552 = 110.4. The
    // bar does not share the card's delay, which is why it has already grown in the row where the
    // card is still waiting.
    EXPECT_NEAR(d.over->bg_color_w, r.bar * max_w, 1e-9);
    EXPECT_EQ(d.over->x != hidden_x, r.slid) << "the card waits 0.1 s";
    // Without this flag the loop would pass when no bar was drawn at all.
    bool drawn = false;
    for (const DrawnShape& s : d.gfx->shapes) {
      if (s.kind != DrawnShape::kRect || s.color != d.over->bg_color) continue;
      drawn = true;
      // The right edge stays at the full width and the left edge moves towards 0: at 110.4 wide,
      // the bar spans 441.6 to 552.
      EXPECT_NEAR(s.x1, max_w - d.over->bg_color_w, 1e-9);
      EXPECT_DOUBLE_EQ(s.x2, max_w);
      EXPECT_DOUBLE_EQ(s.y1, d.over->y + 13);
      EXPECT_DOUBLE_EQ(s.y2, d.over->y + 13 + 53);
      EXPECT_DOUBLE_EQ(s.alpha, 1);
    }
    EXPECT_TRUE(drawn);
  }
  ui_element_toggle_active(*d.over, false);
  d.Run(1, 0.05);
  EXPECT_EQ(d.over->bg_color_w, -1) << "gone at once";
  // A full second lets the hide run out, so the next activation starts from a hidden card and not
  // from one halfway through its slide.
  d.Run(10, 0.1);
  d.over->inactive_offset_type = 0;
  ui_element_toggle_active(*d.over, true);
  d.Run(1, 0.01);
  EXPECT_EQ(d.over->bg_color_w, max_w) << "full at once when the card does not slide";
}

TEST(ShinePainter, BandsAtChosenTimesAndTheGameOverWidths) {
  Cards d;
  const double t0 = d.world.clock().LocalMs();
  d.lobby->bind_record(Record(MSG_LAYOUT_FREE_CARD));
  EXPECT_DOUBLE_EQ(d.lobby->line_xend, -248);
  EXPECT_NEAR(d.lobby->line_yend, 156.34, 0.01);
  EXPECT_DOUBLE_EQ(d.lobby->line_xoffset_max, 396);
  struct Row {
    double at;  // ms after the layout's creation
    double band1, band2, band3;
  };
  // Expected offset of a band that is ms into its 3500 ms pass. Band 1 starts 2000 ms ahead and
  // band 2 1200 ms ahead, so 1000 ms after creation they stand at 3000 and 2200 while band 3
  // stands at 1000. At 1600, band 1 would be at 3600, which is 100 into its next pass.
  auto sweep = [](double ms) { return twerp(EASE_IN_QUAD, 0, 396, ms / 3500); };
  const Row rows[] = {
      {0, sweep(2000), sweep(1200), 0},
      {1000, sweep(3000), sweep(2200), sweep(1000)},
      {1400, sweep(3400), sweep(2600), sweep(1400)},
      {1500, sweep(3400), sweep(2700), sweep(1500)},  // band 1 starts over: keeps its offset
      {1600, sweep(100), sweep(2800), sweep(1600)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.at);
    // Advances by the gap to an absolute time, so the rows do not add up each other's steps. The
    // frame itself then runs with zero time and leaves the clock where the row wants it.
    d.clock->AdvanceMs(t0 + r.at - d.world.clock().LocalMs());
    d.Run(1, 0);
    EXPECT_NEAR(d.lobby->line_xoffset, r.band1, 1e-6);
    EXPECT_NEAR(d.lobby->line_xoffset2, r.band2, 1e-6);
    EXPECT_NEAR(d.lobby->line_xoffset3, r.band3, 1e-6);
  }
  d.over->bind_record(Record(MSG_LAYOUT_AD_CARD));
  EXPECT_DOUBLE_EQ(d.over->line_xend, -240);
  EXPECT_NEAR(d.over->line_yend, 142.49, 0.01);
  EXPECT_DOUBLE_EQ(d.over->line_xoffset_max, 610) << "axis and sweep of width 100";
  EXPECT_EQ(d.over->anim_easingfn, EASE_IN_QUINT);
  ui_element_toggle_active(*d.over, true);
  // One second outlasts the 0.1 s wait and the 0.5 s slide, so the card is at rest when its lines
  // are recorded.
  d.Run(10, 0.1);
  d.gfx->shapes.clear();
  d.Run();
  std::vector<double> widths;
  for (const DrawnShape& s : d.gfx->shapes) {
    if (s.kind == DrawnShape::kLine && s.target == d.over->surf) widths.push_back(s.width);
  }
  // Comparing whole vectors checks the number of lines and their drawing order as well as the
  // widths.
  EXPECT_EQ(widths, (std::vector<double>{200, 40, 100}));
}

TEST(ShinePainter, OneSurfacePerCardRemadeWhenLostFreedWithTheCard) {
  Cards d;
  d.lobby->bind_record(Record(MSG_LAYOUT_FREE_GOLD));
  d.Run(2);
  ASSERT_EQ(d.lobby->state, UI_STATE_ACTIVE);
  EXPECT_EQ(d.lobby->surfaces_made, 1);
  d.lobby->bind_record(Record(MSG_LAYOUT_FREE_ITEM, {{MSG_KEY_NUMBER, eng::Value(3)}}));
  d.Run(3);
  EXPECT_EQ(d.lobby->surfaces_made, 1) << "a refresh keeps the surface";
  d.world.graphics().LoseSurfaces();
  d.Run();
  EXPECT_EQ(d.lobby->surfaces_made, 2);
  // Kept in a local because the card that holds the handle is destroyed before the last check.
  const int surf = d.lobby->surf;
  ASSERT_TRUE(d.world.graphics().SurfaceExists(surf));
  d.world.Destroy(d.lobby);
  EXPECT_FALSE(d.world.graphics().SurfaceExists(surf));
}

TEST(CardLayouts, TheSpriteCurveRestartFrameKeepsTheLastValues) {
  Cards d;
  const double t0 = d.world.clock().LocalMs();
  d.lobby->bind_record(Record(MSG_LAYOUT_FREE_CARD));
  const eng::AnimCurve* curve = eng::CurveRegistry::Find(kCurveCardSprite);
  ASSERT_NE(curve, nullptr);
  for (double at : {500.0, 1990.0}) {
    d.clock->AdvanceMs(t0 + at - d.world.clock().LocalMs());
    d.Run(1, 0);
    EXPECT_DOUBLE_EQ(d.lobby->spr_idx_xscale, curve->Channel("x")->Sample(at / 2000));
  }
  const double last = d.lobby->spr_idx_xscale;
  // 2010 is past the 2000 ms period, so this frame only restarts the curve. The new pass counts
  // from this frame, not from 2000: 500 ms later the sample is at 500 / 2000 = 0.25, without the
  // 10 ms of overshoot.
  d.clock->AdvanceMs(t0 + 2010 - d.world.clock().LocalMs());
  d.Run(1, 0);
  EXPECT_DOUBLE_EQ(d.lobby->spr_idx_xscale, last) << "the restart frame";
  d.clock->AdvanceMs(500);
  d.Run(1, 0);
  EXPECT_DOUBLE_EQ(d.lobby->spr_idx_xscale, curve->Channel("x")->Sample(500.0 / 2000));
}

TEST(CardLayouts, TextHooksParticlesTouchesAndThePlainCross) {
  Cards d;
  // The first break of the wrapped text becomes a blank, the second stays.
  d.over->bind_record(Record(MSG_LAYOUT_TEXT));
  // Set straight on the card, after binding, so the hook is tested on a known string whatever text
  // the record produced.
  d.over->_text = "a\nb\nc";
  ASSERT_TRUE(d.over->renderFn);
  EXPECT_EQ(d.over->renderFn(*d.over), "a b\nc");
  d.lobby->bind_record(Record(MSG_LAYOUT_TEXT, {{MSG_KEY_TEXT_VALUES, eng::Value::NewArray()}}));
  d.lobby->_text = "a\nb";
  EXPECT_EQ(d.lobby->renderFn(*d.lobby), "a\nb") << "the lobby text card keeps its breaks";
  EXPECT_TRUE(d.lobby->display_only);
  d.lobby->bind_record(Record(MSG_LAYOUT_LINK));
  EXPECT_FALSE(d.lobby->renderFn) << "another layout brings the base hook back";
  EXPECT_FALSE(d.lobby->display_only);

  // A mission in progress: display only in the lobby, touchable after a game.
  d.lobby->bind_record(Record(MSG_LAYOUT_MISSION_PROGRESS));
  d.over->bind_record(Record(MSG_LAYOUT_MISSION_PROGRESS));
  EXPECT_TRUE(d.lobby->display_only);
  EXPECT_FALSE(d.over->display_only);

  // Particles belong to the free card: shown, then refreshed away.
  d.lobby->bind_record(Record(MSG_LAYOUT_FREE_CARD));
  ASSERT_EQ(d.lobby->state, UI_STATE_ACTIVE);
  EXPECT_EQ(d.lobby->partObjArray.size(), 1u);
  d.lobby->bind_record(Record(MSG_LAYOUT_AD_GOLD));
  EXPECT_TRUE(d.lobby->partObjArray.empty());

  // The count's cross: opaque and untinted while the card is greyed and fading.
  d.lobby->bind_record(Record(MSG_LAYOUT_AD_ITEM, {{MSG_KEY_NUMBER, eng::Value(5)}}));
  // The one-second fade is cut off after 0.2 s, so the card is still partly visible. The gift box
  // having an alpha below 1 proves that the fade is under way, which gives the cross's alpha of 1
  // its meaning.
  d.lobby->is_disabled = true;
  d.lobby->deactive_time_len = 1;
  ui_element_toggle_active(*d.lobby, false);
  d.gfx->pieces.clear();
  d.Run(2, 0.1);
  bool cross = false;
  for (const DrawnPiece& p : d.gfx->pieces) {
    if (p.sprite == "s_icon_cross_s") {
      cross = true;
      EXPECT_EQ(p.blend, eng::kWhite);
      EXPECT_DOUBLE_EQ(p.alpha, 1);
    }
    if (p.sprite == "s_msg_gift_box") {
      EXPECT_LT(p.alpha, 1);
    }
  }
  EXPECT_TRUE(cross);
  EXPECT_EQ(*d.lobby->_number_text, "5");
}

}  // namespace
