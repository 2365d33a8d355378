// Encodings that turn positions, depths and key/value pairs into the small
// unsigned numbers that travel and that configuration maps hold.
#pragma once

#include <array>
#include <cstdint>

#include "engine/world.h"

// Depth of the current room's "Instances" layer, recorded by the replication
// manager at room start (and reset to 0 when it goes): the base of the depth
// codec. Reached with world.Get<KnetDepthBase>().
struct KnetDepthBase {
  double room_instances_depth = 0;
};

// Positions: x clamped to -100..1000 and y to -100..620, sent as x + 100 and
// y + 100 (u16), so a position beyond travels as the nearest border.
double to_unsigned_x(double x);
double to_unsigned_y(double y);
double to_signed_x(double v);
double to_signed_y(double v);

// Depths travel (u8) relative to the layer on which remote instances are made.
double to_unsigned_depth_u8(double depth, double base);
double to_signed_depth(double v, double base);
double to_unsigned_depth_u8(double depth);  // base from the current world
double to_signed_depth(double v);
// The u8 offset step of the depth codec and its inverse.
double to_buffer_u8(double v);
double to_value_f7(double v);

// value * 256 + key, the key (0..255) in the low 8 bits.
std::int64_t kvp_join(std::int64_t key, std::int64_t value);
// [key, value] of a joined pair.
std::array<std::int64_t, 2> kvp_split(std::int64_t v);
