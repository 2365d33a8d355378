// The UI controller's screen side: creation, room starts, layers, the back
// history, the networked room change, the screen refresh and the game's end.
#include "ui/UI_Ctrl.h"

#include <algorithm>

#include "core/audio_fn.h"
#include "core/init.h"
#include "core/kvle_events.h"
#include "core/l10n.h"
#include "core/rooms.h"
#include "engine/world.h"
#include "net/oKVL_NetManager.h"
#include "services/kvl_analytics.h"
#include "services/oKVL_Ads.h"
#include "services/oKVL_GameServicesManager.h"
#include "services/service_links.h"
#include "ui/UI_Room_Ctrl.h"
#include "ui/oUI.h"
#include "ui/ui_calls.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_hud_fn.h"
#include "ui/ui_names.h"
#include "ui/ui_window_parts.h"
#include "widgets/particles_fn.h"

ENG_REGISTER(UI_Ctrl);

namespace {

constexpr const char* kPage = "UI_Page";

// The tables belong to the current world, so handlings registered in one world are not seen in
// another.
UiHandlings& Handlings() {
  return eng::World::Current().Get<UiHandlings>();
}

}  // namespace

void ui_set_screen_handling(int room, UiHandling handling) {
  // Registering a room again replaces its earlier handling.
  Handlings().screens[room] = std::move(handling);
}

void ui_set_window_handling(std::string layer, UiHandling handling) {
  Handlings().windows[std::move(layer)] = std::move(handling);
}

void ui_set_screen_refresh(int room, UiHandling fill) {
  Handlings().refresh_fills[room] = std::move(fill);
}

// Gives null when there is no world or no controller in it, so callers have to test the result.
UI_Ctrl* ui_ctrl() {
  eng::World* w = eng::World::CurrentOrNull();
  return w ? w->First<UI_Ctrl>() : nullptr;
}

void UI_Ctrl::OnCreate() {
  persistent = true;
  clicked_element = UI_CLICK_NOTHING;
  overlay_curr.clear();
  overlay_switching = false;
  room_going_to = KVL_NONE;
  historys.clear();
  all_ui_disabled = false;
  ui_freeze_timer = 0;
  // Has to be a map before the first Set below.
  ui_cookies = eng::Value::NewMap();
  // OnAlarm leaves the start room three steps later.
  alarm[kStartAlarm] = 3;
  kvle_addEventListener(oKVL_Ads::StaticType(), this);
  kvle_addEventListener(oKVL_NetManager::StaticType(), this);
  ui_cookies.Set("data_ready", false);
  ui_cookies.Set("banner_enabled", true);
  kvl_particles_init();
  _msg_queue.reset();
  _join_queue.clear();
  // The feed and the boosters read and clear cookies through their links.
  ServiceLinks& links = world().Get<ServiceLinks>();
  // Both links look the controller up at each call instead of capturing this, so they hold no
  // pointer that could outlive it. Without a controller a read gives an empty value and a delete
  // does nothing.
  links.get_ui_cookie = [](std::string_view key) {
    const UI_Ctrl* ui = ui_ctrl();
    return ui ? ui->Cookie(key) : eng::Value();
  };
  links.delete_ui_cookie = [](std::string_view key) {
    if (UI_Ctrl* ui = ui_ctrl()) ui->DeleteCookie(key);
  };
}

eng::Value UI_Ctrl::Cookie(std::string_view key) const {
  return ui_cookies.Get(key);
}

void UI_Ctrl::DeleteCookie(std::string_view key) {
  if (eng::MapRef m = ui_cookies.AsMap()) {
    auto it = m->find(key);
    if (it != m->end()) m->erase(it);
  }
}

void UI_Ctrl::OnAlarm(int index) {
  eng::World& w = world();
  if (index == kStartAlarm) {
    const int next = room_next(w.room());
    if (next != KVL_NONE) w.RoomGoto(next);
  } else if (index == kRoomGotoAlarm) {
    // A pending room that is already the current one is not entered again.
    if (room_going_to != KVL_NONE) {
      const int room = room_going_to;
      // Cleared before the room change, so the request is used up even when the target is already
      // the current room.
      room_going_to = KVL_NONE;
      if (room != w.room()) w.RoomGoto(room);
    }
  } else if (index == kInitRoomAlarm) {
    if (UI_Room_Ctrl* rc = w.First<UI_Room_Ctrl>()) {
      // init_room runs as the room controller, not as this one. A room without a controller just
      // gets its page shown.
      w.RunAs(rc, [&] { rc->init_room(); });
    } else {
      LayerToggleActive(kPage);
    }
  }
}

void UI_Ctrl::OnRoomStart() {
  // The new number makes the remembered layer count as gone in CurrentLayerExists, even when the
  // same room is entered again.
  ++room_visit;
  eng::World& w = world();
  // The join window went with the room it was shown in.
  RequeueShownJoinRequest();
  const int room = w.room();
  // The desktop build's demo scenes are no screens.
  if (!room_is_listed(room)) return;
  ui_freeze_timer = 0;
  if (is_room_menu_room(room)) try_play_music(menu_music);
  if (room == Game) try_play_music(game_music);
  if (room == Kavel) try_play_sfx(SFX_LOGO);
  if (room == Lobby) {
    // The cast gives null when the button is missing or of another kind, and the status is then
    // left alone.
    if (auto* b = dynamic_cast<UiLoginStatusPart*>(w.Find(w.Named(kLobbyGameServicesButton)))) {
      oKVL_GameServicesManager* gs = w.First<oKVL_GameServicesManager>();
      b->set_login_status(gs && gs->IsLoggedIn());
    }
  }
  if (room == Overlays) {
    // The shared windows live from here on in every room.
    w.ForEach<oUI>([](oUI* u) { u->persistent = true; });
    // This room is only passed through: the return below skips the alarm, so init_room never runs
    // for it.
    const int next = room_next(room);
    if (next != KVL_NONE) w.RoomGoto(next);
    return;
  }
  // A missing cookie counts as enabled, so the entry goes only when it was set to false.
  if (room == Setting && !ui_cookies.Get("ad_enabled").AsBool(true)) {
    w.Destroy(w.Named(kSettingPrivacyEntry));
  }
  // The room is set up one step later, by OnAlarm, rather than inside the room start.
  alarm[kInitRoomAlarm] = 1;
}

// Call it before the room changes, because it records the current room as the one to return to.
// Going to the game, or a forced clear, drops the whole history instead.
void UI_Ctrl::BeforeGoingToRoom(int room, bool force_clear) {
  // The desktop build's demo scenes keep their own picture.
  if (room == Game)
    hide_lobby_ui_bg();
  else if (room_is_listed(room))
    show_lobby_ui_bg();
  if (room == Game || force_clear) {
    historys.clear();
  } else {
    historys.push_back(world().room());
    // Fixed routes never pop, so a walk between two screens would grow it
    // for ever: the oldest rooms go.
    while (historys.size() > kHistoryMax) historys.pop_front();
  }
}

// A negative delay counts as 0. The change waits for the alarm only if no other room is pending;
// otherwise the room is entered at once. The history is updated right away in both cases.
void UI_Ctrl::RoomGoto(int room, bool force_clear, int delay) {
  delay = std::max(delay, 0);
  overlay_switching = false;
  BeforeGoingToRoom(room, force_clear);
  if (delay > 0 && room_going_to == KVL_NONE) {
    room_going_to = room;
    alarm[kRoomGotoAlarm] = delay;
  } else {
    world().RoomGoto(room);
  }
}

// An open window is closed first and the room stays. The room changes go straight to the world,
// not through RoomGoto, so going back adds nothing to the history.
void UI_Ctrl::GoBack() {
  if (const auto& refresh = world().Get<UiCalls>().refresh_messages) refresh();
  if (WindowOpen()) {
    world().log().Write("OVERLAY");
    LayerToggleActive(kPage);
    ScreenRefresh();
    return;
  }
  const int room = world().room();
  if (room == Lobby) {
    world().RoomGoto(Cover);
  } else if (room == Character || room == Coop_start) {
    world().RoomGoto(Lobby);
  } else if (historys.empty()) {
    world().log().Write("ui_go_back: the history is empty; staying in " + std::to_string(room));
  } else {
    // With the history A, B this enters B and leaves A for the next step back.
    const int back = historys.back();
    historys.pop_back();
    world().RoomGoto(back);
  }
}

bool UI_Ctrl::LayerExists(std::string_view layer) const {
  if (layer.empty()) return false;
  if (world().FindLayer(layer)) return true;
  // The shared windows were made in another room and live on from there, so they are accepted by
  // name even when the current room has no such layer.
  const std::vector<std::string>& shared = room_shared_windows();
  return std::find(shared.begin(), shared.end(), layer) != shared.end();
}

bool UI_Ctrl::CurrentLayerExists() const {
  // Layers belong to one visit of a room: the last room's are gone.
  return !overlay_curr.empty() && overlay_curr_visit == room_visit && LayerExists(overlay_curr);
}

// The page is a layer like the windows, so its name has to be ruled out.
bool UI_Ctrl::WindowOpen() const {
  return !overlay_curr.empty() && overlay_curr != kPage;
}

// Without a name it asks for any window; with one it asks for exactly that layer, which may also
// be the page.
bool UI_Ctrl::OverlayIsActive(std::optional<std::string_view> layer) const {
  if (!layer) return WindowOpen();
  return !overlay_curr.empty() && overlay_curr == *layer;
}

void UI_Ctrl::LayerToggleActive(std::string_view layer) {
  if (!LayerExists(layer)) return;
  eng::World& w = world();
  // Another page or window closes the join window unanswered.
  if (layer != "May_I_Join_U") RequeueShownJoinRequest();
  // One pass shows the elements of the wanted layer and hides all others, so only one layer is up
  // at a time. Independent elements, such as the title's start image, are left to their own code.
  w.ForEach<oUI>([&](oUI* u) {
    if (u->is_activate_independent) return;
    ui_element_toggle_active(*u, u->layer_name == layer || u->is_debug_display);
  });
  // Worked out while overlay_curr still holds the old layer; after the assignment below the names
  // would always match.
  overlay_switching = CurrentLayerExists() && overlay_curr != layer;
  if (overlay_switching) {
    w.log().Write("Switching: \nFrom " + overlay_curr);
    w.log().Write("To " + std::string(layer));
  }
  overlay_curr = std::string(layer);
  // Stamped together with the name, since CurrentLayerExists trusts the name only for the same
  // visit.
  overlay_curr_visit = room_visit;
  // A screen where no message may open, or a window that holds them back,
  // keeps the team from pulling this player into a game.
  const bool busy = w.room() != Game && !CanShowMessage();
  if (const auto& set_state = w.Get<UiCalls>().SetLocalPlayerState) set_state(busy);
  // Comes last because ScreenRefresh decides by the new overlay_curr whether to report a window or
  // the room.
  ScreenRefresh();
}

// With a window open it only reports the view. That also ends the recursion on the privacy screen:
// opening the age window calls back here, finds a window open and returns.
void UI_Ctrl::ScreenRefresh() {
  eng::World& w = world();
  if (WindowOpen()) {
    kvl_analytics_screenview(overlay_curr);
    return;
  }
  const eng::RoomDef* def = w.room_def();
  kvl_analytics_screenview(def ? def->name : std::string());
  // The privacy screen always opens on the age question.
  if (w.room() == Privacy) LayerToggleActive("Win_Age");
  const auto& fills = w.Get<UiHandlings>().refresh_fills;
  auto it = fills.find(w.room());
  if (it != fills.end() && it->second) {
    // A copy is called, so a fill that registers a new one for its room does not replace the
    // function while it runs.
    const UiHandling fill = it->second;
    fill(*this);
  }
}

void UI_Ctrl::OnUserEvent(int number) {
  if (number == UI_CTRL_SCREEN_REFRESH) ScreenRefresh();
}

void UI_Ctrl::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                               const eng::Value& params) {
  const double id = params.Get("id").AsNumber(-1);
  if (&ns == &oKVL_Ads::StaticType()) {
    // The UI is switched off as soon as an ad starts, before it opens, so nothing can be pressed
    // in between. Both a failure and a close switch it on again.
    if (id == EV_ADSHOW_REWARDED_STARTING || id == EV_ADSHOW_REWARDED_OPENED ||
        id == EV_ADSHOW_INTERSTITIAL_STARTING || id == EV_ADSHOW_INTERSTITIAL_OPENED) {
      all_ui_disabled = true;
    } else if (id == EV_ADSHOW_REWARDED_FAILED || id == EV_ADSHOW_REWARDED_CLOSED ||
               id == EV_ADSHOW_INTERSTITIAL_FAILED || id == EV_ADSHOW_INTERSTITIAL_CLOSED) {
      all_ui_disabled = false;
    }
    return;
  }
  if (&ns != &oKVL_NetManager::StaticType()) return;
  if (id == EV_ROOM_LOADING || id == EV_ROOM_CLIENT_LOADING) {
    const eng::Value& room = params.Get("room_id");
    if (!room.IsNumber()) {
      world().log().Write("UI_Ctrl: a room change without a room number is ignored");
      return;
    }
    // The net manager does the change itself; here the target is only noted and the history
    // cleared, so the player cannot step back out of the networked room.
    room_going_to = static_cast<int>(room.AsInt());
    BeforeGoingToRoom(room_going_to, true);
  } else if (id == EV_ROOM_LOADED || id == EV_ROOM_CLIENT_LOADED) {
    // Only the arrival in the noted room clears it; a report while another room is current leaves
    // it pending.
    if (room_going_to == world().room()) room_going_to = KVL_NONE;
  }
}

void UI_Ctrl::OnDraw() {
  const int sys = particles_fn().ui_ps;
  eng::Particles& ps = world().particles();
  if (!ps.SystemExists(sys)) return;
  // The surfaces have to be made ready before the list is read. The particles go to index 2, hence
  // the size test, and the target is reset only if it was set.
  confirm_ui_surface2();
  eng::Graphics& g = world().graphics();
  if (ui_surface().size() > 2 && g.SetTarget(ui_surface()[2])) {
    ps.Draw(sys, g);
    g.ResetTarget();
  }
}

void UI_Ctrl::OnGameEnd() {
  l10n_clear_cache_all();
  // From here on the cookies are no map, so DeleteCookie finds nothing to erase.
  ui_cookies = eng::Value();
  kvle_removeEventListener(oKVL_Ads::StaticType(), this);
  // Releases what kvl_particles_init set up in OnCreate; OnDraw checks that the system exists
  // before using it.
  kvl_particles_destroy();
}
