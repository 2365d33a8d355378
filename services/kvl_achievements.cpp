/*
 * Keeps achievement steps in the saved record and passes progress, scores and requests to show the
 * lists on through service links. Both ways of adding steps end in kvl_ach_set_step, which stores
 * first and posts afterwards, so progress is kept even with no link installed. Steps are whole or
 * fractional amounts toward a goal, while the link receives a percentage.
 */
#include "services/kvl_achievements.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"
#include "services/progress_record.h"
#include "services/service_links.h"

namespace {

bool ValidIndex(int index) {
  return index >= 0 && index < kAchievementCount;
}

const kvl_gs_ids& Ids() {
  return eng::World::Current().Get<kvl_gs_ids>();
}

void Post(int index, double percent) {
  if (const auto& post = service_links().post_achievement) post(Ids().ach_ids[index], percent);
}

void StoreSteps(int index, double steps) {
  set_progress_entry("achievement_steps", index, steps, kAchievementCount, 0);
}

}  // namespace

double kvl_ach_get_step(int index) {
  if (!ValidIndex(index)) return 0;
  const double steps = progress_entry("achievement_steps", index, 0);
  // A copy from outside may hold more than the goal; the clamp below needs
  // the saved steps to be a lower bound under it.
  return std::clamp(steps, 0.0, ach_goals[index]);
}

bool kvl_ach_set_step(int index, double steps) {
  if (!ValidIndex(index)) return false;
  const double goal = ach_goals[index];
  const double saved = kvl_ach_get_step(index);
  // Progress never goes down: with a goal of 10 and 3 saved, a request for 2 stays at 3 and posts
  // 30, and one for 15 becomes 10. NaN keeps the saved steps.
  const double held = std::isnan(steps) ? saved : std::clamp(steps, saved, goal);
  if (held < goal) {
    StoreSteps(index, held);
    Post(index, std::round(100 * held / goal));
    return false;
  }
  StoreSteps(index, goal);
  // Runs on each call once the goal is reached, so true means complete and not newly completed.
  Post(index, 100);
  return true;
}

bool kvl_ach_inc_step(int index, double amount) {
  // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
  if (!ValidIndex(index) || !(amount > 0)) return false;
  return kvl_ach_set_step(index, kvl_ach_get_step(index) + amount);
}

void kvl_ach_show() {
  if (const auto& show = service_links().show_achievements) show();
}

void kvl_lb_post_score(int index, double score) {
  if (index < 0 || index >= kLeaderboards) return;
  if (const auto& post = service_links().post_leaderboard_score) {
    post(Ids().leaderboard_ids[index], score);
  }
}

void kvl_lb_show() {
  if (const auto& show = service_links().show_leaderboards) show();
}
