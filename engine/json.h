// JSON reader and the compact writer. The writer's form is binding: save files,
// the cloud copy and the save event are compared byte for byte between copies
// of the game, so it prints numbers and strings by its own rules instead of a
// library's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/value.h"

namespace eng {

struct JsonResult {
  bool ok = false;
  Value value;        // undefined unless ok
  std::string error;  // what went wrong and where, when not ok
};

// Objects become maps, arrays arrays, null undefined. Input is untrusted:
// every failure (bad syntax, trailing data, nesting deeper than
// kJsonMaxDepth) comes back as an error, never a crash.
inline constexpr int kJsonMaxDepth = 64;
JsonResult JsonParse(std::string_view text);

// Compact form: no blanks, numbers in fixed point with up to ten decimals
// (trailing zeros and a trailing point removed), true/false, null for
// undefined. Instance references print as their number; buffers, which have no
// JSON form, as null.
std::string JsonWrite(const Value& v);
void JsonWriteTo(const Value& v, std::string& out);
std::string JsonNumber(double n);

}  // namespace eng
