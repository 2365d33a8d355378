/*
 * Maps type names to shared immutable tag lists in one process-wide table, which registration
 * fills and lookup searches by climbing parent types.
 */
#include "net/knet_entity_state.h"

#include <string>
#include <utility>

namespace {

struct Registered {
  std::string type_name;
  KnetStateTypes tags;
};

// Filled at start-up by the types themselves and read-only afterwards, like
// the type registry: descriptions, not state.
std::vector<Registered>& Lists() {
  // Built on first call, so registrations during static initialisation work in any order.
  static std::vector<Registered> lists;
  return lists;
}

}  // namespace

const KnetTags& knet_default_state_types() {
  static const KnetTags tags = {KNET_F32, KNET_F32, KNET_U8, KNET_U8, KNET_U8, KNET_U8};
  return tags;
}

void knet_register_state_types(std::string_view type_name, KnetTags tags) {
  auto list = std::make_shared<const KnetTags>(std::move(tags));
  for (Registered& r : Lists()) {
    if (r.type_name == type_name) {
      // A repeated name replaces the list; holders of the old pointer keep the old one.
      r.tags = std::move(list);
      return;
    }
  }
  Lists().push_back({std::string(type_name), std::move(list)});
}

KnetStateTypes knet_registered_state_types(const eng::TypeInfo& type) {
  // Types form the outer loop so the nearest ancestor wins, whatever the registration order.
  for (const eng::TypeInfo* t = &type; t; t = t->parent) {
    for (const Registered& r : Lists()) {
      if (r.type_name == t->name) return r.tags;
    }
  }
  return nullptr;
}
