// One player's road on one device, then the same data folder opened again
// later, with the device clock moved and with a cloud copy from elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/cloud_save_events.h"
#include "core/datetime_utils.h"
#include "core/kvle_events.h"
#include "core/oGameEvents.h"
#include "feed_support.h"
#include "services/character_fn.h"
#include "services/cover_fn.h"
#include "services/item_fn.h"
#include "services/kvl_achievements.h"
#include "services/oMissionManager.h"
#include "services/oMsg_data_manager.h"
#include "support/progress_world.h"
#include "support/temp_dir.h"

namespace {

// One running device on its own data folder, with helpers that stand in for the game and the
// reward windows. Members initialise in declaration order, so Start() has run before feed and
// missions are looked up; keep dc first.
struct Device : ProgressWorld {
  explicit Device(const Options& o) : ProgressWorld(o) {}
  Data_Ctrl* dc = Start();
  oMsg_data_manager* feed = world.First<oMsg_data_manager>();
  oMissionManager* missions = world.First<oMissionManager>();

  double Now() const { return date_current_datetime(); }
  void Frames(int n, double seconds = 1) {
    for (int i = 0; i < n; ++i) world.RunFrame(seconds);
  }
  void Add(const char* field, double n) { Record().Set(field, Record().Get(field).AsNumber() + n); }
  // Takes a new parameter map for each dispatch and releases it afterwards. An undefined item
  // leaves item_id out of the map altogether.
  void Raise(int id, int times, eng::Value item = {}) {
    for (int i = 0; i < times; ++i) {
      eng::Value p = kvle_getEventParams();
      if (!item.IsUndefined()) p.Set("item_id", item);
      kvle_dispatchEvent(id, p, oGameEvents::StaticType());
      kvle_releaseEventParams(p);
    }
  }
  // What the game controller does around one game.
  void Game(int hammers, int clocks) {
    Add("games_entered", 1);
    const eng::Value taken = get_items_to_game_room();
    // The list is flat with two entries per item and the id first, hence the step of two. One
    // piece of each is used up, and the count stops at 0.
    for (std::size_t i = 0; i < taken.Size(); i += 2) {
      const int id = static_cast<int>(taken.At(i).AsNumber());
      set_item_num(id, std::max(get_item_num(id) - 1, 0.0));
      Raise(EV_GAME_ITEM_USED, 1, id);
    }
    Frames(90);
    Raise(EV_GAME_HAMMER, hammers);
    Raise(EV_GAME_CLOCK, clocks);
    Add("games_played", 1);
    // games_played has just been raised, so the third game arrives here with 3 and starts the
    // queue. The HasMission() test keeps later games from starting it over a mission that is
    // already shown.
    if (Record().Get("games_played").AsNumber() >= 3 && !missions->HasMission()) {
      missions->StartMissionQueue();
    }
    kvl_gamedata_save();
    Frames(5);
  }
  // A reward window paying out and saving.
  void Pay(double coins) {
    Add("coins", coins);
    kvl_gamedata_save();
    Frames(3);
  }
};

// Everything the feed would offer now, in a fixed order.
std::vector<std::string> Offers(Device& d) {
  // Gift messages are compared by kind alone. The three current messages add their number and text
  // values, so a countdown that is off by a second makes two lists differ.
  std::vector<std::string> out;
  for (int t = 0; t < 14; ++t) out.push_back(Kind(d.feed->GetGiftMsg(t)));
  for (const eng::Value& m :
       {d.feed->GetCurrMissionMsg(), d.feed->GetCurrLotteryMsg(), d.feed->GetCurrGiftBoxMsg()}) {
    out.push_back(Kind(m) + Json(msg_get(m, MSG_KEY_NUMBER)) +
                  Json(msg_get(m, MSG_KEY_TEXT_VALUES)));
  }
  return out;
}

// The clock reading and the offers are both taken after the five-minute wait. A device opened at
// wall_ms can therefore be compared with offers directly.
struct RoadEnd {
  std::int64_t wall_ms;
  std::string file_record;          // what A's last save holds
  std::vector<std::string> offers;  // five minutes after the last save
};

RoadEnd PlayTheRoad(const std::filesystem::path& dir) {
  ProgressWorld::Options o = ProgressWorld::At(WallMs(2026, 3, 10, 10, 0));
  o.data_dir = dir;
  Device a(o);
  a.Frames(2);
  a.Game(2, 1);
  EXPECT_EQ(Kind(a.feed->GetGiftMsg(GIFT_GOLD_FREE)), "gold2");
  // The timer moves before Pay() saves, so the claim and its coins reach the disk in the same
  // save.
  a.feed->IncreaseGiftTimestamp(GIFT_GOLD_FREE);
  a.Pay(100);
  EXPECT_EQ(Kind(a.feed->GetCurrGiftBoxMsg()), "box0");
  a.feed->IncreaseGiftTimestamp(GIFT_BOX_FREE);
  a.Pay(1000);
  a.Game(3, 0);
  a.Game(4, 2);  // the third game over starts mission 0
  EXPECT_EQ(a.missions->current_mission_id, 0);
  // The previous game raised its hammers before it started the queue, so the 12 raised here have
  // to complete mission 0.
  a.Game(12, 0);
  EXPECT_EQ(Kind(a.feed->GetCurrMissionMsg()), "mission_done");
  a.missions->EndMission();
  a.Pay(400);
  // Two are owned and one is selected. The next game takes one along, so a reopened device must
  // find 2 - 1 = 1.
  set_item_num(ITEM_DASH_COUNT, 2);
  set_item_is_selected(ITEM_DASH_COUNT, true);
  a.Frames(60);
  a.Game(0, 3);  // takes booster 1 along; mission 1 counts the clocks
  EXPECT_EQ(a.missions->current_progress_count, 3);
  unlock_char(67);
  SetCoverData(COVER_CLOUD_S, 1);
  for (int k = COVER_LETTER_0; k < COVER_LETTER_0 + 5; ++k) SetCoverData(k, 1);
  kvl_ach_inc_step(ACH_COINS_TOTAL, 120);
  kvl_ach_set_step(ACH_SCORE_100, 80);
  kvl_gamedata_save();

  RoadEnd end;
  end.file_record = Json(kvl_gamedata_load());
  // What was read back from disk must equal the record in memory, so nothing is left unsaved when
  // the clock moves on.
  EXPECT_EQ(end.file_record, Json(a.Record()));
  a.AdvanceSeconds(300);
  end.wall_ms = a.clock->WallMs();
  end.offers = Offers(a);
  return end;
}

// Nothing the record gave B lies further ahead than a claim would put it.
void ExpectTimersWithinTheirSpans(Device& b) {
  const double now = b.Now();
  for (int t = 0; t < 14; ++t) {
    SCOPED_TRACE(t);
    const double next = b.feed->gift_timestamps[t];
    const double start = b.feed->gift_cap_timestamps[t];
    // KVL_NONE marks a timer that is not set and has no span to check. Intervals are in minutes
    // and datetimes in seconds, so an interval of 3 allows at most 180 seconds past now.
    if (next != KVL_NONE) {
      EXPECT_LE(next, now + b.feed->gift_intervals[t] * 60);
    }
    if (start != KVL_NONE) {
      EXPECT_LE(start, now);
    }
    // The record has to agree with the live timer, unset ones included. Otherwise a limit applied
    // only in the feed would be lost at the next save or load.
    EXPECT_EQ(b.Record().Get("gifts").At(t).AsNumber(), datetime_to_secs_since_ruq_epoch(next));
  }
  // A mission may wait a minute or until midnight, whichever is later. At 23:59:30 the minute ends
  // at 00:00:30, already past midnight, so midnight alone would be too strict.
  EXPECT_LE(b.missions->mission_start_timestamp, std::max(now + 60, date_tomorrow_datetime()));
}

TEST(Restart, ADeviceOpensWhatItLeft) {
  TempDir dir;
  const RoadEnd a = PlayTheRoad(dir.path());
  ProgressWorld::Options o = ProgressWorld::At(a.wall_ms);
  o.data_dir = dir.path();
  // B sets a seed of its own, so matching offers have to come from the saved record and not from
  // repeating A's random draws.
  o.seed = 99;
  Device b(o);
  EXPECT_EQ(Json(b.Record()), a.file_record);
  EXPECT_EQ(Offers(b), a.offers);
  EXPECT_EQ(b.missions->current_mission_id, 1);
  EXPECT_EQ(b.missions->current_progress_count, 3);
  EXPECT_TRUE(b.missions->HasMission());
  EXPECT_EQ(get_item_num(ITEM_DASH_COUNT), 1);
  EXPECT_EQ(get_unlocked_char_ids(), (std::vector<int>{1, 2, 3, 4, 67}));
  // The road never sets this sticker itself; it came with unlocking character 67.
  EXPECT_EQ(GetCoverData(COVER_CHAR_0), 1);
  EXPECT_TRUE(IsWordsAllCollected());
  EXPECT_EQ(kvl_ach_get_step(ACH_COINS_TOTAL), 120);
  EXPECT_EQ(b.Record().Get("mission_count").AsNumber(), 1);
  ExpectTimersWithinTheirSpans(b);
}

TEST(Restart, ADeviceClockMovedOrInAnotherZone) {
  TempDir dir;
  const RoadEnd a = PlayTheRoad(dir.path());
  // The 64-bit type matters: 365 days are 31,536,000,000 ms, far beyond a 32-bit int.
  constexpr std::int64_t kHour = 3600 * 1000, kDay = 24 * kHour;
  struct Case {
    const char* name;
    std::int64_t shift_ms;
    int utc_offset_s;
    bool box_offered;
    bool mission_shown;
    bool record_unchanged;
    double mission_count;  // a claim today, none yet on another day
  };
  // Local time is what counts. An hour west expects the same as a clock set back an hour, while an
  // hour east only moves local time forward and leaves the record as saved. The claim count
  // belongs to one day, so a day forward starts it again at 0.
  const Case cases[] = {
      {"an hour back", -kHour, 0, false, false, false, 1},
      {"a day back", -kDay, 0, false, false, false, 1},
      {"a year back", -365 * kDay, 0, false, false, false, 1},
      {"a day forward", kDay, 0, true, true, false, 0},
      {"an hour east", 0, 3600, false, true, true, 1},
      {"an hour west", 0, -3600, false, false, false, 1},
  };
  // The cases open the same folder in turn and the loop saves nothing, so each starts from the
  // file A left. A save in here would carry one case's corrected timers into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressWorld::Options o = ProgressWorld::At(a.wall_ms + c.shift_ms, c.utc_offset_s);
    o.data_dir = dir.path();
    Device b(o);
    if (c.record_unchanged) {
      EXPECT_EQ(Json(b.Record()), a.file_record);
    }
    EXPECT_EQ(b.Record().Get("mission_count").AsNumber(), c.mission_count);
    ExpectTimersWithinTheirSpans(b);
    EXPECT_EQ(Kind(b.feed->GetCurrGiftBoxMsg()) == "box0", c.box_offered);
    EXPECT_EQ(b.missions->HasMission(), c.mission_shown);
    EXPECT_EQ(b.missions->current_mission_id, 1);
    EXPECT_EQ(b.missions->current_progress_count, 3);
    if (!c.box_offered) {
      // The free box waits at most its interval from this clock's now.
      const eng::Value countdown = msg_get(b.feed->GetCurrGiftBoxMsg(), MSG_KEY_TEXT_VALUES);
      // The countdown holds minutes and then seconds, so 2 and 30 make 150, within the limit of
      // 180.
      EXPECT_LE(countdown.At(0).AsNumber() * 60 + countdown.At(1).AsNumber(), 180);
    }
    if (!c.mission_shown) {
      // Held back no further than the coming midnight.
      EXPECT_LE(b.missions->mission_start_timestamp, date_tomorrow_datetime());
    }
  }
}

TEST(Restart, ACloudCopyWithFarFutureGiftTimes) {
  TempDir dir;
  const RoadEnd a = PlayTheRoad(dir.path());
  ProgressWorld::Options o = ProgressWorld::At(a.wall_ms);
  o.data_dir = dir.path();
  {
    // The inner block ends B before C opens the same folder.
    Device b(o);
    eng::Value copy = eng::JsonParse(a.file_record).value;
    // A million more seconds make the copy the longer-played of the two records, so that it is
    // taken over the local one.
    copy.Set("time_played", copy.Get("time_played").AsNumber() + 1e6);
    const double far = datetime_to_secs_since_ruq_epoch(b.Now()) + 30 * 365 * 86400.0;
    copy.Set("gifts", eng::Value::NewArray(eng::Array(14, eng::Value(far))));
    copy.Set("gift_caps", eng::Value::NewArray(eng::Array(14, eng::Value(far))));
    copy.Set("mission_ts", far);
    eng::Value p = kvle_getEventParams();
    p.Set("data_string", Json(copy));
    kvle_dispatchEvent(EV_CLOUD_SAVE_FETCHED, p, oKVL_GSEvents_CloudSave::StaticType());
    ExpectTimersWithinTheirSpans(b);
    EXPECT_LE(b.Record().Get("mission_ts").AsNumber(),
              datetime_to_secs_since_ruq_epoch(date_tomorrow_datetime()));
    // Puts the limited times on disk, since C reads the file and not B's memory.
    kvl_gamedata_save();
  }
  // Opened again two minutes on: the one-minute gifts are back, not in 30 years.
  o.wall_ms += 120 * 1000;
  Device c(o);
  ExpectTimersWithinTheirSpans(c);
  EXPECT_EQ(Kind(c.feed->GetGiftMsg(GIFT_GOLD_FREE)), "gold2");
  EXPECT_EQ(Kind(c.feed->GetGiftMsg(GIFT_GOLD_AD)), "gold3_ad");
  EXPECT_TRUE(MsgIsEmpty(c.feed->GetGiftMsg(GIFT_BOX_FREE)));  // its window holds, 3 h at most
  EXPECT_LE(c.feed->GiftReadyTime(GIFT_BOX_FREE), c.Now() + 10800);
}

}  // namespace
