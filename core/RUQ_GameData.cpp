#include "core/RUQ_GameData.h"

#include "core/kvl_gamedata.h"

namespace {
eng::Value Filled(int n, double v) {
  return eng::Value::NewArray(eng::Array(n, eng::Value(v)));
}
}  // namespace

eng::Value RUQ_GameData(double play_time) {
  eng::Value r = kvl_gamedata(play_time);
  r.Set("time_played", play_time);
  r.Set("time_install", eng::kNone);
  r.Set("games_entered", 0);
  r.Set("games_played", 0);
  r.Set("coins", 1500);
  r.Set("hiscore", Filled(kHiscoreSlots, 0));
  r.Set("char_id", 1);
  r.Set("char_unlocked", eng::Value::NewArray({1, 2, 3, 4}));
  r.Set("mission", Filled(2, eng::kNone));
  r.Set("mission_ts", eng::kNone);
  r.Set("mission_count", 0);
  r.Set("gifts", Filled(kGiftTypes, eng::kNone));
  r.Set("gift_caps", Filled(kGiftTypes, eng::kNone));
  r.Set("gift_counts", Filled(kGiftTypes, 0));
  r.Set("item_level", Filled(kItemCount, 1));
  r.Set("item_count", Filled(kItemCount, 0));
  r.Set("item_selected", Filled(kItemCount, 0));
  r.Set("cover_data", Filled(kCoverSlots, 0));
  r.Set("achievement_steps", Filled(kAchievementCount, 0));
  return r;
}
