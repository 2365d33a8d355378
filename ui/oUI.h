// The widget base: a four-state activation machine that slides and fades a
// widget in and out and reports each state on the namespace oUI; an anchored
// layout from the 552 x 414 design canvas onto the interface; the widget's
// sprite drawn into UI surface 0. Texts, touches and the pop-in scale curve
// come with the rest of the interface framework.
#pragma once

#include <array>
#include <string>

#include "core/helper_fn.h"
#include "core/twerp.h"
#include "engine/graphics.h"
#include "engine/instance.h"

inline constexpr int UI_STATE_ACTIVE = 0;
inline constexpr int UI_STATE_DEACTIVATING = 1;
inline constexpr int UI_STATE_HIDDEN = 2;
inline constexpr int UI_STATE_ACTIVATING = 3;

// Raised on the namespace oUI with the widget as sender, id = the state entered.
inline constexpr int EV_UI_ACTIVE = 0;
inline constexpr int EV_UI_DEACTIVATING = 1;
inline constexpr int EV_UI_INACTIVE = 2;
inline constexpr int EV_UI_ACTIVATING = 3;

// User events 1 to 3 (0 and 4 are in ui_element_fn.h).
inline constexpr int UI_USER_DRAW_SPRITE = 1;
inline constexpr int UI_USER_DRAW_TEXT = 2;
inline constexpr int UI_USER_REFRESH_TEXT = 3;

// The design canvas the widgets are placed on.
inline constexpr double DESIGN_WIDTH = UI_CANVAS_WIDTH;
inline constexpr double DESIGN_HEIGHT = UI_CANVAS_HEIGHT;

class oUI : public eng::Instance {
  ENG_OBJECT(oUI, eng::Instance)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDraw() override;
  // The depth rule, then the widget's own room start (children run this first).
  void OnRoomStart() override;
  // UI_USER_LAYOUT places the widget, UI_USER_DRAW_SPRITE draws its sprite into
  // the current target, UI_USER_RESIZE refreshes its text. Children that
  // override one run the base after their own part.
  void OnUserEvent(int number) override;

  // Hooks.
  virtual void AfterSetPosition() {}
  // Run when the widget has entered a state, before the event is raised.
  virtual void OnUIStateChanged(int new_state) {}

  void SetUIOffset(double x, double y);

  // --- Placement and layout.
  int anchor = 0;  // 0-2 top, 3-5 middle, 6-8 bottom; left, centre, right; 9 as 0
  double ui_offset_x = 0, ui_offset_y = 0;
  double width = 0, height = 0;
  std::array<double, 2> active_pos{0, 0};
  std::array<double, 2> inactive_offset{0, 0};
  int inactive_offset_type = 1;  // 0 none, 1 above, 2 below, 3 left, 4 right
  double last_xstart = 0, last_ystart = 0;
  double spr_offset_x = 0, spr_offset_y = 0;

  // --- Activation.
  int state = UI_STATE_HIDDEN;
  int last_state = UI_STATE_HIDDEN;
  double timer = 0;
  double time_delay = 0;
  double active_time_len = 0.5;
  double deactive_time_len = 0.2;
  int activate_ease = EASE_OUT_BACK;
  int activate_alpha_ease = EASE_IN_SINE;
  int deactivate_alpha_ease = EASE_IN_SINE;
  int deactivate_ease = EASE_IN_BACK;  // for children; the base does not move a hiding widget
  double max_image_alpha = 1;
  bool is_activate_independent = false;
  bool is_debug_display = false;
  std::string layer_name;  // empty: made without a layer
  double layer_depth_offset = 0;
  double layer_depth_original = 0;

  // --- Input and looks.
  bool display_only = false;
  double pressed_offset_y = 0;
  bool is_disabled = false;
  eng::Color blend_normal = eng::kWhite;
  eng::Color blend_disabled = eng::MakeColor(128, 128, 128);
  double start_image_speed = 1;

 protected:
  void Layout();
  void DrawOwnSprite();
};

// Switches a widget on or off through its machine (a hidden widget starts to
// show, a fading one comes back at once; a showing one starts to fade, one
// still sliding in hides at once).
void ui_element_toggle_active(oUI& widget, bool on);
// The same for the calling instance, when it is a widget.
void ui_element_toggle_active(bool on);
