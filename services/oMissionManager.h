// The mission manager, as far as the data controller needs it: it takes the
// saved mission and the next mission's start time from every merged record.
// The mission table, progress from game events and the queue come with the
// missions themselves.
#pragma once

#include "core/helper_fn.h"
#include "engine/instance.h"

class oMissionManager : public eng::Instance {
  ENG_OBJECT(oMissionManager, eng::Instance)
 public:
  void OnCreate() override;  // does not read the saved record
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  // A mission id that is not a whole number 0 or above means no mission.
  void LoadMission(const eng::Value& id, const eng::Value& progress);
  // Sets the next mission's start (calendar seconds, none allowed) and resets
  // the record's mission_count when that time has passed on another day.
  void LoadMissionCap(const eng::Value& seconds);

  double _mission_id = KVL_NONE;
  double _mission_progress = KVL_NONE;
  double _mission_ts = KVL_NONE;
};
