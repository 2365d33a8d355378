/*
 * Reads and sets the title screen's sticker flags in the saved record, and converts between
 * sticker keys, letter positions and character sprites. A new letter or character sticker makes
 * SetCoverData reread the stored flags, so the flag must be stored before the collections are
 * tested. Sprites are looked up from the character ids on each call.
 */
#include "services/cover_fn.h"

#include <algorithm>

#include "core/RUQ_GameData.h"
#include "net/knet_tables.h"
#include "services/kvl_achievements.h"
#include "services/progress_record.h"

namespace {
bool AllSet(int from, int to) {
  for (int k = from; k <= to; ++k) {
    if (!GetCoverData(k)) return false;
  }
  return true;
}
}  // namespace

std::array<int, 10> cover_sprites() {
  std::array<int, 10> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = knet_player_spr_index(cover_char_ids[i]);
  return out;
}

int GetCoverData(int key) {
  return progress_entry("cover_data", std::clamp(key, 0, kCoverSlots - 1), 0) != 0 ? 1 : 0;
}

void SetCoverData(int key, int flag) {
  if (key >= COVER_NONE) return;
  key = std::max(key, 0);
  set_progress_entry("cover_data", key, flag, kCoverSlots, 0);
  // Enemy stickers count in the collections but never complete them.
  if (flag == 0 || key <= COVER_FIREBALL_XL) return;
  // Step 100 is held to the achievement's goal, and completing a collection again is harmless to
  // the saved steps.
  if (IsWordsAllCollected()) kvl_ach_set_step(ACH_TITLE_LETTERS, 100);
  if (AllSet(0, kCoverSlots - 1)) kvl_ach_set_step(ACH_ALL_STICKERS, 100);
}

bool IsWordsAllCollected() {
  return AllSet(COVER_LETTER_0, COVER_LETTER_0 + 4);
}

int CoverDataToWordIdx(int key) {
  return key >= COVER_LETTER_0 && key <= COVER_LETTER_0 + 4 ? key - COVER_LETTER_0 : 4;
}

int CoverDataFromCharSprite(int sprite) {
  const std::array<int, 10> sprites = cover_sprites();
  const auto it = std::find(sprites.begin(), sprites.end(), sprite);
  // A negative sprite is refused even if it matches an entry. The sprite of id 52, third in the
  // list, gives 14 + 2 = 16.
  if (it == sprites.end() || sprite < 0) return COVER_NONE;
  return COVER_CHAR_0 + static_cast<int>(it - sprites.begin());
}

int CoverDataToCharSprite(int key) {
  return cover_sprites()[static_cast<std::size_t>(std::clamp(key - COVER_CHAR_0, 0, 9))];
}
