/*
 * Plays a user's way through the screens by tapping widgets. The start function makes one driver
 * if an option asks for it; each update then either counts down a pause or takes at most one step,
 * chosen by the open window and the room. A step that cannot act yet returns false and is tried
 * again on the next update.
 */
#include "ui/oDesktopDriver.h"

#include <string>

#include "core/rooms.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "services/kvl_extension.h"
#include "ui/Btn_player_add.h"
#include "ui/UI_Cover_Ctrl.h"
#include "ui/UI_Ctrl.h"
#include "ui/UI_Kavel_Ctrl.h"
#include "ui/UI_Lobby.h"
#include "ui/coop_links.h"
#include "ui/coop_rooms.h"
#include "ui/join_window.h"
#include "ui/oUI.h"
#include "ui/ui_driver_fn.h"
#include "ui/ui_screen_fn.h"

ENG_REGISTER(oDesktopDriver);

namespace {

// Long enough for a tap to land and its page or window to switch.
constexpr int kTapWait = 20;

// Takes null, so a lookup's result can be passed straight in.
bool Shown(const oUI* u) {
  return u && u->visible && u->state == UI_STATE_ACTIVE;
}

}  // namespace

void desktop_driver_start(const DesktopDriverOptions& options) {
  if (!options.scan && !options.accept_joins && options.start_with <= 0) return;
  auto* d = eng::World::Current().Create<oDesktopDriver>();
  // The driver has to outlive room changes, as its flags carry over from the splash to the lobby
  // and the game.
  d->persistent = true;
  d->options = options;
}

void oDesktopDriver::OnUpdate() {
  // After an action the next 20 updates only count down, and the 21st looks at the screen again.
  if (wait_ > 0) {
    --wait_;
    return;
  }
  if (Step()) wait_ = kTapWait;
}

bool oDesktopDriver::TapNamed(const char* name) {
  const oUI* u = world().FindNamed<oUI>(name);
  return u && ui_driver_tap(*u);
}

bool oDesktopDriver::TapNothing() {
  const auto at = ui_driver_empty_point();
  if (!at) return false;
  ui_driver_tap_gui(at->x, at->y);
  return true;
}

bool oDesktopDriver::Step() {
  eng::World& w = world();
  UI_Ctrl* ui = ui_ctrl();
  Game_Ctrl* gc = game_ctrl();
  if (!ui || !gc) return false;
  const int room = w.room();
  // Set on seeing the game room, however the game began, so a game started by hand also ends the
  // automatic start.
  if (room == Game) started_ = true;
  // The join window comes first, since it covers the page. Without the accept option the driver
  // waits until someone answers it.
  if (ui->OverlayIsActive(kJoinWindow)) {
    return options.accept_joins && TapNamed(kJoinAccept);
  }
  // Everything else acts on a screen's own page.
  if (!ui->OverlayIsActive("UI_Page")) return false;
  switch (room) {
    case Kavel:
      // Once the logo is in, as an impatient player would.
      if (splash_tapped_ || !Shown(w.FindNamed<oUI>(kKavelLogo))) return false;
      // The flag takes the tap's result, so finding no empty point means another try, not a lost
      // turn.
      splash_tapped_ = TapNothing();
      return splash_tapped_;
    case Cover:
      return Shown(w.FindNamed<oUI>(kCoverStartImage)) && TapNothing();
    case Lobby: {
      if (options.scan && !scanned_ && !coop_in_team()) return TapNamed(kLobbySlots[1]);
      const int team = static_cast<int>(gc->team_sprites.size());
      // With start_with 3, a team of 2 waits while 3 or 4 goes on.
      if (options.start_with <= 0 || started_ || team < options.start_with) return false;
      // Once the fade to the game or the wait for the host has begun, another tap on start is held
      // back.
      if (!gc->IsTeamReady() || gc->IsFadingTo(Game) || gc->IsFadingTo(FADE_WAIT_FOR_HOST))
        return false;
      if (!TapNamed(kLobbyStart)) return false;
      w.log().Write("Starting with a team of " + std::to_string(team));
      return true;
    }
    case Coop_notice:
      return options.scan && !scanned_ && TapNamed(kCoopNoticeConfirm);
    case Coop_start:
      return options.scan && !scanned_ && TapNamed(kCoopStartCode);
    case Coop_qrcode:
      // The desktop has no camera: the driver reads the code as one would.
      if (!options.scan || scanned_ || !Shown(w.FindNamed<oUI>(kCoopCamera))) return false;
      // Marked before the call, so the code is read once whatever comes of it.
      scanned_ = true;
      kvl_init_scan();
      return true;
    default:
      return false;
  }
}
