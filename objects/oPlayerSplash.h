// The knock-out effect: six circles burst out from where the player fell and
// fly, spinning, to where the player comes back. In a boss fight it stops at
// its widest point, after half its time.
#pragma once

#include "core/helper_fn.h"
#include "engine/instance.h"

class oPlayerSplash : public eng::Instance {
  ENG_OBJECT(oPlayerSplash, eng::Instance)
 public:
  void OnCreate() override;
  void OnPreDraw() override;
  void OnDraw() override;
  void OnPostDraw() override;

  double circle_init_distance = 8;
  double circle_max_distance = 250;
  int circle_count = 6;
  double circle_angle = 60;
  double circle_radius = 10;
  double anime_time = 2000;  // ms
  double anime_timestamp = 0;
  double src_x = 0, src_y = 0;
  double dst_x = 0, dst_y = 0;  // set by the creator, then follows the player
  int player_idx = -1;
  bool do_half_anim = false;
  int draw_sprite_idx = -1;

  // This frame's look.
  double progress = 0;
  double distance = 0, spin = 0, radius = 0;

 private:
  double Now() const;
  void FollowPlayer();
};
