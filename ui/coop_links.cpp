/*
 * Answers the co-op screens' questions about the team and the hosts, and passes on their requests.
 * Where the current world's CoopLinks has a hook for a call, a set hook takes the call alone;
 * otherwise the game controller is used, and without one the readers return a default. A set hook
 * is final: an empty list from it does not make the code ask the controller.
 */
#include "ui/coop_links.h"

#include <algorithm>

#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_protocol.h"
#include "net/knet_tables.h"
#include "net/oKVL_GameClient.h"

namespace {

CoopLinks& Links() {
  return eng::World::Current().Get<CoopLinks>();
}

}  // namespace

std::vector<int> coop_team_sprites() {
  std::vector<int> team;
  const Game_Ctrl* gc = game_ctrl();
  if (Links().team_sprites) {
    team = Links().team_sprites();
  } else if (gc) {
    team = gc->team_sprites;
  }
  // The list never leaves here empty, so coop_in_team can read size 1 as the player being alone.
  if (team.empty()) team.push_back(gc ? gc->my_sprite : knet_player_spr_index(1));
  return team;
}

std::string coop_host_ip() {
  if (Links().host_ip) return Links().host_ip();
  const Game_Ctrl* gc = game_ctrl();
  return gc ? gc->host_ip : std::string();
}

std::string coop_own_ip() {
  const Game_Ctrl* gc = game_ctrl();
  return gc ? gc->_my_ip : std::string();
}

std::vector<CoopHost> coop_server_candidates() {
  if (Links().server_candidates) return Links().server_candidates();
  std::vector<CoopHost> hosts;
  if (const Game_Ctrl* gc = game_ctrl()) {
    for (const ServerVO& s : gc->server_candidates) hosts.push_back({s.ip, s.player_sprites});
  }
  return hosts;
}

std::vector<int> coop_server_team_sprites() {
  if (Links().server_team_sprites) return Links().server_team_sprites();
  const Game_Ctrl* gc = game_ctrl();
  // The controller's list is optional too; unset, it reads as no sprites.
  return gc && gc->server_team_sprites ? *gc->server_team_sprites : std::vector<int>{};
}

void coop_join_server(const std::string& ip) {
  if (Links().JoinServer) {
    Links().JoinServer(ip);
  } else if (Game_Ctrl* gc = game_ctrl()) {
    gc->JoinServer(ip);
  }
}

void coop_restart_discovery() {
  // The game controller does it itself when the host list's room starts.
  if (Links().RestartDiscovery) Links().RestartDiscovery();
}

void coop_send_leave() {
  if (Links().SendLeave) {
    Links().SendLeave();
  } else if (Game_Ctrl* gc = game_ctrl()) {
    // A waiting joiner that walks away is a host again, not a client of no team.
    gc->CancelJoin();
  } else {
    knet_client_emit(KNET_OPERATION, KNET_OP_LEAVE);
  }
}

bool coop_in_team() {
  return coop_team_sprites().size() > 1;
}

int coop_safe_sprite(int sprite) {
  const std::vector<int>& table = knet_player_sprites();
  // Without a table there is nothing to check against, and table[0] below would be out of range.
  if (table.empty()) return sprite;
  // With a table of {10, 12}, 12 stays 12 and 99 becomes 10. A negative number is refused even if
  // the table holds it.
  if (std::find(table.begin(), table.end(), sprite) != table.end() && sprite >= 0) return sprite;
  return table[0];
}
