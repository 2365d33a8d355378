/*
 * Runs a message card with a bar that grows leftwards from the screen's right edge while the card
 * activates. OnCreate hides the card and sets the timing, OnUpdate turns the state into a bar
 * width, and DrawCard paints that width before the base draws the card over it. A width of -1
 * means no bar, and tells the next activation to restart the timer.
 */
#include "widgets/Btn_gameover.h"

#include <algorithm>

#include "core/twerp.h"
#include "engine/world.h"
#include "widgets/card_layouts.h"
#include "widgets/msg_layouts.h"
#include "widgets/text_fit.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_gameover);

void Btn_gameover::AfterRefreshText() {
  oMsg_card_host::AfterRefreshText();
  // Without a positive wrap width there is nothing to fit the text to.
  if (_text_width > 0) fit_text_to_width(*this, _text_width, fitting_);
}

void Btn_gameover::OnCreate() {
  oMsg_card_host::OnCreate();
  ui_set_box(*this, 310, 80);
  anchor = 4;
  state = last_state = UI_STATE_HIDDEN;
  inactive_offset_type = 4;
  activate_ease = EASE_LINEAR;
  activate_alpha_ease = EASE_NONE;
  bg_color = eng::MakeColor(0, 255, 255);
  bg_color_time_delay = 0;
  bg_color_active_time_len = 0.5;
  // The card starts once a fifth of the bar's time has gone: 0 + 0.2 * 0.5 = 0.1.
  time_delay = bg_color_time_delay + 0.2 * bg_color_active_time_len;
  bg_color_h = 53;
  bg_color_w = -1;
  bg_color_max_w = world().graphics().gui_width();
  bg_color_timer = 0;
  _value = eng::Value::NewArray();
  visible = false;
  ui_relayout(*this);
}

// Messages of the same shape share one layout; an id not listed here gives null.
const CardLayout* Btn_gameover::get_layout_object(int id) const {
  switch (id) {
    case MSG_LAYOUT_FREE_CARD:
    case MSG_LAYOUT_FREE_GOLD:
      return &card::Layout_GY_Spr_T_S;
    case MSG_LAYOUT_FREE_ITEM:
      return &card::Layout_GY_Spr_T_Num_S;
    case MSG_LAYOUT_MISSION_DONE:
      return &card::Layout_GY_Spr_T2_S;
    case MSG_LAYOUT_AD_CARD:
    case MSG_LAYOUT_AD_GOLD:
      return &card::Layout_GB_Spr_T_S;
    case MSG_LAYOUT_AD_ITEM:
      return &card::Layout_GB_Spr_T_Num_S;
    case MSG_LAYOUT_LINK:
      return &card::Layout_GB_Spr_T;
    case MSG_LAYOUT_TEXT:
      return &card::Layout_G_T;
    case MSG_LAYOUT_MISSION_PROGRESS:
      return &card::Layout_G_Spr_T2;
    default:
      return nullptr;
  }
}

void Btn_gameover::OnUpdate() {
  oMsg_card_host::OnUpdate();
  switch (state) {
    case UI_STATE_ACTIVE:
      bg_color_w = bg_color_max_w;
      break;
    case UI_STATE_ACTIVATING:
      if (inactive_offset_type == 0) {
        bg_color_w = bg_color_max_w;
        break;
      }
      // Starting below zero makes the delay: t is clamped to 0 until the timer passes it. With a
      // length of 0.5 s, 0.25 s after the delay gives t = 0.5.
      if (bg_color_w < 0) bg_color_timer = -bg_color_time_delay;
      if (bg_color_w != bg_color_max_w) {
        bg_color_timer += world().delta_time_us() / 1e6;
        const double t = std::clamp(bg_color_timer / bg_color_active_time_len, 0.0, 1.0);
        // Ends on the exact maximum, so the inequality test above stops the timer.
        bg_color_w = t >= 1 ? bg_color_max_w : twerp(activate_ease, 0, bg_color_max_w, t);
      }
      break;
    default:
      bg_color_w = -1;
      break;
  }
}

void Btn_gameover::DrawCard() {
  if (bg_color_w >= 0) {
    eng::Graphics& g = world().graphics();
    g.SetColor(bg_color);
    g.SetAlpha(1);
    // The right edge stays put: on a 400 wide screen a width of 100 covers 300 to 400.
    g.DrawRect(bg_color_max_w - bg_color_w, y + 13, bg_color_max_w, y + 13 + bg_color_h);
    g.SetColor(eng::kWhite);
  }
  oMsg_card_host::DrawCard();
}
