#include "services/character_fn.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/kvl_gamedata.h"
#include "engine/world.h"
#include "net/knet_tables.h"

namespace {

// The run's record, or undefined before the data controller has made it
// (making it here would fix the record's type wrongly).
eng::Value Record() {
  return eng::World::Current().Get<kvl_gamedata_globals>()._kvl_save_data_;
}

bool Playable(double id) {
  return id >= 1 && id <= get_all_char_count() && id == std::floor(id);
}

std::vector<int> UnlockedIds() {
  std::vector<int> ids;
  const eng::Value list = Record().Get("char_unlocked");
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const eng::Value& v = list.At(i);
    if (!v.IsNumber() || !Playable(v.AsNumber())) continue;
    const int id = static_cast<int>(v.AsNumber());
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

}  // namespace

int get_all_char_count() {
  return static_cast<int>(knet_player_sprite_names().size()) - 2;
}

std::vector<int> get_char_spr_list(bool locked) {
  const std::vector<int> unlocked = UnlockedIds();
  std::vector<int> out;
  for (int id = 1; id <= get_all_char_count(); ++id) {
    const bool has = std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
    if (has != locked) out.push_back(knet_player_spr_index(id));
  }
  return out;
}

bool is_char_already_unlocked(int id) {
  const std::vector<int> ids = UnlockedIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void unlock_char(int id) {
  eng::World& world = eng::World::Current();
  eng::Value rec = Record();
  if (!Playable(id) || !rec.IsMap()) {
    world.log().Write("unlock_char: cannot unlock " + std::to_string(id));
    return;
  }
  if (is_char_already_unlocked(id)) {
    world.log().Write("Already unlocked char: " + std::to_string(id));
  } else {
    if (!rec.Get("char_unlocked").IsArray()) rec.Set("char_unlocked", eng::Value::NewArray());
    eng::Value list = rec.Get("char_unlocked");
    list.Push(id);
  }
  kvl_gamedata_save();
}
