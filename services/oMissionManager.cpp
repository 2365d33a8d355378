#include "services/oMissionManager.h"

#include <cmath>

#include "core/datetime_utils.h"
#include "core/kvl_gamedata.h"
#include "engine/world.h"

ENG_REGISTER(oMissionManager);

void oMissionManager::OnCreate() {
  eng::Instance::OnCreate();
  persistent = true;
}

void oMissionManager::LoadMission(const eng::Value& id, const eng::Value& progress) {
  double n = id.IsNumber() ? id.AsNumber() : KVL_NONE;
  if (!(n >= 0) || n != std::floor(n)) {
    _mission_id = KVL_NONE;
    _mission_progress = KVL_NONE;
    return;
  }
  _mission_id = n;
  _mission_progress = progress.IsNumber() ? std::max(progress.AsNumber(), 0.0) : 0;
}

void oMissionManager::LoadMissionCap(const eng::Value& seconds) {
  _mission_ts = seconds.IsNumber() ? seconds.AsNumber() : KVL_NONE;
  if (_mission_ts < 0) return;
  const double now = date_current_datetime();
  const double due = datetime_from_secs_since_ruq_epoch(_mission_ts);
  if (now >= due && date_day_changed(now, due)) {
    kvl_gamedata_init().Set("mission_count", 0);
  }
}
