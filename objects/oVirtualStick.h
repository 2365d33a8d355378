// The invisible touch sticks: a finger put down anywhere in a stick's region
// becomes its anchor, and moving away from the anchor gives a direction.
// Regions are fractions of the interface area; touches 0 and 1 count, and a
// claim table keeps one touch on at most one stick. The move stick steers the
// avatar; the second stick's outputs nothing reads.
#pragma once

#include <array>
#include <optional>

#include "engine/graphics.h"
#include "engine/instance.h"

// Per touch number: 0 free, 1 claimed by a stick. Per world:
// world.Get<VirtualStickClaims>(); every stick's creation frees both.
struct VirtualStickClaims {
  std::array<int, 2> device_status{0, 0};
};

class oVirtualStick : public eng::Instance {
  ENG_OBJECT(oVirtualStick, eng::Instance)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  // User event 0: the region in interface pixels from the fractions.
  void OnUserEvent(int number) override;
  void OnDrawGui() override;

  bool tracking() const { return tracking_device >= 0; }

  int max_device = 2;
  int tracking_device = -1;
  int tracking_frame_count = 0;
  int no_cross_frames = 2;
  std::optional<double> ax, ay;  // anchor, interface px
  std::optional<double> dx, dy;  // touch now
  double dead_radius = 0;
  double fire_distance = 15;
  int axis_x = 0, axis_y = 0;
  std::optional<double> axis_dir;  // degrees, this frame only
  // Left, top, width, height as fractions of the interface; an undefined
  // one keeps 0 for the corner and the whole size for the extent.
  std::optional<double> tx_percentage = 0, ty_percentage = 0, tw_percentage = 0.5,
                        th_percentage = 1;
  double tx = 0, ty = 0, tw = 0, th = 0;
  eng::Color debug_color = eng::kBlack;
  double debug_inner_radius = 15, debug_outer_radius = 20;
  bool debug = false;

 protected:
  void LetGo();
  bool InRegion(double px, double py) const;
};

// What both sticks add: the outputs the avatar reads, the repeat of the last
// direction and the tap, alike for both sticks.
class VsOutputStick : public oVirtualStick {
  ENG_OBJECT(VsOutputStick, oVirtualStick)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;

  bool up = false, down = false, left = false, right = false, tap = false;
  double auto_timer = 0;
  double auto_interval = -1;
  bool auto_firing = false;
  bool au = false, ad = false, al = false, ar = false;
  double direction_timestamp = 0;  // wall-clock ms
  double tap_timer = 0;            // seconds
  double max_tap_time = 0.2;

 protected:
  // Where the anchor goes once an axis fired.
  virtual void MoveAnchor() {}
};

class oVS_Move : public VsOutputStick {
  ENG_OBJECT(oVS_Move, VsOutputStick)
 public:
  void OnCreate() override;

 protected:
  // Trails the finger at 14 px once it is 16 px or more away.
  void MoveAnchor() override;
};

class oVS_Attack : public VsOutputStick {
  ENG_OBJECT(oVS_Attack, VsOutputStick)
 public:
  void OnCreate() override;

 protected:
  // Jumps onto the finger.
  void MoveAnchor() override;
};

// User event 0 on every stick: the regions follow the interface size.
void update_vs_stick_tracking_area();
