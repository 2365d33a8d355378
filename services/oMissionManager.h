// The one mission at a time: the table of twenty missions in four groups of
// five, the current mission with its progress from the game events, the
// daily limit of five claims with a minute between two missions, and the
// mission's part of the saved record (mission, mission_ts, mission_count).
#pragma once

#include <vector>

#include "core/helper_fn.h"
#include "engine/instance.h"
#include "services/test_data_fn.h"

inline constexpr int kMissionsPerGroup = 5;

class oMissionManager : public eng::Instance {
  ENG_OBJECT(oMissionManager, eng::Instance)
 public:
  void OnCreate() override;  // does not read the saved record
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  // A mission is set, its start time is unset or reached, and it is a row.
  bool HasMission() const;
  bool IsMissionComplete() const;
  // Makes a row the current mission; anything that is not a row's id clears it.
  void LoadMission(const eng::Value& id, const eng::Value& progress = 0);
  // Restores the next start from calendar seconds and applies the day change.
  void LoadMissionCap(const eng::Value& seconds);
  // mission and mission_ts into the record (not the file).
  void SaveMission();
  void StartMissionQueue();
  // The current mission was claimed: schedule and load the next.
  void EndMission();
  void IncreaseMissionTimestamp();
  void GetNextMissionID();
  void ClearMissions() {}

  int current_mission_id = KVL_NONE;
  int current_mission_type = KVL_NONE;
  int current_progress_item = KVL_NONE;
  int current_progress_count = 0;
  int current_progress_goal = 0;
  double mission_start_timestamp = KVL_NONE;  // local date-time, or none: at once
  bool test_missions = false;
  std::vector<MissionRow> ruq_missions;
};

// Fills the manager's table (both tables are the same) and sets
// test_missions to the opposite of live.
void set_missions(oMissionManager& manager, bool live);
