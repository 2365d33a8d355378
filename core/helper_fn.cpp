/*
 * Puts guards around container, number, colour and text work, so that a Value of the wrong kind
 * leads to a fallback such as -1, 0 or an unchanged text. The array functions edit the shared
 * array itself even through a const reference, and the push and delete helpers build on
 * find_array_index, whose -1 also covers a non-array. Instances, screen input and the log come
 * from the current world, so that world must be set before those helpers run.
 */
#include "core/helper_fn.h"

#include <cmath>
#include <cstdio>
#include <exception>

bool container_exists(const eng::Value& handle, eng::Value::Kind kind) {
  if (handle.kind() != kind) return false;
  switch (kind) {
    case eng::Value::Kind::kArray:
      return handle.IsArray();
    case eng::Value::Kind::kMap:
      return handle.IsMap();
    case eng::Value::Kind::kBuffer:
      return handle.IsBuffer();
    default:
      return false;
  }
}

// Clearing comes before dropping the handle because arrays are shared: other holders then see an
// empty container. A buffer is only let go, its content untouched.
void container_destroy(eng::Value& handle, eng::Value::Kind kind) {
  if (!container_exists(handle, kind)) return;
  if (handle.IsArray()) handle.AsArray()->clear();
  if (handle.IsMap()) handle.AsMap()->clear();
  handle = eng::Value();
}

eng::Value list_to_array(const eng::Value& list) {
  if (!list.IsArray()) return KVL_NONE;
  return eng::Value::NewArray(*list.AsArray());
}

void list_destroy_elements(const std::vector<eng::InstanceId>& list) {
  eng::World& world = eng::World::Current();
  // A copy: destroy handlers may edit the list.
  const std::vector<eng::InstanceId> ids = list;
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) world.Destroy(*it);
}

void list_destroy_elements(const eng::Value& list) {
  if (!list.IsArray()) return;
  // Ids are gathered first and entries that are not instances skipped; the overload above then
  // does the destroying in reverse order.
  std::vector<eng::InstanceId> ids;
  for (const eng::Value& v : *list.AsArray()) {
    if (v.IsInstance()) ids.push_back(v.AsInstance());
  }
  list_destroy_elements(ids);
}

eng::Value map_clone(const eng::Value& map) {
  if (!map.IsMap()) return eng::Value::NewMap();
  return eng::Value::NewMap(*map.AsMap());
}

int get_array_size(const eng::Value& array) {
  return array.IsArray() ? static_cast<int>(array.AsArray()->size()) : 0;
}

eng::Value set_array_size(const eng::Value& array, int current_size, int new_size) {
  const auto n = static_cast<std::size_t>(std::max(new_size, 0));
  // `current_size` is the caller's word and is not compared with the real length: 0 gives a fresh
  // array and leaves the old one alone. A negative `new_size` counts as 0.
  if (current_size == 0 || !array.IsArray()) return eng::Value::NewArray(eng::Array(n, 0.0));
  array.AsArray()->resize(n, 0.0);
  return array;
}

int find_array_index(const eng::Value& array, const eng::Value& value) {
  if (!array.IsArray()) return -1;
  const eng::Array& a = *array.AsArray();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == value) return static_cast<int>(i);
  }
  return -1;
}

// A non-array gives undefined, not `def`, and a negative index gives `def` without growing
// anything. With 2 entries and index 4, entries 2, 3 and 4 all become `def`, so a mere read can
// change the length.
eng::Value get_array_value(const eng::Value& array, int index, const eng::Value& def) {
  if (!array.IsArray()) return eng::Value();
  if (index < 0) return def;
  eng::Array& a = *array.AsArray();
  const auto i = static_cast<std::size_t>(index);
  if (i >= a.size()) {
    a.resize(i + 1, def);
    return def;
  }
  return a[i];
}

bool array_push_if_not_found(const eng::Value& array, const eng::Value& value) {
  if (!array.IsArray() || find_array_index(array, value) >= 0) return false;
  array.AsArray()->push_back(value);
  return true;
}

bool array_delete_if_found(const eng::Value& array, const eng::Value& value) {
  const int i = find_array_index(array, value);
  if (i < 0) return false;
  array.AsArray()->erase(array.AsArray()->begin() + i);
  return true;
}

double clamp01(double x) {
  return std::clamp(x, 0.0, 1.0);
}
double clamp_or_low(double x, double lo, double hi) {
  // NaN compares false with everything, so without its own test it would pass both bounds and be
  // returned.
  if (std::isnan(x) || x < lo) return lo;
  return x > hi ? hi : x;
}
double angle256(double degrees) {
  // 90 degrees give 64 and a full 360 give 256, not 0, so a caller storing one byte must wrap the
  // result.
  return std::round(degrees * 256.0 / 360.0);
}
double angle360(double steps) {
  return std::round(steps * 360.0 / 256.0);
}

bool object_is_a(const eng::Instance* inst, const eng::TypeInfo& type) {
  return inst && inst->IsA(type);
}
bool object_is_a(const eng::TypeInfo& of, const eng::TypeInfo& type) {
  return of.IsA(type);
}
bool object_is_a(eng::InstanceId id, const eng::TypeInfo& type) {
  return object_is_a(eng::World::Current().Find(id), type);
}

// Hue 120 at full saturation and value: 120 * 255 / 360 = 85 and back to 120, so hp is 2, c is 1
// and x is 0; the third branch sets green alone, giving 0x00FF00. A negative hue counts as 0, and
// 360 comes round to red.
std::uint32_t make_color_hsv_percent(double hue, double saturation, double value) {
  // Same scaling as the 0-255 form the colour maker takes.
  const double h = std::fmod(std::max(hue * 255.0 / 360.0, 0.0), 256.0) * 360.0 / 255.0;
  const double s = clamp01(saturation * 255.0 / 100.0 / 255.0);
  const double v = clamp01(value * 255.0 / 100.0 / 255.0);
  const double c = v * s;
  const double hp = std::fmod(h, 360.0) / 60.0;
  const double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  if (hp < 1) {
    r = c, g = x;
  } else if (hp < 2) {
    r = x, g = c;
  } else if (hp < 3) {
    g = c, b = x;
  } else if (hp < 4) {
    g = x, b = c;
  } else if (hp < 5) {
    r = x, b = c;
  } else {
    r = c, b = x;
  }
  const double m = v - c;
  auto byte = [&](double f) {
    return static_cast<std::uint32_t>(std::clamp(std::round((f + m) * 255.0), 0.0, 255.0));
  };
  return byte(r) << 16 | byte(g) << 8 | byte(b);
}

std::string string_padded(double number, int width, char pad) {
  char buf[64];
  // The width limit of 40 keeps the padding inside the 64 bytes; snprintf cuts a longer number
  // instead of overrunning. The number is rounded to a whole one.
  std::snprintf(buf, sizeof buf, "%*.0f", std::clamp(width, 0, 40), number);
  std::string s = buf;
  for (char& ch : s) {
    if (ch != ' ') break;
    ch = pad;
  }
  return s;
}

std::string string_from_coord(double x, double y) {
  std::string s = "(";
  s += eng::NumberToString(x);
  s += ", ";
  s += eng::NumberToString(y);
  s += ")";
  return s;
}

std::string replace_string_from_array_value(std::string text, const eng::Value& values) {
  if (!values.IsArray()) return text;
  const eng::Array& a = *values.AsArray();
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::string key = "{";
    key += std::to_string(i);
    key += "}";
    const std::string with = a[i].ToString();
    // The search resumes behind the inserted text, so a value that contains its own key cannot
    // loop for ever. A later key inside it is still replaced when its index comes up.
    for (std::size_t pos = text.find(key); pos != std::string::npos;
         pos = text.find(key, pos + with.size())) {
      text.replace(pos, key.size(), with);
    }
  }
  return text;
}

bool point_in_screen_rect(double x, double y, double margin_x, double margin_y) {
  // Edges count as inside: with the default margins x runs from -100 to 1000 and y from -100 to
  // 620.
  return x >= -margin_x && y >= -margin_y && x <= PLAY_FIELD_WIDTH + margin_x &&
         y <= PLAY_FIELD_HEIGHT + margin_y;
}

void log_object_event_failure(const eng::TypeInfo& type, int kind, int number,
                              const std::string& error) {
  eng::Log& log = eng::World::Current().log();
  log.Write("Failed to perform " + std::to_string(kind) + "#" + std::to_string(number) + " for " +
            type.name + "(" + std::to_string(type.index) + ")");
  log.Write(error);
  log.Write("-------");
}
