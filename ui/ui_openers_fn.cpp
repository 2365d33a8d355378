/*
 * Fills the reward windows and draws the lottery. An opener writes its values into widgets found
 * by name or type, skipping those that do not exist, and then Open makes the window current with
 * the backdrop behind it. The `paid` flags are cleared on each opening, so a payout belongs to one
 * opening. The lottery runs from show_lottery_chracter through get_lottery_character to
 * open_window_new_character, with the streak between draws kept in the "lotterytype" cookie.
 */
#include "ui/ui_openers_fn.h"

#include "core/audio_fn.h"
#include "core/kvl_gamedata.h"
#include "engine/world.h"
#include "net/knet_tables.h"
#include "services/analytics_fn.h"
#include "services/character_fn.h"
#include "services/item_fn.h"
#include "services/kvl_achievements.h"
#include "ui/oUI.h"
#include "ui/ui_calls.h"
#include "ui/ui_hud_fn.h"
#include "ui/ui_names.h"
#include "ui/ui_screen_fn.h"
#include "ui/ui_window_parts.h"

namespace {

eng::World& W() {
  return eng::World::Current();
}

oUI* Named(const char* name) {
  return W().FindNamed<oUI>(name);
}

void SetVisible(const char* name, bool on) {
  if (oUI* u = Named(name)) u->visible = on;
}

void SetText(const char* name, const eng::Value& text) {
  if (oUI* u = Named(name)) u->set_text(text.AsText());
}

void SetSprite(const char* name, int sprite) {
  if (oUI* u = Named(name)) u->sprite_index = sprite;
}

// Ads count as on when the cookie is absent or there is no UI controller.
bool AdEnabled() {
  return get_ui_cookie("ad_enabled", true).AsBool(true);
}

// A sound of KVL_NONE opens the window silently, as the gift window does.
void Open(const char* window, int sound) {
  ui_layer_toggle_active(window);
  show_lobby_ui_bg();
  if (sound != KVL_NONE) try_play_sfx(sound);
}

void RefreshMessages() {
  if (const auto& refresh = W().Get<UiCalls>().refresh_messages) refresh();
}

}  // namespace

void open_window_gift(bool is_free) {
  // The gift's gold is paid once, by the gold window or by closing this one.
  ui_for_each_of_type("oGiftGold_display", [&](oUI& u) {
    if (auto* gold = dynamic_cast<UiGoldAmountPart*>(&u)) gold->paid = false;
  });
  Open("Gift_open", KVL_NONE);
}

void open_window_gold(double amount, bool show_icon, const std::string& source) {
  ui_for_each_of_type("oGiftGold_display", [&](oUI& u) {
    if (auto* gold = dynamic_cast<UiGoldAmountPart*>(&u)) {
      gold->gold_num = amount;
      gold->gold_src = source;
      gold->paid = false;
    }
  });
  // The icon kind itself: the lobby's item tiles build on it and keep showing.
  ui_for_each_of_type("Btn_icon_center", [&](oUI& u) {
    if (u.type().name == "Btn_icon_center") u.visible = show_icon;
  });
  Open("Gold", SFX_REWARD);
}

void open_window_itemget(int item, double count) {
  // Item and count go into cookies as well as into the widgets; the upgrade window writes the same
  // two keys, so they describe whichever of the two windows opened last.
  set_ui_cookie("itemget_idx", item);
  set_ui_cookie("itemget_num", count);
  const int level = get_item_lvl(item);
  SetSprite(kItemGetImage, get_item_sprite(item, 2, level));
  if (oUI* n = Named(kItemGetCount)) n->_number_text = eng::NumberToString(count);
  SetText(kItemGetName, get_item_name_text(item));
  SetText(kItemGetDescr, get_item_descr_text(item));
  if (auto* get = dynamic_cast<UiItemIconPart*>(Named(kItemGetButton))) {
    get->item_icon_spr = get_item_sprite(item, 1, level);
    get->paid = false;
  }
  Open("ItemGet", SFX_REWARD);
}

void open_window_itemupgrade(int item, double count) {
  set_ui_cookie("itemget_idx", item);
  set_item_lvl(item, get_item_lvl(item) + 1);
  // Read back after the raise, so the analytics event, the badge, the sprite and the texts below
  // all use the stored new level.
  const int level = get_item_lvl(item);
  // Written at once: a quit while the window shows keeps the new level.
  if (W().Get<kvl_gamedata_globals>()._kvl_save_data_.IsMap()) kvl_gamedata_save();
  ga_level_up("item" + std::to_string(item), level);
  // With ads off the count is dropped before it reaches the cookie: a call with 3 stores 0.
  if (!AdEnabled()) count = 0;
  set_ui_cookie("itemget_num", count);
  // This button is found by the item window's widget name, yet its flag is cleared here too,
  // because this opening also sets a new "itemget_num".
  if (auto* get = dynamic_cast<UiItemIconPart*>(Named(kItemGetButton))) get->paid = false;
  const bool unlimited = get_item_is_unlimited_num(item);
  if (oUI* badge = Named(kItemUpgradeBadge)) {
    badge->visible = unlimited;
    // The level is set only on a badge that shows; a hidden one keeps its old value.
    if (auto* b = dynamic_cast<UiLevelBadgePart*>(badge); b && unlimited) b->set_lvl(level);
  }
  SetSprite(kItemUpgradeImage, get_item_sprite(item, 2, level));
  SetText(kItemUpgradeName, get_item_name_text(item));
  SetText(kItemUpgradeDescr, get_item_descr_text(item));
  Open("ItemUpgrade", SFX_REWARD);
}

// A first draw shows the draw button, the coin source and the close button; a repeat shows the
// redraw button alone.
void open_window_lottery(bool is_repeat) {
  SetVisible(kLotteryDrawButton, !is_repeat);
  SetVisible(kLotteryCoinSource, !is_repeat);
  SetVisible(kLotteryCloseButton, !is_repeat);
  SetVisible(kLotteryRedrawButton, is_repeat);
  Open("Lottery", SFX_LOTTERY_OPEN);
}

void open_window_new_character(int sprite, int result) {
  // Both duplicate results count as not new here, so 1 and 2 give the same title and buttons; only
  // setLotteryResult receives the exact number.
  const bool is_new = result == LOTTERY_RESULT_NEW;
  ui_for_each_of_type("Btn_lottery_to_gold", [&](oUI& u) {
    if (auto* r = dynamic_cast<UiLotteryResultPart*>(&u)) {
      // The sprite and the cleared flag are in place before setLotteryResult runs, so an
      // implementation can already rely on them.
      r->sticker_spr = sprite;
      r->paid = false;
      r->setLotteryResult(result);
    }
  });
  ui_for_each_of_type("Btn_lottery_repeat", [&](oUI& u) {
    if (auto* r = dynamic_cast<UiLotteryResultPart*>(&u)) r->setLotteryResult(result);
  });
  if (oUI* title = Named(kCharacterNewTitle)) title->set_text_key(is_new ? "new" : "repeat");
  if (oUI* name = Named(kCharacterNewName)) {
    name->text_cashe_id = 1;
    name->set_text_key(W().graphics().SpriteName(sprite));
  }
  SetSprite(kCharacterNewImage, sprite);
  SetVisible(kCharacterNewDuplicate, !is_new);
  SetVisible(kCharacterNewUseButton, is_new);
  Open("Character_new", SFX_REWARD);
  if (is_new) unlock_char(static_cast<int>(knet_player_spr_id(sprite)));
}

// Picks between a forced draw from the locked characters and an open draw over the ids from 5 up,
// which may hit an owned one. It only reads the streak; the caller moves it on.
std::pair<int, bool> get_lottery_character() {
  eng::Random& rnd = W().random();
  kvl_ach_inc_step(ACH_LOTTERY_DRAWS, 1);
  const eng::Value streak = get_ui_cookie("lotterytype");
  bool forced = streak == eng::Value(LOTTERY_RESULT_DUPLICATE_AGAIN) || !AdEnabled();
  // After a single duplicate a locked character is forced about 70% of the time: 0.65 forces it,
  // 0.8 leaves the draw open. The generator is asked only in this case, so the number of random
  // values used depends on the streak and the ads setting.
  if (!forced && streak == eng::Value(LOTTERY_RESULT_DUPLICATE)) forced = rnd.Next01() <= 0.7;
  if (!forced) {
    // Characters 1 to 4 are every player's from the start.
    const int id = static_cast<int>(rnd.IntRange(5, get_all_char_count()));
    return {knet_player_spr_index(id), is_char_already_unlocked(id)};
  }
  const std::vector<int> locked = get_char_spr_list(true);
  if (locked.empty()) {
    // Every character is owned: the default one, which the player has too.
    return {knet_player_spr_index(1), true};
  }
  return {locked[rnd.Index(locked.size())], false};
}

void show_lottery_chracter() {
  const auto [sprite, duplicate] = get_lottery_character();
  const eng::Value streak = get_ui_cookie("lotterytype");
  // The streak must still be the old one here, so the cookie is written only afterwards. Two
  // duplicates after a new character give 1 and then 2, and a new one returns it to 0. With every
  // character owned, a duplicate after 2 goes back to 1.
  const int next = !duplicate                                       ? LOTTERY_RESULT_NEW
                   : streak == eng::Value(LOTTERY_RESULT_DUPLICATE) ? LOTTERY_RESULT_DUPLICATE_AGAIN
                                                                    : LOTTERY_RESULT_DUPLICATE;
  set_ui_cookie("lotterytype", next);
  open_window_new_character(sprite, next);
}

// Judged by whether a to-gold offer is visible, not by the cookie, so it depends on what
// setLotteryResult last did to those widgets.
bool is_duplicate_char() {
  bool any = false;
  ui_for_each_of_type("Btn_lottery_to_gold", [&](oUI& u) { any = any || u.visible; });
  return any;
}

void show_gameover_overlay() {
  RefreshMessages();
  ui_layer_toggle_active("UI_GameOverLayer");
  show_game_basic_ui();
  hide_lobby_ui_bg();
}
