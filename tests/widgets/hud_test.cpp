/*
 * Checks the displays shown during a game: score, countdown, coins, letter row, best score, record
 * label and the move instruction. Each test places the widgets on a WidgetDevice, moves its clock
 * by chosen steps, and reads either the widget's fields or the texts and pieces recorded while
 * drawing. The score and the record label are also reached through HudCalls, whose entries the
 * displays fill in when they are placed. Most effects are worked out from timestamps during a
 * frame, so a test has to run a frame after moving the clock before it looks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/twerp.h"
#include "flow/hud_calls.h"
#include "objects/Btn_Dash.h"
#include "support/page_geometry.h"
#include "support/widget_device.h"
#include "widgets/oGold_display.h"
#include "widgets/oUI_Display_Collection.h"
#include "widgets/oUI_Display_Number_BestScore.h"
#include "widgets/oUI_Display_Number_Score.h"
#include "widgets/oUI_Display_Number_Time.h"
#include "widgets/oUI_Instruction.h"

namespace {

double Now(WidgetDevice& d) {
  return d.world.clock().LocalMs();
}

TEST(HudPunch, TwoFallingToOneWithAnInBounceOver300ms) {
  WidgetDevice d(Game);
  auto* score = d.Place<oUI_Display_Number_Score>(10, 10, "");
  auto* timer = d.Place<oUI_Display_Number_Time>(276, 10, "");
  auto* coins = d.Place<oGold_display>(540, 10, "");
  d.Run();
  score->DoPunch();
  timer->DoPunch();
  coins->DoPunch();
  // The clock has not moved since the punches, so this is also the moment at which all three
  // began.
  const double start = Now(d);
  for (int ms : {0, 60, 120, 180, 240, 299, 300, 400}) {
    SCOPED_TRACE(ms);
    // Steps to an absolute time after the start rather than adding up intervals, and the frame
    // that follows adds no time of its own. At 299 ms the easing must still apply, and at 300 ms
    // the scale must be exactly 1.
    d.clock->AdvanceMs(start + ms - Now(d));
    d.Run(1, 0);
    const double expect = ms < 300 ? twerp(EASE_IN_BOUNCE, 2, 1, ms / 300.0) : 1;
    EXPECT_DOUBLE_EQ(score->_number_xscale, expect);
    EXPECT_DOUBLE_EQ(coins->_number_xscale, expect);
    EXPECT_DOUBLE_EQ(timer->_number_xscale, expect);
    EXPECT_DOUBLE_EQ(timer->image_xscale, expect) << "the timer scales its icon too";
    EXPECT_DOUBLE_EQ(score->image_xscale, 1);
  }
}

TEST(ScoreDisplay, CatchesUpInStepsOfFiveAndTakesANewBaseAfter600ms) {
  WidgetDevice d(Game);
  auto* s = d.Place<oUI_Display_Number_Score>(10, 10, "");
  d.Run();
  HudCalls& calls = d.world.Get<HudCalls>();
  // Placing the display is what fills these in; an empty one would throw when called below.
  ASSERT_TRUE(calls.ScoreSetNumber && calls.ScoreDoPunch);
  calls.ScoreSetNumber(23);
  std::vector<std::string> shown;
  // Each punch moves the shown number by at most 5 and stops at the target: after 20 comes 23, not
  // 25, and a further punch changes nothing.
  for (int k = 0; k < 6; ++k) {
    calls.ScoreDoPunch();
    shown.push_back(*s->_number_text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "10", "15", "20", "23", "23"}));
  // Within 600 ms of the last change the base stays where the steps left it.
  s->_number_old = 0;
  d.Run(1, 0.3);
  s->SetNumber(40);
  EXPECT_EQ(s->_number_old, 0);
  // Counted from the change to 40, 610 ms is just past the limit, so this time the base moves.
  d.Run(1, 0.61);
  s->SetNumber(50);
  EXPECT_EQ(s->_number_old, 40) << "the old target becomes the base";
  s->SetNumber(50);
  EXPECT_EQ(s->_number_now, 50);
  const eng::InstanceId id = s->id();
  d.world.Destroy(s);
  EXPECT_FALSE(d.world.Exists(id));
  // The entry must not outlive the display, or a later caller would reach a destroyed widget.
  EXPECT_FALSE(calls.ScoreSetNumber) << "cleared with the display";
}

TEST(Countdown, BlinkTickAndBigCounterByTheSecondsLeft) {
  struct Case {
    int to;
    bool blink, counter;
  };
  // From 60 down, then a clock lifts 8 to 13, then down again.
  const Case cases[] = {{16, false, false}, {15, true, false}, {10, true, false}, {9, true, true},
                        {8, true, true},    {13, true, false}, {10, true, false}, {9, true, true},
                        {1, true, true},    {0, true, false}};
  WidgetDevice d(Game);
  auto* t = d.Place<oUI_Display_Number_Time>(276, 10, "");
  ui_element_toggle_active(*t, true);
  // Lets the timer settle in its active state before any number is set.
  d.Run(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    d.Run(1, 1);  // both pulses over
    // A pulse shows as a changed timestamp, so the old values are kept to tell a new pulse from
    // one already over.
    const double blink = t->_number_coloramim_timestamp, counter = t->counter_timestamp;
    t->_time_number = c.to;
    t->_number_text = std::to_string(c.to);
    // Drops what earlier frames drew, so that the copies counted below come from one frame.
    d.gfx->texts.clear();
    d.Run(1, 0.25);
    EXPECT_EQ(t->_number_coloramim_timestamp != blink, c.blink);
    EXPECT_EQ(t->counter_timestamp != counter, c.counter);
    // Two layers per copy: the number, and the big counter 80 px lower.
    int copies = 0, big = 0;
    for (const DrawnText& dt : d.gfx->texts) {
      if (dt.text != std::to_string(c.to)) continue;
      ++copies;
      // Halfway between the number at its own height and the big counter 80 px below.
      if (dt.y > t->y + 40) {
        ++big;
        EXPECT_DOUBLE_EQ(dt.xscale, t->counter_scale);
      }
    }
    // At 0 nothing is drawn, from 1 to 9 the number and the counter have two layers each, and
    // above 9 there are just the number's two.
    EXPECT_EQ(copies, c.to == 0 ? 0 : (c.to <= 9 ? 4 : 2));
    EXPECT_EQ(big, c.to >= 1 && c.to <= 9 ? 2 : 0);
    if (c.counter) {
      // Together with the quarter second above this makes 0.5 s, where the counter is at 3 before
      // it falls back to its resting 2.
      d.Run(1, 0.25);
      EXPECT_NEAR(t->counter_scale, 3, 1e-9) << "the pulse's top, halfway";
    }
  }
  d.Run(1, 1);
  EXPECT_EQ(t->_number_color[1], eng::kWhite) << "white on black once the blink is over";
  EXPECT_EQ(t->_number_color[0], eng::kBlack);
  EXPECT_DOUBLE_EQ(t->counter_scale, 2);
  // The box is the touch area: 60 px either side, 2 px above to 32 px below.
  EXPECT_TRUE(t->TouchAreaHolds(t->x - 60, t->y - 2));
  EXPECT_TRUE(t->TouchAreaHolds(t->x + 60, t->y + 32));
  EXPECT_FALSE(t->TouchAreaHolds(t->x + 61, t->y));
}

TEST(CoinCounter, FollowsTheSaveAndPunchesAtMostEvery100ms) {
  WidgetDevice d(Game);
  d.record.Set("coins", 1234);
  auto* c = d.Place<oGold_display>(540, 10, "");
  // Already read from the save when the display is placed, before any frame has run.
  EXPECT_EQ(*c->_number_text, "1234");
  d.Run();
  c->DoPunch();
  const double first = c->punch_timestamp;
  d.Run(1, 0.05);
  c->DoPunch();
  EXPECT_EQ(c->punch_timestamp, first) << "within 100 ms";
  EXPECT_EQ(*c->_number_text, "1234") << "a punch does not move the number";
  d.record.Set("coins", 1240);
  // 50 + 60 = 110 ms after the first punch, just beyond the limit.
  d.Run(1, 0.06);
  c->DoPunch();
  EXPECT_GT(c->punch_timestamp, first);
  EXPECT_EQ(*c->_number_text, "1240");
}

TEST(LetterRow, TheEffectMovesOnlyWhileTheRowIsDrawn) {
  WidgetDevice d(Game);
  auto* row = d.Place<oUI_Display_Collection>(276, 60, "");
  ui_element_toggle_active(*row, true);
  d.Run(3);
  // Below the first letter, one past the last, and far outside.
  for (int bad : {-1, 5, 24}) row->SetColletionEnabled(bad);
  EXPECT_FALSE(row->effect_running()) << "letters outside the row are ignored";
  row->SetColletionEnabled(2);
  d.Run(1, 0.2);
  row->SetColletionEnabled(3);
  EXPECT_EQ(row->_effect_idx, 2) << "ignored while an effect runs";
  ui_element_toggle_active(*row, false);
  // One second, time enough to fade out completely while the letter's effect is still open.
  d.Run(10, 0.1);
  ASSERT_EQ(row->state, UI_STATE_HIDDEN);
  EXPECT_EQ(row->_collect_data[2], 0) << "hidden: not drawn, not advanced";
  EXPECT_TRUE(row->effect_running());
  ui_element_toggle_active(*row, true);
  // Two frames back on the screen are enough to mark the letter and end the effect, after which a
  // new letter is accepted.
  d.Run(2);
  EXPECT_EQ(row->_collect_data[2], 1);
  EXPECT_FALSE(row->effect_running());
  row->SetColletionEnabled(3);
  EXPECT_EQ(row->_effect_idx, 3);
}

TEST(BestScore, ByTeamSizeWithTheLabelGoneForANoughtBest) {
  struct Case {
    double players;
    double best;
    bool label_stays;
  };
  // The list holds 100, 0, 300 and 400 for teams of one to four. A team of 9 reads the last entry
  // and one of -2 the first, while two players have a best of 0, which hides the display and
  // removes the label.
  const Case cases[] = {
      {1, 100, true}, {3, 300, true}, {9, 400, true}, {-2, 100, true}, {2, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.players);
    WidgetDevice d(Game);
    eng::Value hi = eng::Value::NewArray();
    for (double v : {100, 0, 300, 400}) hi.Push(v);
    d.record.Set("hiscore", hi);
    auto* best = d.Place<oUI_Display_Number_BestScore>(10, 40, "");
    auto* label = d.Place<oUI_Display_Text_NewRecord>(10, 10, "");
    // Taken before the call below, which may destroy the label.
    const eng::InstanceId label_id = label->id();
    best->set_game_player_num(c.players);
    EXPECT_EQ(best->_hiscroe, c.best);
    EXPECT_EQ(best->visible, c.best != 0);
    EXPECT_EQ(d.world.Exists(label_id), c.label_stays);
  }
  WidgetDevice d(Game);
  eng::Value short_list = eng::Value::NewArray();
  short_list.Push(50);
  d.record.Set("hiscore", short_list);
  auto* best = d.Place<oUI_Display_Number_BestScore>(10, 40, "");
  best->set_game_player_num(4);
  EXPECT_EQ(best->_hiscroe, 0) << "a missing entry reads 0";
}

TEST(NewRecordLabel, RightOfTheScoreOffFor03sOfEachSecond) {
  WidgetDevice d(Game);
  auto* score = d.Place<oUI_Display_Number_Score>(10, 10, "");
  auto* label = d.Place<oUI_Display_Text_NewRecord>(10, 10, "");
  ui_element_toggle_active(*score, true);
  d.Run(5);
  EXPECT_FALSE(label->visible) << "never drawn before it is made active";
  d.world.Get<HudCalls>().NewRecordShow();
  d.Run(1, 0.02);
  std::vector<int> on;
  for (int k = 0; k < 20; ++k) {
    // Counted from the frame at 0.02 s, sample k falls at 0.09 x (k + 1) s: 0.27 is still off,
    // 0.36 on, 0.99 still on and 1.08 off again.
    d.Run(1, 0.09);
    on.push_back(label->image_alpha > 0 ? 1 : 0);
  }
  EXPECT_EQ(on, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
  // 8 px clear of the number in each of its stacked fonts, a wider score too.
  score->_number_text = "12345";
  d.Run(2);
  eng::Graphics& g = d.world.graphics();
  // The number is drawn in several fonts on top of each other, so the label has to clear the
  // widest of them.
  for (const std::string& font : score->_number_font) {
    SCOPED_TRACE(font);
    ASSERT_TRUE(g.SetFont(font));
    EXPECT_GE(label->x, score->x + score->_number_offset_x + g.TextWidth("12345") + 8 - 1e-9);
  }
  // On its badge, which reads over whatever the field shows: the text within
  // the plate drawn under it.
  d.gfx->pieces.clear();
  d.Run(1);
  const GuiRect text = GuiTextRect(*label), plate = GuiBoxOf(*label);
  EXPECT_TRUE(GuiInside(text, plate, 2)) << text << " on " << plate;
  bool drawn = false;
  for (const DrawnPiece& p : d.gfx->pieces) drawn = drawn || p.sprite == "s_record_plate";
  EXPECT_TRUE(drawn);
}

TEST(MoveInstruction, OnTheStickSideDrawnIntoTheInterface) {
  for (bool dash_left : {false, true}) {
    SCOPED_TRACE(dash_left);
    WidgetDevice d(Game);
    // A dash button on the left half moves the stick, and with it the instruction, to the right.
    if (dash_left) d.world.Create<Btn_Dash>(50, 300);
    auto* move = d.Place<oUI_Instruction_Move>(0, 0, "");
    d.Run(3);  // the room's page is set up
    ui_element_toggle_active(*move, true);
    d.gfx->pieces.clear();
    d.Run(3);
    ASSERT_NE(move->anim_seq_id, KVL_NONE);
    EXPECT_TRUE(d.world.sequences().Exists(move->anim_seq_id));
    bool in_ui = false;
    for (const DrawnPiece& p : d.gfx->pieces) {
      if (p.sprite != "s_instruction_ring") continue;
      in_ui = p.target == ui_surface()[0];
      // The ring is drawn round its centre, 48 px from the corner: x is 342 + 48 = 390 with the
      // dash on the left and 100 + 48 = 148 otherwise, and y is 305 in both.
      EXPECT_DOUBLE_EQ(p.x, (dash_left ? 552 - 210 : 100) + 48);
      EXPECT_DOUBLE_EQ(p.y, 414 / 2 + 50 + 48);
    }
    EXPECT_TRUE(in_ui);
    // Kept because the widget forgets the number when it is switched off, and the sequence itself
    // must be gone as well.
    const int seq = move->anim_seq_id;
    ui_element_toggle_active(*move, false);
    d.Run(2);
    EXPECT_FALSE(d.world.sequences().Exists(seq));
    EXPECT_EQ(move->anim_seq_id, KVL_NONE);
  }
}

}  // namespace
