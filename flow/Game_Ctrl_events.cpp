// The session controller's boosters, ads, scanned join code and the game
// events the devices exchange during a game, with the host's checks and relay.
#include <algorithm>
#include <cmath>

#include "core/audio_fn.h"
#include "core/kvle_events.h"
#include "core/oGameEvents.h"
#include "core/rooms.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "flow/game_ctrl_calls.h"
#include "flow/game_fn.h"
#include "flow/join_code.h"
#include "flow/oScoreboard.h"
#include "net/knet_codecs.h"
#include "net/knet_protocol.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "objects/oClock.h"
#include "objects/oCollectible.h"
#include "objects/oPlayerNetworked.h"
#include "objects/oPlayerSpawnPoint.h"
#include "objects/psp_fn.h"
#include "services/analytics_fn.h"
#include "services/item_fn.h"
#include "services/kvl_achievements.h"
#include "services/kvl_analytics.h"
#include "services/oKVL_Ads.h"
#include "ui/ui_screen_fn.h"

namespace {

// Encoded coordinates: x + 100 for x in -100..1000, y + 100 for y in -100..620.
constexpr double kEncodedXMax = 1100;
constexpr double kEncodedYMax = 720;
// The player field of a coin claim that names nobody (-4 in a u8).
constexpr double kPlayerNoneU8 = 252;

double At(const std::vector<double>& v, std::size_t i) {
  return i < v.size() ? v[i] : 0;
}

// Where each game event carries the player it speaks for; none for those a
// client never sends.
std::optional<std::size_t> PlayerField(int code) {
  switch (code) {
    case KNET_EVENT_COIN:
    case KNET_EVENT_HAMMER_HIT:
    case KNET_EVENT_CLOCK:
    case KNET_EVENT_COLLECTIBLE:
    case KNET_EVENT_PLAYER_DASH:
    case KNET_EVENT_BOSS_MODE:
      return 2;
    case KNET_EVENT_PLAYER_DEATH:
      return 1;
    case KNET_EVENT_PLAYER_RESCUE:
      return 5;  // the rescuer
    case KNET_EVENT_PLAYER_ITEMS:
      return 0;
    default:
      return std::nullopt;
  }
}

bool ValidItemPair(double id, double level) {
  return id >= 0 && id <= ITEM_ID_MAX && level >= 1 && level <= ITEM_LEVEL_MAX &&
         id == std::floor(id) && level == std::floor(level);
}

}  // namespace

// --- Boosters.

void Game_Ctrl::SetPlayerItems(int slot, std::vector<double> items) {
  if (slot < 0 || slot >= static_cast<int>(TEAM_SLOTS_MAX)) return;
  if (team_items.size() <= static_cast<std::size_t>(slot)) team_items.resize(slot + 1);
  team_items[static_cast<std::size_t>(slot)] = std::move(items);
}

bool Game_Ctrl::HasPlayerItem(int slot, int item) const {
  if (slot < 0 || slot >= static_cast<int>(team_items.size())) {
    world().log().Write("Cannot find item list for player#" + std::to_string(slot));
    return false;
  }
  const std::vector<double>& items = team_items[static_cast<std::size_t>(slot)];
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    if (items[i] == item) return true;
  }
  return false;
}

int Game_Ctrl::GetPlayerItemLevel(int slot, int item) const {
  if (!HasPlayerItem(slot, item)) return -1;
  const std::vector<double>& items = team_items[static_cast<std::size_t>(slot)];
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    if (items[i] == item) return static_cast<int>(items[i + 1]);
  }
  return -1;
}

double Game_Ctrl::GetPlayerItemLevelValue(int slot, int item) const {
  return get_item_lvl_value(item, GetPlayerItemLevel(slot, item)).value_or(0);
}

void Game_Ctrl::ConsumePlayerItems() {
  const eng::Value taken = get_items_to_game_room();
  std::vector<double> items;
  for (std::size_t i = 0; i + 1 < taken.Size(); i += 2) {
    const double id = taken.At(i).AsNumber();
    const double level = taken.At(i + 1).AsNumber();
    if (!ValidItemPair(id, level) || items.size() >= 2 * ITEMS_PER_PLAYER) continue;
    items.push_back(id);
    items.push_back(level);
  }
  SetPlayerItems(my_index, items);
  std::vector<double> values{static_cast<double>(my_index)};
  std::vector<int> ids;
  for (int p = 0; p < ITEMS_PER_PLAYER; ++p) {
    const std::size_t at = static_cast<std::size_t>(p) * 2;
    if (at + 1 >= items.size()) {
      values.push_back(static_cast<double>(kvp_join(ITEM_PAIR_EMPTY, ITEM_PAIR_EMPTY)));
      continue;
    }
    const int id = static_cast<int>(items[at]);
    values.push_back(static_cast<double>(kvp_join(id, static_cast<std::int64_t>(items[at + 1]))));
    ids.push_back(id);
    eng::Value ev = kvle_getEventParams();
    ev.Set("item_id", id);
    kvle_dispatchEvent(EV_GAME_ITEM_USED, ev, oGameEvents::StaticType());
    kvle_releaseEventParams(ev);
    set_item_num(id, std::max(get_item_num(id) - 1, 0.0));
  }
  ga_select_item(ids);
  if (ids.size() == ITEMS_PER_PLAYER) kvl_ach_set_step(4, 100);
  if (knet_is_client()) {
    knet_client_emit(KNET_EVENT, KNET_EVENT_PLAYER_ITEMS, values);
  } else if (knet_is_host()) {
    // The team's boosters are the team's business alone.
    knet_server_emit_team(KNET_ALL_PEERS, KNET_EVENT, KNET_EVENT_PLAYER_ITEMS, values);
  }
}

void Game_Ctrl::ApplyPlayerItems(const std::vector<double>& v) {
  const double slot = At(v, 0);
  if (slot < 0 || slot >= TEAM_SLOTS_MAX) return;
  std::vector<double> items;
  for (std::size_t i = 1; i <= ITEMS_PER_PLAYER && i < v.size(); ++i) {
    const auto [id, level] = kvp_split(static_cast<std::int64_t>(v[i]));
    if (id == ITEM_PAIR_EMPTY) break;
    // A peer's pairs are kept only when they name a booster at a level.
    if (!ValidItemPair(static_cast<double>(id), static_cast<double>(level))) continue;
    items.push_back(static_cast<double>(id));
    items.push_back(static_cast<double>(level));
  }
  SetPlayerItems(static_cast<int>(slot), std::move(items));
}

// --- Ads and analytics.

void Game_Ctrl::InitAds() {
  GameCtrlCalls& calls = world().Get<GameCtrlCalls>();
  const bool ads = get_ui_cookie("ad_enabled", eng::Value(true)).AsBool(true);
  const bool banner = get_ui_cookie("banner_enabled", eng::Value(true)).AsBool(true);
  if (ads) {
    if (calls.ads_init) calls.ads_init(calls.privacy_data ? calls.privacy_data(1) : false);
    if (!banner && calls.set_banner_enabled) calls.set_banner_enabled(false);
  } else if (calls.set_banner_enabled) {
    calls.set_banner_enabled(false);
  }
}

void Game_Ctrl::InitAnalytics() {
  GameCtrlCalls& calls = world().Get<GameCtrlCalls>();
  kvl_analytics_init(calls.privacy_data ? calls.privacy_data(0) : false);
}

void Game_Ctrl::HandleAd(const eng::Value& params) {
  const double id = params.Get("id").AsNumber();
  bool busy = false;
  if (id == EV_ADSHOW_REWARDED_STARTING || id == EV_ADSHOW_REWARDED_OPENED ||
      id == EV_ADSHOW_INTERSTITIAL_STARTING || id == EV_ADSHOW_INTERSTITIAL_OPENED) {
    busy = true;
    audio_set_mute(true);
  } else if (id == EV_ADSHOW_REWARDED_FAILED || id == EV_ADSHOW_REWARDED_CLOSED ||
             id == EV_ADSHOW_INTERSTITIAL_FAILED || id == EV_ADSHOW_INTERSTITIAL_CLOSED) {
    audio_set_mute(false);
  }
  SetLocalPlayerState(busy);
}

// --- The scanned join code.

void Game_Ctrl::OnAsync(eng::AsyncKind kind, const eng::Value& data) {
  if (kind != eng::AsyncKind::kSocial) return;
  eng::World& w = world();
  if (!data.IsMap()) {
    w.log().Write("Social result without its map: ignored");
    return;
  }
  if (w.room() != Coop_qrcode || data.Get("type").AsText() != "kvl_qr_scan") return;
  OnScannedCode(data.Get("result").AsText());
}

void Game_Ctrl::OnScannedCode(const std::string& text) {
  eng::World& w = world();
  if (!join_code_has_scheme(text)) return;
  const JoinCode code = parse_join_code(text, lan_addresses);
  if (code.sprites) {
    server_team_sprites = code.sprites;
  } else {
    w.log().Write("Whoops failed to parse sprites");
  }
  if (!code.address) {
    // Never echoed: the text is whatever the camera saw.
    w.log().Write("Join code refused: it names no address this device may join");
    return;
  }
  JoinServer(*code.address);
}

// --- Game events.

bool Game_Ctrl::HandleGameEvent(bool on_host, int socket, int code, const std::vector<double>& in) {
  eng::World& w = world();
  std::vector<double> v = in;
  if (on_host) {
    // A peer speaks only for its own slot, and only in a game's messages.
    const auto slot = SlotOfSocket(socket);
    const auto field = PlayerField(code);
    if (!slot || !field) return false;
    const double player = At(v, *field);
    const bool none_ok = code == KNET_EVENT_COIN && player == kPlayerNoneU8;
    if (player != static_cast<double>(*slot) && !none_ok) return false;
    if (v.size() <= *field) return false;
    // A peer's times are no later than the host's clock.
    const double now = knet_game_time(w, 0);
    if (code != KNET_EVENT_PLAYER_ITEMS && !v.empty()) v[0] = std::min(v[0], now);
    if (code == KNET_EVENT_BOSS_MODE && v.size() > 1) v[1] = std::min(v[1], now);
    if (code == KNET_EVENT_PLAYER_DEATH || code == KNET_EVENT_PLAYER_RESCUE) {
      if (v.size() > 4) {
        v[3] = std::clamp(v[3], 0.0, kEncodedXMax);
        v[4] = std::clamp(v[4], 0.0, kEncodedYMax);
      }
    }
  }
  auto relay = [&] {
    if (on_host) knet_server_emit_team(knet_all_peers_but(socket), KNET_EVENT, code, v);
  };
  oScoreboard* sb = w.Last<oScoreboard>();
  switch (code) {
    case KNET_EVENT_COIN:
      if (!on_host || !sb) return true;
      if (NetScore record{At(v, 0), At(v, 2), At(v, 1)}; !sb->TryAddScoreRecord(record)) {
        w.log().Write("Score record invalidated:\n " + record.ToString() + " : " +
                      std::to_string(sb->_score_timestamp));
      }
      return true;
    case KNET_EVENT_HAMMER_HIT:
      if (!sb) return true;
      // A hit of no hits is the host's word that it did not count this
      // device's own claim.
      if (!on_host && At(v, 3) == 0) {
        sb->ForgetRefusedHit(At(v, 1), At(v, 2));
        return true;
      }
      // The host passes on only the claim it counted, with the time it took,
      // so what a client hears of a hammer is the host's word; the sender
      // hears it too when the host took another time (its clock ran ahead).
      if (sb->EnqueueProgress(At(v, 1), At(v, 3), At(v, 0), At(v, 2))) {
        if (!on_host) return true;
        v[0] = sb->_hits_by_hammer[At(v, 1)].ts;
        if (v[0] != At(in, 0)) {
          knet_server_emit_team(KNET_ALL_PEERS, KNET_EVENT, code, v);
        } else {
          relay();
        }
      } else if (on_host && v.size() > 3 && sb->HammerGoneUncounted(At(v, 1))) {
        // Gone here before the claim came (a clear took it): nobody's hit.
        v[3] = 0;
        knet_server_emit(socket, KNET_EVENT, code, v);
      }
      return true;
    case KNET_EVENT_PLAYER_DEATH: {
      const bool drift = At(v, 5) != 0;
      psp_try_respawn(At(v, 1), At(v, 0), At(v, 2), to_signed_x(At(v, 3)), to_signed_y(At(v, 4)),
                      drift, false);
      if (on_host && drift && is_psp_all_drifting()) {
        if (sb) sb->ToggleBossMode(false, false);
        return true;
      }
      relay();
      return true;
    }
    case KNET_EVENT_CLOCK:
      if (!on_host) return true;
      for (oClock* c : w.All<oClock>()) {
        if (c->_obj_id != At(v, 1)) continue;
        c->_collector_index = At(v, 2);
        c->_collection_timestamp = At(v, 0);
      }
      return true;
    case KNET_EVENT_COLLECTIBLE:
      if (!on_host) {
        // The host sends only the wave clears it applied: this device clears
        // the same things, at the host's time of the claim.
        if (!sb) return true;
        for (oCollectible* c : w.All<oCollectible>()) {
          if (c->_obj_id == At(v, 1)) w.Destroy(c);  // taken elsewhere: its effect shows
        }
        const double now = knet_game_time(w, 0);
        const double at = std::isfinite(At(v, 0)) ? std::min(At(v, 0), now) : now;
        sb->ClearWave(At(v, 2), at);
        return true;
      }
      for (oCollectible* c : w.All<oCollectible>()) {
        if (c->_obj_id != At(v, 1) || c->_collectible_id != At(v, 3)) continue;
        c->_collector_index = At(v, 2);
        c->_collection_timestamp = At(v, 0);
        c->_col_arg0 = At(v, 4);
        c->_col_arg1 = At(v, 5);
        c->OnLateUpdate();
      }
      return true;
    case KNET_EVENT_PLAYER_DASH:
      for (oPlayerNetworked* p : w.All<oPlayerNetworked>()) {
        if (p->player_index != At(v, 2)) continue;
        p->_invincible_until_timestamp = At(v, 0) + At(v, 1);
        p->player_part_dash_burst();
      }
      relay();
      return true;
    case KNET_EVENT_PLAYER_ITEMS:
      ApplyPlayerItems(v);
      relay();
      return true;
    case KNET_EVENT_BOSS_MODE: {
      // The scoreboard passes on what it honours, with the times it applied,
      // so the host relays nothing itself here.
      const bool start = At(v, 0) != 0;
      const bool success = At(v, 3) != 0;
      if (sb) {
        const bool changed =
            sb->ToggleBossMode(start, success, start ? At(v, 0) : At(v, 1), At(v, 2));
        w.log().Write(std::string("Boss mode ") + (start ? "on" : "off") +
                      (success ? ", success" : ", failure") + (changed ? "" : " (no change)"));
        // A peer that took a key went into boss mode at once: told that the
        // host is not in it, it goes back.
        if (on_host && start && !changed && !sb->IsInBossMode()) {
          knet_server_emit(socket, KNET_EVENT, KNET_EVENT_BOSS_MODE,
                           {0, sb->_boss_endtime, At(v, 2), 0});
        }
      }
      return true;
    }
    case KNET_EVENT_PLAYER_RESCUE: {
      bool taken = false;
      for (oPlayerSpawnPoint* p : w.All<oPlayerSpawnPoint>()) {
        if (taken || !p->IsDrifting()) continue;
        if (!p->TryRespawn(At(v, 1), At(v, 0), At(v, 2), to_signed_x(At(v, 3)),
                           to_signed_y(At(v, 4)), false)) {
          continue;
        }
        taken = true;
        p->savior_index = At(v, 5);
        w.log().Write("Player " + std::to_string(static_cast<int>(At(v, 1))) + " rescued by " +
                      std::to_string(static_cast<int>(At(v, 5))));
      }
      relay();
      return true;
    }
    case KNET_EVENT_THEME:
      if (!on_host && sb) sb->ChangeTheme(static_cast<int>(At(v, 0)));
      return true;
    default:
      return false;
  }
}
