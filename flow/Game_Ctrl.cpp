/*
 * Keeps the team of a co-op game as parallel lists (sockets, sprites, states) indexed by slot,
 * with slot 0 for the host and my_index for this device. The host owns the lists: it changes them
 * as its peers' messages arrive and sends them out with BroadcastLobbyUpdate, and a client
 * overwrites its sprites and states in ApplyLobbyUpdate. Network, discovery, advert, room and save
 * events all enter through OnNamespaceEvent, which picks a handler by sender type. A join goes
 * from JoinServer to OnUpdate, which sends the request once the link is up; on the host it passes
 * HandleServer, the interface and AnswerJoinRequest, and the answer returns to HandleClient. A
 * device is either a listening host or a client, so JoinServer and LeaveServer stop one role
 * before starting the other.
 */
#include "flow/Game_Ctrl.h"

#include <algorithm>
#include <set>

#include "core/Data_Ctrl.h"
#include "core/init.h"
#include "core/kvl_gamedata.h"
#include "core/kvle_events.h"
#include "core/rooms.h"
#include "engine/world.h"
#include "net/knet_link.h"
#include "net/knet_tables.h"
#include "net/knet_team.h"
#include "net/knet_time.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "net/oKVL_NetManager.h"
#include "net/oKVL_PeerDiscoverer.h"
#include "services/cover_fn.h"
#include "services/oKVL_Ads.h"
#include "services/progress_record.h"
#include "ui/UI_Ctrl.h"
#include "ui/ui_calls.h"
#include "ui/ui_screen_fn.h"

ENG_REGISTER(Game_Ctrl);

namespace {

std::vector<double> Values(const eng::Value& v) {
  std::vector<double> out;
  for (std::size_t i = 0; i < v.Size(); ++i) out.push_back(v.At(i).AsNumber());
  return out;
}

// Reads a missing position as 0, so handlers can take fields from a short message without checking
// its length: a pause message with no values counts as pause off.
double ValueAt(const std::vector<double>& v, std::size_t i) {
  return i < v.size() ? v[i] : 0;
}

// A sprite number that names a character picture of this build.
bool IsCharacterSprite(int sprite) {
  // An id of 0 from knet_player_spr_id means the sprite belongs to no character.
  return sprite > 0 && knet_player_spr_id(sprite) != 0;
}

}  // namespace

// Looks in the world running now and gives null when it has no controller, so callers test the
// result.
Game_Ctrl* game_ctrl() {
  return eng::World::Current().First<Game_Ctrl>();
}

// The team lists must be filled before StartDiscoveryAndListener, because the first discovery
// message is built from team_sprites.
void Game_Ctrl::OnCreate() {
  persistent = true;
  eng::World& w = world();
  w.log().Write("======>>>>>> Game_Ctrl creation <<<<<<=====");
  // A fresh seed: each run of the app plays differently.
  w.random().Seed(w.random().NextU64() ^ static_cast<std::uint64_t>(w.clock().LocalMs() * 1000));
  my_char_id = 1;
  my_sprite = knet_player_spr_index(my_char_id);
  my_index = 0;
  // The lists line up by slot. The team starts as this device alone in slot 0, and until a host's
  // lobby update says otherwise my_index stays 0.
  team_sockets = {TEAM_SOCKET_SELF};
  team_sprites = {my_sprite};
  team_states = {TEAM_STATE_LOBBY};
  team_items = {{}};
  // The interface reaches the controller through its seams.
  UiCalls& calls = w.Get<UiCalls>();
  // These callbacks look the controller up at each call instead of holding a pointer to it, so a
  // call made when there is none does nothing.
  calls.ResetVirtualStickRegions = [](int mode) {
    if (Game_Ctrl* gc = game_ctrl()) gc->ResetVirtualStickRegions(mode);
  };
  calls.SetLocalPlayerState = [](bool busy) {
    if (Game_Ctrl* gc = game_ctrl()) gc->SetLocalPlayerState(busy);
  };
  calls.AnswerJoinRequest = [](int socket, int sprite, bool accept) {
    if (Game_Ctrl* gc = game_ctrl()) gc->AnswerJoinRequest(socket, sprite, accept);
  };
  // The host link lets only the team into its room and its messages.
  w.Get<KnetTeam>().slot_of = [&w, self = id()](int socket) -> std::optional<int> {
    // Found by id, not by a kept pointer: once the controller is gone the lookup gives null and
    // the answer is that no socket has a slot.
    const Game_Ctrl* gc = w.Find<Game_Ctrl>(self);
    const auto slot = gc ? gc->SlotOfSocket(socket) : std::nullopt;
    if (!slot) return std::nullopt;
    return static_cast<int>(*slot);
  };
  StartDiscoveryAndListener();
  kvle_addEventListener(oKVL_PeerDiscoverer::StaticType(), this);
  kvle_addEventListener(oKVL_GameServer::StaticType(), this);
  kvle_addEventListener(oKVL_GameClient::StaticType(), this);
  kvle_addEventListener(oKVL_NetManager::StaticType(), this);
  kvle_addEventListener(oKVL_Ads::StaticType(), this);
  // The saved record's merge brings the saved character back.
  kvle_addEventListener(Data_Ctrl::StaticType(), this);
}

void Game_Ctrl::OnCleanUp() {
  kvle_removeEventListener(oKVL_PeerDiscoverer::StaticType(), this);
  kvle_removeEventListener(oKVL_GameServer::StaticType(), this);
  kvle_removeEventListener(oKVL_GameClient::StaticType(), this);
  kvle_removeEventListener(oKVL_NetManager::StaticType(), this);
  kvle_removeEventListener(oKVL_Ads::StaticType(), this);
  // OnCreate does not add this listener, but OnNamespaceEvent handles its events too, so it is
  // removed with the others.
  kvle_removeEventListener(oKVL_AdManager::StaticType(), this);
  kvle_removeEventListener(Data_Ctrl::StaticType(), this);
  knet_stop_discoverer();
  // Goes through StopListening rather than straight to knet_stop_server, so that waiting join
  // requests still get their refusal.
  StopListening();
  knet_stop_client();
  UiCalls& calls = world().Get<UiCalls>();
  calls.ResetVirtualStickRegions = nullptr;
  calls.SetLocalPlayerState = nullptr;
  calls.AnswerJoinRequest = nullptr;
  world().Get<KnetTeam>().slot_of = nullptr;
}

// The server starts even when no discoverer could be had; other devices then just get no discovery
// message from here.
void Game_Ctrl::StartDiscoveryAndListener() {
  if (oKVL_PeerDiscoverer* d = knet_start_discoverer()) {
    knet_set_disc_msg(d->device_data_buffer, DiscoveryData());
  }
  knet_start_server();
}

void Game_Ctrl::StopListening() {
  // The refusals travel over the server's links, so they have to go out before the server stops.
  if (knet_is_host()) RefuseJoinRequests();
  knet_stop_server();
}

// Five numbers: the team size, then one character id per slot, with 0 for an unused slot. Two
// players with ids 1 and 3 give {2, 1, 3, 0, 0}. The list has room for four ids, so TEAM_SLOTS_MAX
// may not exceed 4 without a longer one.
std::vector<double> Game_Ctrl::DiscoveryData() const {
  std::vector<double> data{static_cast<double>(team_sprites.size()), 0, 0, 0, 0};
  for (std::size_t i = 0; i < team_sprites.size() && i < TEAM_SLOTS_MAX; ++i) {
    data[i + 1] = static_cast<double>(knet_player_spr_id(team_sprites[i]));
  }
  return data;
}

std::optional<std::size_t> Game_Ctrl::SlotOfSocket(int socket) const {
  // A negative number is never a member, even if the list holds that very number as a marker.
  if (socket < 0) return std::nullopt;
  auto it = std::find(team_sockets.begin(), team_sockets.end(), socket);
  if (it == team_sockets.end()) return std::nullopt;
  return static_cast<std::size_t>(it - team_sockets.begin());
}

// Ten numbers: [0] the team size, [1] the receiver's own slot, [2] to [5] character ids, [6] to
// [9] states. A host with id 1 and a guest with id 2 send the guest {2, 1, 1, 2, 0, 0, host state,
// guest state, 0, 0}. ApplyLobbyUpdate reads the same layout, so both must change together.
void Game_Ctrl::BroadcastLobbyUpdate() {
  const std::size_t n = std::min(team_sprites.size(), TEAM_SLOTS_MAX);
  std::vector<double> values(10, 0);
  values[0] = static_cast<double>(n);
  for (std::size_t i = 0; i < n; ++i) {
    values[2 + i] = static_cast<double>(knet_player_spr_id(team_sprites[i]));
    values[6 + i] = i < team_states.size() ? team_states[i] : 0;
  }
  // Starts at 1 because slot 0 is the host itself. Each guest gets its own message, since [1]
  // differs for each.
  for (std::size_t i = 1; i < n && i < team_sockets.size(); ++i) {
    if (team_sockets[i] < 0) continue;
    values[1] = static_cast<double>(i);
    knet_server_emit(team_sockets[i], KNET_EVENT, KNET_EVENT_LOBBY_UPDATE, values);
  }
  // The discovery message carries the same team, so it is renewed with every broadcast; callers
  // that change the team need not do it themselves.
  if (oKVL_PeerDiscoverer* d = world().First<oKVL_PeerDiscoverer>()) {
    knet_set_disc_msg(d->device_data_buffer, DiscoveryData());
  }
}

void Game_Ctrl::RefreshUI() {
  if (UI_Ctrl* ui = world().First<UI_Ctrl>()) ui->ScreenRefresh();
}

// The device can be discovered only while it is a host, outside the game room and with a slot
// free. Call this again after a change to any of the three.
void Game_Ctrl::RefreshDiscovererState() {
  const bool on = world().room() != Game && knet_is_host() && team_sockets.size() < TEAM_SLOTS_MAX;
  knet_set_discoverer(on);
}

bool Game_Ctrl::IsTeamReady(int state) const {
  for (int s : team_states) {
    if (s != state) return s == TEAM_STATE_GONE;
  }
  return true;
}

// Slots marked as gone during a game stay in the list but are not counted: game, gone, game gives
// 2 although the list has three entries.
int Game_Ctrl::GetTeamSize() const {
  int n = 0;
  for (int s : team_states) n += s != TEAM_STATE_GONE;
  return n;
}

std::string Game_Ctrl::GetStateString(int state) {
  switch (state) {
    case TEAM_STATE_LOBBY:
      return "LOBBY";
    case TEAM_STATE_GAME:
      return "GAME";
    case TEAM_STATE_BUSY:
      return "BUSY";
    case TEAM_STATE_GONE:
      return "GONE";
    default:
      return "UNKNOWN";
  }
}

int Game_Ctrl::GetLocalPlayerState() const {
  if (my_index < 0 || my_index >= static_cast<int>(team_states.size())) return TEAM_STATE_LOBBY;
  return team_states[static_cast<std::size_t>(my_index)];
}

// The caller must have stored the state in team_states first: the host branch sends the lists and
// ignores the code, and only a client sends the code itself.
void Game_Ctrl::SendOwnState(int code) {
  if (knet_is_host()) {
    BroadcastLobbyUpdate();
  } else {
    knet_client_emit(KNET_OPERATION, KNET_OP_TEAM_STATE, {static_cast<double>(code)});
  }
  knet_flush();
}

void Game_Ctrl::SetLocalPlayerState(bool busy) {
  const int code =
      busy ? TEAM_STATE_BUSY : (world().room() == Game ? TEAM_STATE_GAME : TEAM_STATE_LOBBY);
  if (my_index < 0 || my_index >= static_cast<int>(team_states.size())) return;
  int& own = team_states[static_cast<std::size_t>(my_index)];
  // An unchanged state stops here, so repeated calls cause no traffic.
  if (own == code) return;
  own = code;
  // The receiving side makes the matching mark when the news arrives: HandleServer for a busy
  // guest, ApplyLobbyUpdate when slot 0 is busy.
  if (code == TEAM_STATE_BUSY) {
    knet_server_busy_peer(KNET_ALL_PEERS);
    knet_client_busy_host();
  }
  SendOwnState(code);
}

// Takes a sprite number, while the lobby update and the saved record carry character ids;
// knet_player_spr_id and knet_player_spr_index convert between them.
void Game_Ctrl::ChangeCharacter(int sprite) {
  set_ui_cookie("char_changed", eng::Value(true));
  my_sprite = sprite;
  if (my_index >= 0 && my_index < static_cast<int>(team_sprites.size())) {
    team_sprites[static_cast<std::size_t>(my_index)] = sprite;
  }
  if (knet_is_host()) {
    BroadcastLobbyUpdate();
  } else if (knet_is_client() && team_sprites.size() > 1) {
    // Sent only once the team has more than one player. Before that the host has not shared a team
    // with this device, and the join request carries the sprite anyway.
    knet_client_emit(KNET_OPERATION, KNET_OP_CHANGE_CHARACTER, {static_cast<double>(sprite)});
  }
  const int cover = CoverDataFromCharSprite(sprite);
  if (cover != COVER_NONE) SetCoverData(cover, 1);
  my_char_id = static_cast<int>(knet_player_spr_id(sprite));
  eng::Value record = progress_record();
  // Without a record the choice is kept in memory only.
  if (record.IsMap()) {
    record.Set("char_id", my_char_id);
    kvl_gamedata_save();
  }
}

void Game_Ctrl::JoinServer(const std::string& ip) {
  world().log().Write("Trying to connect to " + ip);
  knet_set_discoverer(false);
  // The hosting role ends before the client starts, and peers still waiting for an answer are
  // refused on the way.
  StopListening();
  knet_start_client(ip, KNET_GAME_PORT);
  host_ip = ip;
  // OnUpdate acts on this status, and only in the Coop_wait room, to send the join request when
  // the link is up.
  host_status = HOST_STATUS_CONNECTING;
  ui_room_goto(Coop_wait);
}

// Turns a client back into a host with a team of one. ClearTeam comes last because its broadcast
// replaces the old team in the discovery message that the restarted discoverer was just given.
void Game_Ctrl::LeaveServer() {
  world().log().Write("Leaving the host " + host_ip);
  knet_stop_client();
  StartDiscoveryAndListener();
  host_ip = _my_ip;
  host_status = HOST_STATUS_LEFT;
  ClearTeam();
}

void Game_Ctrl::ClearTeam() {
  teaming_status = TEAMING_NONE;
  my_index = 0;
  team_sockets = {TEAM_SOCKET_SELF};
  team_sprites = {my_sprite};
  team_states = {TEAM_STATE_LOBBY};
  BroadcastLobbyUpdate();
}

// Serves an announced leave and a lost link alike. If both come for one socket, the second finds
// no slot and only drops a join request.
void Game_Ctrl::OnClientLeft(int socket) {
  eng::World& w = world();
  if (const auto slot = SlotOfSocket(socket)) {
    // Out of the team is out of the room: no more entities either way.
    knet_server_unsubscribe(socket, KNET_CHANNEL_ROOM);
    if (w.room() == Game) {
      // During a game the slot is marked, not erased, so that the other players keep their slot
      // numbers. UpdateTeam removes the marks later.
      team_sockets[*slot] = TEAM_SOCKET_GONE;
      team_sprites[*slot] = TEAM_SPRITE_NONE;
      team_states[*slot] = TEAM_STATE_GONE;
      BroadcastLobbyUpdate();
      RemoveLeftPlayer(static_cast<int>(*slot));
    } else {
      // Outside a game later players move down: with sockets {self, 5, 7}, when 5 leaves 7 goes
      // from slot 2 to slot 1, and the broadcast below tells it so.
      team_sockets.erase(team_sockets.begin() + static_cast<std::ptrdiff_t>(*slot));
      if (*slot < team_sprites.size()) {
        team_sprites.erase(team_sprites.begin() + static_cast<std::ptrdiff_t>(*slot));
      }
      if (*slot < team_states.size()) {
        team_states.erase(team_states.begin() + static_cast<std::ptrdiff_t>(*slot));
      }
      // AnswerJoinRequest adds no item entry for a new player, so this list can be shorter than
      // team_sockets.
      if (*slot < team_items.size()) {
        team_items.erase(team_items.begin() + static_cast<std::ptrdiff_t>(*slot));
      }
      BroadcastLobbyUpdate();
    }
    RefreshUI();
  }
  // Outside the slot test, because a peer that has only asked to join has a request open but no
  // slot.
  if (UI_Ctrl* ui = w.First<UI_Ctrl>()) ui->DropJoinRequest(socket);
}

bool Game_Ctrl::UpdateTeam() {
  // Slot numbers are gathered before anything is erased, while they still agree across the lists.
  // It is a set because a departed player is marked in three lists but is one slot.
  std::set<std::size_t> removed;
  for (std::size_t i = 0; i < team_sockets.size(); ++i) {
    if (team_sockets[i] == TEAM_SOCKET_GONE) removed.insert(i);
  }
  for (std::size_t i = 0; i < team_sprites.size(); ++i) {
    if (team_sprites[i] == TEAM_SPRITE_NONE) removed.insert(i);
  }
  for (std::size_t i = 0; i < team_states.size(); ++i) {
    if (team_states[i] == TEAM_STATE_GONE) removed.insert(i);
  }
  std::erase(team_sockets, TEAM_SOCKET_GONE);
  std::erase(team_sprites, TEAM_SPRITE_NONE);
  std::erase(team_states, TEAM_STATE_GONE);
  for (std::size_t i : removed) {
    if (static_cast<int>(i) < my_index) --my_index;
  }
  if (!removed.empty() && knet_is_host()) BroadcastLobbyUpdate();
  return !removed.empty();
}

void Game_Ctrl::AnswerJoinRequest(int socket, int sprite, bool accept) {
  // The peer may have dropped, joined already or lost the last free slot to another while the
  // player was deciding. An acceptance that fails one of these tests is answered as a refusal.
  if (accept && knet_is_listed_peer(socket) && !SlotOfSocket(socket) &&
      team_sockets.size() < TEAM_SLOTS_MAX) {
    team_sockets.push_back(socket);
    team_sprites.push_back(IsCharacterSprite(sprite) ? sprite : knet_player_spr_index(1));
    team_states.push_back(TEAM_STATE_LOBBY);
    // Needs the new socket already in the list: the player who takes the last slot switches
    // discovery off.
    RefreshDiscovererState();
    // The first value tells the client yes or no, the second is the socket plus one: accepting
    // socket 3 sends {1, 4}, a refusal {0, 0}.
    knet_server_emit(socket, KNET_OP_RESULT, KNET_OP_RESULT_JOIN,
                     {1, static_cast<double>(socket + 1)});
    BroadcastLobbyUpdate();
    ui_room_goto(Lobby);
    return;
  }
  if (accept) RefreshDiscovererState();
  knet_server_emit(socket, KNET_OP_RESULT, KNET_OP_RESULT_JOIN, {0, 0});
  if (ui_overlay_is_active("May_I_Join_U")) ui_go_back();
}

// Drives the joining side, frame by frame, in the Coop_wait room: connecting, then request sent,
// then giving up if no answer comes. Every other status passes through untouched.
void Game_Ctrl::OnUpdate() {
  eng::World& w = world();
  if (w.room() != Coop_wait) return;
  if (host_status == HOST_STATUS_JOIN_SENT && teaming_status == TEAMING_NONE) {
    GiveUpUnansweredJoin();
    return;
  }
  if (host_status != HOST_STATUS_CONNECTING) return;
  oKVL_GameClient* client = knet_client();
  if (client && client->connected()) {
    // Moving the status on makes the request go out once only, and the time kept below starts the
    // limit that GiveUpUnansweredJoin checks.
    host_status = HOST_STATUS_JOIN_SENT;
    join_sent_ms_ = w.clock().LocalMs();
    // The sprite goes second because the host's handler for the join reads position 1.
    knet_client_emit(KNET_OPERATION, KNET_OP_JOIN, {1, static_cast<double>(my_sprite), 0, 0, 0});
  } else {
    w.log().Write("waiting for connection to send JOIN");
  }
}

void Game_Ctrl::GiveUpUnansweredJoin() {
  eng::World& w = world();
  if (w.clock().LocalMs() - join_sent_ms_ < JOIN_ANSWER_LIMIT_MS) return;
  // A host that never shows the request (or whose player never answers)
  // would keep this player waiting for ever; closing the link tells it.
  w.log().Write("No answer to the join request: giving up on " + host_ip);
  // Replaces host_ip with this device's own address, so the log line has to come first. It also
  // moves host_status on, so the next frame does not give up again.
  LeaveServer();
  if (UI_Ctrl* ui = w.First<UI_Ctrl>()) {
    ui->ShowMessageAsync("coop_title_join_failed", [](oUI&) { ui_room_goto(Lobby); });
  }
}

void Game_Ctrl::CancelJoin() {
  // The host drops the request on the leave; the next room start closes the
  // link and makes this device a host again.
  knet_client_emit(KNET_OPERATION, KNET_OP_LEAVE);
  knet_flush();
  if (knet_is_client()) _graceful_leave = true;
}

// True from the moment the interface has chosen the game room or the fade to it runs, though
// room() still names the old one.
bool Game_Ctrl::GameComing() const {
  const UI_Ctrl* ui = world().First<UI_Ctrl>();
  return IsFadingTo(Game) || (ui && ui->room_going_to == Game);
}

void Game_Ctrl::RefuseJoinRequests() {
  if (UI_Ctrl* ui = world().First<UI_Ctrl>()) {
    ui->RefuseJoinRequests(
        [this](int socket, int sprite, bool accept) { AnswerJoinRequest(socket, sprite, accept); });
  }
}

void Game_Ctrl::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance*,
                                 const eng::Value& params) {
  // The handlers below read the id as a number, so an event without one is dropped here.
  if (!params.Get("id").IsNumber()) return;
  if (&ns == &oKVL_PeerDiscoverer::StaticType()) {
    HandleDiscovery(params);
  } else if (&ns == &oKVL_GameServer::StaticType()) {
    HandleServer(params);
  } else if (&ns == &oKVL_GameClient::StaticType()) {
    HandleClient(params);
  } else if (&ns == &oKVL_NetManager::StaticType()) {
    HandleRoomChange(params);
  } else if (&ns == &oKVL_Ads::StaticType()) {
    HandleAd(params);
  } else if (&ns == &oKVL_AdManager::StaticType()) {
    HandleAdLoad(params);
  } else if (&ns == &Data_Ctrl::StaticType() && params.Get("id").AsInt() == EV_RECORD_MERGED) {
    // A record that is not a map is passed on as an empty value, and an id with no picture in this
    // build leaves the present character alone.
    const eng::Value record = params.Get("record");
    const int id = DataCtrlCharacterId(record.IsMap() ? record.Get("char_id") : eng::Value());
    const int sprite = knet_player_spr_index(id);
    if (IsCharacterSprite(sprite)) ChangeCharacter(sprite);
  }
}

void Game_Ctrl::HandleDiscovery(const eng::Value& params) {
  const int id = static_cast<int>(params.Get("id").AsInt());
  const std::string ip = params.Get("ip").AsText();
  if (id == EV_DISCOVERY_SELF) {
    // A device is its own host until it joins another, so both addresses start the same;
    // LeaveServer returns to this state.
    _my_ip = ip;
    host_ip = ip;
    return;
  }
  auto it = std::find_if(server_candidates.begin(), server_candidates.end(),
                         [&](const ServerVO& s) { return s.ip == ip; });
  if (id == EV_DISCOVERY_PEER) {
    const eng::BufferRef advert = params.Get("message").AsBuffer();
    std::vector<int> sprites;
    // An advert without a message still makes an entry, with no sprites.
    if (advert) sprites = DiscMessage(*advert).player_sprites;
    ServerVO heard(params.Get("uuid").AsText(), ip, std::move(sprites));
    if (it == server_candidates.end()) {
      // A full list turns away new hosts until one is lost; those already listed are still
      // updated.
      if (server_candidates.size() >= SERVER_CANDIDATES_MAX) return;
      world().log().Write("Found a host at " + ip);
      server_candidates.push_back(std::move(heard));
      RefreshUI();
    } else if (it->TryApplyUpdate(heard)) {
      // Redraws only when the update reports a change, not at every repeated advert.
      RefreshUI();
    }
  } else if (id == EV_DISCOVERY_LOST && it != server_candidates.end()) {
    server_candidates.erase(it);
    world().log().Write("Lost the host at " + ip);
    RefreshUI();
  }
}

// Handles what peers send to this device as host. The socket identifies the sender, and requests
// that touch the team look up its slot from that rather than from anything in the message.
void Game_Ctrl::HandleServer(const eng::Value& params) {
  eng::World& w = world();
  const int type = static_cast<int>(params.Get("id").AsInt());
  const int code = static_cast<int>(params.Get("code").AsInt());
  const int socket = knet_socket_of(params, "socket");
  const std::vector<double> v = Values(params.Get("values"));
  if (type == KNET_STATUS) {
    if (code == KNET_STATUS_CONNECTED) {
      w.log().Write("SERVER :: peer connected " + std::to_string(socket));
    } else if (code == KNET_STATUS_DISCONNECTED) {
      w.log().Write("CLIENT DISCONNECTED WITHOUT PROPER MESSAGE");
      OnClientLeft(socket);
    }
    return;
  }
  if (type == KNET_OPERATION) {
    switch (code) {
      case KNET_OP_JOIN: {
        // A game under way or coming: no window could show the request
        // before it starts.
        if (w.room() == Game || GameComing()) {
          w.log().Write(w.room() == Game ? "In game: auto reject"
                                         : "Game starting: auto reject");
          knet_server_emit(socket, KNET_OP_RESULT, KNET_OP_RESULT_JOIN, {0, 0});
          return;
        }
        const int sprite = static_cast<int>(WireInt(ValueAt(v, 1), 65535));
        if (UI_Ctrl* ui = w.First<UI_Ctrl>()) {
          // A sprite this build has no character for is shown as character 1, the same fallback
          // AnswerJoinRequest uses.
          ui->ShowJoinRequestAsync(socket,
                                   IsCharacterSprite(sprite) ? sprite : knet_player_spr_index(1));
        }
        return;
      }
      case KNET_OP_LEAVE:
        w.log().Write("CLIENT SAID TO BE LEAVING");
        OnClientLeft(socket);
        return;
      case KNET_OP_TEAM_STATE: {
        const auto slot = SlotOfSocket(socket);
        if (!slot) {
          w.log().Write("??? Peer invalid changed state");
          return;
        }
        const double state = ValueAt(v, 0);
        // Compared as a double before the cast, so a fraction such as 1.5 matches no state and is
        // dropped. A client cannot report itself as gone this way either.
        if (state != TEAM_STATE_LOBBY && state != TEAM_STATE_GAME && state != TEAM_STATE_BUSY) {
          return;
        }
        const int next = static_cast<int>(state);
        // The host is already playing while this guest never left the lobby, so going busy takes
        // it out of the team instead of holding its slot.
        if (team_states[0] == TEAM_STATE_GAME && team_states[*slot] == TEAM_STATE_LOBBY &&
            next == TEAM_STATE_BUSY) {
          OnClientLeft(socket);
        } else {
          team_states[*slot] = next;
          BroadcastLobbyUpdate();
          RefreshUI();
        }
        if (next == TEAM_STATE_BUSY) knet_server_busy_peer(socket);
        return;
      }
      case KNET_OP_CHANGE_CHARACTER: {
        const auto slot = SlotOfSocket(socket);
        const int sprite = static_cast<int>(WireInt(ValueAt(v, 0), 65535));
        if (!slot || !IsCharacterSprite(sprite)) return;
        team_sprites[*slot] = sprite;
        BroadcastLobbyUpdate();
        RefreshUI();
        return;
      }
      case KNET_OP_START_GAME:
        OnStartRequest(socket);
        return;
      case KNET_OP_PAUSE_GAME:
        OnPauseRequest(socket, ValueAt(v, 0) != 0);
        return;
      default:
        return;
    }
  }
  if (type == KNET_EVENT) {
    if (code == KNET_EVENT_ROOM_ENTERED || code == KNET_EVENT_ROOM_LEFT) {
      // A peer that enters or leaves the room gets the current team again, as do the others.
      BroadcastLobbyUpdate();
      return;
    }
    HandleGameEvent(true, socket, code, v);
  }
}

void Game_Ctrl::HandleClient(const eng::Value& params) {
  eng::World& w = world();
  const int type = static_cast<int>(params.Get("id").AsInt());
  const int code = static_cast<int>(params.Get("code").AsInt());
  const std::vector<double> v = Values(params.Get("values"));
  if (type == KNET_STATUS) {
    if (code == KNET_STATUS_CONNECTED) {
      w.log().Write("CLIENT :: connected to the host");
    } else if (code == KNET_STATUS_DISCONNECTED) {
      // A link that never came up (refused, unanswered, or closed before the
      // host's answer to the handshake) never reached the host at all.
      const bool reached = host_status != HOST_STATUS_CONNECTING;
      // Sets host_status to HOST_STATUS_LEFT, so whether the host was reached must be worked out
      // before this call.
      LeaveServer();
      RefreshUI();
      if (UI_Ctrl* ui = w.First<UI_Ctrl>()) {
        ui->ShowMessageAsync(reached ? "coop_title_server_lost" : "coop_title_host_unreachable",
                             [](oUI&) { ui_room_goto(Lobby); });
      }
    }
    return;
  }
  if (type == KNET_OP_RESULT) {
    if (code == KNET_OP_RESULT_JOIN) {
      // Only the answer to the request this device waits on counts.
      if (host_status != HOST_STATUS_JOIN_SENT || teaming_status != TEAMING_NONE) {
        w.log().Write("A join answer nobody waits for: ignored");
        return;
      }
      if (ValueAt(v, 0) != 0) {
        teaming_status = TEAMING_JOINED;
        ui_room_goto(Lobby, true, 1);
      } else {
        LeaveServer();
        if (UI_Ctrl* ui = w.First<UI_Ctrl>()) {
          ui->ShowMessageAsync("coop_title_join_failed", [](oUI&) { ui_room_goto(Lobby); });
        }
      }
    } else if (code == KNET_OP_RESULT_START_GAME) {
      // Only a refused start comes back as a result; there is no branch here for an accepted one.
      OnStartRefused();
    }
    return;
  }
  if (type != KNET_EVENT) return;
  if (code == KNET_EVENT_LOBBY_UPDATE) {
    ApplyLobbyUpdate(v);
  } else if (code == KNET_EVENT_ROOM_LOADED) {
    OnHostRoomLoaded();
  } else if (code == KNET_EVENT_PAUSE_GAME) {
    OnHostPause(ValueAt(v, 0) != 0);
  } else if (code >= KNET_EVENT_THEME && code <= KNET_EVENT_COIN) {
    w.log().Write("||| GAME received event " + std::to_string(code));
    // Only codes from KNET_EVENT_THEME to KNET_EVENT_COIN get here, so a new game event needs a
    // number inside that range. The false marks the client's side; HandleServer passes true.
    HandleGameEvent(false, knet_socket_of(params, "socket"), code, v);
  }
}

// Replaces this client's picture of the team as a whole, in the layout BroadcastLobbyUpdate
// writes. team_sockets is left alone, since only the host addresses players by socket.
void Game_Ctrl::ApplyLobbyUpdate(const std::vector<double>& v) {
  const double n = ValueAt(v, 0);
  const double slot = ValueAt(v, 1);
  // An empty message reads as a count of 0 and is refused, because team_states[0] below needs at
  // least one entry.
  if (n < 1 || n > 4 || slot >= n) return;
  const std::size_t count = static_cast<std::size_t>(n);
  my_index = static_cast<int>(slot);
  team_sprites.clear();
  team_states.clear();
  for (std::size_t i = 0; i < count; ++i) {
    team_sprites.push_back(knet_player_spr_index(static_cast<std::int64_t>(ValueAt(v, 2 + i))));
    const double s = ValueAt(v, 6 + i);
    // A state outside the known range counts as lobby. This relies on TEAM_STATE_GONE being the
    // highest state number.
    team_states.push_back(s >= 0 && s <= TEAM_STATE_GONE ? static_cast<int>(s) : TEAM_STATE_LOBBY);
  }
  if (team_states[0] == TEAM_STATE_BUSY) knet_client_busy_host();
  RefreshUI();
}

// Records that this player is entering the game and lets the team know: the host sends the lists,
// while a client reports its state and gets it back in the host's next lobby update.
void Game_Ctrl::HandleRoomChange(const eng::Value& params) {
  const int id = static_cast<int>(params.Get("id").AsInt());
  auto own_game = [&] {
    if (my_index >= 0 && my_index < static_cast<int>(team_states.size())) {
      team_states[static_cast<std::size_t>(my_index)] = TEAM_STATE_GAME;
    }
  };
  if (id == EV_ROOM_LOADING) {
    own_game();
    if (knet_is_host()) BroadcastLobbyUpdate();
  } else if (id == EV_ROOM_CLIENT_LOADING) {
    own_game();
    knet_client_emit(KNET_OPERATION, KNET_OP_TEAM_STATE, {TEAM_STATE_GAME});
  }
}
