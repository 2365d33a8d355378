// The reward windows' openers, the lottery's result and the game-over page.
// Each opener fills its window's widgets (found by name or by kind), makes
// the window current, puts the menu backdrop up and plays its sound.
#pragma once

#include <string>
#include <utility>

// Lottery results: the cookie "lotterytype" and the character window's second argument.
inline constexpr int LOTTERY_RESULT_NEW = 0;
inline constexpr int LOTTERY_RESULT_DUPLICATE = 1;        // after a new one
inline constexpr int LOTTERY_RESULT_DUPLICATE_AGAIN = 2;  // after a duplicate

// The feed writes "gift_is_free" and "gift_gold_num" before this; the
// window's own open action reads them.
void open_window_gift(bool is_free);
void open_window_gold(double amount, bool show_icon, const std::string& source);
void open_window_itemget(int item, double count);
// Raises the item's level (saved at once) and shows it.
void open_window_itemupgrade(int item, double count);
void open_window_lottery(bool is_repeat);
void open_window_new_character(int sprite, int result);

// [character sprite, is duplicate]: on the world's generator; after a second
// duplicate (or with ads off) the draw is a locked character.
std::pair<int, bool> get_lottery_character();
// The lottery machine's result step: draws, moves the streak on, opens the
// character window.
void show_lottery_chracter();
// Whether the last result shown was a duplicate.
bool is_duplicate_char();

void show_gameover_overlay();
