// The camera: decides the logical resolution from the display's aspect,
// scales the rendered frame up to the display, composes it with the three UI
// surfaces, follows the local avatar and shakes on request. Lives across rooms.
#pragma once

#include <optional>

#include "core/helper_fn.h"
#include "engine/instance.h"

struct CamSize {
  int width = 0, height = 0;
};
// The logical size for a display: its own size when lower than 414 px, else
// 414 px high for 16:9 and wider, 520 for 4:3, in proportion between.
CamSize CamLogicalSize(int display_width, int display_height);

class oCam : public eng::Instance {
  ENG_OBJECT(oCam, eng::Instance)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  void OnRoomStart() override;
  void OnAlarm(int index) override;
  void OnUserEvent(int number) override;
  void OnEarlyUpdate() override;
  void OnLateUpdate() override;
  void OnPreDraw() override;
  void OnPostDraw() override;

  // Starts (or restarts) a shake at full strength.
  void DoShake();
  // A new sprite of the composed frame at display resolution (origin top-left),
  // or -4 when its drawing surface could not be made.
  int GetScreenshot();

  // The view's top-left corner in the room.
  double view_x = 0, view_y = 0;

  double current_width = UI_CANVAS_WIDTH, current_height = UI_CANVAS_HEIGHT;
  double display_width = UI_CANVAS_WIDTH, display_height = UI_CANVAS_HEIGHT;
  double desktop_test_width = DESKTOP_DISPLAY_WIDTH, desktop_test_height = DESKTOP_DISPLAY_HEIGHT;
  std::optional<double> _follow_x, _follow_y;
  double _follow_epsilon = 2;
  double _shake_magnitude = 6;
  double _shake_length = 60;
  double _shake_remain = 0;
  double _shake_xoff = 0, _shake_yoff = 0;
  double texel_width = 1.0 / UI_CANVAS_WIDTH, texel_height = 1.0 / UI_CANVAS_HEIGHT;
  bool ui_surf0_blendenable = true;

  // The display the logical size is computed from: the device's on phones,
  // the test size on desktop. Tests set a device size to play a phone.
  std::optional<CamSize> device_display;

 private:
  void Compose();
  void ApplySizes();
  // Gives the interface surfaces the current logical and display sizes.
  void HandSizes();
};

// Start the first camera's shake, or set its `ui_surf0_blendenable`; nothing
// when no camera exists.
void ScreenShake();
void set_ui_surf0_blendenable(bool on);
