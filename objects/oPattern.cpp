/*
 * Finds pattern behaviours by type address.
 */
#include "objects/oPattern.h"

#include <unordered_map>

ENG_REGISTER(oPattern);

namespace {
std::unordered_map<const eng::TypeInfo*, const Pattern*>& Patterns() {
  // A function-local static, so it exists by the time patterns in other .cpp files register during
  // static initialisation.
  static std::unordered_map<const eng::TypeInfo*, const Pattern*> patterns;
  return patterns;
}
}  // namespace

void RegisterPattern(const eng::TypeInfo& type, const Pattern& pattern) {
  Patterns()[&type] = &pattern;
}

const Pattern* FindPattern(const eng::TypeInfo& type) {
  auto it = Patterns().find(&type);
  return it == Patterns().end() ? nullptr : it->second;
}
