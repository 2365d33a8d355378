// The spawner that the bosses' factories make: a plain spawner with the
// fields that their hooks read at each spawn. A boss pattern may change any
// of them between CreateSpawner and AddSpawner.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/helper_fn.h"
#include "flow/oSpawner.h"
#include "objects/oObject.h"

class oSpawner_Boss : public oSpawner {
  ENG_OBJECT(oSpawner_Boss, oSpawner)
 public:
  using Colors = std::array<ShaderColor, 3>;
  using Point = std::array<double, 2>;

  // --- Cloud boss.
  double _mode = 1;               // "cry2": row of its tables
  std::vector<double> _y_offset;  // "cloud_s3", "swind01", "swind02": by spawn number
  double _start_dir = 0;          // "cloud_s3": added to the wave number

  // --- Wind boss.
  double _ortho_amplitude = 30;   // "wind01": the gusts' wobble (px)
  double _ortho_interval = 2000;  // "wind01": its period (ms)
  std::vector<double> _x_dir;     // "swind03": heading by spawn number
  std::vector<Point> _pos;        // "swind04" by index in wave, "swind05" by spawn, "swind06" [0]
  std::vector<double> _dirs;      // "swind04": heading by index in wave
  double _dir = 0;                // "swind05", "swind06" heading; the minions' slot angle

  // --- Heart boss: what each minion is given.
  double _od = 100;
  double _dist = 80;
  double _orbit_time = 1000;
  bool _clockwise = true;
  double _orbit_a_speed = 30;
  double _diff_angle = 90;        // "f01"
  std::optional<bool> _do_scale;  // "f02", "f09"
  bool _block_loop = false;       // "f04"
  int _block_sprite = KVL_NONE;   // the minions' body sprite (art number)
  Colors _block_color1{};         // even _idx
  Colors _block_color2{};         // odd _idx
  std::vector<double> x_pos;      // "f06"
  std::vector<double> y_pos;      // "f07"
  // The minion's own shot spawner: the boss it throws away from.
  eng::InstanceId f_id = KVL_NONE;
};

// The entry of `list` at `index`, held to the last entry (none for an empty
// list): a caller may set a count beyond a table, never read past it.
template <class T>
std::optional<T> table_at(const std::vector<T>& list, double index) {
  if (list.empty()) return std::nullopt;
  const double top = static_cast<double>(list.size() - 1);
  const double i = index >= 0 ? std::min(index, top) : 0;  // NaN also reads the first
  return list[static_cast<std::size_t>(i)];
}
