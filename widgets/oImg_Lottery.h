// The lottery machine's pieces: the machine, its glass window of drifting
// question marks, the gift boxes, the box that drops out, the spotlight with
// the white flash, and the two short effects (the handle pull, a flying coin).
#pragma once

#include <array>

#include "engine/instance.h"
#include "ui/oUI.h"

// The machine's pieces: display only, on the canvas centre, hidden above.
class oImg_Lottery_piece : public oUI {
  ENG_OBJECT(oImg_Lottery_piece, oUI)
 public:
  void OnCreate() override;
};

class oImg_Lottery_machine : public oImg_Lottery_piece {
  ENG_OBJECT(oImg_Lottery_machine, oImg_Lottery_piece)
 public:
  void OnCreate() override;
};

// A grid of marks drifts behind the shape of the glass. The update works out the row offsets, and
// the draw event composes glass and marks on a private surface.
class oImg_Lottery_2 : public oImg_Lottery_piece {
  ENG_OBJECT(oImg_Lottery_2, oImg_Lottery_piece)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnCleanUp() override;
  void OnUserEvent(int number) override;

  double _spd = 16;
  // The row arrays hold four entries, so _row_num must not go above 4. The column count has no
  // such limit.
  int _row_num = 4, _column_num = 3;
  // Column and row spacing in pixels. The drift wraps on these, so _d_r must match the steps in
  // _row_offset_y_start.
  double _d_c = 40, _d_r = 26;
  double _time_elapsed = 0;
  double _offset_v = 0;
  // Every other row is shifted by 20, half a column, which staggers the marks.
  std::array<double, 4> _row_offset_x_start{0, 20, 0, 20};
  std::array<double, 4> _row_offset_y_start{0, 26, 52, 78};
  std::array<double, 4> _row_offset_x_curr{}, _row_offset_y_curr{};
  // Owned by the glass: made when first drawn and freed in OnCleanUp.
  int surf = KVL_NONE;
};

class oImg_Lottery_box : public oImg_Lottery_piece {
  ENG_OBJECT(oImg_Lottery_box, oImg_Lottery_piece)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnUserEvent(int number) override;

  // Calling it during a shake starts again at full strength. The 4 matches the 4 in the decay
  // step, so a shake lasts _shake_length frames.
  void DoBoxShake() { _shake_remain = 4; }
  // The template's light grey takes `_color_rgb`.
  void DrawBox(double bx, double by, double xs, double ys, double angle);

  eng::Color _color_rgb = eng::MakeColor(255, 33, 117);
  // In frames; OnCreate replaces this with two seconds at the current game speed.
  double _shake_length = 120;
  double _shake_magnitude = 4;
  double _shake_remain = 0;
  double _shake_xoff = 0, _shake_yoff = 0;
};

class oImg_Lottery_box2 : public oImg_Lottery_box {
  ENG_OBJECT(oImg_Lottery_box2, oImg_Lottery_box)
};

// The stages go from DoBoxFall to DoBoxScaleUp and DoBoxBounce, then to StopBoxBounce or
// DoFadeWhite. Reset makes the box ready for another round.
class oImg_Lottery_box_fall : public oImg_Lottery_box {
  ENG_OBJECT(oImg_Lottery_box_fall, oImg_Lottery_box)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnUserEvent(int number) override;

  void Reset();
  void DoBoxFall();
  void DoBoxScaleUp();
  void DoBoxBounce();
  void StopBoxBounce();
  void DoFadeWhite();

  std::array<eng::Color, 4> _colors{eng::MakeColor(255, 33, 117), eng::MakeColor(68, 187, 255),
                                    eng::MakeColor(255, 234, 0), eng::MakeColor(44, 230, 0)};
  // Start time and length in ms of the stage that is running; KVL_NONE means none has started.
  double anim_ts = KVL_NONE, anim_tl = 800;
  double _x_offset = 0, _y_offset_start = -63, _y_offset = -63, _y_offset_end = -47;
  bool _do_anim_fall = false, _do_scale_up = false, _do_bounce = false;
  bool _do_settle = false, _reset_box_position = false, _do_fade_white = false;
  // The pose when the bounce was stopped, from which the settle eases to scale 3 and angle 0.
  double _curr_xscale = 1, _curr_yscale = 1, _curr_angle = 0;
  double box_xscale = 1, box_yscale = 1, box_angle = 0;
  int w_sprite_index = KVL_NONE;
  // Separate timing for the white cover, which fades in while the box settles.
  double w_image_alpha = 0, w_image_ts = 0, w_image_tl = 800;

 private:
  void PickColor();
};

class oImg_spotlight : public oUI {
  ENG_OBJECT(oImg_spotlight, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDrawGui() override;
  void OnUserEvent(int number) override;

  void Reset();
  void DoScaleUp();

  double angle_spd = 30;
  // Opacity of the full-screen white, apart from image_alpha, which applies to the light itself.
  double v_alpha = 0;
  double org_image_scale = 1;
  bool do_scale_up = false;
  double anim_ts = 0, anim_tl = 1100;
  // Interface size as read by Reset; the white rectangle covers this area.
  double vw = 0, vh = 0;
  double light_angle = 0;
};

// Plays the handle twice, then goes.
class oHandleVFX_lottery : public eng::Instance {
  ENG_OBJECT(oHandleVFX_lottery, eng::Instance)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDraw() override;

  // Passes to play and passes completed.
  int _vfx_times = 2, _vfx_idx = 0;
};

// One coin flying into the machine's slot.
class oCoinVFX_lottery : public eng::Instance {
  ENG_OBJECT(oCoinVFX_lottery, eng::Instance)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnDestroy() override;
  void OnDraw() override;

  double init_timestamp = 0, anim_time = 800;
  // First and last frame of the turn, spread over anim_time.
  double org_img_i = 0, target_img_i = 4;
  double start_x = 0, start_y = 0, target_x = 0, target_y = 0;
};
