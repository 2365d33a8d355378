// The phone game-services clients as far as the managers use them. The real
// clients live on the phones; a build for a phone installs its own, tests
// install scripted ones. Results come back as the world's asynchronous social
// and cloud results, which every manager sees.
#pragma once

#include <memory>
#include <string>

namespace eng {
class World;
}

// Play Games. Results: social id 1002 with "name" and "playerid" (sign-in);
// social "type" "cloud_sync_complete", "cloud_sync_conflict",
// "cloud_sync_failure", "cloud_sync_invalidated"; cloud "status" 0 (fetched,
// with "resultString" and "description") or 3 (write committed).
class PlayGamesClient {
 public:
  virtual ~PlayGamesClient() = default;
  virtual void SignInSilently() = 0;
  virtual void SignInInteractively() = 0;
  virtual void SignOut() = 0;
  virtual bool IsSignedIn() const = 0;
  virtual bool HasLoginConsent() const = 0;
  virtual bool IsCloudSaveEnabled() const = 0;
  virtual void FetchSavedGame() = 0;
  virtual void WriteSavedGame(const std::string& data, const std::string& description) = 0;
  virtual void PostLeaderboardScore(const std::string& board, double score) = 0;
  virtual void IncrementAchievement(const std::string& achievement, double steps) = 0;
  virtual void PostAchievementPercent(const std::string& achievement, double percent) = 0;
  virtual void ShowAchievements() = 0;
  virtual void ShowLeaderboards() = 0;
};

// Game Center's saved-game service. The game never reaches it: that manager
// reports no player and no cloud support.
class GameCenterClient {
 public:
  virtual ~GameCenterClient() = default;
  virtual void FetchSavedGame() = 0;
  virtual void WriteSavedGame(const std::string& data, const std::string& description) = 0;
};

// The clients of one device; none on desktop.
struct GameServicesClients {
  std::shared_ptr<PlayGamesClient> play_games;
  std::shared_ptr<GameCenterClient> game_center;
};
GameServicesClients& GameServicesClientsOf(eng::World& world);
