/*
 * Keeps one current mission, counts matching game events towards its goal and decides when the
 * next one may start. A merged record from Data_Ctrl restores the mission first and its start time
 * second; from then on each counted event is written back to the record. EndMission closes the
 * cycle: it sets the next start, picks the next row, loads it with no progress and saves. Start
 * times are local date-times in seconds, while the record holds them as calendar seconds.
 */
#include "services/oMissionManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Data_Ctrl.h"
#include "core/datetime_utils.h"
#include "core/kvle_events.h"
#include "core/oGameEvents.h"
#include "engine/world.h"
#include "services/progress_record.h"

ENG_REGISTER(oMissionManager);

namespace {

constexpr int kDailyClaims = 5;
constexpr double kPause = 60;  // seconds between a claim and the next mission

void LogLine(const std::string& line) {
  eng::World::Current().log().Write(line);
}

// A whole number read from a record, or `def`.
double Whole(const eng::Value& v, double def) {
  // Infinite and NaN values also give the default, so later casts to int get a finite number.
  if (!v.IsNumber() || !std::isfinite(v.AsNumber())) return def;
  return std::floor(v.AsNumber());
}

// The claims counted today; anything that is not a count reads 0.
double MissionCount() {
  return std::max(std::floor(progress_number("mission_count", 0)), 0.0);
}

// Whether the day changed since the claim that set `start` (a minute before
// it, or earlier when it is a midnight). The year counts too: the same day a
// year on is a new day.
bool NewDaySinceClaim(double now, double start) {
  // A claim at 23:59:30 sets the start to 00:00:30; taking the minute off gives the old day again,
  // so at 00:00:30 the day has changed. A start at midnight becomes 23:59 of the day of the claim.
  return start != KVL_NONE && now >= start && date_calendar_day_changed(now, start - kPause);
}

}  // namespace

void oMissionManager::OnCreate() {
  eng::Instance::OnCreate();
  persistent = true;
  // The table has to be filled before a mission is loaded, because LoadMission checks ids against
  // its size.
  set_missions(*this, true);
  kvle_addEventListener(Data_Ctrl::StaticType(), this);
}

void oMissionManager::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                       const eng::Value& params) {
  const eng::Value& id = params.Get("id");
  if (&ns == &Data_Ctrl::StaticType()) {
    if (id.AsNumber(-1) != EV_RECORD_MERGED) return;
    const eng::Value& rec = params.Get("record");
    const eng::Value& m = rec.Get("mission");
    // The saved pair is the mission id and its progress, in the order SaveMission writes them.
    LoadMission(m.At(0), m.At(1));
    LoadMissionCap(rec.Get("mission_ts"));
    return;
  }
  if (&ns != &oGameEvents::StaticType()) return;
  // A mission's kind is the id of the game event that advances it. HasMission is false until the
  // start time, so events during the pause do not count.
  if (!id.IsNumber() || id.AsNumber() != current_mission_type || !HasMission()) return;
  // Item missions also need the right item; using another one leaves the progress alone.
  if (current_mission_type == EV_GAME_ITEM_USED &&
      !(params.Get("item_id").IsNumber() &&
        params.Get("item_id").AsNumber() == current_progress_item)) {
    return;
  }
  // Progress stops at the goal, and a finished mission causes no more saves.
  if (current_progress_count >= current_progress_goal) return;
  ++current_progress_count;
  LogLine("Mission " + std::to_string(current_mission_id) + " progress " +
          std::to_string(current_progress_count) + "/" + std::to_string(current_progress_goal));
  SaveMission();
}

bool oMissionManager::HasMission() const {
  if (current_mission_id == KVL_NONE) return false;
  if (mission_start_timestamp != KVL_NONE && date_current_datetime() < mission_start_timestamp) {
    return false;
  }
  return current_mission_id >= 0 && current_mission_id < static_cast<int>(ruq_missions.size());
}

bool oMissionManager::IsMissionComplete() const {
  // A cleared mission has 0 of 0, which the test for a positive goal keeps from counting as
  // complete.
  return current_progress_goal > 0 && current_progress_count >= current_progress_goal;
}

void oMissionManager::LoadMission(const eng::Value& id, const eng::Value& progress) {
  const double n = Whole(id, KVL_NONE);
  // The comparison with the unrounded id rejects fractions: 2.5 becomes 2, differs, and clears the
  // mission instead of loading row 2.
  if (n != id.AsNumber() || n < 0 || n >= static_cast<double>(ruq_missions.size())) {
    current_mission_id = KVL_NONE;
    current_mission_type = KVL_NONE;
    current_progress_item = KVL_NONE;
    current_progress_count = 0;
    current_progress_goal = 0;
    LogLine("LoadMission: No mission at the moment");
    return;
  }
  current_mission_id = static_cast<int>(n);
  const MissionRow& row = ruq_missions[static_cast<std::size_t>(current_mission_id)];
  current_mission_type = row.kind;
  current_progress_item = row.kind == EV_GAME_ITEM_USED ? row.item : KVL_NONE;
  current_progress_goal = row.goal;
  // A saved progress outside 0..goal is held to it.
  current_progress_count =
      static_cast<int>(std::clamp(Whole(progress, 0), 0.0, static_cast<double>(row.goal)));
  LogLine("LoadMission: mission " + std::to_string(current_mission_id) + " progress " +
          std::to_string(current_progress_count) + "/" + std::to_string(current_progress_goal));
  // Game events are listened to only once a valid mission has been loaded.
  kvle_addEventListener(oGameEvents::StaticType(), this);
}

void oMissionManager::LoadMissionCap(const eng::Value& seconds) {
  const double secs = Whole(seconds, KVL_NONE);
  mission_start_timestamp = datetime_from_secs_since_ruq_epoch(secs);
  if (mission_start_timestamp == KVL_NONE) return;
  // The start is a local date-time: a clock set back would hold the mission
  // back by as much. It never lies further ahead than a claim puts it.
  const double now = date_current_datetime();
  // Late in the evening the pause reaches past midnight: at 23:59:30 the limit is 00:00:30, not
  // 00:00:00, so a genuine start is not cut short.
  const double latest = std::max(now + kPause, date_tomorrow_datetime());
  if (mission_start_timestamp > latest) {
    mission_start_timestamp = latest;
    // The record gets the shortened start too, or the next load would bring back the distant one.
    progress_record().Set("mission_ts", datetime_to_secs_since_ruq_epoch(latest));
    LogLine("LoadMissionCap: the next mission was further ahead than a day; it starts at " +
            eng::NumberToString(datetime_to_secs_since_ruq_epoch(latest)));
  }
  if (NewDaySinceClaim(now, mission_start_timestamp)) progress_record().Set("mission_count", 0);
}

void oMissionManager::SaveMission() {
  eng::Value rec = progress_record();
  rec.Set("mission", eng::Value::NewArray({current_mission_id, current_progress_count}));
  rec.Set("mission_ts", datetime_to_secs_since_ruq_epoch(mission_start_timestamp));
}

void oMissionManager::StartMissionQueue() {
  LogLine("StartMissionQueue called");
  // A mission already under way is kept; only an empty queue begins at row 0.
  if (current_mission_id == KVL_NONE) {
    LoadMission(0, 0);
    SaveMission();
  }
  LogLine("StartMissionQueue: current mission " + std::to_string(current_mission_id));
}

void oMissionManager::EndMission() {
  LogLine("EndMission: leaving mission " + std::to_string(current_mission_id));
  // The order matters: the day check needs the old start time, and the choice of the next row
  // needs the old id. Saving last stores the new id, zero progress and new start together.
  IncreaseMissionTimestamp();
  GetNextMissionID();
  LoadMission(current_mission_id, 0);
  SaveMission();
}

void oMissionManager::IncreaseMissionTimestamp() {
  const double now = date_current_datetime();
  eng::Value rec = progress_record();
  double count = MissionCount();
  // Yesterday's claims are dropped before this one is added, so the first claim of a day counts as
  // 1.
  if (NewDaySinceClaim(now, mission_start_timestamp)) count = 0;
  count += 1;
  // Claims one to four each set a start 60 seconds ahead. The fifth finds 4, makes it 5, moves the
  // start to the next midnight and resets the count.
  if (count >= kDailyClaims) {
    mission_start_timestamp = date_tomorrow_datetime();
    count = 0;
  } else {
    mission_start_timestamp = now + kPause;
  }
  rec.Set("mission_count", count);
}

void oMissionManager::GetNextMissionID() {
  const int size = static_cast<int>(ruq_missions.size());
  // At least 1, so the draw and the remainder below also work for a table smaller than a group.
  const int groups = std::max(size / kMissionsPerGroup, 1);
  int id = current_mission_id + 1;
  // Inside a group the rows follow in order, so 3 leads to 4. After 4 the id is 5, a multiple of
  // 5, and a new group is drawn; drawing group 2 gives row 10.
  if (id >= size || (id > 0 && id % kMissionsPerGroup == 0)) {
    // The id is already one too high, so one is taken off: after row 19 it is 20, and 19 / 5 gives
    // group 3.
    const int old_group = (id - 1) / kMissionsPerGroup;
    int group = static_cast<int>(world().random().IntRange(0, groups - 1));
    // After the last group the queue goes round to the first.
    if (group == old_group) group = (old_group + 1) % groups;
    id = group * kMissionsPerGroup;
  }
  current_mission_id = id;
}

void set_missions(oMissionManager& m, bool live) {
  m.ruq_missions = mission_table(live);
  m.test_missions = !live;
}
