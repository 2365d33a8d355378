/*
 * Packs positions, depths and key/value pairs into small numbers. Encoding clamps and then adds an
 * offset; decoding only takes the offset away, so a clamped value comes back as the border.
 */
#include "net/knet_codecs.h"

#include "core/helper_fn.h"

namespace {

double CurrentBase() {
  return eng::World::Current().Get<KnetDepthBase>().room_instances_depth;
}

}  // namespace

// A NaN position (an easing without a curve, say) goes to the lower border.
double to_unsigned_x(double x) {
  return clamp_or_low(x, -100, 1000) + 100;
}
double to_unsigned_y(double y) {
  return clamp_or_low(y, -100, 620) + 100;
}
double to_signed_x(double v) {
  return v - 100;
}
double to_signed_y(double v) {
  return v - 100;
}

double to_buffer_u8(double v) {
  return v + 128;
}
double to_value_f7(double v) {
  return v - 128;
}

double to_unsigned_depth_u8(double depth, double base) {
  // With base 100, depth 90 becomes -10 and travels as 118; to_signed_depth needs the same base to
  // return 90.
  return to_buffer_u8(clamp_or_low(depth - base, -128, 127));
}
double to_signed_depth(double v, double base) {
  return to_value_f7(v) + base;
}
double to_unsigned_depth_u8(double depth) {
  return to_unsigned_depth_u8(depth, CurrentBase());
}
double to_signed_depth(double v) {
  return to_signed_depth(v, CurrentBase());
}

std::int64_t kvp_join(std::int64_t key, std::int64_t value) {
  return value * 256 + key;
}

std::array<std::int64_t, 2> kvp_split(std::int64_t v) {
  // The shift rounds down, so negative values survive: key 5 with value -1 joins to -251 and
  // splits back into 5 and -1.
  const std::int64_t value = v >> 8;
  return {v - value * 256, value};
}
