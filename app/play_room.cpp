#include "app/play_room.h"

#include <string>

#include "core/rooms.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "flow/oScoreboard.h"
#include "net/oKVL_GameServer.h"
#include "net/oKVL_PeerDiscoverer.h"
#include "net/oknet_game.h"
#include "objects/Btn_Dash.h"
#include "objects/oPlayerSpawnPoint.h"
#include "objects/oVirtualStick.h"
#include "widgets/Game_BG_Ctrl.h"
#include "widgets/oBG_Inst01.h"
#include "widgets/oGold_display.h"
#include "widgets/oUI_Display_Number_Time.h"

namespace {

// A game alone: once the room's scoreboard exists it sets up the start gate
// and its hammer, and the timer shows what the scoreboard has left, as the
// session controller will once it draws the game's displays.
class oPlayRoomGame : public eng::Instance {
  ENG_OBJECT(oPlayRoomGame, eng::Instance)
 public:
  void OnUpdate() override {
    oScoreboard* sb = world().Last<oScoreboard>();
    if (!sb) return;
    if (!set_up_) {
      set_up_ = true;
      if (!world().Exists(sb->_wave_focal_inst)) sb->InitWave();
    }
    const std::string left = std::to_string(static_cast<int>(sb->GetTimeRemaining()));
    world().ForEach<oUI_Display_Number_Time>(
        [&](oUI_Display_Number_Time* t) { t->_number_text = left; });
  }

 private:
  bool set_up_ = false;
};
ENG_REGISTER(oPlayRoomGame);

void BuildPlayRoom(eng::World& w) {
  w.Create<Game_BG_Ctrl>();
  const double spots[5][2] = {{120, 110}, {300, 420}, {640, 390}, {790, 120}, {210, 260}};
  for (const auto& s : spots) {
    auto* d = w.CreateOnLayer<oBG_Inst01>(s[0], s[1], "Instances");
    d->depth = 500;
    d->image_xscale = d->image_yscale = 1.5;
  }
  // What room Game places for a player: the spawn points in this order, the
  // move stick first (it claims a touch both sticks could take), the dash
  // button and its handle at the design canvas's bottom right.
  for (int index : {0, 2, 1, 3}) {
    w.CreateOnLayer<oPlayerSpawnPoint>(0, 0, "Instances")->player_index = index;
  }
  w.CreateOnLayer<oVS_Move>(0, 0, "Instances");
  w.CreateOnLayer<oVS_Attack>(0, 0, "Instances");
  auto* button = w.CreateOnLayer<Btn_Dash>(DESIGN_WIDTH - 72, DESIGN_HEIGHT - 72, "UI_Page");
  ui_element_toggle_active(*button, true);
  w.CreateOnLayer<Btn_Dash_Drag>(DESIGN_WIDTH - 72, DESIGN_HEIGHT - 72, "UI_Page");
  auto* gold = w.CreateOnLayer<oGold_display>(530, 24, "UI_Page");
  gold->anchor = 2;
  ui_element_toggle_active(*gold, true);
  auto* timer = w.CreateOnLayer<oUI_Display_Number_Time>(276, 24, "UI_Page");
  timer->anchor = 1;
  ui_element_toggle_active(*timer, true);
  w.CreateOnLayer<oPlayRoomGame>(0, 0, "Instances");
}

}  // namespace

void MakePlayRoom(std::vector<eng::RoomDef>& rooms) {
  for (eng::RoomDef& r : rooms) {
    if (r.number != Game) continue;
    // The field's pale cyan, the first theme colour.
    r.layers.push_back({GAME_BG_LAYER, 1000, true, eng::MakeColor(204, 255, 255), 1});
    r.build = BuildPlayRoom;
  }
}

void StartPlayRoom(eng::World& world) {
  // Alone, as after a solo start: index 0, no listener and no advert, and
  // the game starts as soon as the room is in.
  knet_stop_server();
  knet_set_discoverer(false);
}
