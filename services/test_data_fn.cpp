#include "services/test_data_fn.h"

const GiftTable& gift_table(bool live) {
  // The cap window of every type is the free gift box's interval.
  static const GiftTable kLive = {{180, 20, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                  {1, 2, 4, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                  180};
  static const GiftTable kTest = {
      {2, 0.1, 0.2, 0.05, 0.5, 0.5, 0.5, 0.5, 0.5, 0.2, 0.2, 0.2, 0.2, 0.2},
      {1, 2, 3, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      2};
  return live ? kLive : kTest;
}

const std::vector<MissionRow>& mission_table(bool live) {
  constexpr int kHammers = 0, kClocks = 1, kBooster = 3, kGold = 0;
  // kind, booster, goal, reward kind (0 gold, else booster + 1), amount
  // clang-format off
  static const std::vector<MissionRow> kTable = {
      {kHammers, -4, 10, kGold, 400},  // 0
      {kClocks,  -4, 10, kGold, 400},
      {kBooster,  1,  3, kGold, 600},
      {kBooster,  4,  3, kGold, 600},
      {kClocks,  -4, 10, 1,     3},
      {kBooster,  0,  3, kGold, 600},  // 5
      {kHammers, -4, 10, 2,     3},
      {kClocks,  -4, 10, kGold, 400},
      {kBooster,  1,  3, kGold, 600},
      {kHammers, -4, 10, kGold, 400},
      {kClocks,  -4, 10, 5,     3},    // 10
      {kBooster,  4,  3, kGold, 600},
      {kBooster,  3,  3, kGold, 600},
      {kHammers, -4, 10, kGold, 400},
      {kClocks,  -4, 10, kGold, 400},
      {kHammers, -4, 10, kGold, 400},  // 15
      {kBooster,  2,  3, kGold, 600},
      {kClocks,  -4, 10, 2,     3},
      {kBooster,  1,  3, kGold, 600},
      {kHammers, -4, 10, kGold, 400},
  };
  // clang-format on
  return kTable;
}
