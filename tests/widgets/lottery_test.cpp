/*
 * Plays the character lottery from the draw to the offers made after a duplicate, with both
 * windows rebuilt widget by widget. LotteryWindow seeds the coins and the unlocked characters,
 * places and names the widgets, then opens the lottery. lottery_start_draw creates an animation
 * controller that fires timed key actions and disappears at the reveal, which is how the tests
 * recognise the end of a draw. The duplicate tests set a result on the gold and redraw buttons
 * directly, or feed them advertisement events as if a show had ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kvle_events.h"
#include "services/character_fn.h"
#include "services/kvl_ads_fn.h"
#include "services/oKVL_Ads.h"
#include "support/widget_device.h"
#include "ui/ui_names.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_close.h"
#include "widgets/Btn_lottery.h"
#include "widgets/Lottery_Anim_Ctrl.h"
#include "widgets/oImg_Lottery.h"

namespace {

// The lottery window and the character window as the window room holds them.
struct LotteryWindow : WidgetDevice {
  LotteryWindow() {
    record.Set("coins", 5000);
    // Two characters stay locked so that a draw has something to win; with none left a paid draw
    // is refused.
    UnlockAllBut({60, 61});
    machine = Place<oImg_Lottery_machine>(276, 200, "Lottery");
    Place<oImg_Lottery_2>(276, 170, "Lottery");
    for (int k = 0; k < 5; ++k)
      boxes.push_back(Place<oImg_Lottery_box>(200 + 30 * k, 260, "Lottery"));
    fall = Place<oImg_Lottery_box_fall>(276, 300, "Lottery");
    spot = Place<oImg_spotlight>(276, 250, "Lottery");
    world.NameInstance("lottery_spotlight", spot->id());
    Named<oUI>(kLotteryCoinSource, Place<oUI>(100, 350, "Lottery"));
    draw = Named(kLotteryDrawButton, Place<Btn_Green>(276, 380, "Lottery"));
    redraw = Named(kLotteryRedrawButton, Place<Btn_Green>(276, 380, "Lottery"));
    close = Named(kLotteryCloseButton, Place<Btn_close>(500, 40, "Lottery"));
    to_gold = Place<Btn_lottery_to_gold>(200, 330, "Character_new");
    repeat = Place<Btn_lottery_repeat>(350, 330, "Character_new");
    Named<oUI>(kCharacterNewImage, Place<oUI>(276, 150, "Character_new"));
    Run(3);
    open_window_lottery(false);
    Run(3);
  }
  template <class T = oUI>
  T* Named(const char* name, T* u) {
    world.NameInstance(name, u->id());
    return u;
  }
  // Replaces the whole unlocked list with the ids from 1 to the character count, less those given.
  // An empty argument therefore unlocks everyone.
  void UnlockAllBut(std::vector<int> locked) {
    eng::Value list = eng::Value::NewArray();
    for (int id = 1; id <= get_all_char_count(); ++id) {
      if (std::find(locked.begin(), locked.end(), id) == locked.end()) list.Push(id);
    }
    record.Set("char_unlocked", list);
  }
  // Returns null when no controller lives. The controller goes away at the reveal, so callers look
  // it up again after stepping and do not keep the pointer.
  Lottery_Anim_Ctrl* Ctrl() {
    Lottery_Anim_Ctrl* c = nullptr;
    world.ForEach<Lottery_Anim_Ctrl>([&](Lottery_Anim_Ctrl* l) { c = l; });
    return c;
  }
  oImg_Lottery_machine* machine;
  std::vector<oImg_Lottery_box*> boxes;
  oImg_Lottery_box_fall* fall;
  oImg_spotlight* spot;
  oUI *draw, *redraw, *close;
  Btn_lottery_to_gold* to_gold;
  Btn_lottery_repeat* repeat;
};

TEST(LotteryDraw, TheTimelineAtFullAndAtASlowFrameRate) {
  struct Case {
    double fps;
    int coins;
  };
  const Case cases[] = {{60, 19}, {5, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    LotteryWindow d;
    ASSERT_TRUE(lottery_start_draw(true));
    Lottery_Anim_Ctrl* ctrl = d.Ctrl();
    ASSERT_NE(ctrl, nullptr);
    const double start = ctrl->anim_ts;
    int coins = 0, ticks = 0;
    bool revealed_early = false, revealed = false;
    // 13 seconds of frames, 780 at 60 fps and 65 at 5 fps, leave room past the reveal at 12100 ms,
    // so a draw that never ends fails the check and does not hang.
    for (int frame = 0; frame < c.fps * 13 && !revealed; ++frame) {
      d.Run(1, 1 / c.fps);
      const double t = d.world.clock().LocalMs() - start;
      if (Lottery_Anim_Ctrl* now = d.Ctrl()) {
        // Fired exactly the actions that are due, in order.
        for (int k = 0; k < 7; ++k) EXPECT_EQ(now->key_action_called[k], now->key_ts[k] <= t) << k;
        // Copied out each frame, because the controller that holds the counts is gone once the
        // reveal is seen.
        coins = now->coins_made;
        ticks = now->ticks;
        if (t >= 2300) {
          EXPECT_EQ(d.record.Get("coins").AsNumber(), 3000) << "paid once, at the start";
        }
      } else {
        revealed = true;
        revealed_early = t < 12100;
      }
    }
    EXPECT_TRUE(revealed);
    EXPECT_FALSE(revealed_early) << "the reveal comes at 12100 ms";
    // At 5 fps a frame lasts 200 ms, so the limit of one coin a frame holds the shower to 9 where
    // 60 fps yields 19. The ticks are not thinned out this way and stay at 5.
    EXPECT_EQ(coins, c.coins) << "at most one coin a frame";
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(d.record.Get("coins").AsNumber(), 3000);
    EXPECT_TRUE(ui_overlay_is_active("Character_new"));
    EXPECT_FALSE(d.fall->visible) << "reset after the reveal";
    EXPECT_EQ(d.spot->state == UI_STATE_DEACTIVATING || d.spot->state == UI_STATE_HIDDEN, true);
  }
}

TEST(LotteryDraw, ARedrawStartsAtTheHandleAndNeverPays) {
  LotteryWindow d;
  open_window_lottery(true);
  d.Run(3);
  ASSERT_TRUE(lottery_start_draw(false));
  d.Run();
  int handles = 0;
  d.world.ForEach<oHandleVFX_lottery>([&](oHandleVFX_lottery*) { ++handles; });
  EXPECT_EQ(handles, 1) << "the handle in its first frame";
  EXPECT_FALSE(d.Ctrl()->key_action_called[LOTTERY_KEY_PAY]);
  // After 9 s the redraw is still running, and one more second takes it past 9800 ms. That is the
  // paid draw's 12100 ms less the 2300 ms before the handle, the part a redraw skips.
  d.Run(60 * 9, 1.0 / 60);
  ASSERT_NE(d.Ctrl(), nullptr);
  EXPECT_EQ(d.Ctrl()->coins_made, 0);
  d.Run(60, 1.0 / 60);
  EXPECT_EQ(d.Ctrl(), nullptr) << "revealed 9800 ms after the start";
  EXPECT_EQ(d.record.Get("coins").AsNumber(), 5000);
}

TEST(LotteryDraw, NoPaidDrawThatCannotBeWon) {
  struct Case {
    const char* name;
    double coins;
    bool all_unlocked;
    bool starts;
  };
  const Case cases[] = {
      {"enough", 2000, false, true},
      {"a stale card at 1999", 1999, false, false},
      {"every character owned", 9000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LotteryWindow d;
    d.record.Set("coins", c.coins);
    if (c.all_unlocked) d.UnlockAllBut({});
    EXPECT_EQ(lottery_can_start_paid_draw(), c.starts);
    EXPECT_EQ(lottery_start_draw(true), c.starts);
    EXPECT_EQ(d.Ctrl() != nullptr, c.starts);
    EXPECT_EQ(d.close->state == UI_STATE_ACTIVE, !c.starts) << "the close button stays";
    EXPECT_EQ(d.world.log().Contains("refused"), !c.starts);
    // Runs past the 12100 ms reveal, so a payment made late would show up too. The case with
    // exactly 2000 coins ends at 0, the lowest balance allowed.
    d.Run(60 * 13, 1.0 / 60);
    EXPECT_GE(d.record.Get("coins").AsNumber(), 0);
  }
}

TEST(DuplicateOffers, StreaksGoldOnceAndNoRedrawWithNothingLeft) {
  struct Case {
    int result;
    bool shown;
    const char* chance;
  };
  const Case cases[] = {{LOTTERY_RESULT_NEW, false, "70%"},
                        {LOTTERY_RESULT_DUPLICATE, true, "70%"},
                        {LOTTERY_RESULT_DUPLICATE_AGAIN, true, "100%"}};
  LotteryWindow d;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    d.repeat->setLotteryResult(c.result);
    d.to_gold->setLotteryResult(c.result);
    EXPECT_EQ(d.repeat->visible, c.shown);
    EXPECT_EQ(d.to_gold->visible, c.shown);
    EXPECT_EQ(*d.repeat->_number_text, c.chance);
    EXPECT_EQ(d.to_gold->gold_num, 100);
  }
  // With everyone unlocked the same duplicate result that showed the button a moment ago must now
  // hide it.
  d.UnlockAllBut({});
  d.repeat->setLotteryResult(LOTTERY_RESULT_DUPLICATE);
  EXPECT_FALSE(d.repeat->visible) << "nothing left to win";
  open_window_new_character(d.to_gold->sticker_spr, LOTTERY_RESULT_DUPLICATE);
  const double coins = d.record.Get("coins").AsNumber();
  // The second click stands for a double tap: the balance may rise by 100, not 200.
  d.to_gold->ClickHandler(*d.to_gold);
  d.to_gold->ClickHandler(*d.to_gold);
  EXPECT_EQ(d.record.Get("coins").AsNumber(), coins + 100);
}

TEST(DuplicateOffers, TheRedrawHearsOnlyItsOwnInterstitial) {
  struct Case {
    int ends_with;
    bool redraw;
  };
  const Case cases[] = {{EV_ADSHOW_INTERSTITIAL_CLOSED, true},
                        {EV_ADSHOW_INTERSTITIAL_FAILED, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ends_with);
    LotteryWindow d;
    kvl_ads_init();
    open_window_new_character(d.to_gold->sticker_spr, LOTTERY_RESULT_DUPLICATE);
    d.Run(3);
    // Before its own show the button hears no show.
    kvle_dispatchEvent(EV_ADSHOW_INTERSTITIAL_CLOSED, {}, oKVL_Ads::StaticType());
    EXPECT_TRUE(ui_overlay_is_active("Character_new"));
    d.repeat->ClickHandler(*d.repeat);
    EXPECT_TRUE(d.repeat->listening_shows);
    // Either ending stops the listening, but a closed show alone leads back to the lottery window,
    // where the redraw button takes the place of the draw button.
    kvle_dispatchEvent(c.ends_with, {}, oKVL_Ads::StaticType());
    EXPECT_FALSE(d.repeat->listening_shows);
    EXPECT_EQ(ui_overlay_is_active("Lottery"), c.redraw);
    if (c.redraw) {
      EXPECT_TRUE(d.redraw->visible && !d.draw->visible);
    }
  }
  LotteryWindow d;
  // Load events come from the ad manager type, show events from oKVL_Ads. A failed load disables
  // the redraw button and a later successful load enables it again.
  kvle_dispatchEvent(EV_ADLOAD_INTERSTITIAL_FAILED, {}, oKVL_AdManager::StaticType());
  EXPECT_TRUE(d.repeat->is_disabled);
  kvle_dispatchEvent(EV_ADLOAD_INTERSTITIAL_LOADED, {}, oKVL_AdManager::StaticType());
  EXPECT_FALSE(d.repeat->is_disabled);
}

}  // namespace
