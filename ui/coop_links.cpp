#include "ui/coop_links.h"

#include <algorithm>

#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_tables.h"

namespace {

CoopLinks& Links() {
  return eng::World::Current().Get<CoopLinks>();
}

}  // namespace

std::vector<int> coop_team_sprites() {
  std::vector<int> team;
  if (Links().team_sprites) team = Links().team_sprites();
  if (team.empty()) {
    const Game_Ctrl* gc = game_ctrl();
    team.push_back(gc ? gc->my_sprite : knet_player_spr_index(1));
  }
  return team;
}

std::string coop_host_ip() {
  return Links().host_ip ? Links().host_ip() : std::string();
}

std::vector<CoopHost> coop_server_candidates() {
  return Links().server_candidates ? Links().server_candidates() : std::vector<CoopHost>{};
}

bool coop_in_team() {
  return coop_team_sprites().size() > 1;
}

int coop_safe_sprite(int sprite) {
  const std::vector<int>& table = knet_player_sprites();
  if (table.empty()) return sprite;
  if (std::find(table.begin(), table.end(), sprite) != table.end() && sprite >= 0) return sprite;
  return table[0];
}
