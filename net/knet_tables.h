// The fixed tables through which object types, sprites, characters and
// patterns travel: the index of an entry is its number on the wire, so
// entries never move. Tables hold names; a name resolves to its type (or
// sprite) when asked, so a type built later is found once it exists.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"
#include "engine/world.h"

// Index of the first entry equal to `value`, or 0 when there is none, so an
// unknown value travels as 0.
template <class Table, class V>
std::int64_t find_knet_id(const Table& table, const V& value) {
  std::int64_t i = 0;
  for (const auto& entry : table) {
    if (entry == value) return i;
    ++i;
  }
  return 0;
}

// The entry at `index` clamped into the table, so an index past the end gives
// the last entry. An empty table gives a default entry.
template <class Table>
std::ranges::range_value_t<Table> find_asset_idx(const Table& table, std::int64_t index) {
  const auto n = static_cast<std::int64_t>(std::ranges::size(table));
  if (n == 0) return {};
  return *(std::ranges::begin(table) + std::clamp<std::int64_t>(index, 0, n - 1));
}

// --- Entity types: a new array on each call (the replication manager keeps
// one); index = wire entity type. Received types outside it make nothing.
std::vector<std::string> knet_entities();
// Types announced under another type: oPlayer travels as oPlayerNetworked.
std::map<std::string, std::string> knet_mapped_entities();
// The registered type of a wire entity type; null outside the table or while
// the type is not built.
const eng::TypeInfo* knet_entity_type(const std::vector<std::string>& entities, std::int64_t type);

// --- Sprites. The names are the art's; sprite numbers come from the graphics
// side through a per-world resolver: name -> sprite index, -1 when unknown.
// Setting one drops the tables resolved with the one before.
void knet_set_sprite_resolver(eng::World& world, std::function<int(std::string_view)> find);

std::span<const std::string_view> knet_sprite_names();         // 42 wire sprites
std::span<const std::string_view> knet_player_sprite_names();  // 70 characters
// The sprite numbers of those names in the current world (-1 unresolved).
const std::vector<int>& knet_sprites();
const std::vector<int>& knet_player_sprites();

// Wire sprite id of a sprite (0 when not in the table) and back (clamped).
std::int64_t knet_spr_id(int sprite);
int knet_sprite_index(std::int64_t id);
// Character id of a character sprite (0 when not in the table) and back.
std::int64_t knet_player_spr_id(int sprite);
int knet_player_spr_index(std::int64_t id);

// --- Patterns. An unknown pattern travels as 0 (the base enemy pattern, or
// oStatic); an id past the end gives the last entry. The type is null while
// the pattern type is not built.
std::span<const std::string_view> knet_enemy_pattern_objs();  // 37
std::int64_t to_enemy_pattern_id(std::string_view pattern);
std::int64_t to_enemy_pattern_id(const eng::TypeInfo* pattern);
const eng::TypeInfo* to_enemy_pattern_obj_id(std::int64_t id);

std::span<const std::string_view> pattern_objs();  // 10 tween patterns
std::int64_t to_tween_pattern_id(std::string_view pattern);
std::int64_t to_tween_pattern_id(const eng::TypeInfo* pattern);
const eng::TypeInfo* to_tween_pattern_obj_id(std::int64_t id);
