/*
 * Sizes a widget's box, places text and icons, and changes the saved coins. Text offsets are
 * worked out once from the current box, so set the box first and place the text again after a
 * resize. Sprite lookup and the saved record need a current world; drawing uses the widget's own.
 */
#include "widgets/ui_button_fn.h"

#include <cmath>

#include <algorithm>

#include "core/kvl_gamedata.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "ui/ui_element_fn.h"

void ui_set_box(oUI& u, double w, double h) {
  u.width = u.touch_area_w = w;
  u.height = u.touch_area_h = h;
}

void ui_relayout(oUI& u) {
  u.world().RunUserEvent(&u, UI_USER_LAYOUT);
}

void ui_draw_centred(oUI& u, int sprite, double frame, double x, double y) {
  eng::Graphics& g = u.world().graphics();
  const eng::SpriteDef* s = g.sprite(sprite);
  if (sprite < 0 || !s) return;
  // Icons keep their own origin; this puts the middle of the picture there.
  const double ox = s->xorigin - s->width / 2.0, oy = s->yorigin - s->height / 2.0;
  // A 24 px wide sprite with xorigin 0 gives ox = -12, and with xorigin 12 gives 0.
  g.DrawSprite(sprite, frame, std::round(x + ox), std::round(y + oy), 1, 1, 0, u.image_blend,
               u.image_alpha);
}

void ui_text_centred(oUI& u) {
  u._halign = UI_ALIGN_CENTER;
  u._valign = UI_ALIGN_MIDDLE;
  u._text_offset_x = u.width / 2;
  u._text_offset_y = u.height / 2;
}

void ui_text_left(oUI& u, double inset) {
  u._halign = UI_ALIGN_LEFT;
  u._valign = UI_ALIGN_MIDDLE;
  u._text_offset_x = inset;
  u._text_offset_y = u.height / 2;
}

int ui_sprite(const char* name) {
  return eng::World::Current().graphics().FindSprite(name);
}

eng::Value ui_saved_record() {
  return eng::World::Current().Get<kvl_gamedata_globals>()._kvl_save_data_;
}

bool ui_add_saved_coins(double amount) {
  eng::Value record = ui_saved_record();
  // A NaN amount would come out of the max below as 0 and wipe the coins.
  if (!record.IsMap() || !std::isfinite(amount)) return false;
  const double coins = record.Get("coins").AsNumber(0);
  // With 30 saved, -50 stores 0 and still returns true.
  record.Set("coins", std::max(0.0, coins + amount));
  kvl_gamedata_save();
  return true;
}
