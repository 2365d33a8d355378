/*
 * Turns received avatar states into a moving, drawn puppet. EntityApply files each state under its
 * sender's time in a list kept newest first. OnUpdate then has Playback set a position slightly in
 * the past, and takes the facing from the step this makes. The handlers of oPlayer run before the
 * puppet's own part, because in EntityApply they deliver the sprite and the player index that
 * OnIndexKnown waits for.
 */
#include "objects/oPlayerNetworked.h"

#include <algorithm>
#include <cmath>

#include "core/audio_fn.h"
#include "engine/world.h"
#include "net/knet_codecs.h"
#include "net/knet_entity.h"
#include "net/knet_time.h"
#include "net/oKVL_GameServer.h"
#include "net/oknet_game.h"
#include "objects/oPlayer.h"
#include "objects/psp_fn.h"
#include "objects/scoreboard_calls.h"

ENG_REGISTER(oPlayerNetworked);

namespace {
// Runs at static initialisation. The puppet uses the avatar's own layout, so the indexes below
// hold: 0 and 1 position, 2 sprite, 3 player index, 4 network time.
[[maybe_unused]] const bool state_types_registered = [] {
  knet_register_state_types("oPlayerNetworked", player_state_types());
  return true;
}();

double Sign(double v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

}  // namespace

void oPlayerNetworked::OnCreate() {
  fps_ = world().game_speed();
  _invincible_until_timestamp = knet_game_time(world(), 0) + _invincible_time_respawn;
  if (scoreboard_game_on(world().Get<ScoreboardCalls>())) try_play_sfx(SFX_PLAYER_SPAWN);
}

// --- Entity events.

void oPlayerNetworked::OnIndexKnown(int before) {
  // Passes once, on the change from no index to a known one; a second pass would create a second
  // pair of emitters.
  if (before != KVL_NONE || player_index == KVL_NONE) return;
  PlayerVFXCreate(*this, player_index);
  psp_set_player(player_index, id());
}

void oPlayerNetworked::EntityInit(EntityState& st) {
  const int before = player_index;
  oPlayer::AvatarEntityInit(type(), st);
  OnIndexKnown(before);
  knet_entity_proxied(*this, EV_ENTITY_INIT);
}

void oPlayerNetworked::EntitySnapshot(EntityState& st) {
  const int before = player_index;
  oPlayer::AvatarEntitySnapshot(*this, player_index, st);
  OnIndexKnown(before);
  if (_netcoord_list.empty()) {
    st.unchanged = true;
    return;
  }
  // What is passed on is the state last received, not where the puppet is.
  const NetCoord* sent = &_netcoord_list.front();
  for (const NetCoord& c : _netcoord_list) {
    if (c.t_ == _netcorrd_timestamp) {
      sent = &c;
      break;
    }
  }
  st.state_values[0] = to_unsigned_x(sent->x_);
  st.state_values[1] = to_unsigned_y(sent->y_);
  st.state_values[4] = sent->t_;
}

void oPlayerNetworked::EntityApply(const EntityState& st, double timestamp) {
  const int before = player_index;
  oPlayer::AvatarEntityApply(*this, player_index, st);
  OnIndexKnown(before);
  knet_entity_proxied(*this, EV_ENTITY_APPLY);
  const std::vector<double>& v = st.state_values;
  if (v.size() < 5) return;
  _netcorrd_timestamp = v[4];
  AddSample(NetCoord(v[4], to_signed_x(v[0]), to_signed_y(v[1])));
}

bool oPlayerNetworked::AddSample(const NetCoord& sample) {
  std::vector<NetCoord>& list = _netcoord_list;
  // With 1160, 1080 and 1000 held, a late 1100 goes in between 1160 and 1080, while 1000 or older
  // is dropped.
  if (!list.empty() && sample.t_ <= list.back().t_) return false;
  auto at =
      std::find_if(list.begin(), list.end(), [&](const NetCoord& c) { return c.t_ < sample.t_; });
  list.insert(at, sample);
  if (list.size() > PUPPET_SAMPLE_MAX) list.pop_back();
  return true;
}

// --- Playback.

void oPlayerNetworked::Playback(double now) {
  std::vector<NetCoord>& list = _netcoord_list;
  if (list.empty()) return;
  if (list.size() == 1) {
    if (!list[0].reached_) {
      x = list[0].x_;
      y = list[0].y_;
      list[0].reached_ = true;
    }
    return;
  }
  const bool direct = player_index == 0 || knet_is_host();
  // With samples at 1000, 1080 and 1160 and the direct delay, now = 1310 gives s = 1110: target
  // 1160, source 1080, p = 30 / 80 = 0.375. Beyond the newest sample p is clamped to 1, so the
  // puppet stops there instead of running on.
  const double s = now - (direct ? PUPPET_DELAY_DIRECT : PUPPET_DELAY_RELAYED);
  std::size_t target = 0, source = 1;
  if (s <= list[0].t_) {
    // The oldest sample not older than s, and the one just before it in time.
    target = source = list.size() - 1;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].t_ >= s) {
        target = source = i;
      } else {
        source = i;
        break;
      }
    }
  }
  NetCoord& tgt = list[target];
  if (tgt.reached_) return;
  const NetCoord& src = list[source];
  const double g = tgt.t_ - src.t_;
  // g is 0 when no held sample is older than s; p = 0 then keeps the puppet at the oldest one.
  const double p = g > 0 ? std::clamp((s - src.t_) / g, 0.0, 1.0) : 0;
  x = src.x_ + (tgt.x_ - src.x_) * p;
  y = src.y_ + (tgt.y_ - src.y_) * p;
  if (p < 1) return;
  tgt.reached_ = true;
  // Older samples play no part any more.
  if (list.size() > 2) {
    // The source is the entry right after the target here, so the target stays, and at least two
    // samples remain.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(source, 2)),
               list.end());
  }
}

void oPlayerNetworked::OnUpdate() {
  const double old_x = x, old_y = y;
  Playback(knet_current_time(world()));
  _invincible = knet_game_time(world(), 0) <= _invincible_until_timestamp;
  player_part_tail_burst(_invincible ? _part_dash1_pt : _part_tail_pt);
  // The sign is flipped: a move to the right gives -1. image_xscale follows only when two moves in
  // a row go the same way, so a single step back does not mirror the sprite.
  const double s = -Sign(x - old_x);
  // A jump (a respawn far away, a stall caught up) does not turn it.
  if (s != 0 && std::hypot(x - old_x, y - old_y) <= 50) {
    if (s != player_dir) {
      player_dir = s;
    } else {
      image_xscale = s;
    }
  }
}

void oPlayerNetworked::OnDestroy() {
  oPlayer::PlayerRemoval(*this, player_index);
}

void oPlayerNetworked::OnCleanUp() {
  _netcoord_list.clear();
  PlayerVFXDestroy();
}

void oPlayerNetworked::OnPreDraw() {
  ++frame_elapsed;
}

void oPlayerNetworked::OnDraw() {
  if (sprite_index < 0) return;
  oPlayer::DrawCharacter(*this, _invincible, frame_elapsed, fps_);
}
