// Array maps: a flat eng::Value array [key 0, value 0, key 1, value 1, ...].
// Keys sit at even positions and compare by plain equality; the first match
// wins; a key in the last position with no value after it reads as absent.
#pragma once

#include "engine/value.h"

// Even position of the first equal key; -1 when absent.
int array_map_find_key_index(const eng::Value& map, const eng::Value& key);
bool array_map_contains_key(const eng::Value& map, const eng::Value& key);
eng::Value array_map_find_value(const eng::Value& map, const eng::Value& key,
                                const eng::Value& def = {});
// True when an existing value was replaced; false when the pair was added
// (with `create`) or nothing changed.
bool array_map_replace(const eng::Value& map, const eng::Value& key, const eng::Value& value,
                       bool create = true);
int array_map_size(const eng::Value& map);
