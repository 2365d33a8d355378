#include "services/item_fn.h"

#include <algorithm>
#include <vector>

#include "engine/world.h"
#include "objects/progress_calls.h"

namespace {

constexpr int kItemCount = 5;

// Effect values by level index; index 0 is the value without the booster.
const std::vector<double>& Row(int id) {
  static const std::vector<double> rows[kItemCount] = {
      {0, 3, 4, 5}, {1, 3}, {3000, 1500}, {7, 3.5}, {2000, 3000}};
  return rows[id];
}

}  // namespace

std::optional<double> get_item_lvl_value(int id, int level_index) {
  if (id < 0 || id >= kItemCount) return std::nullopt;
  const std::vector<double>& row = Row(id);
  const int last = static_cast<int>(row.size()) - 1;
  return row[static_cast<std::size_t>(std::clamp(level_index, 0, last))];
}

void DoItemUIEffect(int id) {
  if (const auto& effect = eng::World::Current().Get<ProgressCalls>().DoItemUIEffect) effect(id);
}
