#include "services/oMissionManager.h"

#include <cmath>

#include "core/Data_Ctrl.h"
#include "core/datetime_utils.h"
#include "core/helper_fn.h"
#include "core/kvl_gamedata.h"
#include "core/kvle_events.h"
#include "engine/world.h"

ENG_REGISTER(oMissionManager);

void oMissionManager::OnCreate() {
  eng::Instance::OnCreate();
  persistent = true;
  kvle_addEventListener(Data_Ctrl::StaticType(), this);
}

void oMissionManager::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                       const eng::Value& params) {
  if (&ns != &Data_Ctrl::StaticType() || params.Get("id").AsNumber(-1) != EV_RECORD_MERGED) return;
  const eng::Value& rec = params.Get("record");
  const eng::Value& m = rec.Get("mission");
  LoadMission(m.At(0), m.At(1));
  LoadMissionCap(rec.Get("mission_ts"));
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
