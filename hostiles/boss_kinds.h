// The three boss kinds, as the scoreboard draws them and the bosses' kinds
// table lists them.
#pragma once

inline constexpr int BOSS_KIND_CLOUD = 1;
inline constexpr int BOSS_KIND_WIND = 2;
inline constexpr int BOSS_KIND_HEART = 3;
