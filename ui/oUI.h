// The widget base: a four-state activation machine that slides and fades a
// widget in and out and reports each state on the namespace oUI; an anchored
// layout from the 552 x 414 design canvas onto the interface; the widget's
// sprite and number text drawn into UI surface 0 and its localised text into
// UI surface 1 at display resolution; a touch area with a short press dip and
// an optional pop-in scale curve.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// Alignments of `_halign`/`_valign` and the number text's.
inline constexpr int UI_ALIGN_LEFT = 0, UI_ALIGN_CENTER = 1, UI_ALIGN_RIGHT = 2;
inline constexpr int UI_ALIGN_TOP = 0, UI_ALIGN_MIDDLE = 1, UI_ALIGN_BOTTOM = 2;

class oUI : public eng::Instance {
  ENG_OBJECT(oUI, eng::Instance)
 public:
  // The alarm whose expiry refreshes the text one frame after creation;
  // children keep their own timers clear of it.
  static constexpr int kTextRefreshAlarm = eng::Instance::kAlarmCount - 1;

  void OnCreate() override;
  void OnUpdate() override;
  void OnDraw() override;
  void OnAlarm(int index) override;
  // The depth rule, then the widget's own room start (children run this first).
  void OnRoomStart() override;
  // UI_USER_LAYOUT places the widget, UI_USER_DRAW_SPRITE draws its sprite and
  // number text into the current target, UI_USER_DRAW_TEXT its text,
  // UI_USER_REFRESH_TEXT recomputes font, text and measures, UI_USER_RESIZE
  // refreshes the text. Children that override one run the base after their
  // own part.
  void OnUserEvent(int number) override;

  // --- Operations and hooks, in the order the base defines them.
  virtual void AfterSetPosition() {}
  // The click action; run when the widget is clicked or triggered by a key.
  // Openers and room code replace it at run time.
  std::function<void(oUI& self)> ClickHandler;
  // Run at each text refresh after wrapping; its result becomes `_text`.
  // Unset: the text stays as it is.
  std::function<std::string(oUI& self)> renderFn;
  // None also clears `_text`; refreshes the text.
  void set_text_key(std::optional<std::string> key);
  // A string `text_key` replaces it again at the refresh.
  void set_text(std::string text);
  void set_font_size(int size_class);
  void draw_number_text();
  void SetUIOffset(double x, double y);
  // Starts `active_scale_curve` now plus the activation delay.
  void StartActiveScaleAnimation();
  virtual void BeforeRefreshText() {}
  virtual void AfterRefreshText() {}
  // Run when the widget has entered a state, before the event is raised.
  virtual void OnUIStateChanged(int new_state) {}

  // Whether the touch area holds the point (interface pixels).
  bool TouchAreaHolds(double px, double py) const;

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

  // --- Scale curve on activation (wall-clock milliseconds).
  int active_scale_curve = KVL_NONE;
  int curr_active_curve = KVL_NONE;
  double active_anim_ts = 0;
  double active_anim_tl = 600;

  // --- Input.
  bool display_only = false;
  bool touch_area_is_circular = false;
  // The rectangle runs from (x + x offset, y + y offset) to (x + w, y + h):
  // its right and bottom edges are measured from the position.
  double touch_area_x_offset = 0, touch_area_y_offset = 0;
  double touch_area_w = 0, touch_area_h = 0;
  double pressed_offset_y_max = 4;
  double pressed_offset_y = 0;
  double _pressed_timer = 0;
  double _pressed_time_length = 0.2;
  int ui_sound = KVL_NONE;   // none plays SFX_CLICK
  bool is_disabled = false;  // only greys it: clicks still reach it
  eng::Color blend_normal = eng::kWhite;
  eng::Color blend_disabled = eng::MakeColor(128, 128, 128);
  bool is_debug = false;

  // --- Number text, drawn with the sprite. Fonts stack in order (an outline
  // under a fill); a colour list shorter than the fonts reuses its last colour.
  std::optional<std::string> _number_text;
  std::vector<std::string> _number_font{"number"};
  std::vector<eng::Color> _number_color{eng::kBlack};
  int _number_font_num = 0;
  int _number_halign = UI_ALIGN_LEFT, _number_valign = UI_ALIGN_TOP;
  double _number_offset_x = 0, _number_offset_y = 0;
  double _number_xscale = 1, _number_yscale = 1;
  double _number_angle = 0;
  double _number_text_width = 0, _number_text_height = 0;

  // --- Localised text, drawn at display resolution.
  std::optional<std::string> text_key;
  int text_cashe_id = 0;  // 0 interface texts, 1 character names
  int _lang = KVL_NONE;   // none: the current language
  std::optional<std::string> _text;
  eng::Value _value = eng::Value::NewArray();
  int _font_size = 1;
  std::string _font;
  double _scale = 1;
  // A factor on the font table's scale: a widget whose text must fit a small
  // box sets it below 1 and refreshes its text.
  double text_fit_scale = 1;
  double _text_width = 0;  // logical pixels; 0 = no wrapping
  int _halign = UI_ALIGN_LEFT, _valign = UI_ALIGN_TOP;
  eng::Color _color = eng::kBlack;
  double _text_offset_x = 0, _text_offset_y = 0;
  bool _text_strikethrough = false;
  std::optional<double> _lineheight;
  std::optional<double> _lineheight_in_guisurface;
  bool _textbox_halign_center = false, _textbox_valign_center = false;
  double _textbox_display_offset_x = 0, _textbox_display_offset_y = 0;
  int _text_length = 0;
  double _text_w_curr = 0, _text_h_curr = 0;  // display pixels
  double _text_w_curr_in_appsurface = 0, _text_h_curr_in_appsurface = 0;

  double start_image_speed = 1;

 protected:
  void Layout();
  void DrawOwnSprite();
  void RefreshText();
  void DrawOwnText();

 private:
  void DrawTouchArea();
  // The number text's size is taken again only when its string or first font changes.
  std::string measured_number_;
  std::string measured_number_font_;
};

// Switches a widget on or off through its machine (a hidden widget starts to
// show, a fading one comes back at once; a showing one starts to fade, one
// still sliding in hides at once).
void ui_element_toggle_active(oUI& widget, bool on);
// The same for the calling instance, when it is a widget.
void ui_element_toggle_active(bool on);
