/*
 * Keeps a booster's level, count and selected flag in the saved record and derives effects, texts,
 * icons and colours from them. The setters write the fields directly, while the getters for count,
 * unlimited and selected first run mergeItemData, so a mere read can change the record. That
 * repair settles conflicts by level first, then by count, and the selected flag follows. Ids are
 * checked at the public functions; the small helpers at the top rely on that.
 */
#include "services/item_fn.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/RUQ_GameData.h"
#include "core/helper_fn.h"
#include "core/l10n.h"
#include "engine/particles.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "services/progress_record.h"
#include "services/service_links.h"
#include "widgets/particles_fn.h"

namespace {

bool ValidId(int id) {
  return id >= 0 && id < kItemCount;
}

// Effect values by level index; index 0 is the value without the booster.
const std::vector<double>& Row(int id) {
  static const std::vector<double> rows[kItemCount] = {
      {0, 3, 4, 5}, {1, 3}, {3000, 1500}, {7, 3.5}, {2000, 3000}};
  return rows[id];
}

double Entry(const char* field, int id, double def) {
  return progress_entry(field, id, def);
}
void SetEntry(const char* field, int id, double value, double fill) {
  set_progress_entry(field, id, value, kItemCount, fill);
}

// A missing level reads as 1, a saved 2.9 as 2 and a saved 7 as 3.
int Level(int id) {
  return static_cast<int>(std::clamp(std::floor(Entry("item_level", id, 1)), 1.0, 3.0));
}
// Counts read whole and within 0..999, or exactly unlimited.
double Count(int id) {
  const double n = std::floor(Entry("item_count", id, 0));
  // The unlimited mark is tested before the clamp, which would turn 1000 into 999. A saved 1200
  // reads as 999, and anything negative as -1, which the repair then sets to 0.
  return n == ITEM_UNLIMITED ? n : std::clamp(n, -1.0, 999.0);
}
bool Selected(int id) {
  return Entry("item_selected", id, 0) != 0;
}
void StoreCount(int id, double n) {
  SetEntry("item_count", id, n, 0);
}
void StoreSelected(int id, bool on) {
  SetEntry("item_selected", id, on ? 1 : 0, 0);
}

}  // namespace

int get_item_lvl(int id) {
  return ValidId(id) ? Level(id) : KVL_NONE;
}

bool set_item_lvl(int id, double level) {
  if (!ValidId(id) || !std::isfinite(level)) return false;
  const double lvl = std::clamp(std::floor(level), 1.0, 3.0);
  SetEntry("item_level", id, lvl, 1);
  // Going back to a lower level later does not take the unlimited count away.
  if (lvl == 3) set_item_unlimited_num(id, true);
  return true;
}

double get_item_num(int id) {
  if (!ValidId(id)) return KVL_NONE;
  mergeItemData(id);
  return Count(id);
}

bool set_item_num(int id, double n) {
  // Infinity is accepted, since the clamp turns it into 999 or 0; NaN has no place in the range.
  // At level 3 the next repair replaces a finite count with unlimited again.
  if (!ValidId(id) || std::isnan(n)) return false;
  // Only level 3 and the unlimited setter make a booster unlimited.
  const double count = std::clamp(std::floor(n), 0.0, 999.0);
  StoreCount(id, count);
  if (count == 0) StoreSelected(id, false);
  return true;
}

bool set_item_unlimited_num(int id, bool on) {
  if (!ValidId(id)) return false;
  if (on) {
    StoreCount(id, ITEM_UNLIMITED);
    StoreSelected(id, true);
  } else {
    // Switching off keeps a finite count above 0 along with its selection; otherwise the booster
    // ends with count 0 and deselected. At level 3 the next repair makes it unlimited again.
    const double n = Count(id);
    if (n == ITEM_UNLIMITED || n <= 0) {
      StoreSelected(id, false);
      StoreCount(id, 0);
    }
  }
  return true;
}

bool get_item_is_unlimited_num(int id) {
  if (!ValidId(id)) return false;
  mergeItemData(id);
  return Count(id) == ITEM_UNLIMITED;
}

int get_item_is_selected(int id) {
  if (!ValidId(id)) return KVL_NONE;
  mergeItemData(id);
  return Selected(id) ? 1 : 0;
}

bool set_item_is_selected(int id, bool flag) {
  if (!ValidId(id)) return false;
  // The flag is stored without a look at the count. The next repair clears it on an empty booster,
  // and sets it again on an unlimited one below level 3.
  StoreSelected(id, flag);
  return true;
}

eng::Value get_items_to_game_room() {
  eng::Value out = eng::Value::NewArray();
  for (int id = 0; id < kItemCount; ++id) {
    // Repairing first means that a level 3 booster with a stale finite count goes out as unlimited
    // and selected.
    mergeItemData(id);
    const double n = Count(id);
    if (Selected(id) && (n == ITEM_UNLIMITED || n > 0)) {
      out.Push(id);
      out.Push(Level(id));
    }
  }
  // The booster last received in the item window has been seen by now.
  if (const auto& del = service_links().delete_ui_cookie) del("i_idx");
  return out;
}

std::optional<double> get_item_lvl_value(int id, int level_index) {
  if (!ValidId(id)) return std::nullopt;
  const std::vector<double>& row = Row(id);
  const int last = static_cast<int>(row.size()) - 1;
  // Rows differ in length, so a level past the end takes the last value: booster 1 gives 3 at
  // levels 1, 2 and 3, while booster 0 gives 3, 4 and 5.
  return row[static_cast<std::size_t>(std::clamp(level_index, 0, last))];
}

int get_item_sprite(int id, int size, int level) {
  if (!ValidId(id)) return KVL_NONE;
  static const char* kSize[4] = {"_s", "_m", "", "_l_r"};
  static const char* kLevel[3] = {"", "_silver", "_gold"};
  std::string name = "s_icon_item_" + std::to_string(id + 1);
  // Size 2 has an empty suffix, and a size outside 0-3 adds none either. Id 0, size 3 and level 2
  // make "s_icon_item_1_l_r_silver".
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
  const eng::Value text = l10n_get_string(0, "i_descr_" + std::to_string(id));
  const double base = *get_item_lvl_value(id, 0);
  const double now = *get_item_lvl_value(id, Level(id));
  // Coins and dashes show the difference; times show it in percent of the base.
  const double gain = id <= ITEM_DASH_COUNT ? now - base : std::abs(now - base) / base * 100;
  std::string out = replace_string_from_array_value(text.AsText(), eng::Value::NewArray({gain}));
  if (get_item_is_unlimited_num(id)) {
    out += l10n_get_string(0, "i_descr_suffix_unlimited").AsText();
  }
  return out;
}

// Brings count and selection in line with the level, which it never changes. It calls only
// functions that do not run the repair themselves; using a getter such as get_item_num here would
// recurse without end.
void mergeItemData(int id) {
  if (!ValidId(id)) return;
  const double n = Count(id);
  if (Level(id) == 3) {
    // Already unlimited stays as the player left it, selected or not.
    if (n != ITEM_UNLIMITED) set_item_unlimited_num(id, true);
  } else if (n == ITEM_UNLIMITED) {
    // Below level 3 an unlimited booster cannot stay deselected, unlike at level 3.
    if (!Selected(id)) StoreSelected(id, true);
  } else if (n <= 0) {
    // Covers the -1 that Count returns for negative saved values, so the record holds a plain 0
    // afterwards.
    StoreCount(id, 0);
    StoreSelected(id, false);
  }
}

ItemPartColors get_item_part_colors(int id) {
  switch (id) {
    case 1:
      return {{0x68FA8F, 0xFEFB00, 0xFF9300}, {0x45BDFF, 0x00E2FF, 0x0057FF}};
    case 3:
      return {{0x68FA8F, 0xFEFB00, 0xFF9300}, {0xFFACFF, 0xFF00FF, 0x9E3BFF}};
    case 4:
      return {{0xFFAFFF, 0xFF40FF, 0x7B35FF}, {0x00C000, 0x00F900, 0xFEFB00}};
    // Boosters 0 and 2 share these colours, as does an id outside the range.
    default:
      return {{0xFEFFFF, 0x0096FF, 0xFEFB00}, {0xFFFF00, 0xFF0000, 0xFFFF00}};
  }
}

void set_item_part_color(int id) {
  const ItemPartColors c = get_item_part_colors(id);
  eng::Particles& ps = eng::World::Current().particles();
  // A particle type that is not there is skipped, and the others are still recoloured.
  if (eng::ParticleType* star = ps.Type(pt_handle(PT_ITEM_SPARK_STAR))) star->color = c.star;
  for (int pt : {PT_ITEM_SPARK_RIGHT, PT_ITEM_SPARK_LEFT}) {
    if (eng::ParticleType* spark = ps.Type(pt_handle(pt))) spark->color = c.sparks;
  }
}

void DoItemUIEffect(int id) {
  if (const auto& effect = service_links().item_hud_effect) effect(id);
}
