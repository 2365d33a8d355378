/*
 * Follows a mission from being loaded or drawn, through events that raise its count up to the
 * goal, to the claim that ends it and picks the next one. The mission manager holds the current
 * mission, and the tests compare it with what the progress record saves: id and progress, the
 * day's number of claims and the next start time. After a claim the next mission is already chosen
 * but waits, a minute or until midnight, and counts nothing until then. The tests move the clock
 * themselves, so these waits and changes of day are exact.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/art.h"
#include "core/datetime_utils.h"
#include "core/kvle_events.h"
#include "core/oGameEvents.h"
#include "feed_support.h"
#include "services/item_fn.h"
#include "services/mission_fn.h"
#include "services/oMissionManager.h"
#include "services/oMsg_data_manager.h"
#include "support/progress_world.h"

namespace {

// The member initialisers run in the order of declaration, so Start() has to stay above the two
// lookups, which search the world it sets up. The world owns both objects; the pointers are only
// borrowed.
struct Missions : ProgressWorld {
  explicit Missions(Options o = {}) : ProgressWorld(o) {}
  Data_Ctrl* dc = Start();
  oMissionManager* m = world.First<oMissionManager>();
  oMsg_data_manager* feed = world.First<oMsg_data_manager>();

  // In seconds, the unit of mission_start_timestamp, so the two can be compared and subtracted
  // directly.
  double Now() const { return date_current_datetime(); }
  double DailyCount() { return Record().Get("mission_count").AsNumber(); }
  // Fills the count directly instead of raising events, so a mission of any kind can be ended the
  // same way.
  void Claim() {
    m->current_progress_count = m->current_progress_goal;
    m->EndMission();
  }
};

// Sends the event through the dispatcher, so the manager's own subscription is tested too. item_id
// is set only when an item is given, which keeps "no item" apart from an item with an odd value.
// The parameters are released after the dispatch, once the listeners have read them.
void Raise(int id, eng::Value item = {}) {
  eng::Value p = kvle_getEventParams();
  if (!item.IsUndefined()) p.Set("item_id", item);
  kvle_dispatchEvent(id, p, oGameEvents::StaticType());
  kvle_releaseEventParams(p);
}

// A mission's id is its row in this table, so moving a row changes what a saved id means. Row 4,
// for example, asks for 10 clocks and pays 3 of booster 0, as reward kind 1 stands for booster 1 -
// 1.
TEST(Missions, TheTable) {
  Missions w;
  // kind (0 hammers, 1 clocks, 3 booster taken), booster, goal, reward kind
  // (0 gold, k booster k - 1), amount
  const std::vector<MissionRow> table = {
      {0, -4, 10, 0, 400}, {1, -4, 10, 0, 400}, {3, 1, 3, 0, 600},   {3, 4, 3, 0, 600},
      {1, -4, 10, 1, 3},   {3, 0, 3, 0, 600},   {0, -4, 10, 2, 3},   {1, -4, 10, 0, 400},
      {3, 1, 3, 0, 600},   {0, -4, 10, 0, 400}, {1, -4, 10, 5, 3},   {3, 4, 3, 0, 600},
      {3, 3, 3, 0, 600},   {0, -4, 10, 0, 400}, {1, -4, 10, 0, 400}, {0, -4, 10, 0, 400},
      {3, 2, 3, 0, 600},   {1, -4, 10, 2, 3},   {3, 1, 3, 0, 600},   {0, -4, 10, 0, 400},
  };
  EXPECT_EQ(w.m->ruq_missions, table);
  EXPECT_FALSE(w.m->test_missions);
  for (int id = 0; id < 20; ++id) {
    SCOPED_TRACE(id);
    const eng::Value reward = get_mission_reward(id);
    EXPECT_EQ(reward.At(0).AsNumber(), table[id].reward_kind);
    EXPECT_EQ(reward.At(1).AsNumber(), table[id].reward_amount);
  }
  // Ids just past either end give an amount of 0 instead of reading outside the table.
  EXPECT_EQ(get_mission_reward(20).At(1).AsNumber(), 0);
  EXPECT_EQ(get_mission_reward(-1).At(1).AsNumber(), 0);
}

TEST(Missions, TheThirdGameOverStartsTheQueue) {
  Missions w;
  EXPECT_FALSE(w.m->HasMission());
  EXPECT_EQ(w.m->current_mission_id, -4);
  w.m->StartMissionQueue();
  EXPECT_TRUE(w.m->HasMission());
  EXPECT_EQ(w.m->current_mission_id, 0);
  EXPECT_EQ(w.m->current_progress_goal, 10);
  EXPECT_EQ(get_mission_reward(0).At(1).AsNumber(), 400);
  // Saved as id and progress, in that order.
  EXPECT_EQ(Json(w.Record().Get("mission")), "[0,0]");
  EXPECT_TRUE(w.world.log().Contains("StartMissionQueue called"));
  // A mission that waits for its start is left alone.
  w.Claim();
  ASSERT_FALSE(w.m->HasMission());
  // HasMission() is false here although mission 1 is already chosen and waiting. Starting the
  // queue must therefore go by the id, or it would put mission 0 back in its place.
  w.m->StartMissionQueue();
  EXPECT_EQ(w.m->current_mission_id, 1);
}

TEST(Missions, CountingByKindAndBooster) {
  struct Event {
    int id;
    eng::Value item;
  };
  struct Case {
    int mission;
    std::vector<Event> events;
    int progress;
  };
  // The first number of an event is compared with the mission's kind, and for kind 3 the item must
  // match as well. Mission 3 wants booster 4: of its six events only the first and the last count,
  // since booster 1, no item, the text "4" and a hammer do not, which gives 2.
  const Case cases[] = {
      {0, {{0, {}}, {0, {}}, {1, {}}, {2, {}}, {3, 0}, {0, {}}}, 3},
      {1, {{1, {}}, {0, {}}, {1, 3}}, 2},
      // Booster 4 taken: one count per game that takes it along.
      {3, {{3, 4}, {3, 1}, {3, {}}, {3, "4"}, {0, {}}, {3, 4}}, 2},
      {2, {{3, 1}, {3, 1}, {3, 1}, {3, 1}}, 3},  // stops at the goal
      {0, std::vector<Event>(11, Event{0, {}}), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    Missions w;
    w.m->LoadMission(c.mission);
    for (const Event& e : c.events) Raise(e.id, e.item);
    EXPECT_EQ(w.m->current_progress_count, c.progress);
    // The record has to follow each count, or a restart would lose progress.
    EXPECT_EQ(w.Record().Get("mission").At(1).AsNumber(), c.progress);
    EXPECT_EQ(w.m->IsMissionComplete(), c.progress == w.m->current_progress_goal);
  }
  Missions w;
  Raise(EV_GAME_HAMMER);  // no mission, not even subscribed yet
  w.m->LoadMission(-4);
  Raise(EV_GAME_HAMMER);
  EXPECT_EQ(w.m->current_progress_count, 0);
  kvle_dispatchEvent(-4, {}, oGameEvents::StaticType());  // none matches no mission
  EXPECT_EQ(w.m->current_progress_count, 0);
}

TEST(Missions, AWaitingMissionCountsNothingAndShowsNoCard) {
  Missions w;
  w.m->LoadMission(0);
  w.Claim();  // mission 1 (clocks) starts a minute later
  ASSERT_EQ(w.m->current_mission_id, 1);
  Raise(EV_GAME_CLOCK);
  EXPECT_EQ(w.m->current_progress_count, 0);
  EXPECT_TRUE(MsgIsEmpty(w.feed->GetCurrMissionMsg()));
  w.AdvanceSeconds(59);
  // The mission starts exactly 60 seconds after the claim: at 59 it is still waiting, at 60 it
  // runs.
  EXPECT_FALSE(w.m->HasMission());
  w.AdvanceSeconds(1);
  Raise(EV_GAME_CLOCK);
  EXPECT_EQ(w.m->current_progress_count, 1);
  const eng::Value card = w.feed->GetCurrMissionMsg();
  EXPECT_EQ(Kind(card), "mission");
  EXPECT_EQ(Json(msg_get(card, MSG_KEY_NUMBER)), "[1,10]");
  EXPECT_EQ(msg_get(card, MSG_KEY_SPRITE).AsNumber(), art::kMissionClock);
}

TEST(Missions, FiveClaimsThenMidnight) {
  Missions w;  // 10:00
  w.m->LoadMission(0);
  for (int claim = 1; claim <= 4; ++claim) {
    w.Claim();
    EXPECT_EQ(w.DailyCount(), claim);
    EXPECT_EQ(w.m->mission_start_timestamp, w.Now() + 60);
    // Lets the waiting mission start, so that the next claim ends one that is running.
    w.AdvanceSeconds(60);
  }
  w.Claim();
  // The fifth claim closes the day: the count returns to 0 and the next mission waits for midnight
  // instead of a minute.
  EXPECT_EQ(w.DailyCount(), 0);
  EXPECT_EQ(w.m->mission_start_timestamp, date_tomorrow_datetime());
  // The record keeps the start in seconds since another epoch, so it has to be converted before
  // comparing.
  EXPECT_EQ(w.Record().Get("mission_ts").AsNumber(),
            datetime_to_secs_since_ruq_epoch(date_tomorrow_datetime()));
  w.clock->SetWallMs(WallMs(2026, 3, 10, 23, 59, 59));
  EXPECT_FALSE(w.m->HasMission());
  w.AdvanceSeconds(1);
  EXPECT_TRUE(w.m->HasMission());
  w.Claim();
  EXPECT_EQ(w.DailyCount(), 1);  // the first of the new day
}

// A claim on a new date starts the count at 1, one on the same date adds to it. In the last-minute
// row the claim at 23:59:30 saves a start of 00:00:30 on the 11th. Going by that start's date
// would take the claim on the 11th for the same day and give 4, not 1. The last row has the same
// day and month, so the year must be compared too.
TEST(Missions, TheDayChangesByDateWithTheYear) {
  struct Case {
    const char* name;
    std::int64_t last_claim, next_claim;
    double count_after;
  };
  const Case cases[] = {
      {"same day", WallMs(2026, 3, 10, 10, 0), WallMs(2026, 3, 10, 18, 0), 4},
      {"next day", WallMs(2026, 3, 10, 10, 0), WallMs(2026, 3, 11, 9, 0), 1},
      // Its start fell after midnight; the claim did not.
      {"claim in the day's last minute", WallMs(2026, 3, 10, 23, 59, 30),
       WallMs(2026, 3, 11, 10, 0), 1},
      {"the same day a year on", WallMs(2026, 3, 10, 10, 0), WallMs(2027, 3, 10, 10, 0), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Missions w(ProgressWorld::At(c.last_claim));
    w.m->LoadMission(0);
    w.Record().Set("mission_count", 2);
    w.Claim();
    ASSERT_EQ(w.DailyCount(), 3);
    w.clock->SetWallMs(c.next_claim);
    // A restart on that day restores the count the same way.
    w.Record().Set("mission_count", 3);
    w.m->LoadMissionCap(w.Record().Get("mission_ts"));
    // Loading only restores the count and adds no claim, so a new day shows 0 here where the claim
    // below makes it 1.
    EXPECT_EQ(w.DailyCount(), c.count_after == 1 ? 0 : 3);
    // Put back to 3 because the load may have cleared it; the claim then has to notice the new day
    // by itself.
    w.Record().Set("mission_count", 3);
    w.Claim();
    EXPECT_EQ(w.DailyCount(), c.count_after);
  }
}

// Missions come in groups of five starting at 0, 5, 10 and 15. Inside a group the next id follows;
// after its last one a new group is drawn. The group that follows gets half of the draws and the
// other two a quarter each, never the group just finished: from 9 that is 10 at 0.5, and 0 and 15
// at 0.25.
TEST(Missions, NextGroupIsDrawnAndGoesRound) {
  struct Case {
    int from;
    std::map<int, double> share;  // next id -> expected share of draws
  };
  const Case cases[] = {
      {4, {{5, 0.5}, {10, 0.25}, {15, 0.25}}},
      {9, {{0, 0.25}, {10, 0.5}, {15, 0.25}}},
      {19, {{0, 0.5}, {5, 0.25}, {10, 0.25}}},  // after the last group, the first
      {0, {{1, 1}}},
      {17, {{18, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Missions w;
    std::map<int, int> seen;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
      // Set again for each draw, because GetNextMissionID() overwrites the id it starts from.
      w.m->current_mission_id = c.from;
      w.m->GetNextMissionID();
      ++seen[w.m->current_mission_id];
    }
    for (const auto& [id, n] : seen) EXPECT_TRUE(c.share.count(id)) << "drew " << id;
    // For 4000 draws at a share of 0.5 the standard deviation is about 0.008, so 0.04 leaves
    // roughly five of them. An id that was never drawn is created with 0 by seen[id] and fails
    // here.
    for (const auto& [id, share] : c.share) EXPECT_NEAR(seen[id] / double(kDraws), share, 0.04);
  }
}

TEST(Missions, SavedMissionsLoadDefensively) {
  struct Case {
    eng::Value id, progress;
    int loaded_id, loaded_progress;
  };
  // An id must be a whole number from 0 to 19, otherwise no mission is loaded and the progress is
  // 0. Progress loses its fraction and is held between 0 and the goal: 99 becomes 3 for mission 5,
  // whose goal is 3. The 1e300 rows matter because converting a double that does not fit an int is
  // undefined in C++, so the range has to be tested before the cast.
  const Case cases[] = {
      {19, 3, 19, 3},     {0, eng::Value(), 0, 0}, {5, -7, 5, 0},    {5, 99, 5, 3},
      {1, 2.7, 1, 2},     {1, "4", 1, 0},          {20, 1, -4, 0},   {-4, -4, -4, 0},
      {2.5, 1, -4, 0},    {"3", 1, -4, 0},         {true, 1, -4, 0}, {1e300, 1, -4, 0},
      {-1e300, 1, -4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Json(c.id) + " " + Json(c.progress));
    Missions w;
    w.m->LoadMission(c.id, c.progress);
    EXPECT_EQ(w.m->current_mission_id, c.loaded_id);
    EXPECT_EQ(w.m->current_progress_count, c.loaded_progress);
    EXPECT_EQ(w.m->HasMission(), c.loaded_id >= 0);
  }
}

// A claim sets the start either a minute ahead or at the next midnight, so a later saved start is
// cut to the larger of the two. At 10:00 that is midnight, 14 hours ahead; at 23:59:30 midnight is
// only 30 seconds away and the minute wins. This keeps a clock that was set back from blocking
// missions for a day or a year. A start in the past stays as it is.
TEST(Missions, ASavedStartIsHeldToWhatAClaimCanSet) {
  struct Case {
    const char* name;
    std::int64_t now;
    double saved_from_now_s;  // seconds ahead of now when saved
    double start_from_now_s;  // after the load
  };
  const Case cases[] = {
      {"a minute", WallMs(2026, 3, 10, 10, 0), 60, 60},
      {"midnight", WallMs(2026, 3, 10, 10, 0), 14 * 3600, 14 * 3600},
      {"a day back", WallMs(2026, 3, 10, 10, 0), 86400 + 60, 14 * 3600},
      {"a year back", WallMs(2026, 3, 10, 10, 0), 365 * 86400.0, 14 * 3600},
      {"late at night", WallMs(2026, 3, 10, 23, 59, 30), 86400, 60},
      {"past", WallMs(2026, 3, 10, 10, 0), -3600, -3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Missions w(ProgressWorld::At(c.now));
    w.m->LoadMission(3);
    const double saved = datetime_to_secs_since_ruq_epoch(w.Now() + c.saved_from_now_s);
    w.m->LoadMissionCap(saved);
    EXPECT_EQ(w.m->mission_start_timestamp - w.Now(), c.start_from_now_s);
    // The load writes to the record only when it had to change the start.
    EXPECT_EQ(w.Record().Get("mission_ts").AsNumber(),
              c.saved_from_now_s == c.start_from_now_s
                  ? eng::kNone  // untouched: the fresh record's
                  : datetime_to_secs_since_ruq_epoch(w.Now() + c.start_from_now_s));
  }
  Missions w;
  // Negative numbers, texts and undefined all mean that no start was saved.
  for (const eng::Value& none : {eng::Value(-4), eng::Value(-100), eng::Value("x"), eng::Value()}) {
    w.m->LoadMissionCap(none);
    EXPECT_EQ(w.m->mission_start_timestamp, eng::kNone);
  }
}

TEST(Missions, Accessors) {
  Missions w;
  EXPECT_EQ(get_mission_sprite(0), KVL_NONE);
  EXPECT_EQ(get_mission_item_idx(), KVL_NONE);
  EXPECT_EQ(Json(get_mission_progress(0)), "[0,0]");
  w.m->LoadMission(9, 4);
  EXPECT_EQ(get_mission_sprite(123), art::kMissionHammer);  // whatever id is passed
  EXPECT_EQ(Json(get_mission_progress(0)), "[4,10]");
  EXPECT_EQ(get_current_mission_index(), 9);
  EXPECT_FALSE(is_mission_complete(9));
  w.m->LoadMission(12);
  EXPECT_EQ(get_mission_item_idx(), 3);
  // A booster mission shows the booster's own icon at its present level, so raising the level
  // below changes the mission's sprite as well.
  EXPECT_EQ(get_mission_sprite(12), get_item_sprite(3, 1, get_item_lvl(3)));
  set_item_lvl(3, 2);
  EXPECT_EQ(get_mission_sprite(12), get_item_sprite(3, 1, 2));
  EXPECT_EQ(get_mission_textkey(0), "msg_task_t");
  EXPECT_EQ(get_mission_textkey(1), "msg_itemtask_t");
  EXPECT_EQ(get_mission_textkey(3), "");
}

}  // namespace
