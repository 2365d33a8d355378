// The replicated state of one entity as its type declares it: the type tags
// (the message protocol's KNET_* value tags) and the values, the values of a
// u32 list standing inline after their count.
// The replication layer drives a type's three entity events through it.
#pragma once

#include <cstddef>
#include <vector>

struct EntityState {
  // Interval of the types that are sent once.
  static constexpr double kOnce = 10800000;

  std::vector<int> state_types;
  std::vector<double> state_values;
  int state_count = 0;
  double state_interval = 0;
  double state_timestamp = -kOnce;
  // Set by a snapshot to skip this send.
  bool unchanged = false;
};
