/*
 * Points the world's ProgressCalls at the cover and item services, as a start-up step registered
 * during static initialisation.
 */
#include "services/progress_links.h"

#include <cmath>

#include "core/init.h"
#include "engine/world.h"
#include "objects/progress_calls.h"
#include "services/cover_fn.h"
#include "services/item_fn.h"

namespace {
[[maybe_unused]] const bool init_step_registered = [] {
  init_register_step(&InstallProgressCalls);
  return true;
}();
}  // namespace

void InstallProgressCalls() {
  ProgressCalls& calls = eng::World::Current().Get<ProgressCalls>();
  calls.SetCoverData = [](int key, double value) {
    // Reduces the value to a flag: 3 is stored as 1, NaN as 0.
    SetCoverData(key, std::isfinite(value) && value != 0 ? 1 : 0);
  };
  calls.DoItemUIEffect = [](int item) { DoItemUIEffect(item); };
}
