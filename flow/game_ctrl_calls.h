// What the session controller asks of parts that come later: the ad client
// (banner, start-up, the privacy choices) and the in-game displays. Those
// fill these per world when they exist (world.Get<GameCtrlCalls>()); unset, a
// call does nothing and a question answers its default.
#pragma once

#include <functional>

struct GameCtrlCalls {
  // The ad network with the consent to personalised ads.
  std::function<void(bool personalised)> ads_init;
  std::function<void(bool enabled)> set_banner_enabled;
  std::function<void()> show_banner;
  std::function<void()> hide_banner;
  // A privacy choice: 0 analytics, 1 personalised ads (default: not given).
  std::function<bool(int which)> privacy_data;
  // The score and timer displays of room Game and the best score's team size.
  std::function<void(double score)> show_score;
  std::function<void(int seconds)> show_time;
  std::function<void()> time_display_off;
  std::function<void(int players)> set_game_player_num;
  // The instructions checkbox: 1 open, 0 closed; `enabled` switches it.
  std::function<void(int open, bool enabled)> toggle_instructions;
};
