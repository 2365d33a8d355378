/*
 * Links the game to the oKVL_GameServicesManager instances of the current world. A start-up step
 * fills the service links, through which achievement and score posts arrive; kvl_gs_init makes the
 * system's manager and logs it in. The cloud calls go to every manager found, and the two sync
 * queries fold the managers' answers into one bool.
 */
#include "services/kvl_gs_fn.h"

#include <cmath>

#include "core/init.h"
#include "engine/json.h"
#include "engine/world.h"
#include "services/oKVL_AppleGameCenterManager.h"
#include "services/oKVL_DummyGSManager.h"
#include "services/oKVL_GooglePlayGameServicesManager.h"
#include "services/service_links.h"

namespace {
template <class F>
void EachManager(F&& fn) {
  eng::World::Current().ForEach<oKVL_GameServicesManager>(fn);
}

// Initialised only for its side effect of registering the step. The links themselves are set
// later, when the step runs.
[[maybe_unused]] const bool init_step_registered = [] {
  init_register_step(&InstallGameServicesLinks);
  return true;
}();
}  // namespace

void InstallGameServicesLinks() {
  ServiceLinks& links = service_links();
  // The managers are looked up at each post, so the links may be installed before one exists; a
  // post made until then reaches nobody.
  links.post_achievement = [](const std::string& id, double percent) {
    EachManager([&](oKVL_GameServicesManager* gs) { gs->PostAchievement(id, percent); });
  };
  links.post_leaderboard_score = [](const std::string& id, double score) {
    EachManager([&](oKVL_GameServicesManager* gs) { gs->PostLeaderboardScore(id, score); });
  };
  links.show_achievements = [] {
    EachManager([](oKVL_GameServicesManager* gs) { gs->ShowAchievements(); });
  };
  links.show_leaderboards = [] {
    EachManager([](oKVL_GameServicesManager* gs) { gs->ShowLeaderboards(); });
  };
}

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
  // The base kind stands in for kOther, so kvl_gs_init has a type to create on any system.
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
  // Written as !(x > 0) so that NaN counts as absent, just as the default -1 does.
  if (!(played_time > 0) && !(progress > 0)) return name;
  eng::Value d = eng::Value::NewMap();
  d.Set("description", name);
  // Tested before rounding: 90.4 is stored as 90, and 0.4 is still present, as 0.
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
      // True says that a fetch was asked for, not how it ended.
      fetched = true;
    }
  });
  return fetched;
}

bool kvl_cloud_is_sync() {
  bool in_sync = true;
  EachManager([&](oKVL_GameServicesManager* gs) {
    // Asks for login consent, not for a login as kvl_cloud_sync does, so a consenting player who
    // is signed out can still count as out of sync. One such manager settles the answer.
    if (gs->HasLoginConsent() && gs->IsCloudSaveSupported() && !gs->IsCloudSaveInSync()) {
      in_sync = false;
    }
  });
  return in_sync;
}
