#include "services/cover_fn.h"

#include <algorithm>

#include "core/RUQ_GameData.h"
#include "core/kvl_gamedata.h"
#include "engine/world.h"
#include "net/knet_tables.h"

int GetCoverData(int key) {
  key = std::clamp(key, 0, kCoverSlots - 1);
  // Read where the record lives, without making one: the data controller's
  // first init fixes the record's type.
  const eng::Value& record = eng::World::Current().Get<kvl_gamedata_globals>()._kvl_save_data_;
  return static_cast<int>(record.Get("cover_data").At(static_cast<std::size_t>(key)).AsInt(0));
}

int CoverDataToCharSprite(int key) {
  const int pos = std::clamp(key - COVER_CHAR_0, 0, static_cast<int>(cover_char_ids.size()) - 1);
  return knet_player_spr_index(cover_char_ids[pos]);
}
