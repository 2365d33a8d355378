/*
 * Searches a flat array in steps of two and builds lookup, replacement and insertion on the index
 * found. Edits go into the caller's shared array, and -1 stands for both an absent key and a
 * non-array.
 */
#include "core/kvl_array_map.h"

int array_map_find_key_index(const eng::Value& map, const eng::Value& key) {
  if (!map.IsArray()) return -1;
  const eng::Array& a = *map.AsArray();
  if (a.size() < 2) return -1;
  for (std::size_t i = 0; i < a.size(); i += 2) {
    if (a[i] == key) return static_cast<int>(i);
  }
  return -1;
}

bool array_map_contains_key(const eng::Value& map, const eng::Value& key) {
  return array_map_find_key_index(map, key) >= 0;
}

eng::Value array_map_find_value(const eng::Value& map, const eng::Value& key,
                                const eng::Value& def) {
  const int i = array_map_find_key_index(map, key);
  // The key may be the last entry with no value behind it; the bound test then returns `def`
  // instead of reading past the end.
  if (i < 0 || static_cast<std::size_t>(i) + 1 >= map.AsArray()->size()) return def;
  return map.AsArray()->at(static_cast<std::size_t>(i) + 1);
}

bool array_map_replace(const eng::Value& map, const eng::Value& key, const eng::Value& value,
                       bool create) {
  if (!map.IsArray()) return false;
  eng::Array& a = *map.AsArray();
  const int i = array_map_find_key_index(map, key);
  if (i >= 0 && static_cast<std::size_t>(i) + 1 < a.size()) {
    a[static_cast<std::size_t>(i) + 1] = value;
    return true;
  }
  if (!create) return false;
  if (a.size() % 2 == 1) {
    // A dangling last key: appending behind it would shift every later pair
    // by one. Complete it when it is this key, else keep it last.
    if (a.back() == key) {
      a.push_back(value);
    } else {
      // Adding c, 3 to [a, 1, b] gives [a, 1, c, 3, b], so c still lands on an even position.
      a.insert(a.end() - 1, {key, value});
    }
    return false;
  }
  a.push_back(key);
  a.push_back(value);
  return false;
}

int array_map_size(const eng::Value& map) {
  return map.IsArray() ? static_cast<int>(map.AsArray()->size() / 2) : 0;
}
