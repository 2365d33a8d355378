// The network locks of a phone, which the native extension holds: the Wi-Fi
// lock keeps the radio awake, the multicast lock lets broadcasts in. The
// layers above install the calls; unset, nothing is taken.
#pragma once

#include <functional>

struct KnetLocks {
  std::function<void()> acquire_wifi;
  std::function<void()> release_wifi;
  std::function<void()> acquire_multicast;
  std::function<void()> release_multicast;
};
