/*
 * Carries an instance's position over the network: EntitySnapshot writes x and y into the state
 * values, and EntityApply reads those two back on the receiving side.
 */
#include "net/oknet_entity.h"

#include <cmath>

#include "net/knet_entity.h"

ENG_REGISTER(oknet_entity);

namespace {

[[maybe_unused]] const bool list_registered = [] {
  knet_register_state_types("oknet_entity", knet_default_state_types());
  return true;
}();

}  // namespace

void oknet_entity::EntityInit(EntityState& st) {
  knet_entity_declare(st, type(), KNET_DEFAULT_INTERVAL);
}

void oknet_entity::EntitySnapshot(EntityState& st) {
  st.state_values = {x, y, 0, 0, 0, 0};
}

void oknet_entity::EntityApply(const EntityState& st, double timestamp) {
  // A position that is no number would spread into everything that reads it.
  if (st.state_values.size() < 2) return;
  // Each axis is checked alone, so a bad x does not hold back a good y.
  if (std::isfinite(st.state_values[0])) x = st.state_values[0];
  if (std::isfinite(st.state_values[1])) y = st.state_values[1];
}
