// Android's game services: sign-in, one saved game, achievements and
// leaderboards through the Play Games client of the device.
#pragma once

#include <memory>
#include <string>

#include "services/game_services_clients.h"
#include "services/oKVL_GameServicesManager.h"

class oKVL_GooglePlayGameServicesManager : public oKVL_GameServicesManager {
  ENG_OBJECT(oKVL_GooglePlayGameServicesManager, oKVL_GameServicesManager)
 public:
  void OnCreate() override;

  bool HasLoginConsent() override;
  void Login(bool manual = false) override;
  void Logout() override;
  bool IsLoggedIn() override;
  bool IsCloudSaveSupported() override;
  bool IsCloudSaveInSync() override { return _cloud_synchronized; }
  void FetchCloudSave() override;
  bool SaveToCloud(const std::string& data, const std::string& description) override;
  void PostLeaderboardScore(const std::string& board, double score) override;
  void ShowLeaderboards() override;
  void IncrementAchievement(const std::string& achievement, double steps) override;
  void PostAchievement(const std::string& achievement, double percent) override;
  void ShowAchievements() override;

 protected:
  void OnSocialResult(const eng::Value& data) override;
  void OnCloudResult(const eng::Value& data) override;

 private:
  void OnSignInResult(const eng::Value& data);
  void OnSyncNotice(const std::string& type);

  // Taken at creation; without one (no client on this device) the manager
  // reports no player and no cloud.
  std::shared_ptr<PlayGamesClient> client_;
};
