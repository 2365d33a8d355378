/*
 * Answers questions about missions by finding the oMissionManager anew on each call and copying
 * out what is asked. Sprite, progress and completion describe the current mission whatever id they
 * get; only get_mission_reward uses its id, as a row of the mission table.
 */
#include "services/mission_fn.h"

#include "core/art.h"
#include "core/helper_fn.h"
#include "core/oGameEvents.h"
#include "engine/world.h"
#include "services/item_fn.h"
#include "services/oMissionManager.h"

namespace {
oMissionManager* Manager() {
  return eng::World::Current().First<oMissionManager>();
}
eng::Value Pair(double a, double b) {
  return eng::Value::NewArray({a, b});
}
}  // namespace

int get_mission_sprite(int id) {
  const oMissionManager* m = Manager();
  if (!m) return KVL_NONE;
  switch (m->current_mission_type) {
    case EV_GAME_HAMMER:
      return art::kMissionHammer;
    case EV_GAME_CLOCK:
      return art::kMissionClock;
    case EV_GAME_DASH:
      return art::kMissionDash;
    case EV_GAME_ITEM_USED:
      // The level is read at call time, so the icon can differ between calls for the same booster.
      return get_item_sprite(m->current_progress_item, 1, get_item_lvl(m->current_progress_item));
    default:
      return KVL_NONE;
  }
}

eng::Value get_mission_progress(int id) {
  const oMissionManager* m = Manager();
  if (!m) return Pair(0, 0);
  return Pair(m->current_progress_count, m->current_progress_goal);
}

eng::Value get_mission_reward(int id) {
  const oMissionManager* m = Manager();
  // The range check lets a caller pass on the KVL_NONE from get_current_mission_index and get [0,
  // 0].
  if (!m || id < 0 || id >= static_cast<int>(m->ruq_missions.size())) return Pair(0, 0);
  const MissionRow& row = m->ruq_missions[static_cast<std::size_t>(id)];
  return Pair(row.reward_kind, row.reward_amount);
}

int get_mission_item_idx() {
  const oMissionManager* m = Manager();
  // The item field is trusted only while a booster mission runs; the null test must come first.
  if (!m || !m->HasMission() || m->current_mission_type != EV_GAME_ITEM_USED) return KVL_NONE;
  return m->current_progress_item;
}

int get_current_mission_index() {
  const oMissionManager* m = Manager();
  return m ? m->current_mission_id : KVL_NONE;
}

bool is_mission_complete(int id) {
  const oMissionManager* m = Manager();
  return m && m->IsMissionComplete();
}

std::string_view get_mission_textkey(int kind) {
  if (kind == 0) return "msg_task_t";
  if (kind == 1) return "msg_itemtask_t";
  return {};
}
