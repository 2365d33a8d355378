/*
 * Runs a knocked-out player's way back into the game. TryRespawn stores the time, the place and
 * the mode, and a set _respawn_timestamp then makes OnEarlyUpdate call Drift or CountDown on each
 * update. A touch during the drift calls TryRespawn again without drift, so a rescue also ends in
 * a countdown. When that runs out, the stamp is cleared, which stops both the updates and the
 * drawing, and the local player's point calls SpawnPlayer.
 */
#include "objects/oPlayerSpawnPoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/audio_fn.h"
#include "core/init.h"
#include "engine/collision.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_codecs.h"
#include "net/knet_entity.h"
#include "net/knet_protocol.h"
#include "net/knet_time.h"
#include "net/oknet_game.h"
#include "objects/game_emit.h"
#include "objects/oPlayer.h"

ENG_REGISTER(oPlayerSpawnPoint);

oPlayerSpawnPoint* find_spawn_point(int player_index) {
  oPlayerSpawnPoint* found = nullptr;
  eng::World::Current().ForEach<oPlayerSpawnPoint>([&](oPlayerSpawnPoint* p) {
    // The walk goes on after a match, so the test on found is what keeps the first one.
    if (!found && p->player_index == player_index) found = p;
  });
  return found;
}

void oPlayerSpawnPoint::OnCreate() {
  // Invisible but for the indicator it draws itself.
  sprite_index = -1;
}

bool oPlayerSpawnPoint::HasPlayer() const {
  if (player_index == -1) return false;
  const Game_Ctrl* gc = game_ctrl();
  // Without a controller there are no team states to ask, so an index other than -1 is enough.
  if (!gc) return true;
  return player_index >= 0 && player_index < static_cast<int>(gc->team_states.size()) &&
         gc->team_states[static_cast<std::size_t>(player_index)] == TEAM_STATE_GAME;
}

bool oPlayerSpawnPoint::TryRespawn(double index, double time, double tenths, double px, double py,
                                   bool drift) {
  if (player_index < 0 || index != player_index) return false;
  // Only indexes 0 to 3 look up a colour; a higher one keeps the colour it has.
  if (player_index <= 3) {
    indicator_color =
        world().Get<RuqGlobals>().player_colors[static_cast<std::size_t>(player_index)];
  }
  drift_mode = drift;
  _respawn_timestamp = time;
  _respawn_time = tenths * 100;
  x = px;
  y = py;
  return true;
}

void oPlayerSpawnPoint::SpawnPlayer() {
  // The link is tested before anything is created and replaced only once the new avatar exists, so
  // it does not lose track of a living one.
  if (world().Find<oPlayer>(player)) {
    world().log().Write(
        "Trying to spawn duplicated oPlayer!!! rt=" + eng::NumberToString(_respawn_timestamp) +
        " " + eng::NumberToString(_respawn_time));
    return;
  }
  // An entity wherever there is a link, a plain instance alone.
  oPlayer* avatar = knet_instance_create_layer<oPlayer>(
      x, y, "Instances", KNET_CREATE_OFFLINE | KNET_CREATE_HOST | KNET_CREATE_CLIENT);
  if (!avatar) return;
  player = avatar->id();
  savior_index = KVL_NONE;
}

void oPlayerSpawnPoint::DumpStates() const {
  world().log().Write("oPlayerSpawnPoint#" + std::to_string(player_index) + " respawning=" +
                      (IsRespawning() ? "1" : "0") + " drifting=" + (IsDrifting() ? "1" : "0") +
                      " has_player=" + (HasPlayer() ? "1" : "0"));
}

void oPlayerSpawnPoint::Drift(double now) {
  // Microseconds become seconds here: at 50 px/s, an update of 20000 us moves the point by 1 px.
  x -= drift_speed * world().delta_time_us() / 1e6;
  if (x <= 0) x = PLAY_FIELD_WIDTH;
  // The knocked-out player's own device only moves the point; the touch is tested on the other
  // devices, against their own avatar.
  if (player_is_local.value_or(false)) return;
  // A teammate's own avatar touching the point brings the player back.
  const oPlayer* avatar = local_avatar();
  if (!avatar) return;
  const std::optional<eng::Box> box = eng::CollisionBox(*avatar);
  if (!box || !eng::BoxMeetsCircle(*box, x, y, drift_save_radius)) return;
  try_play_sfx(SFX_COLLECT);
  // Leaving drift mode sends the next update to CountDown with 500 ms to go, so this device
  // reports the touch once.
  TryRespawn(player_index, now, 5, x, y, false);
  game_event_emit(KNET_EVENT_PLAYER_RESCUE,
                  {now, static_cast<double>(player_index), 5, to_unsigned_x(x), to_unsigned_y(y),
                   static_cast<double>(avatar->player_index)});
}

void oPlayerSpawnPoint::CountDown(double now) {
  // A knock-out stamped ahead of this device's clock does not lengthen it.
  const double c = std::min(_respawn_time, _respawn_time - (now - _respawn_timestamp));
  if (c <= 0) {
    if (player_is_local.value_or(false)) SpawnPlayer();
    _respawn_timestamp = KVL_NONE;
    _respawn_countdown_txt.clear();
    return;
  }
  _respawn_countdown_txt = eng::NumberToString(std::floor(c / 1000) + 1);
}

void oPlayerSpawnPoint::OnEarlyUpdate() {
  // Settled once, as soon as both the index and the controller are there; until then Drift and
  // CountDown treat the player as not local.
  if (!player_is_local && player_index >= 0) {
    if (const Game_Ctrl* gc = game_ctrl()) player_is_local = player_index == gc->my_index;
  }
  if (!IsRespawning()) return;
  const double now = knet_game_time(world(), 0);
  if (drift_mode) {
    Drift(now);
  } else {
    CountDown(now);
  }
}

void oPlayerSpawnPoint::DrawIndicator(double px, double py, double r) {
  eng::Graphics& g = world().graphics();
  if (drift_mode) {
    g.SetColor(eng::kBlack);
    g.SetAlpha(0.4);
    g.DrawCircle(px, py, r);
    g.SetAlpha(1);
    g.DrawSprite(g.FindSprite("s_boss_player_life"), 0, px, py);
    const int border = g.FindSprite("s_player_indicator_border");
    const int fill = g.FindSprite("s_player_indicator");
    // Both sprites are placed by the size of the fill, centred 26 px below the point.
    const double ix = px - g.SpriteWidth(fill) / 2.0, iy = py + 26 - g.SpriteHeight(fill) / 2.0;
    g.DrawSprite(border, frame_elapsed, ix, iy);
    g.DrawSprite(fill, frame_elapsed, ix, iy, 1, 1, 0, indicator_color);
    return;
  }
  g.SetColor(eng::MakeColor(255, 255, 0));
  g.SetAlpha(0.5);
  g.DrawCircle(px, py, r);
  g.SetColor(eng::MakeColor(255, 204, 0));
  g.DrawCircle(px, py, r, true);
  g.SetAlpha(1);
  g.SetHAlign(eng::HAlign::kCenter);
  g.SetVAlign(eng::VAlign::kMiddle);
  // The outline font is drawn first so that the number itself lies on top.
  for (int i = 0; i < 2; ++i) {
    g.SetFont(_respawn_number_font[static_cast<std::size_t>(i)]);
    g.SetColor(_respawn_number_color[static_cast<std::size_t>(i)]);
    g.DrawText(px, py + 2, _respawn_countdown_txt);
  }
  g.SetHAlign(eng::HAlign::kLeft);
  g.SetVAlign(eng::VAlign::kTop);
  g.SetColor(eng::kWhite);
}

void oPlayerSpawnPoint::OnDraw() {
  if (_respawn_timestamp <= 0) return;
  ++frame_elapsed;
  eng::Graphics& g = world().graphics();
  if (debug_radius > 0) {
    g.SetColor(eng::MakeColor(255, 0, 0));
    g.DrawCircle(x, y, debug_radius, true);
    g.SetColor(eng::kWhite);
  }
  // One pulse every 4 s.
  const double r = 30 + 10 * std::sin(knet_current_time(world()) / 1000 * std::numbers::pi / 2);
  DrawIndicator(x, y, r);
  // Leaving on the left, it slides in on the right.
  if (drift_mode && x <= drift_radius) DrawIndicator(x + PLAY_FIELD_WIDTH, y, r);
}
