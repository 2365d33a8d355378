/*
 * Turns a message record into a card by finding the layout for its id and handing the drawing to
 * it. Binding a record clears what the last layout set, then runs the new layout's create step, so
 * layouts start from known defaults. Early updates and drawing go to the layout held in olayout,
 * and nothing runs while that is null. Particles follow the card's state: they are made when it
 * becomes active and cleared when it starts to deactivate.
 */
#include "widgets/oMsg_card_host.h"

#include <algorithm>

#include "core/kvl_array_map.h"
#include "engine/world.h"
#include "services/msg_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oMsg_card_host);

void oMsg_card_host::OnCreate() {
  sprite_index = -1;
  oUI::OnCreate();
}

eng::Value oMsg_card_host::msg_value(int key) const {
  return msg.IsArray() ? array_map_find_value(msg, key) : eng::Value();
}

double oMsg_card_host::get_center_spr_xoffset(int sprite) const {
  const eng::SpriteDef* s = sprite >= 0 ? world().graphics().sprite(sprite) : nullptr;
  // A sprite 40 wide with its origin at 20 in a card 96 wide gives 28 + 20 = 48.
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
  // False tells the caller that the record has no layout here and the card is hidden.
  return olayout != nullptr;
}

// Leaves msg and surf alone: the record is still needed to find the next layout, and the surface
// is kept until OnCleanUp.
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
  spr_idx_fit_scale = 1;
  spr_idx_fit_dy = 0;
  _textbox_display_offset_y = 0;
  text_fit_scale = 1;
  _text_key.reset();
  lineup_notaion_rm = false;
  draws_count_cross = false;
  _number_text.reset();
  _number_xscale = _number_yscale = 1;
  _value = eng::Value::NewArray();
  renderFn = nullptr;
  display_only = display_only_default;
  clearParticleObj();
  // An empty function rather than null, because the hook is called without a check.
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
    AfterLayoutCreate();
    // Shown already: the new layout's particles start now.
    if (state == UI_STATE_ACTIVE) CreateCustomParticleObjs(*this);
  }
  // Runs for a card without a layout too, so the hook must cope with a null olayout.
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
  // Emitters are instances of their own, so the card has to destroy them when it goes.
  clearParticleObj();
  eng::Graphics& g = world().graphics();
  if (g.SurfaceExists(surf)) g.FreeSurface(surf);
  surf = KVL_NONE;
}
