/*
 * Drives the local avatar from input to knock-out, and defines how an avatar is drawn and sent.
 * Each update rebuilds the position from a base coordinate and a queue of stamped moves; while the
 * game runs it then reads input, claims items and handles the dash. Movement follows, and hazards
 * are tested unless the avatar is invincible. Lost health leads to a respawn request, an event and
 * destruction, and the removal leaves a splash. Timers use game time while moves are stamped with
 * network time, so the two must not be compared. The static functions take a plain instance, so
 * the same code can serve avatars of another type.
 */
#include "objects/oPlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/audio_fn.h"
#include "core/init.h"
#include "core/kvle_events.h"
#include "core/oGameEvents.h"
#include "engine/collision.h"
#include "engine/input.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "flow/game_fn.h"
#include "hostiles/oObstacle.h"
#include "net/knet_codecs.h"
#include "net/knet_entity.h"
#include "net/knet_protocol.h"
#include "net/knet_tables.h"
#include "net/knet_time.h"
#include "net/oknet_game.h"
#include "objects/collector.h"
#include "objects/dash_calls.h"
#include "objects/game_emit.h"
#include "objects/oCam.h"
#include "objects/oClock.h"
#include "objects/oCoin.h"
#include "objects/oCollectible.h"
#include "objects/oPlayerSplash.h"
#include "objects/oVirtualStick.h"
#include "objects/progress_calls.h"
#include "objects/psp_fn.h"
#include "objects/scoreboard_calls.h"
#include "services/item_fn.h"

ENG_REGISTER(oPlayer);

namespace {
[[maybe_unused]] const bool state_types_registered = [] {
  knet_register_state_types("oPlayer", player_state_types());
  return true;
}();

double GameNow() {
  return knet_game_time(0);
}

void ItemEffect(eng::World& w, int item) {
  // The handler is optional; with none set the effect is simply left out.
  if (const auto& effect = w.Get<ProgressCalls>().DoItemUIEffect) effect(item);
}

double Sign(double v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The charge icons' own colours and their warning look.
const std::vector<eng::ColorReplacement>& WarningIconColors() {
  static const std::vector<eng::ColorReplacement> pairs = {
      {eng::MakeColor(102, 102, 102), 1, eng::MakeColor(255, 0, 0), 1},
      {eng::MakeColor(204, 204, 204), 1, eng::MakeColor(102, 0, 0), 1},
      {eng::MakeColor(255, 255, 0), 1, eng::MakeColor(255, 179, 0), 1},
  };
  return pairs;
}

}  // namespace

oPlayer* local_avatar() {
  return eng::World::Current().First<oPlayer>();
}

// Used to vet a sprite number that arrives in a received state before it is drawn.
bool oPlayer::IsCharacterSprite(int sprite) {
  if (sprite < 0) return false;
  const std::vector<int>& table = knet_player_sprites();
  return std::find(table.begin(), table.end(), sprite) != table.end();
}

// --- Creation.

void oPlayer::OnCreate() {
  eng::World& w = world();
  const Game_Ctrl* gc = game_ctrl();
  player_index = gc ? gc->my_index : KVL_NONE;
  sprite_index = gc ? gc->my_sprite : w.graphics().FindSprite("s_p01");
  mask_index = w.graphics().FindSprite("s_p01");
  fps_ = w.game_speed();
  _invincible_until_timestamp = GameNow() + _invincible_time_respawn;
  // The base for RebuildPosition: moves count only when their stamp is newer than this one.
  _netcoord = NetCoord(knet_current_time(w), x, y);

  psp_set_player(player_index, id());
  if (player_index >= 0 && player_index <= 3) {
    indicator_color = w.Get<RuqGlobals>().player_colors[static_cast<std::size_t>(player_index)];
  }
  auto value = [&](int item) {
    // Without a game controller the values of level 0 apply, or 0 when the item has none.
    return gc ? gc->GetPlayerItemLevelValue(player_index, item)
              : get_item_lvl_value(item, 0).value_or(0);
  };
  PlayerVFXCreate(*this, player_index);
  SetSpeedUpMax(value(ITEM_DASH_COUNT));
  SetSpeedUpTime(value(ITEM_DASH_TIME));
  SetSpeedUpCooldown(value(ITEM_DASH_COOLDOWN));
  // Must follow SetSpeedUpMax, which only shifts the count by the change in capacity; here the
  // avatar starts with every charge full.
  _speedup_count = _speedup_max;
  ItemEffect(w, ITEM_DASH_COUNT);
  if (scoreboard_game_on(w.Get<ScoreboardCalls>())) try_play_sfx(SFX_PLAYER_SPAWN);
}

void oPlayer::SetSpeedUpMax(double n) {
  if (n == _speedup_max) return;
  // Charges move with the capacity: 1 of 2 becomes 3 of 4, and 1 of 3 becomes 0 of 1 because the
  // count cannot go below zero.
  _speedup_count = std::max(0.0, _speedup_count + (n - _speedup_max));
  _speedup_max = n;
  // The icons are centred on the capacity each time they are drawn.
}

double oPlayer::GetDashCount() const {
  // The charge being refilled counts as a fraction: 1 whole charge with the timer at 1.5 of 6
  // seconds gives 1.25. A refill time of 0 adds nothing and avoids the division.
  const double fill = _speedup_refill_time > 0 ? _speedup_timer / _speedup_refill_time : 0;
  return _speedup_count + clamp01(fill);
}

// --- Update.

void oPlayer::RebuildPosition() {
  NetCoord pos = _netcoord;
  // Runs from the back so that erasing an entry does not shift those still to be visited.
  for (std::size_t i = _netcoord_delta.size(); i-- > 0;) {
    if (_netcoord_delta[i].IsNewerThan(_netcoord.t_)) {
      pos.Add(_netcoord_delta[i]);
    } else {
      // Stamped before the base: the network clock stepped back.
      _netcoord_delta.erase(_netcoord_delta.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Folds the oldest moves into the base and advances its stamp, which keeps the queue short
  // without changing the sum. With room for two, base 100 and moves 2, 3, 4 become base 102 and
  // moves 3, 4; the position is 109 both ways.
  while (static_cast<int>(_netcoord_delta.size()) > _netcoord_delta_max) {
    _netcoord.Add(_netcoord_delta.front());
    _netcoord.t_ = _netcoord_delta.front().t_;
    _netcoord_delta.erase(_netcoord_delta.begin());
  }
  x = pos.x_;
  y = pos.y_;
}

// A missing controller or unset callback does not hold the avatar back; each check counts only if
// its source is there. A dash control being dragged stops input as well.
bool oPlayer::GameRunsForAvatar() const {
  if (const Game_Ctrl* gc = game_ctrl()) {
    if (!gc->in_game || !gc->is_game_started || gc->is_game_over || gc->fade_to_room != FADE_NONE)
      return false;
  }
  const auto& sb = world().Get<ScoreboardCalls>();
  if (sb.IsGameRunning && !sb.IsGameRunning()) return false;
  const auto& dash = world().Get<DashControlCalls>();
  return !(dash.IsDashDragging && dash.IsDashDragging());
}

void oPlayer::ReadInput() {
  const eng::Input& in = world().input();
  // The keys count only together with a move stick.
  if (const oVS_Move* stick = world().First<oVS_Move>()) {
    up = stick->up || in.KeyHeld(eng::kKeyUp);
    down = stick->down || in.KeyHeld(eng::kKeyDown);
    left = stick->left || in.KeyHeld(eng::kKeyLeft);
    right = stick->right || in.KeyHeld(eng::kKeyRight);
    axis_dir_ = stick->axis_dir;
  }
  // ui_attack holds a button press until this read and is cleared right after, so one press asks
  // for one dash. The key counts on its press, not while it is held.
  attack = ui_attack || in.KeyPressed(eng::kKeySpace);
  ui_attack = false;
}

void oPlayer::RefillAndDash(double now) {
  if (_speedup_count < _speedup_max) {
    _speedup_timer += world().delta_time_us() / 1e6;
    if (_speedup_timer >= _speedup_refill_time) {
      // The surplus is kept, so refills do not drift with the frame rate: a 4 second refill
      // reaching 4.01 leaves 0.01 for the next charge. At most one charge is added per frame.
      _speedup_timer -= _speedup_refill_time;
      _speedup_count += 1;
    }
  }
  if (!attack) return;
  if (CanDash()) {
    try_play_sfx(SFX_DASH);
    if (const auto& burst = world().Get<DashControlCalls>().DashButtonBurst) burst();
    _attack_timestamp = now;
    // Speed and protection end together, and OnUpdate works out _invincible after this call, so a
    // dash protects in the very frame it starts.
    _speedup_until = _invincible_until_timestamp = now + _speedup_time;
    _speedup_count -= 1;
    player_part_dash_burst();
    game_event_emit(KNET_EVENT_PLAYER_DASH,
                    {now, _speedup_time, static_cast<double>(player_index)});
    kvle_dispatchEvent(EV_GAME_DASH, {}, oGameEvents::StaticType(), this);
  }
  _speedup_failed_timestamp = now;
  _speedup_failed_indication_time = _speedup_count > 0
                                        ? _attack_timestamp + _attack_cooldown - now
                                        : (_speedup_refill_time - _speedup_timer) * 1000;
}

void oPlayer::Move(double now) {
  // 240 pixels a second scaled by the frame's length: a frame of 16,667 microseconds moves 4
  // pixels.
  double speed = 240 * world().delta_time_us() / 1e6;
  if (now <= _speedup_until && _speedup_time > 0) {
    // The boost fades with the square of the remaining time: double speed at the start, 1.25 times
    // halfway, normal at the end. The test above keeps a dash time of 0 out of the division.
    const double m = std::clamp((_speedup_until - now) / _speedup_time, 0.0, 1.0);
    speed *= 1 + m * m;
  }
  // Opposite directions cancel, so left and right held together give 0.
  const int h = static_cast<int>(right) - static_cast<int>(left);
  const int v = static_cast<int>(down) - static_cast<int>(up);
  std::optional<double> dir;
  if (h != 0 || v != 0) {
    const eng::Input& in = world().input();
    const bool key = in.KeyHeld(eng::kKeyUp) || in.KeyHeld(eng::kKeyDown) ||
                     in.KeyHeld(eng::kKeyLeft) || in.KeyHeld(eng::kKeyRight);
    if (key) {
      // Degrees run counter-clockwise from the right while y grows downwards, hence the minus here
      // and in the y step below. Up alone is 90, up and right 45; going by angle keeps diagonals
      // at the same speed as straight moves.
      dir = std::atan2(-v, h) * 180 / std::numbers::pi;
    } else if (axis_dir_) {
      // The last stick angle is remembered for frames in which the stick reports a direction but
      // no exact angle. Held keys take precedence over both.
      dir = _stick_dir = axis_dir_;
    } else {
      dir = _stick_dir;
    }
  }
  const double ox = x, oy = y;
  if (dir) {
    const double rad = *dir * std::numbers::pi / 180;
    x += std::cos(rad) * speed;
    y -= std::sin(rad) * speed;
  }
  // The inner max keeps the upper bound from falling below 16 in a tiny room, where std::clamp
  // would be undefined.
  x = std::clamp(x, 16.0, std::max(16.0, world().room_width() - 16));
  y = std::clamp(y, 16.0, std::max(16.0, world().room_height() - 16));
  // Queues the distance really covered after clamping. Without the entry the step would be lost,
  // since the next RebuildPosition overwrites x and y.
  if (x != ox || y != oy) _netcoord_delta.emplace_back(knet_current_time(world()), x - ox, y - oy);
}

void oPlayer::HazardTest(double now) {
  eng::CollisionCircleList(world(), oObstacle::StaticType(), x, y, _collision_radius, hits_, this);
  if (hits_.empty()) {
    if (_collision_timestamp > 0) world().log().Write("That was close. Whew!!");
    // Losing all contact resets the timer, so brief touches do not add up.
    _collision_timestamp = -1;
    return;
  }
  for (eng::Instance* inst : hits_) {
    if (!static_cast<oObstacle*>(inst)->Harmful()) continue;
    if (_collision_timestamp <= 0) _collision_timestamp = now;
    // Contact has to last for the tolerance before it hurts: with a tolerance of 50, a touch first
    // seen at 1000 does damage at the first test from 1050 on. The loop returns after the first
    // harmful obstacle, so several at once count as one.
    if (now - _collision_timestamp >= _collision_tolerance) {
      _collision_timestamp = -1;
      TakeDamage(1);
    }
    return;
  }
}

void oPlayer::OnUpdate() {
  RebuildPosition();
  // Taken after the rebuild, so the facing below depends on this frame's own step and not on
  // corrections to the position.
  const double old_x = x;
  // Cleared every frame, so while the game is held Move finds no direction and just keeps the
  // avatar inside the room.
  up = down = left = right = attack = false;
  axis_dir_.reset();
  const double now = GameNow();
  const bool runs = GameRunsForAvatar();
  if (runs) {
    ReadInput();
    Collect(oCollectible::StaticType(), _collection_radius);
    Collect(oCoin::StaticType(), _collection_radius);
    // Hammers take claims the same way, once they are built.
    if (const eng::TypeInfo* t = eng::TypeRegistry::Find("oHammer"))
      Collect(*t, _collection_radius);
    Collect(oClock::StaticType(), _collection_radius);
    RefillAndDash(now);
  }
  Move(now);
  // The view follows the avatar all through the game, before the first wave
  // too: the field is larger than the view, and a view left where the room
  // put it would let the avatar walk out of sight.
  if (runs) {
    if (oCam* cam = world().First<oCam>()) {
      cam->_follow_x = x;
      cam->_follow_y = y;
    }
  }
  _invincible = now <= _invincible_until_timestamp;
  if (!_invincible) {
    HazardTest(now);
    // The hazard test may have destroyed the avatar; nothing more may be done for it then.
    if (!alive()) return;
    player_part_tail_burst(_part_tail_pt);
  } else {
    player_part_tail_burst(_part_dash1_pt);
    ItemEffect(world(), ITEM_DASH_COOLDOWN);
    ItemEffect(world(), ITEM_DASH_TIME);
  }
  // Moving right gives -1. A new direction is only noted at first and the sprite turns on the next
  // moving frame that agrees, so a single frame of jitter does not flip it.
  const double s = -Sign(x - old_x);
  if (s != 0) {
    if (s != player_dir) {
      player_dir = s;
    } else {
      image_xscale = s;
    }
  }
}

void oPlayer::Collect(const eng::TypeInfo& type, double radius) {
  eng::CollisionCircleList(world(), type, x, y, radius, hits_, this);
  for (eng::Instance* inst : hits_) {
    auto* c = dynamic_cast<Claimable*>(inst);
    // The first claim stands: an item that already has a collector is left alone.
    if (c && c->_collector_index == COLLECTOR_NONE) c->_collector_index = player_index;
  }
}

// --- Knock-out.

void oPlayer::TakeDamage(double amount) {
  const double now = GameNow();
  if (now <= _invincible_until_timestamp) return;
  const double before = _health;
  _health -= amount;
  if (_health > 0) {
    _invincible_until_timestamp = now + _invincible_time_damaged;
    return;
  }
  // Health was already used up, so the knock-out below runs just once.
  if (before <= 0) return;
  eng::World& w = world();
  const Game_Ctrl* gc = game_ctrl();
  // Divided by 100 and cut to a whole number: a value of 2550 gives 25. Without a controller it is
  // 30.
  const double tenths =
      gc ? std::trunc(gc->GetPlayerItemLevelValue(gc->my_index, ITEM_RESPAWN_TIME) / 100) : 30;
  const auto& sb = w.Get<ScoreboardCalls>();
  const bool drift = sb.IsInBossMode && sb.IsInBossMode();
  if (psp_try_respawn(player_index, now, tenths, x, y, drift, true) && !drift) {
    ItemEffect(w, ITEM_RESPAWN_TIME);
  }
  if (drift && is_psp_all_drifting()) {
    // The last one standing: the boss phase is lost, and that says it all.
    if (sb.ToggleBossMode) sb.ToggleBossMode(false, false);
  } else {
    game_event_emit(KNET_EVENT_PLAYER_DEATH,
                    {now, static_cast<double>(player_index), tenths, to_unsigned_x(x),
                     to_unsigned_y(y), drift ? 1.0 : 0.0});
  }
  // Comes last because the event above still needs the position. OnDestroy then leaves the splash.
  w.Destroy(this);
}

// --- Removal.

void oPlayer::PlayerRemoval(const eng::Instance& self, int player_index) {
  if (player_index == KVL_NONE) return;
  eng::World& w = self.world();
  if (!scoreboard_game_on(w.Get<ScoreboardCalls>())) return;
  double tx = self.x, ty = self.y;
  // The splash starts at the body and heads for the slot's known position; with none known, its
  // target is where it started.
  if (const auto at = psp_position(player_index)) {
    tx = (*at)[0];
    ty = (*at)[1];
  }
  auto* splash = w.Create<oPlayerSplash>(self.x, self.y, self.depth);
  splash->player_idx = player_index;
  splash->dst_x = tx;
  splash->dst_y = ty;
  try_play_sfx(SFX_PLAYER_DOWN);
}

void oPlayer::OnDestroy() {
  PlayerRemoval(*this, player_index);
}

void oPlayer::OnCleanUp() {
  _netcoord_delta.clear();
  PlayerVFXDestroy();
}

// --- Entity events.

void oPlayer::AvatarEntityInit(const eng::TypeInfo& type, EntityState& st) {
  knet_entity_declare(st, type, PLAYER_STATE_INTERVAL);
}

void oPlayer::AvatarEntitySnapshot(const eng::Instance& self, int player_index, EntityState& st) {
  // A missing sprite, -1, is sent as 0. The order must match the registered state types.
  st.state_values = {to_unsigned_x(self.x), to_unsigned_y(self.y),
                     static_cast<double>(std::max(self.sprite_index, 0)),
                     static_cast<double>(player_index), knet_current_time(self.world())};
}

void oPlayer::AvatarEntityApply(eng::Instance& self, int& player_index, const EntityState& st) {
  const std::vector<double>& v = st.state_values;
  if (v.size() < 4) return;
  // The index picks a tail, a colour and a spawn point: only a player slot
  // counts, and only the first time.
  const double index = v[3];
  if (player_index == KVL_NONE && index >= 0 && index <= 3 && index == std::floor(index)) {
    player_index = static_cast<int>(index);
  }
  const double spr = v[2];
  // The range is tested before the cast, because converting a NaN or an oversized number to int is
  // undefined. An unknown sprite leaves the current one; position and time are not applied here.
  if (spr >= 0 && spr <= 65535 && IsCharacterSprite(static_cast<int>(spr))) {
    self.sprite_index = static_cast<int>(spr);
  }
}

void oPlayer::EntityInit(EntityState& st) {
  AvatarEntityInit(type(), st);
}

void oPlayer::EntitySnapshot(EntityState& st) {
  AvatarEntitySnapshot(*this, player_index, st);
}

void oPlayer::EntityApply(const EntityState& st, double timestamp) {
  AvatarEntityApply(*this, player_index, st);
}

// --- Drawing.

void oPlayer::OnPreDraw() {
  ++frame_elapsed;
  if (_speedup_failed_timestamp != KVL_NONE &&
      GameNow() > _speedup_failed_timestamp + _speedup_failed_indication_time) {
    _speedup_failed_timestamp = KVL_NONE;
  }
}

void oPlayer::DrawCharacter(const eng::Instance& self, bool invincible, int frame_elapsed,
                            double fps) {
  eng::Graphics& g = self.world().graphics();
  // Both looks animate by the frames drawn, at their sprites' own speeds.
  auto frame_of = [&](int spr) {
    const eng::SpriteDef* def = g.sprite(spr);
    // Converts drawn frames into sprite frames: 30 drawn at 60 a second with a sprite speed of 12
    // give frame 6. An unknown sprite stays on frame 0.
    return def && fps > 0 ? frame_elapsed * def->speed / fps : 0;
  };
  g.DrawSprite(self.sprite_index, frame_of(self.sprite_index), self.x, self.y, self.image_xscale,
               self.image_yscale, self.image_angle, self.image_blend, self.image_alpha);
  if (!invincible) return;
  const int spr = g.FindSprite("s_player_invincible");
  if (spr >= 0) g.DrawSprite(spr, frame_of(spr), self.x, self.y);
}

void oPlayer::DrawChargeIcons() {
  eng::Graphics& g = world().graphics();
  const int spr = g.FindSprite("s_icon_dash_charge");
  if (spr < 0 || _speedup_max <= 0) return;
  const double w = g.SpriteWidth(spr);
  const int frames = g.SpriteFrames(spr);
  const int cap = static_cast<int>(_speedup_max);
  // Centres the row with gaps of 2: three icons of width 10 take 34 pixels and start 17 left of x.
  const double left = x - (w * cap + 2 * (cap - 1)) / 2;
  const double count = GetDashCount();
  if (IsWarningDue()) g.SetReplaceColors(WarningIconColors());
  for (int i = 0; i < cap; ++i) {
    // Each icon shows its own share of the count: with 1.4 charges and five frames, the icons show
    // frames 4, 1 and 0.
    const double frame = std::floor((frames - 1) * clamp01(count - i));
    g.DrawSprite(spr, frame, std::round(left + (w + 2) * i), std::round(y - 30));
  }
  // The replacement colours belong to the shared graphics state and would otherwise tint whatever
  // is drawn next.
  if (IsWarningDue()) g.ResetReplaceColors();
}

void oPlayer::DrawIndicator() {
  eng::Graphics& g = world().graphics();
  const int border = g.FindSprite("s_player_indicator_border");
  const int fill = g.FindSprite("s_player_indicator");
  if (fill < 0) return;
  const std::optional<eng::Box> box = eng::CollisionBox(*this);
  const double px = x - g.SpriteWidth(fill) / 2.0;
  // Sits 10 pixels under the collision box, or under y when there is no box.
  const double py = (box ? box->bottom : y) + 10;
  g.DrawSprite(border, frame_elapsed, px, py);
  g.DrawSprite(fill, frame_elapsed, px, py, 1, 1, 0, indicator_color);
}

void oPlayer::OnDraw() {
  DrawCharacter(*this, _invincible, frame_elapsed, fps_);
  DrawChargeIcons();
  DrawIndicator();
}
