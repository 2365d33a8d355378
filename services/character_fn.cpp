/*
 * Answers questions about the roster from the saved unlock list, and adds to that list. The
 * queries about unlocking go through get_unlocked_char_ids, which filters the raw list anew on
 * each call, so a change to the record shows at once. The sprite lists walk the ids in order and
 * test them against the filtered list. Unlocking writes the list and the cover sticker and then
 * saves, while listing the locked characters may clear stickers without saving.
 */
#include "services/character_fn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/kvl_gamedata.h"
#include "engine/world.h"
#include "net/knet_tables.h"
#include "services/cover_fn.h"
#include "services/progress_record.h"

namespace {

// Ids 1 to 15 and 17; id 16 is not among them.
constexpr std::array<int, 16> nonanimal_char_ids = {1, 2,  3,  4,  5,  6,  7,  8,
                                                    9, 10, 11, 12, 13, 14, 15, 17};

// Takes a double because a saved number may be fractional. With 68 characters, 1 and 68 pass while
// 0, 69 and 2.5 fail; NaN fails the first comparison.
bool Playable(double id) {
  return id >= 1 && id <= get_all_char_count() && id == std::floor(id);
}

}  // namespace

int get_all_char_count() {
  return static_cast<int>(knet_player_sprite_names().size()) - 2;
}

std::vector<int> get_unlocked_char_ids() {
  std::vector<int> ids;
  const eng::Value rec = progress_record();
  const eng::Value list = rec.Get("char_unlocked");
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const eng::Value& v = list.At(i);
    // The check comes before the cast, so a number out of range is never converted to int. A saved
    // 5, 5, 0, 7 yields 5, 7.
    if (!v.IsNumber() || !Playable(v.AsNumber())) continue;
    const int id = static_cast<int>(v.AsNumber());
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

std::vector<int> get_char_spr_list_all() {
  std::vector<int> out;
  for (int id = 1; id <= get_all_char_count(); ++id) out.push_back(knet_player_spr_index(id));
  return out;
}

std::vector<int> get_char_spr_list(bool locked) {
  const std::vector<int> unlocked = get_unlocked_char_ids();
  std::vector<int> out;
  for (int id = 1; id <= get_all_char_count(); ++id) {
    const bool is_unlocked = std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
    // Equal flags mean the wrong group: an unlocked character when the locked ones are wanted, or
    // the reverse.
    if (is_unlocked == locked) continue;
    const int sprite = knet_player_spr_index(id);
    out.push_back(sprite);
    // A cover sticker shows only for a character the player has.
    if (locked) {
      const int key = CoverDataFromCharSprite(sprite);
      if (key != COVER_NONE) SetCoverData(key, 0);
    }
  }
  return out;
}

std::vector<int> get_character_spr_list(int mode) {
  if (mode == 1) return get_char_spr_list(false);
  if (mode == 2) return get_char_spr_list(true);
  return get_char_spr_list_all();
}

bool is_char_already_unlocked(int id) {
  const std::vector<int> ids = get_unlocked_char_ids();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void unlock_char(int id) {
  eng::World& world = eng::World::Current();
  if (!Playable(id)) {
    world.log().Write("unlock_char: no such character: " + std::to_string(id));
    return;
  }
  eng::Value rec = progress_record();
  if (!rec.IsMap()) {
    world.log().Write("unlock_char: no saved record yet");
    return;
  }
  if (is_char_already_unlocked(id)) {
    world.log().Write("Already unlocked char: " + std::to_string(id));
  } else {
    // A list that is absent or no array is replaced first, because the push below goes through a
    // pointer to the record's own array.
    if (!rec.Get("char_unlocked").IsArray()) rec.Set("char_unlocked", eng::Value::NewArray());
    const eng::Value entry(static_cast<double>(id));
    rec.Get("char_unlocked").AsArray()->push_back(entry);
  }
  // This also runs for a character unlocked earlier, so a repeated call sets a cleared sticker
  // again. The save comes last to take in both the list and the sticker.
  const int key = CoverDataFromCharSprite(knet_player_spr_index(id));
  if (key != COVER_NONE) SetCoverData(key, 1);
  kvl_gamedata_save();
}

bool is_nonanimal(int id) {
  return std::find(nonanimal_char_ids.begin(), nonanimal_char_ids.end(), id) !=
         nonanimal_char_ids.end();
}
