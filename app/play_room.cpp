#include "app/play_room.h"

#include <cmath>
#include <numbers>

#include "app/boss_fight.h"
#include "core/rooms.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "flow/oScoreboard.h"
#include "net/oknet_game.h"
#include "objects/Btn_Dash.h"
#include "objects/oClock.h"
#include "objects/oCoin.h"
#include "objects/oMovePatterns.h"
#include "objects/oPlayerSpawnPoint.h"
#include "objects/oVirtualStick.h"
#include "widgets/Game_BG_Ctrl.h"
#include "widgets/oBG_Inst01.h"
#include "widgets/oGold_display.h"
#include "widgets/oUI_Display_Number_Time.h"

namespace {

constexpr double kFirstPickup = 5000;  // game ms
constexpr double kPickupEvery = 5000;

// Brings pickups onto the field as the scoreboard will: a coin somewhere on
// it and a clock crossing it toward the centre.
class oPlayTestPickups : public eng::Instance {
  ENG_OBJECT(oPlayTestPickups, eng::Instance)
 public:
  void OnUpdate() override {
    oScoreboard* sb = world().Last<oScoreboard>();
    if (!sb || !sb->IsGameRunning()) return;
    const double now = knet_game_time(world(), 0);
    // As if the first wave had begun, so that the view follows the avatar.
    if (sb->_game_start <= 0) sb->_game_start = std::max(now, 1.0);
    if (now < next_) return;
    next_ = std::max(next_, now) + kPickupEvery;
    eng::Random& rng = world().random();
    world().CreateOnLayer<oCoin>(rng.Range(80, PLAY_FIELD_WIDTH - 80),
                                 rng.Range(60, PLAY_FIELD_HEIGHT - 60), "Instances");
    const double x = rng.Next01() < 0.5 ? -16 : PLAY_FIELD_WIDTH + 16;
    const double y = rng.Range(20, 480);
    auto* clock = world().CreateOnLayer<oClock>(x, y, "Instances");
    const double to_centre =
        std::atan2(-(FIELD_CENTER_Y - y), FIELD_CENTER_X - x) * 180 / std::numbers::pi;
    clock->SetPatternConfig(CFG_DIRECTION, std::fmod(to_centre + rng.Range(-20, 20) + 360, 360));
  }

 private:
  double next_ = kFirstPickup;
};
ENG_REGISTER(oPlayTestPickups);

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
  w.CreateOnLayer<oPlayTestPickups>(0, 0, "Instances");
  AddPlayRoomBossFight(w);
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
  // Alone: index 0, and the game starts as soon as the room is in.
  world.Create<Game_Ctrl>();
}
