// The common form of every boss action: the base's creation step, then the
// member's own end hook if it has one; the first update builds the whole
// action and marks it started, and nothing of the member runs afterwards.
#pragma once

#include "objects/oEnemy.h"
#include "objects/oEnemyPattern.h"

namespace boss {

using Build = void (*)(oEnemy&);
using Hook = void (*)(oEnemy&);

template <Build B, Hook H = nullptr>
struct Member : EnemyPatternImpl {
  void Create(oEnemy& e, PatternState* s) const override {
    EnemyPatternImpl::Create(e, s);
    if constexpr (H != nullptr) e.OnPatternEnd = H;
  }
  void Update(oEnemy& e, PatternState*) const override {
    if (e._pattern_started) return;
    B(e);
    e._pattern_started = true;
  }
};

}  // namespace boss

#define RUQ_BOSS_MEMBER(Type, ...)          \
  using Type##_impl = boss::Member<__VA_ARGS__>; \
  RUQ_ENEMY_PATTERN(Type, Type##_impl)
