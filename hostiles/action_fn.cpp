/*
 * Builds the timed parts of an enemy action and reads its body settings. A tween is created on a
 * layer, given its pattern, then its start and lifetime, and handed back for the caller to add;
 * spawners are added here directly. Spawner times count from the leg's start, and positions go
 * through the wire encoding both ways.
 */
#include "hostiles/action_fn.h"

#include <climits>
#include <cmath>

#include "engine/world.h"
#include "flow/oPathManager.h"
#include "net/knet_codecs.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"
#include "objects/oTween.h"

oTween* make_action_tween(oEnemy& enemy, const eng::TypeInfo& pattern, double start,
                          bool start_snap, double lifetime) {
  auto* tw = enemy.world().CreateOnLayer<oTween>(enemy.x, enemy.y, "Instances");
  tw->InitPattern(&pattern);
  tw->init_timestamp = start;
  tw->_start_snap = start_snap;
  // Written after InitPattern, whose defaults would otherwise replace this lifetime.
  tw->SetPatternConfig(CFG_LIFETIME, lifetime);
  tw->debug_name = enemy.GetDebugName() + "/" + pattern.name;
  return tw;
}

oTween* make_hold_tween(oEnemy& enemy, double start, bool start_snap, double lifetime) {
  return make_action_tween(enemy, oStatic::StaticType(), start, start_snap, lifetime);
}

void add_leg_spawners(oEnemy& enemy, double t, double warn, std::optional<double> outro) {
  // NaN marks an unset key, so a stored 0 or -1 still counts as a value.
  auto setting = [&](int key) -> std::optional<double> {
    const double v = enemy.GetBodyConfig(key, NAN);
    if (std::isnan(v)) return std::nullopt;
    return v;
  };
  oSpawner* first = enemy.CreateBaseSpawner(t + setting(CFG_SPAWNER1_DELAY).value_or(0));
  if (!first) return;
  if (auto c = setting(CFG_SPAWNER1_COUNT)) first->_num_to_spawn = *c;
  if (auto i = setting(CFG_SPAWNER1_INTERVAL)) first->_interval = *i;
  first->_intro_time = warn;
  if (outro) first->_outro_time = *outro;
  // Read back from the spawner, so the second one inherits the factory's own values when no
  // setting was given.
  const std::optional<double> count = first->_num_to_spawn;
  const std::optional<double> interval = first->_interval;
  enemy.AddSpawner(first);

  const double delay = setting(CFG_SPAWNER2_DELAY).value_or(-1);
  if (delay == -1) return;
  // Counted from t, not from the first spawner: with t 1000 and delays 200 and 700, they start at
  // 1200 and 1700.
  oSpawner* second = enemy.CreateBaseSpawner(t + delay);
  if (!second) return;
  second->_num_to_spawn =
      setting(CFG_SPAWNER2_COUNT).has_value() ? setting(CFG_SPAWNER2_COUNT) : count;
  second->_interval =
      setting(CFG_SPAWNER2_INTERVAL).has_value() ? setting(CFG_SPAWNER2_INTERVAL) : interval;
  second->_intro_time = warn;
  if (outro) second->_outro_time = *outro;
  enemy.AddSpawner(second);
}

oPathManager* path_registry(eng::World& world) {
  return world.First<oPathManager>();
}

double body_x(const oEnemy& enemy, int key, double def) {
  // The default is encoded first because the result is decoded whether it was stored or not.
  return to_signed_x(enemy.GetBodyConfig(key, to_unsigned_x(def)));
}

double body_y(const oEnemy& enemy, int key, double def) {
  return to_signed_y(enemy.GetBodyConfig(key, to_unsigned_y(def)));
}

int body_whole(const oEnemy& enemy, int key, double def) {
  return static_cast<int>(WireInt(enemy.GetBodyConfig(key, def), INT_MAX));
}
