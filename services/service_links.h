// What the feed, the boosters and the achievements ask of parts of the game
// that are not built yet: the interface's cookies, the ad client, the game
// controller, the item HUD and the game-services manager's achievement calls. Those parts register
// here at start-up; until one does, its call answers with the safe default written beside it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/value.h"

struct ServiceLinks {
  // A UI cookie's value, undefined when unset (default: every cookie unset).
  std::function<eng::Value(std::string_view key)> get_ui_cookie;
  std::function<void(std::string_view key)> delete_ui_cookie;
  // Whether an interstitial is loaded (default: the ad front-end's answer).
  std::function<bool()> interstitial_loaded;
  // The platform's in-app review request (default: nothing).
  std::function<void()> request_review;
  // The local player's character (default: the saved char_id).
  std::function<int()> my_char_id;
  // The item HUD's effect for a booster (default: nothing).
  std::function<void(int item)> item_hud_effect;
  // The game-services manager's reports (default: nothing).
  std::function<void(const std::string& id, double percent)> post_achievement;
  std::function<void(const std::string& id, double score)> post_leaderboard_score;
  std::function<void()> show_achievements;
  std::function<void()> show_leaderboards;
};

// The current world's links.
ServiceLinks& service_links();

// The cookie, or `def` while it is unset.
eng::Value services_get_ui_cookie(std::string_view key, const eng::Value& def = {});
// The cookie "ad_enabled" (default true).
bool services_ad_enabled();
bool services_interstitial_loaded();
int services_my_char_id();
