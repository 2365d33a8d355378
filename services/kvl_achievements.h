// Achievements and leaderboards: each achievement's steps live in the saved
// record (achievement_steps) and go to the game-services manager as a
// percentage; leaderboards take a team size's score. The platform's
// identifiers are settings.
#pragma once

#include <array>
#include <string>

#include "core/RUQ_GameData.h"

inline constexpr int ACH_SCORE_100 = 0;
inline constexpr int ACH_SCORE_200 = 1;
inline constexpr int ACH_SCORE_500 = 2;
inline constexpr int ACH_COINS_TOTAL = 3;
inline constexpr int ACH_FIVE_ITEMS = 4;
inline constexpr int ACH_NONANIMAL_GAMES = 5;
inline constexpr int ACH_ANIMAL_GAMES = 6;
inline constexpr int ACH_LOTTERY_DRAWS = 7;
inline constexpr int ACH_COOP_GAME = 8;
inline constexpr int ACH_TITLE_LETTERS = 9;
inline constexpr int ACH_ALL_STICKERS = 10;

inline constexpr int LB_PLAYERS_1 = 0;
inline constexpr int LB_PLAYERS_2 = 1;
inline constexpr int LB_PLAYERS_3 = 2;
inline constexpr int LB_PLAYERS_4 = 3;
inline constexpr int kLeaderboards = 4;

// Step goals; 0 unlocks at the first report.
inline constexpr std::array<double, kAchievementCount> ach_goals = {100, 200, 500, 5000, 0, 30,
                                                                    30,  7,   0,   0,    0};

// The game-services identifiers of this game, per device.
struct kvl_gs_ids {
  std::array<std::string, kAchievementCount> ach_ids = {
      "ach_score_100",  "ach_score_200",       "ach_score_500",    "ach_coins_total",
      "ach_five_items", "ach_nonanimal_games", "ach_animal_games", "ach_lottery_draws",
      "ach_coop_game",  "ach_title_letters",   "ach_all_stickers"};
  std::array<std::string, kLeaderboards> leaderboard_ids = {"lb_players_1", "lb_players_2",
                                                            "lb_players_3", "lb_players_4"};
};

// The saved steps of an achievement held to 0..goal (0 for an unknown index).
double kvl_ach_get_step(int index);
// Steps held between the saved steps and the goal are saved and posted;
// true when the goal is reached (also when it was before).
bool kvl_ach_set_step(int index, double steps);
// Adds to the saved steps; false for an amount of 0 or less.
bool kvl_ach_inc_step(int index, double amount);
void kvl_ach_show();
// Posts to leaderboard 0-3 (team size - 1); nothing for another index.
void kvl_lb_post_score(int index, double score);
void kvl_lb_show();
