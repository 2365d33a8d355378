// What a boss's body leaves where it dies, and the boss music. The end
// effects are cosmetic, made by each device for itself and timed on its own
// millisecond clock, not the game clock.
#pragma once

#include <array>
#include <vector>

#include "core/helper_fn.h"
#include "engine/instance.h"

// Both families' common part: the picture, its shadow and the eyes.
class BossEndVFX : public eng::Instance {
 public:
  void OnDraw() override;

  double init_timestamp = 0;
  double delay_time = 0;
  double anim_time = 0;
  bool is_particle_start = false;
  double _shadow_y_offset = 4;
  std::vector<std::array<double, 2>> _eye_offset_list;
  int _eye_sprite = 484;
  int _part_frame_interval = 20;
  int _part_frame_max = 80;
  std::vector<int> _part_pts;
  int _part_total = 5;
  double _part_pe_w = 900, _part_pe_h = 520;

 protected:
  // The blast sound and the emitter, once.
  void StartParticles();
  // The eyes' y scale (-1: upside down).
  virtual double EyeYScale() const { return 1; }
  // The picture shown: the boss body's.
  int picture_ = -1;
};

// The defeat family: the music fades, the picture blinks ever faster, then
// bursts over the whole field.
class oCloud_XL_VFX_1 : public BossEndVFX {
  ENG_OBJECT(oCloud_XL_VFX_1, BossEndVFX)
 public:
  void OnCreate() override;
  void OnUpdate() override;

  double blink_ts = 0;
  double blink_interval = 150;
  int blink_count = 0;
};
class oWind_XL_VFX_1 : public oCloud_XL_VFX_1 {
  ENG_OBJECT(oWind_XL_VFX_1, oCloud_XL_VFX_1)
 public:
  void OnCreate() override;
};
class oFireBall_XL_VFX_1 : public oCloud_XL_VFX_1 {
  ENG_OBJECT(oFireBall_XL_VFX_1, oCloud_XL_VFX_1)
 public:
  void OnCreate() override;
};

// The failure family: a small burst and a fade with the eyes upside down.
class oCloud_XL_VFX_2 : public BossEndVFX {
  ENG_OBJECT(oCloud_XL_VFX_2, BossEndVFX)
 public:
  void OnCreate() override;
  void OnUpdate() override;

  double anim_ts = 0;

 protected:
  double EyeYScale() const override { return -1; }
};
class oWind_XL_VFX_2 : public oCloud_XL_VFX_2 {
  ENG_OBJECT(oWind_XL_VFX_2, oCloud_XL_VFX_2)
 public:
  void OnCreate() override;
};
class oFireBall_XL_VFX_2 : public oCloud_XL_VFX_2 {
  ENG_OBJECT(oFireBall_XL_VFX_2, oCloud_XL_VFX_2)
 public:
  void OnCreate() override;

 protected:
  double EyeYScale() const override { return 1; }
};

// The boss intro once, then the boss loop.
class oBossMusicPlay : public eng::Instance {
  ENG_OBJECT(oBossMusicPlay, eng::Instance)
 public:
  void OnCreate() override;
  void OnUpdate() override;

  double init_timestamp = 0;
  int intro_music = 0;
  int loop_music = 0;
  double inro_sound_length = 0;  // seconds
};
