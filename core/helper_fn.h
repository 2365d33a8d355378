// Small helpers every subsystem uses: guarded container and array operations,
// angles, colours, texts, the play-field test and a guarded run of another
// type's event. Arrays are eng::Value arrays (shared, so a helper that grows
// one grows the caller's). Colours are 0xRRGGBB.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world.h"

// The none sentinel: an absent instance, index, socket or time. It travels and
// is stored as -4 (252 in a u8 field), so its value never changes.
inline constexpr int KVL_NONE = -4;
static_assert(KVL_NONE == eng::kNone && KVL_NONE == eng::kNoInstance &&
              KVL_NONE == eng::kNoSurface);

// The play field, in room pixels; the rooms are made this size.
inline constexpr double PLAY_FIELD_WIDTH = 900;
inline constexpr double PLAY_FIELD_HEIGHT = 520;
inline constexpr double FIELD_MARGIN = 100;
// The design canvas the widgets are laid out on, and the camera's size until
// it has measured the display.
inline constexpr double UI_CANVAS_WIDTH = 552;
inline constexpr double UI_CANVAS_HEIGHT = 414;
// The display (the window) on desktop systems.
inline constexpr int DESKTOP_DISPLAY_WIDTH = 750;
inline constexpr int DESKTOP_DISPLAY_HEIGHT = 414;

// --- Containers. Lists and maps are C++ containers or Value maps; a Value
// handle "exists" when it holds a container of that kind.
bool container_exists(const eng::Value& handle, eng::Value::Kind kind);
// Empties the container and drops the handle.
void container_destroy(eng::Value& handle, eng::Value::Kind kind);
// A new array of the list's elements; none (-4) when `list` is not an array.
eng::Value list_to_array(const eng::Value& list);
// Destroys every instance held in the list, last to first; the list stays.
void list_destroy_elements(const std::vector<eng::InstanceId>& list);
void list_destroy_elements(const eng::Value& list);
template <class T>
bool list_add_if_not_found(std::vector<T>& list, const T& value) {
  if (std::find(list.begin(), list.end(), value) != list.end()) return false;
  list.push_back(value);
  return true;
}
template <class T>
bool list_delete_if_found(std::vector<T>& list, const T& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
// A new map with the same entries (values shared); empty for a non-map.
eng::Value map_clone(const eng::Value& map);

// --- Arrays.
int get_array_size(const eng::Value& array);
// A new array of `new_size` zeros when `current_size` is 0, else the same
// array resized in place; the caller stores the result.
eng::Value set_array_size(const eng::Value& array, int current_size, int new_size);
int find_array_index(const eng::Value& array, const eng::Value& value);
// Lengthens the array with `def` up to `index` when it is that short.
eng::Value get_array_value(const eng::Value& array, int index, const eng::Value& def);
bool array_push_if_not_found(const eng::Value& array, const eng::Value& value);
bool array_delete_if_found(const eng::Value& array, const eng::Value& value);

// --- Numbers, angles, colours, texts.
double clamp01(double x);
// `x` held to lo..hi, NaN going to `lo`: a value bound for a wire field never
// reaches an undefined conversion.
double clamp_or_low(double x, double lo, double hi);
// 256 steps per turn (one byte on the wire); neither wraps.
double angle256(double degrees);
double angle360(double steps);
template <class T>
T iff(bool condition, T a, T b) {
  return condition ? a : b;
}
bool object_is_a(const eng::Instance* inst, const eng::TypeInfo& type);
bool object_is_a(const eng::TypeInfo& of, const eng::TypeInfo& type);
bool object_is_a(eng::InstanceId id, const eng::TypeInfo& type);
// Hue 0-360, saturation and value 0-100.
std::uint32_t make_color_hsv_percent(double hue, double saturation, double value);
// 7, 3, '0' -> "007".
std::string string_padded(double number, int width, char pad);
std::string string_from_coord(double x, double y);
// Replaces "{0}", "{1}" ... by the text of values[0], values[1] ...
std::string replace_string_from_array_value(std::string text, const eng::Value& values);

// --- Play field.
bool point_in_screen_rect(double x, double y, double margin_x = FIELD_MARGIN,
                          double margin_y = FIELD_MARGIN);

// --- Another type's event on the calling instance. `event` is that event;
// an exception from it is logged as three lines and not passed on. Nothing
// runs when `type` is null. Kinds and numbers are the engine's, as printed.
inline constexpr int ev_create = 0;
inline constexpr int ev_destroy = 1;
inline constexpr int ev_step = 3;
inline constexpr int ev_draw = 8;
inline constexpr int ev_step_normal = 0;
inline constexpr int ev_step_begin = 1;
inline constexpr int ev_step_end = 2;
// Writes the three lines of a failed event.
void log_object_event_failure(const eng::TypeInfo& type, int kind, int number,
                              const std::string& error);
template <class F>
void run_object_event_safe(const eng::TypeInfo* type, int kind, int number, F&& event) {
  if (!type) return;
  eng::World& world = eng::World::Current();
  // RunAs puts the current instance back even when the event threw out of a
  // nested RunAs.
  world.RunAs(world.self(), [&] {
    try {
      event();
    } catch (const std::exception& e) {
      log_object_event_failure(*type, kind, number, e.what());
    } catch (...) {
      log_object_event_failure(*type, kind, number, "unknown error");
    }
  });
}
