/*
 * Animates a ring of circles from the knock-out place to the player. OnPreDraw computes the frame
 * from the elapsed time, OnDraw paints it, and OnPostDraw ends the effect after the last picture
 * is out.
 */
#include "objects/oPlayerSplash.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/audio_fn.h"
#include "engine/world.h"
#include "net/oknet_game.h"
#include "objects/player_fn.h"
#include "objects/scoreboard_calls.h"

ENG_REGISTER(oPlayerSplash);

double oPlayerSplash::Now() const {
  return knet_game_time(world(), anime_timestamp);
}

void oPlayerSplash::OnCreate() {
  anime_timestamp = knet_game_time(world(), 0);
  // Until the creator or FollowPlayer sets a target, the effect stays in place.
  src_x = dst_x = x;
  src_y = dst_y = y;
  const auto& sb = world().Get<ScoreboardCalls>();
  do_half_anim = sb.IsInBossMode && sb.IsInBossMode();
  draw_sprite_idx =
      world().graphics().FindSprite(do_half_anim ? "s_player_splash_boss" : "s_player_splash");
  try_play_sfx(SFX_PLAYER_DOWN);
}

void oPlayerSplash::FollowPlayer() {
  if (const auto at = player_find_position(player_idx)) {
    dst_x = (*at)[0];
    dst_y = (*at)[1];
  }
}

void oPlayerSplash::OnPreDraw() {
  progress = std::clamp((Now() - anime_timestamp) / anime_time, 0.0, 1.0);
  // q falls from 1 to 0 at half time and rises again. At progress 0.25 it is 0.5: distance 129,
  // spin 75 degrees, radius 15. At 0.5 the circles are 250 px out with radius 0.
  const double q = std::abs(progress - 0.5) * 2;
  distance = circle_max_distance - q * (circle_max_distance - circle_init_distance);
  spin = circle_angle * q * q * 5;
  radius = circle_radius * q * 3;
  FollowPlayer();
  x = src_x + (dst_x - src_x) * progress;
  y = src_y + (dst_y - src_y) * progress;
}

void oPlayerSplash::OnDraw() {
  if (draw_sprite_idx < 0) return;
  eng::Graphics& g = world().graphics();
  const double scale = radius * 3 / 40;
  for (int i = 0; i < circle_count; ++i) {
    // Subtracting the sine turns the angles counterclockwise, as y grows downwards.
    const double a = (i * circle_angle + spin) * std::numbers::pi / 180;
    g.DrawSprite(draw_sprite_idx, i, x + distance * std::cos(a), y - distance * std::sin(a), scale,
                 scale);
  }
}

void oPlayerSplash::OnPostDraw() {
  const double now = Now();
  const bool half_done = do_half_anim && now >= anime_timestamp + anime_time / 2;
  const bool arrived = x == dst_x && y == dst_y && now >= anime_timestamp + anime_time;
  if (half_done || arrived) world().Destroy(this);
}
