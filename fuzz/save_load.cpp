// The save-file reader and the merge of what it reads: the input is taken both
// as the file's line itself and as the JSON inside a well-formed line, and
// whatever loads is merged into a fresh record as at start-up. What loads is
// then handed, merged and as it stands, to the feed, the missions, the
// boosters, the roster and the stickers, and both feed lists are built.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Data_Ctrl.h"
#include "core/RUQ_GameData.h"
#include "core/kvl_gamedata.h"
#include "core/kvle_events.h"
#include "core/oGameEvents.h"
#include "core/rc4.h"
#include "engine/json.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "net/knet_tables.h"
#include "services/character_fn.h"
#include "services/cover_fn.h"
#include "services/item_fn.h"
#include "services/kvl_achievements.h"
#include "services/msg_fn.h"
#include "services/oMissionManager.h"
#include "services/oMsg_data_manager.h"
#include "services/service_links.h"

namespace {

struct Device {
  eng::World world;
  oMissionManager* missions = nullptr;
  oMsg_data_manager* feed = nullptr;

  Device() {
    eng::World::Scope scope(world);
    knet_set_sprite_resolver(world, [](std::string_view name) {
      const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
      return s ? s->number : -1;
    });
    world.Get<ServiceLinks>().interstitial_loaded = [] { return true; };
    missions = world.Create<oMissionManager>();
    feed = world.Create<oMsg_data_manager>();
  }
};

// Every reader of the progress code on the run's record.
void UseRecord(Device& d) {
  for (int id = 0; id < kItemCount; ++id) {
    get_item_lvl(id);
    get_item_num(id);
    get_item_is_selected(id);
    get_item_descr_text(id);
  }
  get_items_to_game_room();
  for (int key = 0; key <= COVER_NONE; ++key) GetCoverData(key);
  SetCoverData(COVER_LETTER_0, 1);
  get_char_spr_list(true);
  is_char_already_unlocked(67);
  for (int i = 0; i < kAchievementCount; ++i) kvl_ach_inc_step(i, 1);
  for (int id : {EV_GAME_HAMMER, EV_GAME_CLOCK, EV_GAME_ITEM_USED}) {
    eng::Value p = kvle_getEventParams();
    p.Set("item_id", d.missions->current_progress_item);
    kvle_dispatchEvent(id, p, oGameEvents::StaticType());
    kvle_releaseEventParams(p);
  }
  eng::JsonWrite(d.feed->lobby_msg_list());
  eng::JsonWrite(d.feed->game_msg_list());
  d.missions->EndMission();
  d.feed->IncreaseGiftTimestamp(GIFT_GOLD_AD);
}

void LoadAndMerge(Device& d, std::string_view line, std::string_view key) {
  SaveLoadResult r = kvl_gamedata_read_line(line, key, true);
  if (r.status != SaveLoadStatus::kLoaded) return;
  kvl_gamedata_globals& g = d.world.Get<kvl_gamedata_globals>();
  // Merged into a fresh record, as at start-up; the managers take their part.
  g._kvl_save_data_ = RUQ_GameData(0);
  Data_Ctrl::MergeGameSaves(g._kvl_save_data_, r.record, SaveMerge::kOverDefaults);
  UseRecord(d);
  eng::JsonWrite(g._kvl_save_data_);
  // And the record just as it came, as a merge of a copy played longer would leave it.
  g._kvl_save_data_ = r.record;
  const eng::Value& m = r.record.Get("mission");
  d.missions->LoadMission(m.At(0), m.At(1));
  d.missions->LoadMissionCap(r.record.Get("mission_ts"));
  d.feed->LoadGiftTimestamps(r.record.Get("gifts"), r.record.Get("gift_caps"));
  UseRecord(d);
  eng::JsonWrite(r.record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Device device;
  eng::World::Scope scope(device.world);
  const std::string_view key = "net.quarzel.vim";
  std::string_view input(reinterpret_cast<const char*>(data), size);
  LoadAndMerge(device, input, key);
  LoadAndMerge(device, rc4_encode_string(input, key), key);
  device.world.log().Clear();
  return 0;
}
