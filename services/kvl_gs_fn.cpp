#include "services/kvl_gs_fn.h"

#include <cmath>

#include "engine/json.h"
#include "engine/world.h"
#include "services/oKVL_AppleGameCenterManager.h"
#include "services/oKVL_DummyGSManager.h"
#include "services/oKVL_GooglePlayGameServicesManager.h"

namespace {
template <class F>
void EachManager(F&& fn) {
  eng::World::Current().ForEach<oKVL_GameServicesManager>(fn);
}
}  // namespace

const eng::TypeInfo& kvl_gs_manager_type(eng::OsType os) {
  switch (os) {
    case eng::OsType::kAndroid:
      return oKVL_GooglePlayGameServicesManager::StaticType();
    case eng::OsType::kIos:
    case eng::OsType::kTvos:
      return oKVL_AppleGameCenterManager::StaticType();
    case eng::OsType::kWindows:
    case eng::OsType::kMacos:
    case eng::OsType::kLinux:
      return oKVL_DummyGSManager::StaticType();
    case eng::OsType::kOther:
      break;
  }
  return oKVL_GameServicesManager::StaticType();
}

eng::InstanceId kvl_gs_init() {
  eng::World& world = eng::World::Current();
  auto* gs = static_cast<oKVL_GameServicesManager*>(
      world.Create(kvl_gs_manager_type(world.os_type()), 0, 0));
  gs->Login();
  return gs->id();
}

std::string kvl_cloud_description(const std::string& name, double played_time, double progress) {
  if (!(played_time > 0) && !(progress > 0)) return name;
  eng::Value d = eng::Value::NewMap();
  d.Set("description", name);
  if (played_time > 0) d.Set("playedTime", std::round(played_time));
  if (progress > 0) d.Set("progressValue", std::round(progress));
  return eng::JsonWrite(d);
}

void kvl_cloud_string_save(const std::string& data, const std::string& name, double played_time,
                           double progress) {
  const std::string desc = kvl_cloud_description(name, played_time, progress);
  EachManager([&](oKVL_GameServicesManager* gs) { gs->SaveToCloud(data, desc); });
}

void kvl_cloud_erase() {
  EachManager([](oKVL_GameServicesManager* gs) { gs->EraseCloud(); });
}

bool kvl_cloud_sync() {
  bool fetched = false;
  EachManager([&](oKVL_GameServicesManager* gs) {
    if (gs->IsLoggedIn() && gs->IsCloudSaveSupported()) {
      gs->FetchCloudSave();
      fetched = true;
    }
  });
  return fetched;
}

bool kvl_cloud_is_sync() {
  bool in_sync = true;
  EachManager([&](oKVL_GameServicesManager* gs) {
    if (gs->HasLoginConsent() && gs->IsCloudSaveSupported() && !gs->IsCloudSaveInSync()) {
      in_sync = false;
    }
  });
  return in_sync;
}
