#include "services/item_fn.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/RUQ_GameData.h"
#include "core/helper_fn.h"
#include "core/kvl_gamedata.h"
#include "core/l10n.h"
#include "engine/sprites.h"
#include "engine/world.h"

namespace {

bool ValidId(int id) {
  return id >= 0 && id < kItemCount;
}

eng::Value Record() {
  return eng::World::Current().Get<kvl_gamedata_globals>()._kvl_save_data_;
}

double Entry(const char* field, int id, double def) {
  const eng::Value& v = Record().Get(field).At(static_cast<std::size_t>(id));
  return v.IsNumeric() && std::isfinite(v.AsNumber()) ? v.AsNumber() : def;
}

// A field that is no array becomes one of the boosters' size.
void SetEntry(const char* field, int id, double value, double fill) {
  eng::Value rec = Record();
  if (!rec.IsMap()) return;
  if (!rec.Get(field).IsArray()) {
    rec.Set(field, eng::Value::NewArray(eng::Array(kItemCount, fill)));
  }
  eng::Array& a = *rec.Get(field).AsArray();
  if (a.size() <= static_cast<std::size_t>(id)) a.resize(id + 1, eng::Value(fill));
  a[id] = eng::Value(value);
}

int Level(int id) {
  return static_cast<int>(std::clamp(std::floor(Entry("item_level", id, 1)), 1.0, 3.0));
}

}  // namespace

int get_item_lvl(int id) {
  return ValidId(id) ? Level(id) : KVL_NONE;
}

bool set_item_lvl(int id, double level) {
  if (!ValidId(id) || !std::isfinite(level)) return false;
  const double lvl = std::clamp(std::floor(level), 1.0, 3.0);
  SetEntry("item_level", id, lvl, 1);
  if (lvl == 3) {
    SetEntry("item_count", id, ITEM_UNLIMITED, 0);
    SetEntry("item_selected", id, 1, 0);
  }
  return true;
}

bool get_item_is_unlimited_num(int id) {
  return ValidId(id) && Entry("item_count", id, 0) == ITEM_UNLIMITED;
}

int get_item_sprite(int id, int size, int level) {
  if (!ValidId(id)) return KVL_NONE;
  static const char* kSize[4] = {"_s", "_m", "", "_l_r"};
  static const char* kLevel[3] = {"", "_silver", "_gold"};
  std::string name = "s_icon_item_" + std::to_string(id + 1);
  if (size >= 0 && size < 4) name += kSize[size];
  name += kLevel[std::clamp(level, 1, 3) - 1];
  const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
  return s ? s->number : KVL_NONE;
}

eng::Value get_item_name_text(int id) {
  if (!ValidId(id)) return KVL_NONE;
  return l10n_get_string(0, "i_name_" + std::to_string(id));
}

eng::Value get_item_descr_text(int id) {
  if (!ValidId(id)) return KVL_NONE;
  return l10n_get_string(0, "i_descr_" + std::to_string(id));
}
