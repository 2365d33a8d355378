// What the three bosses share: the kinds table, the dressing of a boss's
// body, the end-effect rule of its destruction, and the set-up that every
// enemy put out by a boss spawner gets. Everything a boss's spawners emit is
// made by each device for itself; only the boss travels.
#pragma once

#include <optional>
#include <string_view>

#include "flow/oSpawner_Boss.h"
#include "hostiles/oWarnedCircle.h"
#include "objects/oEnemy.h"

inline constexpr int BOSS_KIND_CLOUD = 1;
inline constexpr int BOSS_KIND_WIND = 2;
inline constexpr int BOSS_KIND_HEART = 3;

// One row of the kinds table; the names are object and pattern type names.
struct BossKind {
  int kind;
  std::string_view name_word;  // + the variant number: the analytics name
  std::string_view boss_object;
  int first_wave;                  // Boss1, Boss4, Boss7: wave 3 x (kind - 1) + variant
  std::string_view hammer_object;  // demanded by its phases
  std::string_view wait_once;      // played once after each phase (empty: none)
  std::string_view wait_pattern;   // repeating after each phase
  int cover_key;                   // set on defeat
  std::string_view defeat_effect;
  std::string_view failure_effect;
};
// The row of a kind 1..3; null for any other.
const BossKind* boss_kind(int kind);
// The row whose boss object is that type (or an ancestor of it); null for none.
const BossKind* boss_kind_of(const eng::TypeInfo& boss);

// The bosses' common part; no object type of its own, so each boss stays a
// direct child of oEnemy.
class BossEnemy : public oEnemy {
 public:
  // Forwards the look (normal, hit, attack) to the body.
  void SetEnemyObjState(int state) override;
  // The end-effect rule, then the enemy's own destroy step.
  void OnDestroy() override;
  const BossKind& Kind() const { return *kind_; }

 protected:
  struct Dressing {
    EyeOffsets eyes;
    std::optional<EyeOffsets> hit_eyes;
    bool first_eye_mirrored_in_attack = false;
    std::optional<ColorTriple> f_color;
    std::optional<ColorTriple> attack_color;
  };
  // The kind's fields and body dressing, the own sprite and the alert icon
  // as body settings (so both reach the clients).
  void SetUpBoss(int kind, std::string_view sprite, const Dressing& dressing);
  // A spawner of the boss at its position and depth from game time t, with
  // the counts and times of the type table; gap = _obs_interval.
  oSpawner_Boss* MakeSpawner(double t, const eng::TypeInfo* object, double count, double per_wave,
                             double gap, double interval, double intro, double outro, bool snap);

 private:
  const BossKind* kind_ = nullptr;
};

// What a boss spawner gives every enemy it puts out, in OnObstacleSpawned:
// depth raised by `depth_add`, the pattern queued (`count` plays, looked up
// by name), body warning time (none: the enemy's own stays), body direction
// when given, never a hammer target, no destruction effect and the hazard
// sound without shake on activation.
void boss_spawned_setup(oEnemy& e, double depth_add, std::string_view pattern, double count,
                        std::optional<double> warn, std::optional<double> direction);

// The pattern type of that name; the base enemy pattern while it is not built.
const eng::TypeInfo* boss_pattern_type(std::string_view name);

// The spawner a boss or minion factory gave, as the boss spawner it is.
oSpawner_Boss* boss_spawner(oEnemy& owner, double t, std::string_view type = {});
