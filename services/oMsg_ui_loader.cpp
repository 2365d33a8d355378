/*
 * Connects one feed message to one tile and carries out its action. Binding reads the ad tag,
 * enables the tile according to whether that ad is loaded, and installs a click handler that runs
 * the action directly or asks for an ad first. For an ad, show events decide when the stored
 * request is paid and when it ends, while load events switch the tile on and off. Both routes meet
 * in RunAction, which picks the opener by the message's action. Openers for timed gifts also
 * advance the matching timer in the data manager.
 */
#include "services/oMsg_ui_loader.h"

#include <cmath>
#include <string>

#include "core/kvle_events.h"
#include "core/rooms.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "services/analytics_fn.h"
#include "services/item_fn.h"
#include "services/kvl_ads_fn.h"
#include "services/kvl_extension.h"
#include "services/mission_fn.h"
#include "services/msg_fn.h"
#include "services/oKVL_Ads.h"
#include "services/oMissionManager.h"
#include "services/oMsg_data_manager.h"
#include "services/service_links.h"
#include "ui/oUI.h"
#include "ui/ui_hud_fn.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_screen_fn.h"

ENG_REGISTER(oMsg_ui_loader);

namespace {

constexpr double kGiftBoxGold = 1000;
constexpr double kGoldGift = 100;
constexpr double kPremiumGoldPerItem = 150;

void Log(const std::string& line) {
  eng::World::Current().log().Write(line);
}

bool HasTag(const eng::Value& m, int ad_level) {
  const eng::Value tag = msg_get(m, MSG_KEY_TAG_SPRITE);
  const int sprite = msg_get_ad_lvl_tag_sprite(ad_level);
  // The test for none matters: a level without a tag sprite must not match a record whose tag is
  // itself none.
  return tag.IsNumber() && sprite != KVL_NONE && tag.AsNumber() == sprite;
}

// Free: the record carries no tag at all.
bool IsFree(const eng::Value& m) {
  const eng::Value tag = msg_get(m, MSG_KEY_TAG_SPRITE);
  return tag.IsUndefined() || (tag.IsNumber() && tag.AsNumber() == KVL_NONE);
}

// A whole number, else none.
int WholeOrNone(const eng::Value& v) {
  if (!v.IsNumber()) return KVL_NONE;
  const double n = v.AsNumber();
  // Fractions, infinities and NaN become none, and the 1e9 bound keeps the cast within the range
  // of int: 3.0 gives 3, while 2.5 gives none.
  if (!std::isfinite(n) || n != std::floor(n) || std::fabs(n) > 1e9) return KVL_NONE;
  return static_cast<int>(n);
}

int ActionOf(const eng::Value& m) {
  return WholeOrNone(msg_get(m, MSG_KEY_ACTION, MSG_ACTION_CHARACTER_PAGE));
}

bool IsItem(int item) {
  return item >= ITEM_WAVE_COINS && item <= ITEM_DASH_TIME;
}

// The record's gift type when it names one, else the kind's default.
int GiftTypeOf(const eng::Value& m, int def) {
  const int type = WholeOrNone(msg_get(m, MSG_KEY_GIFT_TYPE));
  return type >= 0 && type < kGiftTypes ? type : def;
}

void AdvanceGift(int type) {
  if (auto* data = eng::World::Current().First<oMsg_data_manager>()) {
    data->IncreaseGiftTimestamp(type);
  }
}

}  // namespace

MsgLoaderTile* oMsg_ui_loader::Tile() const {
  // The cast gives null when the instance is not a message tile, so callers have to test the
  // result.
  return dynamic_cast<MsgLoaderTile*>(world().Find(ui_el));
}

void oMsg_ui_loader::SetTileEnabled(bool on) const {
  if (MsgLoaderTile* tile = Tile()) tile->msg_tile().is_disabled = !on;
}

std::string oMsg_ui_loader::get_ad_msg_name(int action) const {
  const eng::RoomDef* room = world().room_def();
  std::string name = (room ? room->name : std::string()) + "_ad_";
  switch (action) {
    case MSG_ACTION_GIFT_BOX:
      return name + "gift";
    case MSG_ACTION_GOLD_GIFT:
      return name + "gold";
    case MSG_ACTION_ITEM_GIFT:
      return name + "item";
    default:
      return name + "unknown";
  }
}

void oMsg_ui_loader::load_msg(const eng::Value& m, int total) {
  msg = m;
  msg_total_num = total;
  is_ad = m.IsArray() && HasTag(m, MSG_AD_INTERSTITIAL);
  is_ad_30 = m.IsArray() && HasTag(m, MSG_AD_REWARDED);
  const std::string placement = get_ad_msg_name(ActionOf(m));
  MsgLoaderTile* tile = Tile();
  if (tile) tile->show_msg(m);
  // The click handler keeps the loader's id rather than its pointer and looks it up on each click.
  // A tile that outlives its loader then does nothing instead of using a dead object.
  const eng::InstanceId self = id();
  if (is_ad) {
    ad_msg_name = placement + "_i";
    SetTileEnabled(Kavelin_IsInterstitialLoaded());
  } else if (is_ad_30) {
    SetTileEnabled(Kavelin_IsRewardedVideoLoaded());
  } else {
    SetTileEnabled(true);
  }
  if (tile) {
    tile->msg_tile().ClickHandler = [self, ad = is_ad, video = is_ad_30](oUI& t) {
      auto* loader = t.world().Find<oMsg_ui_loader>(self);
      if (!loader) return;
      if (ad) {
        loader->ShowAD();
      } else if (video) {
        loader->ShowVideo();
      } else {
        loader->MsgHandler();
      }
    };
  }
  if (is_ad || is_ad_30) {
    kvle_addEventListener(oKVL_AdManager::StaticType(), this);
  } else {
    kvle_removeEventListener(oKVL_AdManager::StaticType(), this);
  }
}

void oMsg_ui_loader::ShowAD() {
  // Asked again at the click, because the ad that was ready when the message was bound may have
  // been used or lost since. The tile is then disabled until a load event enables it.
  if (!Kavelin_IsInterstitialLoaded()) {
    SetTileEnabled(false);
    return;
  }
  SetTileEnabled(true);
  // One request at a time: its ad pays what it was asked for.
  if (_ad_request) return;
  // Set before the request, since the answer may arrive inside it and EndRequest clears the name
  // again.
  ga_set_ad_msg(ad_msg_name);
  Request(false);
}

void oMsg_ui_loader::ShowVideo() {
  if (!Kavelin_IsRewardedVideoLoaded()) {
    SetTileEnabled(false);
    return;
  }
  SetTileEnabled(true);
  if (_ad_request) return;
  Request(true);
}

void oMsg_ui_loader::Request(bool rewarded) {
  // The request must exist before the client is called, because OnAdShow ignores events while
  // there is none. It stores the message, so a refresh during the ad does not change what is paid.
  _ad_request = AdRequest{msg, rewarded, false};
  // Listening before asking: with ads off, or when the client refuses, the
  // answer comes inside the request.
  kvle_addEventListener(oKVL_Ads::StaticType(), this);
  if (rewarded) {
    Kavelin_ShowRewardedVideo();
  } else {
    Kavelin_ShowInterstitial();
  }
}

void oMsg_ui_loader::PayRequest() {
  if (!_ad_request || _ad_request->paid) return;
  // Marked before the action runs, so that a repeated watched event finds the request already
  // paid.
  _ad_request->paid = true;
  // A separate value is handed on because RunAction takes a reference, and the request that holds
  // the message could be reset before the action returns.
  const eng::Value paid = _ad_request->msg;
  RunAction(paid);
}

void oMsg_ui_loader::EndRequest() {
  // A late closing or failure event after the end finds no request and changes nothing.
  if (!_ad_request) return;
  _ad_request.reset();
  ga_clear_ad_msg();
  kvle_removeEventListener(oKVL_Ads::StaticType(), this);
}

void oMsg_ui_loader::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                      const eng::Value& params) {
  const eng::Value& id = params.Get("id");
  if (!id.IsNumber()) return;
  const int event = WholeOrNone(id);
  if (&ns == &oKVL_Ads::StaticType()) {
    OnAdShow(event);
  } else if (&ns == &oKVL_AdManager::StaticType()) {
    OnAdLoad(event);
  }
}

void oMsg_ui_loader::OnAdLoad(int event) {
  if (is_ad_30) {
    // Only events of the bound message's own ad kind count: an interstitial that loads does not
    // enable a tile waiting for a rewarded video.
    if (event == EV_ADLOAD_REWARDED_LOADED) SetTileEnabled(true);
    if (event == EV_ADLOAD_REWARDED_FAILED || event == EV_ADLOAD_REWARDED_USED)
      SetTileEnabled(false);
  } else if (is_ad) {
    if (event == EV_ADLOAD_INTERSTITIAL_LOADED) SetTileEnabled(true);
    if (event == EV_ADLOAD_INTERSTITIAL_FAILED || event == EV_ADLOAD_INTERSTITIAL_USED) {
      SetTileEnabled(false);
    }
  }
}

void oMsg_ui_loader::OnAdShow(int event) {
  if (!_ad_request) return;
  if (_ad_request->rewarded) {
    // Watching pays but leaves the request open until the video closes or fails. A video closed
    // without a watched event ends unpaid.
    if (event == EV_ADSHOW_REWARDED_WATCHED) {
      PayRequest();
    } else if (event == EV_ADSHOW_REWARDED_FAILED || event == EV_ADSHOW_REWARDED_CLOSED) {
      EndRequest();
    }
  } else if (event == EV_ADSHOW_INTERSTITIAL_FAILED) {
    EndRequest();
  } else if (event == EV_ADSHOW_INTERSTITIAL_CLOSED) {
    // An interstitial has no watched event here, so closing it is what pays. Payment must come
    // first, because EndRequest discards the message.
    PayRequest();
    EndRequest();
  }
}

void oMsg_ui_loader::OnCleanUp() {
  kvle_removeEventListener(oKVL_Ads::StaticType(), this);
  kvle_removeEventListener(oKVL_AdManager::StaticType(), this);
  eng::Instance::OnCleanUp();
}

void oMsg_ui_loader::OnAsync(eng::AsyncKind kind, const eng::Value& data) {
  if (kind != eng::AsyncKind::kSocial) return;
  if (!data.IsMap()) {
    Log("FATAL ERROR: oMsg_ui_loader: async event without async_load");
    return;
  }
  const eng::Value& type = data.Get("type");
  if (!type.IsText() || type.AsText() != "MobileReview_Show") return;
  // The result is only logged; no message or timer depends on it.
  Log(data.Get("success").AsBool(false) ? "MobileReview_Show success" : "MobileReview_Show failed");
}

void oMsg_ui_loader::MsgHandler() {
  RunAction(msg);
}

void oMsg_ui_loader::RunAction(const eng::Value& m) {
  if (!m.IsArray() || MsgIsEmpty(m)) return;
  switch (ActionOf(m)) {
    case MSG_ACTION_GIFT_BOX:
      return open_gift_overlay(m);
    case MSG_ACTION_GOLD_GIFT:
      return open_gold_gift(m);
    case MSG_ACTION_LOTTERY:
      return open_lottery_overlay(m);
    case MSG_ACTION_ITEM_GIFT:
      return open_itemget_overlay(m);
    case MSG_ACTION_MISSION_REWARD:
      return open_mission_reward(m);
    case MSG_ACTION_CHARACTER_PAGE:
      return open_character_page(m);
    case MSG_ACTION_MORE_GAMES:
      return open_more_game(m);
    case MSG_ACTION_SHARE:
      return share_game(m);
    case MSG_ACTION_REVIEW:
      return review_game(m);
    default:
      return;
  }
}

void oMsg_ui_loader::open_gift_overlay(const eng::Value& m) {
  const bool free = IsFree(m);
  set_ui_cookie("gift_is_free", free);
  set_ui_cookie("gift_gold_num", kGiftBoxGold);
  open_window_gift(free);
  // The record's own type takes precedence over the guess from the tag. With ads off, the data
  // manager asks for the ad box without an ad level, so the tag alone would point to the free
  // box's timer.
  AdvanceGift(GiftTypeOf(m, free ? GIFT_BOX_FREE : GIFT_BOX_AD));
}

void oMsg_ui_loader::open_gold_gift(const eng::Value& m) {
  const bool free = IsFree(m);
  open_window_gold(kGoldGift, free, free ? "free gold" : "ad gold");
  AdvanceGift(GiftTypeOf(m, free ? GIFT_GOLD_FREE : GIFT_GOLD_AD));
}

void oMsg_ui_loader::open_lottery_overlay(const eng::Value&) {
  open_window_lottery(false);
}

void oMsg_ui_loader::open_itemget_overlay(const eng::Value& m) {
  const int item = WholeOrNone(msg_get(m, MSG_KEY_ITEM));
  // Rejected before a window opens or a timer moves, so a bad record uses up no claim.
  if (!IsItem(item)) {
    Log("### open_itemget_overlay: no booster " + msg_get(m, MSG_KEY_ITEM).ToString());
    return;
  }
  const bool free = IsFree(m);
  open_window_itemget(item, msg_get(m, MSG_KEY_NUMBER).AsNumber(0));
  // Free and ad boosters each take every second type number from their own base: item 3 advances
  // the base plus 6.
  AdvanceGift((free ? GIFT_ITEM_FREE_BASE : GIFT_ITEM_AD_BASE) + 2 * item);
}

void oMsg_ui_loader::open_mission_reward(const eng::Value& m) {
  const int id = WholeOrNone(msg_get(m, MSG_KEY_MISSION));
  auto* missions = world().First<oMissionManager>();
  // Only the finished current mission pays: a card left over from before
  // its claim would pay it again.
  if (!missions || id == KVL_NONE || missions->current_mission_id != id ||
      !missions->IsMissionComplete()) {
    Log("### open_mission_reward: mission " + std::to_string(id) + " is not ready to claim");
    return;
  }
  const eng::Value reward = get_mission_reward(id);
  const int kind = WholeOrNone(reward.At(0));
  const double amount = reward.At(1).AsNumber(0);
  // Ended after the reward has been read and before any window opens. Once the manager has moved
  // on, another click on the same card is stopped by the check above.
  missions->EndMission();
  const std::string mission = "mission#" + std::to_string(id) + " reward";
  if (kind == 0) {
    open_window_gold(amount, true, mission);
    return;
  }
  // Kind 0 was gold, so boosters are stored one higher: kind 3 means item 2. A kind of none ends
  // up below the item range and is dropped.
  const int item = kind - 1;
  if (!IsItem(item)) return;
  const double count = std::fabs(amount);
  // The sign of the amount picks the window and its size is the count: -2 opens the upgrade window
  // with 2, and 2 opens the item window with 2. With ads off, both become gold instead, here 150 *
  // 2 = 300.
  if (!services_ad_enabled()) {
    open_window_gold(kPremiumGoldPerItem * count, true, "premium " + mission);
  } else if (amount < 0) {
    open_window_itemupgrade(item, count);
  } else {
    open_window_itemget(item, count);
  }
}

void oMsg_ui_loader::open_character_page(const eng::Value& m) {
  // Stored before the room change, so the value is in place by the time the character page starts.
  set_ui_cookie("c_spr", msg_get(m, MSG_KEY_SPRITE));
  ui_room_goto(Character);
}

void oMsg_ui_loader::open_more_game(const eng::Value&) {
  Log("more game!");
  open_more_games_browser();
}

void oMsg_ui_loader::share_game(const eng::Value&) {
  Log("share_game!");
  kvl_share_text("Share", world().Get<MsgSettings>().share_url);
}

void oMsg_ui_loader::review_game(const eng::Value&) {
  Log("review_game!");
  if (!eng::IsPhone(world().os_type())) return;
  // The link may be unset, in which case the click does nothing beyond the log line.
  if (const auto& review = service_links().request_review) review();
}
