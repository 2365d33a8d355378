// Achievements as far as the lottery needs them: each one's steps live in
// the saved record (achievement_steps).
#pragma once

inline constexpr int ACH_LOTTERY_DRAWS = 7;

// Adds to the saved steps; false for an amount of 0 or less.
bool kvl_ach_inc_step(int index, double amount);
