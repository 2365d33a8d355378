// Enemy patterns: the entries of an enemy's queue. An entry names a pattern
// type (derived from oEnemyPattern, never made as an instance) whose handlers
// run inside the enemy while the entry is current; the pattern builds one
// action of tweens and spawners on the game clock, and when it is over the
// next entry starts.
#pragma once

#include <functional>
#include <memory>

#include "core/helper_fn.h"
#include "engine/value.h"
#include "objects/oPattern.h"

class oEnemy;

// Repeat counts of an entry: 0 repeats until skipped, 1 plays once, n > 1
// plays n times.
inline constexpr double PATTERN_REPEAT = 0;
inline constexpr double PATTERN_ONCE = 1;

// The base of every enemy pattern type; as an entry it builds no action.
class oEnemyPattern : public oPattern {
  ENG_OBJECT(oEnemyPattern, oPattern)
};

// A hook of the running pattern or of an entry, called with the enemy.
using EnemyHook = std::function<void(oEnemy&)>;

// The handlers of one pattern type, run on the enemy. Create is the base's:
// it clears the flags and unsets both hooks; a pattern's own runs it first and
// may then set `OnPatternStart` and `OnPatternEnd`.
class EnemyPatternImpl {
 public:
  virtual ~EnemyPatternImpl() = default;
  virtual std::unique_ptr<PatternState> MakeState() const { return nullptr; }
  virtual void Create(oEnemy& enemy, PatternState* state) const;
  virtual void EarlyUpdate(oEnemy& enemy, PatternState* state) const {}
  virtual void Update(oEnemy& enemy, PatternState* state) const {}
  virtual void LateUpdate(oEnemy& enemy, PatternState* state) const {}
  virtual void Draw(oEnemy& enemy, PatternState* state) const {}
  // When the enemy is destroyed while the entry is current.
  virtual void Destroy(oEnemy& enemy, PatternState* state) const {}
};

// An enemy pattern whose per-enemy state is an S.
template <class S>
class EnemyPatternWith : public EnemyPatternImpl {
 public:
  std::unique_ptr<PatternState> MakeState() const override { return std::make_unique<S>(); }
  static S& Of(PatternState* state) { return *static_cast<S*>(state); }
};

// Filled at start-up by the patterns themselves and read-only afterwards.
void RegisterEnemyPattern(const eng::TypeInfo& type, const EnemyPatternImpl& impl);
// The handlers of the type, or of its nearest ancestor that has them (a
// pattern type without handlers of its own gets the base's); null for a type
// that is no enemy pattern.
const EnemyPatternImpl* FindEnemyPattern(const eng::TypeInfo& type);

// In the pattern's .cpp: ties the type to its handlers at start-up.
#define RUQ_ENEMY_PATTERN(Type, Impl)                                \
  ENG_REGISTER(Type);                                                \
  [[maybe_unused]] static const bool ruq_enemy_pattern_##Type = [] { \
    static const Impl impl;                                          \
    RegisterEnemyPattern(Type::StaticType(), impl);                  \
    return true;                                                     \
  }()

// One queue entry.
struct EnemyPattern {
  const eng::TypeInfo* o_ = nullptr;  // the pattern type; null: none
  double c_ = PATTERN_REPEAT;         // repeat count
  // Parameters: an array map, or none (-4). The keys CFG_HAMMER_DELAY,
  // CFG_HAMMER_X, CFG_HAMMER_Y and CFG_HAMMER_OBJECT order a hammer when the
  // entry starts.
  eng::Value p_ = KVL_NONE;
  EnemyHook st_;  // replaces the pattern's OnPatternStart when set
  EnemyHook ed_;  // replaces the pattern's OnPatternEnd when set
};
