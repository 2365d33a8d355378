#include "services/oKVL_GameServicesManager.h"

#include <cmath>

#include "core/kvle_events.h"
#include "engine/json.h"
#include "engine/world.h"

ENG_REGISTER(oKVL_GSEvents_Login);
ENG_REGISTER(oKVL_GameServicesManager);

void oKVL_GameServicesManager::OnCreate() {
  eng::Instance::OnCreate();
  persistent = true;
  kvle_addEventListener(oKVL_GSEvents_Login::StaticType(), this);
}

eng::InstanceId kvl_gs_init() {
  eng::World& world = eng::World::Current();
  auto* gs = world.Create<oKVL_GameServicesManager>();
  gs->Login();
  return gs->id();
}

void kvl_cloud_string_save(const std::string& data, const std::string& description,
                           double played_time, double progress) {
  auto* gs = eng::World::Current().First<oKVL_GameServicesManager>();
  if (!gs) return;
  std::string desc = description;
  if (played_time > 0 || progress > 0) {
    eng::Value d = eng::Value::NewMap();
    d.Set("description", description);
    if (played_time > 0) d.Set("playedTime", std::round(played_time));
    if (progress > 0) d.Set("progressValue", std::round(progress));
    desc = eng::JsonWrite(d);
  }
  gs->SaveToCloud(data, desc);
}
