#include "flow/Game_Ctrl.h"

#include "core/init.h"
#include "core/rooms.h"
#include "engine/world.h"
#include "flow/oScoreboard.h"
#include "net/knet_tables.h"
#include "net/oKVL_GameClient.h"
#include "objects/oVirtualStick.h"
#include "objects/psp_fn.h"
#include "services/item_fn.h"

ENG_REGISTER(Game_Ctrl);

Game_Ctrl* game_ctrl() {
  return eng::World::Current().First<Game_Ctrl>();
}

void Game_Ctrl::OnCreate() {
  persistent = true;
  my_sprite = knet_player_spr_index(my_char_id);
}

bool Game_Ctrl::IsTeamReady(int state) const {
  for (int s : team_states) {
    if (s != state) return s == TEAM_STATE_GONE;
  }
  return true;
}

int Game_Ctrl::GetTeamSize() const {
  int n = 0;
  for (int s : team_states) n += s != TEAM_STATE_GONE;
  return n;
}

void Game_Ctrl::SetPlayerItems(int slot, std::vector<double> items) {
  if (slot < 0 || slot > 3) return;
  if (team_items.size() <= static_cast<std::size_t>(slot)) team_items.resize(slot + 1);
  team_items[static_cast<std::size_t>(slot)] = std::move(items);
}

int Game_Ctrl::GetPlayerItemLevel(int slot, int item) const {
  if (slot < 0 || slot >= static_cast<int>(team_items.size())) {
    world().log().Write("Cannot find item list for player#" + std::to_string(slot));
    return -1;
  }
  const std::vector<double>& items = team_items[static_cast<std::size_t>(slot)];
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    if (items[i] == item) return static_cast<int>(items[i + 1]);
  }
  return -1;
}

double Game_Ctrl::GetPlayerItemLevelValue(int slot, int item) const {
  return get_item_lvl_value(item, GetPlayerItemLevel(slot, item)).value_or(0);
}

void Game_Ctrl::ResetVirtualStickRegions(int mode) {
  auto set = [](oVirtualStick* stick, double left, double width, eng::Color debug) {
    stick->tx_percentage = left;
    stick->tw_percentage = width;
    stick->debug_color = debug;
  };
  world().ForEach<oVS_Move>([&](oVS_Move* s) {
    if (mode == 0) {
      set(s, 0, 1, s->debug_color);
    } else {
      set(s, 0.5, 0.5, eng::MakeColor(255, 0, 0));
    }
  });
  world().ForEach<oVS_Attack>([&](oVS_Attack* s) {
    if (mode == 0) {
      set(s, 0.5, 0.5, eng::MakeColor(255, 0, 0));
    } else {
      set(s, 0, 1, eng::kBlack);
    }
  });
  update_vs_stick_tracking_area();
}

void Game_Ctrl::PlaceSpawnPoints() {
  psp_place_on_arc(SPAWN_ARC_X, SPAWN_ARC_Y, SPAWN_ARC_RADIUS, 195, 50);
}

void Game_Ctrl::OnRoomStart() {
  in_game = world().room() == Game;
  is_game_started = false;
  is_game_over = false;
  if (!in_game) return;
  if (my_index >= 0 && my_index < static_cast<int>(team_states.size())) {
    team_states[static_cast<std::size_t>(my_index)] = TEAM_STATE_GAME;
  }
  ResetVirtualStickRegions(world().Get<RuqGlobals>().vs_mode);
  PlaceSpawnPoints();
  psp_spawn_player(my_index);
  // The host and a device playing alone keep the game's clock; a client's
  // arrives by replication.
  if (!knet_is_client()) world().CreateOnLayer<oScoreboard>(x, y, "Instances");
}

void Game_Ctrl::OnRoomEnd() {
  is_game_started = false;
  is_game_over = false;
}

void Game_Ctrl::OnEarlyUpdate() {
  if (is_game_started) return;
  oScoreboard* sb = world().Last<oScoreboard>();
  if (!sb || !IsTeamReady(TEAM_STATE_GAME)) return;
  is_game_started = true;
  world().log().Write("GAME START: :: team is ready");
  sb->_game_players = GetTeamSize();
  sb->ToggleTimeline(true, true);
}
