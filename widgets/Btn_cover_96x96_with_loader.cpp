/*
 * Shows a message card in the lobby and shrinks its text until the card's parts fit. Fit runs once
 * the layout is created and again after a text refresh, lowering text_fit_scale until
 * card::fit_lobby_card accepts the result or the smallest size is reached. The layout itself is
 * chosen by get_layout_object from the message's layout id.
 */
#include "widgets/Btn_cover_96x96_with_loader.h"

#include "engine/world.h"
#include "widgets/card_layouts.h"
#include "widgets/msg_layouts.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_cover_96x96_with_loader);

void Btn_cover_96x96_with_loader::OnCreate() {
  oMsg_card_host::OnCreate();
  ui_set_box(*this, 96, 96);
  display_only = display_only_default = false;
  _lineheight = 0.8;
  visible = false;
  ui_relayout(*this);
}

namespace {
// The smallest the text is drawn to make room, and the step down to it.
constexpr double kTextFitMin = 0.7, kTextFitStep = 0.1;
}  // namespace

void Btn_cover_96x96_with_loader::AfterRefreshText() {
  oMsg_card_host::AfterRefreshText();
  // Fit needs a layout to measure, and its own refreshes end up here too, which the flag keeps
  // from starting another fit.
  if (olayout && !fitting_) Fit();
}

void Btn_cover_96x96_with_loader::AfterLayoutCreate() {
  Fit();
}

void Btn_cover_96x96_with_loader::Fit() {
  fitting_ = true;
  auto refresh = [this](double fit) {
    text_fit_scale = fit;
    world().RunUserEvent(this, UI_USER_REFRESH_TEXT);
  };
  // Each fit starts from the full size: the text may have become shorter.
  if (text_fit_scale != 1) refresh(1);
  // Tries 1, 0.9, 0.8 and 0.7 in turn. The 1e-9 allows for rounding, since 0.8 - 0.1 may come out
  // just under 0.7 and the last step would be lost. Without text there is nothing to shrink, so
  // one try is enough.
  while (!card::fit_lobby_card(*this) && _text &&
         text_fit_scale - kTextFitStep >= kTextFitMin - 1e-9)
    refresh(text_fit_scale - kTextFitStep);
  fitting_ = false;
}

const CardLayout* Btn_cover_96x96_with_loader::get_layout_object(int id) const {
  switch (id) {
    case MSG_LAYOUT_FREE_CARD:
      return &card::Layout_LY_Spr_T_S;
    case MSG_LAYOUT_FREE_GOLD:
      return &card::Layout_LY_Spr_S;
    case MSG_LAYOUT_FREE_ITEM:
      return &card::Layout_LY_Spr_Num_S;
    case MSG_LAYOUT_MISSION_DONE:
      return &card::Layout_LY_Spr_T2_S;
    case MSG_LAYOUT_AD_CARD:
      return &card::Layout_LB_Spr_T_S;
    case MSG_LAYOUT_AD_GOLD:
      return &card::Layout_LB_Spr_S;
    case MSG_LAYOUT_AD_ITEM:
      return &card::Layout_LB_Spr_Num_S;
    case MSG_LAYOUT_LINK:
      return &card::Layout_LB_Spr_T;
    case MSG_LAYOUT_TEXT:
      return &card::Layout_L_T;
    case MSG_LAYOUT_MISSION_PROGRESS:
      return &card::Layout_L_Spr_T2;
    default:
      // An id without a layout gives null, which the caller has to expect.
      return nullptr;
  }
}
