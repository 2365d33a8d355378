/*
 * Turns saved claim times and the player's progress into feed messages. A gift type has two clocks
 * and a count: when it may be offered next, when its cap window began, and how many claims fell in
 * that window. The clocks live in this instance and are mirrored into the progress record; the
 * count lives in the record alone. Offers weigh the three together, a claim moves them, and a
 * merged record replaces the clocks. The lists take the current mission, lottery and gift-box
 * messages first, then other gifts, then messages that need no timer.
 */
#include "services/oMsg_data_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/Data_Ctrl.h"
#include "core/datetime_utils.h"
#include "core/helper_fn.h"
#include "core/kvl_array_map.h"
#include "core/kvle_events.h"
#include "engine/world.h"
#include "services/character_fn.h"
#include "services/item_fn.h"
#include "services/msg_fn.h"
#include "services/oMissionManager.h"
#include "services/progress_record.h"
#include "services/service_links.h"
#include "services/test_data_fn.h"

ENG_REGISTER(oMsg_data_manager);

namespace {

constexpr double kLotteryPrice = 2000;
constexpr int kLobbySlots = 4;

void LogLine(const std::string& line) {
  eng::World::Current().log().Write(line);
}

bool ValidType(int type) {
  return type >= 0 && type < kGiftTypes;
}

double RecordNumber(const char* field) {
  return progress_number(field, 0);
}

double GiftCount(int type) {
  return progress_entry("gift_counts", type, 0);
}

void SetGiftCount(int type, double count) {
  set_progress_entry("gift_counts", type, count, kGiftTypes, 0);
}

// Entry `type` of a saved timer array as a date-time; none for -4, a
// negative or anything that is not a number. A short array is lengthened.
double SavedTime(const eng::Value& array, int type) {
  const eng::Value v = get_array_value(array, type, KVL_NONE);
  // NaN compares false with everything, so it would slip past both limits in LoadGiftTimestamps
  // and is turned into none here.
  if (!v.IsNumber() || std::isnan(v.AsNumber())) return KVL_NONE;
  return datetime_from_secs_since_ruq_epoch(v.AsNumber());
}

eng::Value SecondsArray(const std::array<double, kGiftTypes>& times) {
  eng::Value out = eng::Value::NewArray();
  for (double t : times) out.Push(datetime_to_secs_since_ruq_epoch(t));
  return out;
}

std::string Seconds(double datetime) {
  return eng::NumberToString(datetime_to_secs_since_ruq_epoch(datetime));
}

}  // namespace

void oMsg_data_manager::OnCreate() {
  eng::Instance::OnCreate();
  persistent = true;
  // Must come before the listener is added: LoadGiftTimestamps limits saved times by these
  // intervals, and with intervals still at 0 it would pull every waiting gift forward to the
  // present moment.
  set_gift_intervals(*this, true);
  gift_timestamps.fill(KVL_NONE);
  gift_cap_timestamps.fill(KVL_NONE);
  kvle_addEventListener(Data_Ctrl::StaticType(), this);
}

void oMsg_data_manager::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                         const eng::Value& params) {
  if (&ns != &Data_Ctrl::StaticType() || params.Get("id").AsNumber(-1) != EV_RECORD_MERGED) return;
  const eng::Value& rec = params.Get("record");
  LoadGiftTimestamps(rec.Get("gifts"), rec.Get("gift_caps"));
}

// --- Timers.

void oMsg_data_manager::LoadGiftTimestamps(const eng::Value& gifts, const eng::Value& gift_caps) {
  const double now = date_current_datetime();
  bool pulled = false;
  for (int t = 0; t < kGiftTypes; ++t) {
    double next = SavedTime(gifts, t);
    double start = SavedTime(gift_caps, t);
    // Saved times are local date-times: a device clock set back would hold a
    // claimed gift back by as much. None lies further ahead than a claim puts it.
    const double latest = now + std::round(gift_intervals[t] * 60);
    // The limit is rounded just as in IncreaseGiftTimestamp, so a claim made this very second is
    // not mistaken for a time too far ahead. With a 30-minute interval, a gift saved as 7200
    // seconds away becomes due in 1800.
    if (next != KVL_NONE && next > latest) {
      next = latest;
      pulled = true;
    }
    // A cap window can't have begun in the future. Moving its start to now lets it run one full
    // length from here, instead of that length plus the clock's error.
    if (start != KVL_NONE && start > now) {
      start = now;
      pulled = true;
    }
    gift_timestamps[t] = next;
    gift_cap_timestamps[t] = start;
    if (next != KVL_NONE && start != KVL_NONE) {
      LogLine("Gift " + std::to_string(t) + " next at " + Seconds(next));
    }
  }
  // Saved again only when something was changed, so the record and the timers agree after a
  // correction.
  if (pulled) {
    LogLine("LoadGiftTimestamps: gift times ahead of the clock were pulled in");
    SaveGiftTimestamps();
  }
}

void oMsg_data_manager::IncreaseGiftTimestamp(int type) {
  // An index outside the range is charged to the nearest type rather than reaching past the
  // arrays: 14 counts as 13.
  type = std::clamp(type, 0, kGiftTypes - 1);
  const double now = date_current_datetime();
  gift_timestamps[type] = now + std::round(gift_intervals[type] * 60);
  // The claim joins the running window or opens a new one. With a start of 10000 and a 60-minute
  // window the end is 13600: a claim at 13000 adds one to the count, while a claim at 14000 sets
  // the count to 1 and moves the start to 14000. A type with no window gets an end of minus
  // infinity, so its first claim opens one.
  const double start = gift_cap_timestamps[type];
  const double end = start == KVL_NONE ? -std::numeric_limits<double>::infinity()
                                       : start + gift_cap_intervals[type] * 60;
  if (now <= end) {
    SetGiftCount(type, GiftCount(type) + 1);
  } else {
    SetGiftCount(type, 1);
    gift_cap_timestamps[type] = now;
    LogLine("Gift " + std::to_string(type) + " cap window ends at " +
            Seconds(now + gift_cap_intervals[type] * 60));
  }
  SaveGiftTimestamps();
}

void oMsg_data_manager::SaveGiftTimestamps() {
  eng::Value rec = progress_record();
  rec.Set("gifts", SecondsArray(gift_timestamps));
  rec.Set("gift_caps", SecondsArray(gift_cap_timestamps));
}

double oMsg_data_manager::GiftReadyTime(int type) const {
  if (!ValidType(type)) return KVL_NONE;
  double t = gift_timestamps[type];
  const double start = gift_cap_timestamps[type];
  // A used-up cap can hold the gift back longer than its own timer, so the later of the two times
  // wins. With the next time at 5000 and a capped window ending at 13600, the answer is 13600. The
  // none value is negative, so it loses to the window's end as well.
  if (start != KVL_NONE && GiftCount(type) >= gift_caps[type]) {
    t = std::max(t, start + gift_cap_intervals[type] * 60);
  }
  return t;
}

// --- Offers.

eng::Value oMsg_data_manager::GetGiftMsg(int type, double now) {
  if (!ValidType(type)) return KVL_NONE;
  if (now == KVL_NONE) now = date_current_datetime();
  // Gifts without an ad open up gradually, two more type numbers for each game entered: after 3
  // games, types up to 6 pass and type 7 still waits.
  if (!IsAdGift(type) && RecordNumber("games_entered") * 2 < type) return KVL_NONE;
  const double next = gift_timestamps[type];
  if (next != KVL_NONE && now < next) return KVL_NONE;
  // Due (none is due at any time): a cap window that ended, or never opened,
  // starts the count again.
  const double start = gift_cap_timestamps[type];
  // Asking for an offer can therefore write to the record. The reset has to come before the cap
  // test below, or a type that used up its cap would stay blocked after its window had ended.
  if (start == KVL_NONE || now >= start + gift_cap_intervals[type] * 60) SetGiftCount(type, 0);
  if (GiftCount(type) >= gift_caps[type]) return KVL_NONE;

  // With ads off, the ad box and ad gold are still offered, but at the level without an ad. They
  // keep their own type number, so they go on using their own timers.
  const bool ads = services_ad_enabled();
  const int ad_level = ads ? MSG_AD_INTERSTITIAL : MSG_AD_NONE;
  switch (type) {
    case GIFT_BOX_FREE:
      return msg_get_gift_box(MSG_AD_NONE, GIFT_BOX_FREE);
    case GIFT_BOX_AD:
      return msg_get_gift_box(ad_level, GIFT_BOX_AD);
    case GIFT_GOLD_FREE:
      return msg_get_gift_gold(MSG_AD_NONE, GIFT_GOLD_FREE);
    case GIFT_GOLD_AD:
      return msg_get_gift_gold(ad_level, GIFT_GOLD_AD);
    default:
      break;
  }
  // The remaining types are boosters, which are offered only while ads are enabled.
  if (!ads) return KVL_NONE;
  const int level = IsAdGift(type) ? MSG_AD_INTERSTITIAL : MSG_AD_NONE;
  int item = get_gift_item_idx(type, level);
  // An unlimited booster is no gift: the next one is offered in its place.
  for (int tries = 0; tries < kItemCount; ++tries) {
    // The index wraps from the last booster to the first, and the number of tries is bounded by
    // the booster count. When all of them are unlimited the loop runs out and nothing is offered.
    if (!get_item_is_unlimited_num(item)) return msg_get_gift_item(item, level);
    item = (item + 1) % kItemCount;
  }
  return KVL_NONE;
}

eng::Value oMsg_data_manager::GetGiftPool(const std::vector<int>& excluded) {
  // One moment is used for the whole pass, so all types are judged against the same time.
  const double now = date_current_datetime();
  // Ad gifts are left out only when ads are on and no interstitial is ready. With ads off there is
  // nothing to wait for, so they stay in.
  const bool skip_ads = services_ad_enabled() && !services_interstitial_loaded();
  eng::Value pool = eng::Value::NewArray();
  for (int t = 0; t < kGiftTypes; ++t) {
    if (std::find(excluded.begin(), excluded.end(), t) != excluded.end()) continue;
    if (IsAdGift(t) && skip_ads) continue;
    PushIfNonEmpty(GetGiftMsg(t, now), pool);
  }
  return pool;
}

eng::Value oMsg_data_manager::GetCurrMissionMsg() {
  const oMissionManager* m = world().First<oMissionManager>();
  if (m && m->HasMission()) return msg_get_mission(m->current_mission_id, m->IsMissionComplete());
  if (m && m->current_mission_id != KVL_NONE && m->mission_start_timestamp != KVL_NONE) {
    LogLine("Next mission at " + Seconds(m->mission_start_timestamp));
  }
  return KVL_NONE;
}

eng::Value oMsg_data_manager::GetCurrLotteryMsg() {
  if (static_cast<int>(get_unlocked_char_ids().size()) >= get_all_char_count()) return KVL_NONE;
  const double coins = RecordNumber("coins");
  // At or above the price the message is the hint; below it, the text carries the missing amount:
  // 1500 coins leave 500 to go.
  if (coins >= kLotteryPrice) return msg_get_ui_hint(4);
  return msg_get_text_only("msg_lottery_t", eng::Value::NewArray({kLotteryPrice - coins}));
}

eng::Value oMsg_data_manager::GetCurrGiftBoxMsg() {
  if (RecordNumber("games_entered") < 1) return KVL_NONE;
  eng::Value msg = GetGiftMsg(GIFT_BOX_FREE);
  if (!MsgIsEmpty(msg) || !services_ad_enabled()) return msg;
  const double ready = GiftReadyTime(GIFT_BOX_FREE);
  if (ready == KVL_NONE) return KVL_NONE;
  // The wait is split into hours and rounded minutes, with two corrections. A wait of 7190 seconds
  // gives 1 hour and 60 minutes, which is carried over to 2 hours and 0 minutes. A wait of 20
  // seconds would round to 0 and 0, so it is shown as 1 minute.
  const double span = std::max(ready - date_current_datetime(), 0.0) / 3600;
  double hours = std::floor(span);
  double minutes = std::round((span - hours) * 60);
  if (hours == 0 && minutes == 0) minutes = 1;
  if (minutes == 60) {
    minutes = 0;
    hours += 1;
  }
  return msg_get_text_only("msg_gift_t", eng::Value::NewArray({hours, minutes}));
}

eng::Value oMsg_data_manager::GetSinkPool() {
  const std::vector<int> ids = get_unlocked_char_ids();
  eng::Value pool = eng::Value::NewArray();
  if (ids.empty()) {
    pool.Push(msg_get_chracter_page());
  } else {
    // If the draw hits the worn character, the next one in the list is taken, wrapping at the end.
    // With a single unlocked character the step leads back to that same one.
    std::size_t i = world().random().Index(ids.size());
    // Not the character the player has on already.
    if (ids[i] == services_my_char_id()) i = (i + 1) % ids.size();
    pool.Push(msg_get_chracter_page(ids[i]));
  }
  pool.Push(msg_get_moregame());
  pool.Push(msg_get_share());
  pool.Push(msg_get_review());
  return pool;
}

// --- Lists.

eng::Value oMsg_data_manager::get_message_list(const eng::TypeInfo* controller_kind) {
  // The feed controllers live with the interface; they are known by name.
  const eng::TypeInfo* game_over = eng::TypeRegistry::Find("oMsg_Ctrl_Gameover");
  // A null kind, or a game-over type that is not registered, falls through to the lobby list.
  if (controller_kind && game_over && controller_kind->IsA(*game_over)) return game_msg_list();
  return lobby_msg_list();
}

eng::Value oMsg_data_manager::lobby_msg_list() {
  eng::Value list = eng::Value::NewArray();
  eng::Value hints = eng::Value::NewArray();
  // The mission goes first on purpose: if it ends up among the hints it is at position 0, where
  // the check below looks for a mission start. That hint is shown for certain; otherwise one hint
  // is drawn at random, and the others are dropped.
  PushToBin(GetCurrMissionMsg(), MsgHasAction, list, hints);
  PushToBin(GetCurrLotteryMsg(), MsgHasAction, list, hints);
  PushToBin(GetCurrGiftBoxMsg(), MsgHasAction, list, hints);
  if (hints.Size() > 0) {
    PushIfNonEmpty(IsMissionStart(hints.At(0)) ? hints.At(0) : DrawFromPool(hints), list);
  }
  // The free gift box was already handled by GetCurrGiftBoxMsg above, so leaving it in the pool
  // could show it twice.
  eng::Value gifts = GetGiftPool({GIFT_BOX_FREE});
  // The number of free slots is taken once, before the loop adds to the list. With two entries
  // present, up to two gifts are drawn, and an empty pool ends the loop early.
  for (int free = kLobbySlots - static_cast<int>(list.Size()); free > 0; --free) {
    if (!PushIfNonEmpty(DrawFromPool(gifts), list)) break;
  }
  eng::Value sinks = GetSinkPool();
  for (int free = kLobbySlots - static_cast<int>(list.Size()); free > 0; --free) {
    PushIfNonEmpty(DrawFromPool(sinks), list);
  }
  return list;
}

eng::Value oMsg_data_manager::game_msg_list() {
  eng::Value list = eng::Value::NewArray();
  eng::Value hints = eng::Value::NewArray();
  // The order sets the priority: only the first message with an action is kept, so a claimable
  // mission beats the gift box, and the gift box beats the lottery. Messages without an action are
  // collected as hints.
  for (const eng::Value& msg : {GetCurrMissionMsg(), GetCurrGiftBoxMsg(), GetCurrLotteryMsg()}) {
    if (MsgIsEmpty(msg)) continue;
    if (!MsgHasAction(msg)) {
      hints.Push(msg);
    } else if (list.Size() == 0) {
      list.Push(msg);
    }
  }
  if (list.Size() == 0) {
    eng::Value gifts = GetGiftPool({GIFT_BOX_FREE});
    PushIfNonEmpty(DrawFromPool(gifts), list);
  }
  // Reached with an empty list only when no gift could be offered either. The entry that can be
  // clicked is settled before the hint is added, so it comes ahead of it.
  if (list.Size() == 0) PushIfNonEmpty(DrawFromPool(GetSinkPool()), list);
  if (hints.Size() > 0) {
    PushIfNonEmpty(IsMissionStart(hints.At(0)) ? hints.At(0) : DrawFromPool(hints), list);
  }
  return list;
}

eng::Value oMsg_data_manager::get_test_msg_list() {
  const int ad_level = static_cast<int>(world().random().IntRange(MSG_AD_NONE, MSG_AD_REWARDED));
  eng::Value lobby = eng::Value::NewArray({msg_get_ui_hint(4), msg_get_gift_box(ad_level),
                                           msg_get_mission(0, true), msg_get_mission(1, true)});
  eng::Value game_over = eng::Value::NewArray(
      {msg_get_gift_item(ITEM_DASH_TIME, MSG_AD_NONE), msg_get_text_only("msg_gift_t")});
  return eng::Value::NewArray({lobby, game_over});
}

// --- Pools and bins.

eng::Value oMsg_data_manager::DrawFromPool(eng::Value pool) {
  // Callers draw from the same pool repeatedly and count on the removal showing in their own
  // value, although the pool is passed by value. This is what keeps one message from being drawn
  // twice.
  if (!pool.IsArray() || pool.Size() == 0) return KVL_NONE;
  eng::Array& a = *pool.AsArray();
  const std::size_t i = world().random().Index(a.size());
  eng::Value msg = a[i];
  a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
  return msg;
}

bool oMsg_data_manager::PushIfNonEmpty(const eng::Value& msg, eng::Value list) {
  if (MsgIsEmpty(msg) || !list.IsArray()) return false;
  list.Push(msg);
  return true;
}

int oMsg_data_manager::PushToBin(const eng::Value& msg,
                                 const std::function<bool(const eng::Value&)>& test,
                                 eng::Value list, eng::Value hints) {
  if (MsgIsEmpty(msg)) return -1;
  const bool into_list = test(msg);
  eng::Value& bin = into_list ? list : hints;
  if (!bin.IsArray()) return -2;
  bin.Push(msg);
  return into_list ? 1 : 0;
}

bool oMsg_data_manager::MsgHasAction(const eng::Value& msg) {
  // A key that is present but holds none counts as no action, so such a message is sorted with the
  // hints.
  return array_map_contains_key(msg, MSG_KEY_ACTION) &&
         !(msg_get(msg, MSG_KEY_ACTION) == eng::Value(KVL_NONE));
}

bool oMsg_data_manager::IsMissionStart(const eng::Value& msg) {
  if (MsgIsEmpty(msg)) return false;
  const eng::Value number = msg_get(msg, MSG_KEY_NUMBER);
  return msg_get(msg, MSG_KEY_NUMBER_TEXT).AsText() == "msg_progress_t" && number.IsArray() &&
         number.Size() > 0;
}

void set_gift_intervals(oMsg_data_manager& m, bool live) {
  const GiftTable& table = gift_table(live);
  // Only the tables are swapped here. Timers already running keep their times until the next claim
  // or load.
  m.gift_intervals = table.intervals;
  m.gift_caps = table.caps;
  m.gift_cap_intervals.fill(table.cap_interval);
  m.gift_test = !live;
}
