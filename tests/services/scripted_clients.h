// Phone game-services clients that keep a list of the calls they get, with
// flags the test sets. Their results are what the test posts to the world.
#pragma once

#include <string>
#include <vector>

#include "engine/json.h"
#include "services/game_services_clients.h"

// Acts on nothing: calls are added to the list as text in the order they come, and the sign-in
// calls leave signed_in as the test set it.
class ScriptedPlayGames : public PlayGamesClient {
 public:
  void SignInSilently() override { calls.push_back("sign in silently"); }
  void SignInInteractively() override { calls.push_back("sign in interactively"); }
  void SignOut() override { calls.push_back("sign out"); }
  bool IsSignedIn() const override { return signed_in; }
  bool HasLoginConsent() const override { return login_consent; }
  bool IsCloudSaveEnabled() const override { return cloud_enabled; }
  void FetchSavedGame() override { calls.push_back("fetch"); }
  // Data and description share one entry, split by " | ", so a test can match both or count by the
  // word "write" alone.
  void WriteSavedGame(const std::string& data, const std::string& description) override {
    calls.push_back("write " + data + " | " + description);
  }
  void PostLeaderboardScore(const std::string& board, double score) override {
    calls.push_back("score " + board + " " + eng::JsonNumber(score));
  }
  void IncrementAchievement(const std::string& achievement, double steps) override {
    calls.push_back("increment " + achievement + " " + eng::JsonNumber(steps));
  }
  void PostAchievementPercent(const std::string& achievement, double percent) override {
    calls.push_back("percent " + achievement + " " + eng::JsonNumber(percent));
  }
  void ShowAchievements() override { calls.push_back("show achievements"); }
  void ShowLeaderboards() override { calls.push_back("show leaderboards"); }

  // Counts entries that begin with the prefix, since rfind from position 0 can match only there.
  // "sign in" therefore counts both the silent and the interactive calls.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }

  // All three flags start true, so a test has to switch off what it wants refused.
  bool signed_in = true;
  bool login_consent = true;
  bool cloud_enabled = true;
  std::vector<std::string> calls;
};

class ScriptedGameCenter : public GameCenterClient {
 public:
  void FetchSavedGame() override { calls.push_back("fetch"); }
  // The description is not recorded, so an entry is "write " and the data, without the " | " part
  // that ScriptedPlayGames adds.
  void WriteSavedGame(const std::string& data, const std::string& description) override {
    calls.push_back("write " + data);
  }
  std::vector<std::string> calls;
};
