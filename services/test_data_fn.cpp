#include "services/test_data_fn.h"

#include "core/RUQ_GameData.h"
#include "services/oMissionManager.h"
#include "services/oMsg_data_manager.h"

void set_gift_intervals(oMsg_data_manager& m, bool live) {
  // Minutes; the cap window of every type is the free gift box's interval.
  static constexpr double kLiveIntervals[kGiftTypes] = {180, 20, 1, 1, 1, 1, 1,
                                                        1,   1,  1, 1, 1, 1, 1};
  static constexpr int kLiveCaps[kGiftTypes] = {1, 2, 4, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  static constexpr double kTestIntervals[kGiftTypes] = {2,   0.1, 0.2, 0.05, 0.5, 0.5, 0.5,
                                                        0.5, 0.5, 0.2, 0.2,  0.2, 0.2, 0.2};
  static constexpr int kTestCaps[kGiftTypes] = {1, 2, 3, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int t = 0; t < kGiftTypes; ++t) {
    m.gift_intervals[t] = live ? kLiveIntervals[t] : kTestIntervals[t];
    m.gift_caps[t] = live ? kLiveCaps[t] : kTestCaps[t];
    m.gift_cap_intervals[t] = live ? 180 : 2;
  }
  m.gift_test = !live;
}

void set_missions(oMissionManager& m, bool live) {
  constexpr int kHammers = 0, kClocks = 1, kBooster = 3, kGold = 0;
  // kind, booster, goal, reward kind (0 gold, else booster + 1), amount
  // clang-format off
  static const MissionRow kTable[] = {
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
  // The two tables are the same; the flag only says which was asked for.
  m.ruq_missions.assign(std::begin(kTable), std::end(kTable));
  m.test_missions = !live;
}
