/*
 * OnUpdate turns gold_num into text and places the coin beside it, while PayOnce credits the same
 * amount under the paid flag. gold_window_collect pays through each such display first and only
 * then chooses where to go.
 */
#include "widgets/oGiftGold_display.h"

#include <cmath>

#include "core/rooms.h"
#include "engine/world.h"
#include "services/analytics_fn.h"
#include "ui/ui_hud_fn.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_screen_fn.h"
#include "widgets/particles_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oGiftGold_display);

void oGiftGold_display::OnCreate() {
  if (sprite_index < 0) sprite_index = ui_sprite("s_icon_gold_s");
  oUI::OnCreate();
  anchor = 4;
  // The black outline face under the yellow fill; the width is the outline's.
  _number_font = {"number_gold_outline", "number"};
  _number_color = {eng::kBlack, eng::MakeColor(255, 255, 0)};
  _number_halign = UI_ALIGN_CENTER;
  _number_offset_y = 3;
  ui_relayout(*this);
}

void oGiftGold_display::OnUpdate() {
  oUI::OnUpdate();
  // The drawn amount starts at -1, so an amount of 0 is still built on the first update.
  if (gold_num == _gold_num_drawn) return;
  _gold_num_drawn = gold_num;
  ++_rebuilds;
  _number_text = eng::NumberToString(std::round(gold_num));
  eng::Graphics& g = world().graphics();
  // The font must be set before TextWidth measures with it.
  g.SetFont("number_gold_outline");
  const double w = g.TextWidth(*_number_text);
  // The coin's left edge 2 px right of the amount, its top at the widget's y.
  const eng::SpriteDef* coin = g.sprite(sprite_index);
  // The number is centred, so half its width reaches its right edge: width 40 and origin 12 give
  // 20 + 2 + 12 = 34.
  _coin_offset_x = w / 2 + 2 + (coin ? coin->xorigin : 0);
  spr_offset_x = _coin_offset_x;
  spr_offset_y = coin ? coin->yorigin : 0;
}

void oGiftGold_display::OnUIStateChanged(int new_state) {
  if (new_state != UI_STATE_ACTIVE) return;
  kvlp_gold_burst(50);
}

bool oGiftGold_display::PayOnce() {
  if (paid) return false;
  paid = true;
  // A negative, infinite or NaN amount pays 0 but still uses up this opening's payment.
  const double amount = std::isfinite(gold_num) && gold_num > 0 ? gold_num : 0;
  ui_add_saved_coins(amount);
  ga_earn_coins(amount, gold_src);
  gold_src = "unknown";
  return true;
}

void gold_window_collect() {
  ui_for_each_of_type("oGiftGold_display",
                      [](oUI& u) { static_cast<oGiftGold_display&>(u).PayOnce(); });
  const eng::Value changed = get_ui_cookie("char_changed");
  // The cookie may hold a boolean or a number; an absent one counts as no change. A character
  // change takes precedence over the game-over page.
  if (changed.IsBool() ? changed.AsBool() : changed.AsNumber(0) != 0) {
    ui_room_goto(Lobby);
  } else if (eng::World::Current().room() == Game) {
    show_gameover_overlay();
  } else {
    ui_go_back();
  }
}
