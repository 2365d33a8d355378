#include "services/kvl_achievements.h"

#include <cmath>

#include "core/RUQ_GameData.h"
#include "core/kvl_gamedata.h"
#include "engine/world.h"

bool kvl_ach_inc_step(int index, double amount) {
  if (index < 0 || index >= kAchievementCount || !(amount > 0)) return false;
  eng::Value rec = eng::World::Current().Get<kvl_gamedata_globals>()._kvl_save_data_;
  if (!rec.IsMap()) return false;
  if (!rec.Get("achievement_steps").IsArray()) {
    rec.Set("achievement_steps", eng::Value::NewArray(eng::Array(kAchievementCount, 0)));
  }
  eng::Array& steps = *rec.Get("achievement_steps").AsArray();
  if (steps.size() <= static_cast<std::size_t>(index)) steps.resize(index + 1, eng::Value(0));
  const double now = steps[index].AsNumber(0);
  steps[index] = eng::Value((std::isfinite(now) ? now : 0) + amount);
  return true;
}
