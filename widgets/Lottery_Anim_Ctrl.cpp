/*
 * Plays a draw as a list of timed actions. lottery_start_draw checks a paid draw, creates the
 * controller and picks its first action; from then on OnUpdate compares the clock with anim_ts,
 * runs the actions that are due and finally calls End, which shows the result and destroys the
 * controller. Two of the actions start side effects with their own timers, the coin stream and the
 * ticking sound, and OnUpdate drives those as well.
 */
#include "widgets/Lottery_Anim_Ctrl.h"

#include <algorithm>

#include "core/audio_fn.h"
#include "engine/world.h"
#include "services/analytics_fn.h"
#include "services/character_fn.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_hud_fn.h"
#include "ui/ui_names.h"
#include "ui/ui_openers_fn.h"
#include "widgets/oImg_Lottery.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Lottery_Anim_Ctrl);

namespace {

double Now(const eng::Instance& i) {
  return i.world().clock().LocalMs();
}

void Off(const char* name) {
  if (oUI* u = eng::World::Current().FindNamed<oUI>(name)) ui_element_toggle_active(*u, false);
}

}  // namespace

bool lottery_can_start_paid_draw() {
  const eng::Value record = ui_saved_record();
  // A missing record or coin entry counts as 0 coins, so the draw is refused; exactly 2000 is
  // enough.
  const double coins = record.IsMap() ? record.Get("coins").AsNumber(0) : 0;
  return coins >= LOTTERY_PRICE && !get_char_spr_list(true).empty();
}

bool lottery_start_draw(bool paid) {
  eng::World& w = eng::World::Current();
  if (paid && !lottery_can_start_paid_draw()) {
    w.log().Write(">>> lottery: a paid draw needs 2000 coins and a locked character; refused");
    return false;
  }
  // Hidden after the check, so a refused draw leaves the close button in place.
  Off(kLotteryCloseButton);
  auto* ctrl = w.Create<Lottery_Anim_Ctrl>();
  ctrl->SetStartKeyActionIndex(paid ? LOTTERY_KEY_PAY : LOTTERY_KEY_HANDLE);
  return true;
}

void Lottery_Anim_Ctrl::OnCreate() {
  anim_ts = Now(*this) - key_ts[startKeyActionIndex];
  // Both start buttons go at once: a draw cannot be started twice.
  Off(kLotteryDrawButton);
  Off(kLotteryRedrawButton);
}

void Lottery_Anim_Ctrl::SetStartKeyActionIndex(int k) {
  startKeyActionIndex = std::clamp(k, 0, 6);
  // The start is set back by the first action's own time, which makes that action due at once.
  // From the handle, anim_ts is now - 2300: the shake follows 900 ms later and the end 9800 ms
  // later.
  anim_ts = Now(*this) - key_ts[startKeyActionIndex];
}

void Lottery_Anim_Ctrl::KeyAction(int k) {
  eng::World& w = world();
  switch (k) {
    case LOTTERY_KEY_PAY: {
      eng::Value record = ui_saved_record();
      if (record.IsMap()) {
        // Never below nothing, even if the coins went since the check.
        const double coins = record.Get("coins").AsNumber(0);
        record.Set("coins", std::max(0.0, coins - LOTTERY_PRICE));
      }
      ga_spend_coins(LOTTERY_PRICE, "lottery");
      // Starts the coin stream that OnUpdate runs; a redraw skips this action and so has no coins.
      _coin_vfx_init_ts = Now(*this);
      break;
    }
    case LOTTERY_KEY_HANDLE:
      w.ForEach<oImg_Lottery_machine>([&](oImg_Lottery_machine* m) {
        w.Create(oHandleVFX_lottery::StaticType(), m->x - 70, m->y - 46, -1000);
      });
      break;
    case LOTTERY_KEY_SHAKE:
      w.ForEach<oImg_Lottery_box>([](oImg_Lottery_box* b) {
        // The falling box has its own actions and must not shake with the others.
        if (!b->Is<oImg_Lottery_box_fall>()) b->DoBoxShake();
      });
      try_play_sfx(SFX_LOTTERY_SHAKE);
      break;
    case LOTTERY_KEY_FALL:
      w.ForEach<oImg_Lottery_box_fall>([](oImg_Lottery_box_fall* b) { b->DoBoxFall(); });
      try_play_sfx(SFX_LOTTERY_DROP);
      break;
    case LOTTERY_KEY_SCALE_UP:
      w.ForEach<oImg_Lottery_box_fall>([](oImg_Lottery_box_fall* b) { b->DoBoxScaleUp(); });
      if (oUI* s = w.FindNamed<oUI>("lottery_spotlight")) ui_element_toggle_active(*s, true);
      _sfx_isplay = true;
      _sfx_ts_init = Now(*this);
      _sfx_ts = 0;
      w.ForEach<oImg_Lottery_piece>([](oImg_Lottery_piece* p) {
        // The falling box stays visible while the other pieces are hidden around it.
        if (!p->Is<oImg_Lottery_box_fall>()) ui_element_toggle_active(*p, false);
      });
      break;
    case LOTTERY_KEY_BOUNCE:
      w.ForEach<oImg_Lottery_box_fall>([](oImg_Lottery_box_fall* b) { b->DoBoxBounce(); });
      break;
    case LOTTERY_KEY_FADE_WHITE:
      w.ForEach<oImg_Lottery_box_fall>([](oImg_Lottery_box_fall* b) { b->DoFadeWhite(); });
      w.ForEach<oImg_spotlight>([](oImg_spotlight* s) { s->DoScaleUp(); });
      try_play_sfx(SFX_LOTTERY_FLASH);
      break;
    default:
      break;
  }
}

void Lottery_Anim_Ctrl::End() {
  ended_ = true;
  show_lottery_chracter();
  world().ForEach<oImg_spotlight>([](oImg_spotlight* s) { s->Reset(); });
  world().ForEach<oImg_Lottery_box_fall>([](oImg_Lottery_box_fall* b) { b->Reset(); });
  world().Destroy(this);
}

void Lottery_Anim_Ctrl::OnUpdate() {
  const double now = Now(*this);
  const double d = now - anim_ts;
  // A late frame fires every action that is due, in order.
  for (int k = startKeyActionIndex; k < 7; ++k) {
    // The times rise with the index, so a frame at 3300 after one at 2200 runs the handle and then
    // the shake. Actions before the start index are not visited, which is how a redraw avoids the
    // payment.
    if (key_action_called[k] || key_ts[k] > d) continue;
    key_action_called[k] = true;
    KeyAction(k);
  }
  if (d >= end_ts && !ended_) End();
  // -4 marks the stream as idle.
  if (_coin_vfx_init_ts != -4) {
    if (now - _coin_vfx_init_ts >= _coin_vfx_time) {
      _coin_vfx_init_ts = -4;
      _coin_vfx_ts = 0;
    } else if (_coin_vfx_ts == 0) {
      // The first pass only sets the time base, so the first coin comes one interval after the
      // payment.
      _coin_vfx_ts = _coin_vfx_init_ts;
    } else if (now - _coin_vfx_ts >= _coin_vfx_interval) {
      if (oUI* src = world().FindNamed<oUI>(kLotteryCoinSource)) {
        _coin_xstart = src->x;
        _coin_ystart = src->y;
      }
      // Moved on by one interval, not to now, so after a slow frame the stream catches up at one
      // coin per update. The end test comes first at 2000 ms, which leaves at most 19 coins.
      _coin_vfx_ts += _coin_vfx_interval;
      world().Create(oCoinVFX_lottery::StaticType(), _coin_xstart, _coin_ystart, -1000);
      ++coins_made;
    }
  }
  if (_sfx_isplay) {
    if (now - _sfx_ts_init >= _sfx_tl) {
      _sfx_isplay = false;
    } else if (_sfx_ts == 0) {
      // 0 means that a tick is due. Once the interval has passed the branch below sets 0 again and
      // the next update plays the sound, so ticks lie one second and one frame apart.
      _sfx_ts = now;
      try_play_sfx(SFX_LOTTERY_TICK);
      ++ticks;
    } else if (now - _sfx_ts >= _sfx_interval) {
      _sfx_ts = 0;
    }
  }
}
