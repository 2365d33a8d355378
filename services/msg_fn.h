// The message record of the feed: a flat key/value array (an array map) that
// a card is built from, and the constructors of every kind of message. An
// empty array or none (-4) in place of a record is no message.
#pragma once

#include <string_view>

#include "engine/value.h"

// Keys of a record.
inline constexpr int MSG_KEY_LAYOUT = 0;       // card layout id MSG_LAYOUT_*
inline constexpr int MSG_KEY_TAG_SPRITE = 2;   // ad tag sprite; absent for a free message
inline constexpr int MSG_KEY_SPRITE = 3;       // the card's icon
inline constexpr int MSG_KEY_TEXT = 6;         // "ui_text" key of the card's text
inline constexpr int MSG_KEY_TEXT_VALUES = 7;  // values for the text's "{0}", "{1}" ...
inline constexpr int MSG_KEY_NUMBER_TEXT = 8;  // key of the number line
inline constexpr int MSG_KEY_NUMBER = 9;       // a gift's count, or [progress, goal]
inline constexpr int MSG_KEY_ACTION = 10;      // MSG_ACTION_*; absent: character page; -4: none
inline constexpr int MSG_KEY_ITEM = 12;        // booster of a booster gift
inline constexpr int MSG_KEY_MISSION = 13;     // mission id of a mission card
inline constexpr int MSG_KEY_GIFT_TYPE = 16;   // gift type a claim advances

// Click actions.
inline constexpr int MSG_ACTION_GIFT_BOX = 0;
inline constexpr int MSG_ACTION_GOLD_GIFT = 1;
inline constexpr int MSG_ACTION_LOTTERY = 4;
inline constexpr int MSG_ACTION_ITEM_GIFT = 6;
inline constexpr int MSG_ACTION_MISSION_REWARD = 8;
inline constexpr int MSG_ACTION_CHARACTER_PAGE = 9;
inline constexpr int MSG_ACTION_MORE_GAMES = 10;
inline constexpr int MSG_ACTION_REVIEW = 11;
inline constexpr int MSG_ACTION_SHARE = 12;

// Ad levels: a message is free exactly at level 0.
inline constexpr int MSG_AD_NONE = 0;
inline constexpr int MSG_AD_INTERSTITIAL = 1;
inline constexpr int MSG_AD_REWARDED = 2;

// Gift types 0-13; odd types are the ad gifts.
inline constexpr int GIFT_BOX_FREE = 0;
inline constexpr int GIFT_BOX_AD = 1;
inline constexpr int GIFT_GOLD_FREE = 2;
inline constexpr int GIFT_GOLD_AD = 3;
inline constexpr int GIFT_ITEM_FREE_BASE = 4;  // + 2 x booster
inline constexpr int GIFT_ITEM_AD_BASE = 5;    // + 2 x booster

bool IsAdGift(int type);
// The booster of a booster gift type at an ad level.
int get_gift_item_idx(int type, int ad_level);

// The tag sprite of an ad level; -4 for level 0 and any unknown level.
int msg_get_ad_lvl_tag_sprite(int ad_level);
// A value of a record, or `def` for a missing key or no record.
eng::Value msg_get(const eng::Value& msg, int key, const eng::Value& def = {});
bool MsgIsEmpty(const eng::Value& msg);

// Constructors. A gift type of -4 takes the kind's default by ad level.
eng::Value msg_get_gift_box(int ad_level, int type = -4);
eng::Value msg_get_gift_gold(int ad_level, int type);
eng::Value msg_get_gift_item(int item, int ad_level);
eng::Value msg_get_mission(int id, bool complete);
// Kind 9: the character page of `arg` (default character 2); any other kind:
// the lottery card with the text key `arg` (default "msg_lottery_f").
eng::Value msg_get_ui_hint(int kind, const eng::Value& arg = {});
// Values undefined: the text's sample values (msg_get_text_value).
eng::Value msg_get_text_only(std::string_view key, const eng::Value& values = {});
eng::Value msg_get_text_value(std::string_view key);
eng::Value msg_get_chracter_page(int id = 2);
eng::Value msg_get_moregame();
eng::Value msg_get_share();
eng::Value msg_get_review();
eng::Value msg_get_gift_char(int sprite, int ad_level = MSG_AD_INTERSTITIAL);
