// A colour as the interface fades and drifts it: hue 0-360, saturation and
// value in percent.
#pragma once

#include <cstdint>

#include "core/helper_fn.h"

struct HsvColor {
  double hue = 0, saturation = 0, value = 0;
  bool operator==(const HsvColor&) const = default;
  std::uint32_t ToColor() const { return make_color_hsv_percent(hue, saturation, value); }
};
