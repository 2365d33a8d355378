// iOS and tvOS: Game Center signs in and nothing more. It never reports a
// signed-in player or cloud support, so its capped write always refuses and
// the title screen never waits for a cloud copy.
#pragma once

#include <memory>
#include <string>

#include "services/game_services_clients.h"
#include "services/oKVL_GameServicesManager.h"

class oKVL_AppleGameCenterManager : public oKVL_GameServicesManager {
  ENG_OBJECT(oKVL_AppleGameCenterManager, oKVL_GameServicesManager)
 public:
  void OnCreate() override;

  void FetchCloudSave() override;
  bool SaveToCloud(const std::string& data, const std::string& description) override;

 protected:
  void OnSocialResult(const eng::Value& data) override;

 private:
  std::shared_ptr<GameCenterClient> client_;
};
