#include "services/data_ctrl_links.h"

#include <string>

#include "core/Data_Ctrl.h"
#include "net/knet_tables.h"
#include "services/kvl_extension.h"
#include "services/kvl_gs_fn.h"
#include "services/oMissionManager.h"
#include "services/oMsg_data_manager.h"

void InstallDataCtrlLinks(eng::World& world) {
  DataCtrlLinks& links = world.Get<DataCtrlLinks>();
  // Both take their part of the record from the start-up merge, so they
  // must be there before it.
  links.create_managers = [](const Data_Ctrl& dc) {
    dc.world().Create<oMissionManager>(dc.x, dc.y, dc.depth);
    dc.world().Create<oMsg_data_manager>(dc.x, dc.y, dc.depth);
  };
  links.start_game_services = [] { return kvl_gs_init(); };
  links.save_to_cloud = [](const std::string& data, const std::string& description, double played) {
    kvl_cloud_string_save(data, description, played);
  };
  // Entry 0 of the table stands for no character, and its last lies beyond the roster.
  links.last_character_id = [] { return static_cast<int>(knet_player_sprite_names().size()) - 2; };
  links.analytics_withdrawn = [] { kvl_ga_withdraw_consent(); };
}
