/*
 * Keeps one map from pattern type to handlers, which start-up registration fills and lookup
 * searches from a type up through its parents.
 */
#include "objects/oEnemyPattern.h"

#include <unordered_map>

namespace {
// Built on first use, so patterns in other files can register in whatever order static
// initialisation runs.
std::unordered_map<const eng::TypeInfo*, const EnemyPatternImpl*>& Impls() {
  static std::unordered_map<const eng::TypeInfo*, const EnemyPatternImpl*> impls;
  return impls;
}
}  // namespace

RUQ_ENEMY_PATTERN(oEnemyPattern, EnemyPatternImpl);

void RegisterEnemyPattern(const eng::TypeInfo& type, const EnemyPatternImpl& impl) {
  Impls()[&type] = &impl;
}

const EnemyPatternImpl* FindEnemyPattern(const eng::TypeInfo& type) {
  if (!type.IsA(oEnemyPattern::StaticType())) return nullptr;
  for (const eng::TypeInfo* t = &type; t; t = t->parent) {
    auto it = Impls().find(t);
    if (it != Impls().end()) return it->second;
  }
  return nullptr;
}
