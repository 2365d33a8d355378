/*
 * Builds the feed's messages as flat arrays of alternating keys and values, which msg_get reads
 * back by key. The makers fill a record with a layout, a text and mostly a sprite and an action.
 * The gift makers choose the free or ad variant from the ad level, then let Tag append one more
 * pair.
 */
#include "services/msg_fn.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "core/art.h"
#include "core/helper_fn.h"
#include "core/kvl_array_map.h"
#include "net/knet_tables.h"
#include "services/item_fn.h"
#include "services/mission_fn.h"
#include "widgets/msg_layouts.h"

namespace {

// Two pairs (a, 5) and (b, "x") become [a, 5, b, "x"]. Key and value must stay adjacent, as the
// lookup depends on it.
eng::Value Record(std::initializer_list<std::pair<int, eng::Value>> pairs) {
  eng::Value msg = eng::Value::NewArray();
  for (const auto& [key, value] : pairs) {
    msg.Push(key);
    msg.Push(value);
  }
  return msg;
}

// A free message carries no tag at all.
void Tag(eng::Value& msg, int ad_level) {
  const int tag = msg_get_ad_lvl_tag_sprite(ad_level);
  // Leaving the key out, rather than storing KVL_NONE under it, lets a reader's default apply.
  if (tag == KVL_NONE) return;
  msg.Push(MSG_KEY_TAG_SPRITE);
  msg.Push(tag);
}

eng::Value Link(int sprite, const char* text, int action) {
  return Record({{MSG_KEY_LAYOUT, MSG_LAYOUT_LINK},
                 {MSG_KEY_SPRITE, sprite},
                 {MSG_KEY_TEXT, text},
                 {MSG_KEY_ACTION, action}});
}

}  // namespace

// Odd types are the ad ones. In C++ a negative odd number gives -1 here, so no negative type
// counts as an ad gift.
bool IsAdGift(int type) {
  return type % 2 == 1;
}

// Undoes type = base + 2 * item, where free and ad gifts have their own base: base + 6 gives item
// 3. The ad level must fit the type, since it alone chooses the base.
int get_gift_item_idx(int type, int ad_level) {
  return ad_level == MSG_AD_NONE ? (type - GIFT_ITEM_FREE_BASE) / 2
                                 : (type - GIFT_ITEM_AD_BASE) / 2;
}

int msg_get_ad_lvl_tag_sprite(int ad_level) {
  if (ad_level == MSG_AD_INTERSTITIAL) return art::kMsgTagInterstitial;
  if (ad_level == MSG_AD_REWARDED) return art::kMsgTagRewarded;
  return KVL_NONE;
}

eng::Value msg_get(const eng::Value& msg, int key, const eng::Value& def) {
  return array_map_find_value(msg, key, def);
}

bool MsgIsEmpty(const eng::Value& msg) {
  return get_array_size(msg) == 0;
}

eng::Value msg_get_gift_box(int ad_level, int type) {
  const bool free = ad_level == MSG_AD_NONE;
  // Only the box fills in a type for KVL_NONE; msg_get_gift_gold stores what it is given.
  if (type == KVL_NONE) type = free ? GIFT_BOX_FREE : GIFT_BOX_AD;
  eng::Value msg = Record({{MSG_KEY_LAYOUT, free ? MSG_LAYOUT_FREE_CARD : MSG_LAYOUT_AD_CARD},
                           {MSG_KEY_SPRITE, art::kMsgGiftBox},
                           {MSG_KEY_TEXT, free ? "msg_gift_f" : "msg_gift_ad"},
                           {MSG_KEY_ACTION, MSG_ACTION_GIFT_BOX},
                           {MSG_KEY_GIFT_TYPE, type}});
  Tag(msg, ad_level);
  return msg;
}

eng::Value msg_get_gift_gold(int ad_level, int type) {
  const bool free = ad_level == MSG_AD_NONE;
  eng::Value msg = Record({{MSG_KEY_LAYOUT, free ? MSG_LAYOUT_FREE_GOLD : MSG_LAYOUT_AD_GOLD},
                           {MSG_KEY_SPRITE, art::kMsgGold},
                           {MSG_KEY_TEXT, free ? "msg_gold_f" : "msg_gold_ad"},
                           {MSG_KEY_ACTION, MSG_ACTION_GOLD_GIFT},
                           {MSG_KEY_GIFT_TYPE, type}});
  Tag(msg, ad_level);
  return msg;
}

eng::Value msg_get_gift_item(int item, int ad_level) {
  const bool free = ad_level == MSG_AD_NONE;
  // A free gift carries the number 1, an ad gift 3. The sprite is taken at size 2 for the item's
  // level now and does not follow later level changes.
  eng::Value msg = Record({{MSG_KEY_LAYOUT, free ? MSG_LAYOUT_FREE_ITEM : MSG_LAYOUT_AD_ITEM},
                           {MSG_KEY_SPRITE, get_item_sprite(item, 2, get_item_lvl(item))},
                           {MSG_KEY_TEXT, free ? "msg_item_f" : "msg_item_ad"},
                           {MSG_KEY_NUMBER, free ? 1 : 3},
                           {MSG_KEY_ITEM, item},
                           {MSG_KEY_ACTION, MSG_ACTION_ITEM_GIFT}});
  Tag(msg, ad_level);
  return msg;
}

// The caller decides whether the mission is complete; it is not checked against the manager.
// Sprite and progress come from the current mission, and the id is merely stored, so it should be
// the current one. The number here is a [progress, goal] pair, unlike the single number of an item
// gift. An unfinished mission keeps its action key, with KVL_NONE as the value.
eng::Value msg_get_mission(int id, bool complete) {
  return Record({{MSG_KEY_LAYOUT, complete ? MSG_LAYOUT_MISSION_DONE : MSG_LAYOUT_MISSION_PROGRESS},
                 {MSG_KEY_SPRITE, get_mission_sprite(id)},
                 {MSG_KEY_TEXT, complete ? "msg_task_done_t" : "msg_task_t"},
                 {MSG_KEY_NUMBER_TEXT, "msg_progress_t"},
                 {MSG_KEY_NUMBER, get_mission_progress(id)},
                 {MSG_KEY_ACTION, complete ? MSG_ACTION_MISSION_REWARD : KVL_NONE},
                 {MSG_KEY_MISSION, id}});
}

eng::Value msg_get_ui_hint(int kind, const eng::Value& arg) {
  // Kind 9 leads to a character page, of character 2 when no number is given. Any other kind
  // becomes the lottery message, where a text argument replaces the usual text.
  if (kind == 9) return msg_get_chracter_page(arg.IsNumber() ? static_cast<int>(arg.AsInt()) : 2);
  return Record({{MSG_KEY_LAYOUT, MSG_LAYOUT_FREE_CARD},
                 {MSG_KEY_SPRITE, art::kMsgLottery},
                 {MSG_KEY_TEXT, arg.IsText() ? arg : eng::Value("msg_lottery_f")},
                 {MSG_KEY_ACTION, MSG_ACTION_LOTTERY}});
}

eng::Value msg_get_text_value(std::string_view key) {
  if (key == "msg_lottery_t") return eng::Value::NewArray({500});
  if (key == "msg_gift_t") return eng::Value::NewArray({2, 30});
  // Stands for a text without values of its own.
  return KVL_NONE;
}

eng::Value msg_get_text_only(std::string_view key, const eng::Value& values) {
  // Only an undefined argument brings in the built-in values, so "msg_gift_t" alone gets [2, 30];
  // an explicit KVL_NONE is kept as passed.
  return Record({{MSG_KEY_LAYOUT, MSG_LAYOUT_TEXT},
                 {MSG_KEY_TEXT, key},
                 {MSG_KEY_TEXT_VALUES, values.IsUndefined() ? msg_get_text_value(key) : values}});
}

eng::Value msg_get_chracter_page(int id) {
  // The id serves only to find the sprite and is not stored, so a reader of the message cannot get
  // it back.
  return Link(knet_player_spr_index(id), "msg_char_page", MSG_ACTION_CHARACTER_PAGE);
}

eng::Value msg_get_moregame() {
  return Link(art::kMsgMoreGames, "msg_moregame", MSG_ACTION_MORE_GAMES);
}

eng::Value msg_get_share() {
  return Link(art::kMsgShare, "msg_share", MSG_ACTION_SHARE);
}

eng::Value msg_get_review() {
  return Link(art::kMsgReview, "msg_review", MSG_ACTION_REVIEW);
}

eng::Value msg_get_gift_char(int sprite, int ad_level) {
  // No action key: a click opens the character page.
  eng::Value msg = Record(
      {{MSG_KEY_LAYOUT, MSG_LAYOUT_LINK}, {MSG_KEY_SPRITE, sprite}, {MSG_KEY_TEXT, "msg_char_ad"}});
  // The three pairs make six entries, and a rewarded or interstitial level raises that to eight.
  Tag(msg, ad_level);
  return msg;
}
