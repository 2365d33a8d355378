/*
 * Shows the saved coin count as outlined text and animates the coin icon when punched.
 * FollowSavedCoins runs at creation and on every update and is the one place that writes the text.
 * DoPunch records a time and swaps the sprite, and OnUpdate turns these into the number's scale
 * and the return to the resting icon.
 */
#include "widgets/oGold_display.h"

#include "engine/world.h"
#include "widgets/hud_punch.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oGold_display);

void oGold_display::OnCreate() {
  sprite_index = world().graphics().FindSprite("s_icon_gold_s");
  oUI::OnCreate();
  display_only = true;
  anchor = 2;
  inactive_offset_type = 1;
  // Our outline faces are drawn under the fill of the same size.
  _number_font = {"number_hud_outline", "number_hud"};
  _number_color = {eng::kBlack, eng::kWhite};
  _number_halign = UI_ALIGN_RIGHT;
  _number_offset_x = -2 - width / 2;
  _number_offset_y = 2 - height / 2;
  FollowSavedCoins();
}

void oGold_display::FollowSavedCoins() {
  const eng::Value record = ui_saved_record();
  const double coins = record.IsMap() ? record.Get("coins").AsNumber(0) : 0;
  // The text is rebuilt only when the count differs from the last one shown.
  if (coins == last_gold_num) return;
  last_gold_num = coins;
  _number_text = eng::NumberToString(coins);
}

void oGold_display::DoPunch() {
  const double now = world().clock().LocalMs();
  // After a punch at 1000 ms, a call at 1099 is dropped and one at 1100 restarts the animation.
  if (punch_timestamp != 0 && now - punch_timestamp < 100) return;
  punch_timestamp = now;
  sprite_index = world().graphics().FindSprite("s_icon_gold_rotate");
  image_index = 0;
}

void oGold_display::OnUpdate() {
  oUI::OnUpdate();
  FollowSavedCoins();
  eng::Graphics& g = world().graphics();
  if (sprite_index == g.FindSprite("s_icon_gold_rotate")) {
    // At ten times the coin's own frame rate, once.
    if (eng::AdvanceAnimation(*g.sprite(sprite_index), image_index, 10, world().game_speed())) {
      sprite_index = g.FindSprite("s_icon_gold_s");
      image_index = 0;
    }
  }
  _number_xscale = _number_yscale = hud_punch_scale(punch_timestamp, world().clock().LocalMs());
}
