#include "widgets/oMsg_card_host.h"

#include <algorithm>

#include "core/kvl_array_map.h"
#include "core/twerp.h"
#include "engine/world.h"
#include "services/msg_fn.h"
#include "widgets/card_layouts.h"
#include "widgets/msg_layouts.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oMsg_card_host);
ENG_REGISTER(Btn_cover_96x96_with_loader);
ENG_REGISTER(Btn_gameover);

void oMsg_card_host::OnCreate() {
  sprite_index = -1;
  oUI::OnCreate();
}

eng::Value oMsg_card_host::msg_value(int key) const {
  return msg.IsArray() ? array_map_find_value(msg, key) : eng::Value();
}

double oMsg_card_host::get_center_spr_xoffset(int sprite) const {
  const eng::SpriteDef* s = sprite >= 0 ? world().graphics().sprite(sprite) : nullptr;
  return s ? (width - s->width) / 2 + s->xorigin : 0;
}

double oMsg_card_host::get_center_spr_yoffset(int sprite) const {
  const eng::SpriteDef* s = sprite >= 0 ? world().graphics().sprite(sprite) : nullptr;
  return s ? (height - s->height) / 2 + s->yorigin : 0;
}

void oMsg_card_host::bind_record(eng::Value record) {
  msg = std::move(record);
  refresh_layout();
}

bool oMsg_card_host::build_card(const eng::Value& record) {
  bind_record(record);
  return olayout != nullptr;
}

void oMsg_card_host::clear_layout_data() {
  // What the last layout set goes, its text hook and particles included.
  olayout = nullptr;
  bg_obj = nullptr;
  tag_spr = spr_idx = sparkle_spr_idx = KVL_NONE;
  spr_idx_anim_curve = KVL_NONE;
  spr_idx_xOffset = spr_idx_yOffset = 0;
  spr_idx_xscale = spr_idx_yscale = 1;
  spr_idx_angle = 0;
  spr_idx_xoff = spr_idx_yoff = 0;
  _text_key.reset();
  lineup_notaion_rm = false;
  draws_count_cross = false;
  _number_text.reset();
  _value = eng::Value::NewArray();
  renderFn = nullptr;
  display_only = display_only_default;
  clearParticleObj();
  CreateCustomParticleObjs = [](oPartEffectInterface&) {};
  line_w = 100;
  line_xoffset = line_xoffset2 = line_xoffset3 = 0;
}

void oMsg_card_host::refresh_layout() {
  clear_layout_data();
  const eng::Value id = msg_value(MSG_KEY_LAYOUT);
  olayout = id.IsNumber() ? get_layout_object(static_cast<int>(id.AsNumber())) : nullptr;
  // A card without a layout shows nothing and runs no layout code.
  visible = olayout != nullptr;
  if (!olayout) {
    set_text_key(std::nullopt);
  } else {
    olayout->create(*this);
    // Shown already: the new layout's particles start now.
    if (state == UI_STATE_ACTIVE) CreateCustomParticleObjs(*this);
  }
  if (AfterRefreshLayout) AfterRefreshLayout(*this);
}

void oMsg_card_host::OnUIStateChanged(int new_state) {
  if (new_state == UI_STATE_ACTIVE && olayout) CreateCustomParticleObjs(*this);
  if (new_state == UI_STATE_DEACTIVATING) clearParticleObj();
}

void oMsg_card_host::OnEarlyUpdate() {
  if (olayout && olayout->early_update) olayout->early_update(*this);
}

void oMsg_card_host::DrawCard() {
  if (olayout && olayout->draw) olayout->draw(*this);
}

void oMsg_card_host::OnUserEvent(int number) {
  // The card draws no sprite or number of its own: its layout draws it all.
  if (number == UI_USER_DRAW_SPRITE) return DrawCard();
  oUI::OnUserEvent(number);
}

void oMsg_card_host::OnCleanUp() {
  clearParticleObj();
  eng::Graphics& g = world().graphics();
  if (g.SurfaceExists(surf)) g.FreeSurface(surf);
  surf = KVL_NONE;
}

// --- The lobby card.

void Btn_cover_96x96_with_loader::OnCreate() {
  oMsg_card_host::OnCreate();
  ui_set_box(*this, 96, 96);
  display_only = display_only_default = false;
  _lineheight = 0.8;
  visible = false;
  ui_relayout(*this);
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
      return nullptr;
  }
}

// --- The game-over card.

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
  time_delay = bg_color_time_delay + 0.2 * bg_color_active_time_len;
  bg_color_h = 53;
  bg_color_w = -1;
  bg_color_max_w = world().graphics().gui_width();
  bg_color_timer = 0;
  _value = eng::Value::NewArray();
  visible = false;
  ui_relayout(*this);
}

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
      if (bg_color_w < 0) bg_color_timer = -bg_color_time_delay;
      if (bg_color_w != bg_color_max_w) {
        bg_color_timer += world().delta_time_us() / 1e6;
        const double t = std::clamp(bg_color_timer / bg_color_active_time_len, 0.0, 1.0);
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
    g.DrawRect(bg_color_max_w - bg_color_w, y + 13, bg_color_max_w, y + 13 + bg_color_h);
    g.SetColor(eng::kWhite);
  }
  oMsg_card_host::DrawCard();
}
