// The shared interface surfaces, 3- and 9-slice frames and the relayout of
// every widget.
//
// `ui_surface`: 0 widget sprites at the camera's logical size (composed scaled
// by the display scale), 1 texts at display size (composed unscaled), 2 the UI
// particles at logical size (composed scaled, last). Each is none (-4) until a
// drawer confirms it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace eng {
class World;
}

// The sizes the surfaces are made at: 0 and 2 logical, 1 display. The camera
// hands them over whenever its own change; until then, and once it has gone,
// nothing is made.
struct UiSurfaceSizes {
  int logical_width = 0, logical_height = 0;
  int display_width = 0, display_height = 0;
};

struct UiSurfaceState {
  std::vector<int> ui_surface;
  std::optional<UiSurfaceSizes> sizes;
};

// Numbers of the widget base's user events that the camera and the relayout run.
inline constexpr int UI_USER_LAYOUT = 0;
inline constexpr int UI_USER_RESIZE = 4;

std::vector<int>& ui_surface();

// For n above 0: the engine stops drawing the game image itself (the camera
// composes the frame) and `ui_surface` becomes n entries of none.
void init_ui_surfaces(int n);
void set_ui_surface_sizes(eng::World& world, const std::optional<UiSurfaceSizes>& sizes);
// Make surface 0, 1 or 2 at its size when it does not exist (with no sizes,
// nothing is made). Every drawer calls the matching one first.
void confirm_ui_surface0();
void confirm_ui_surface1();
void confirm_ui_surface2();
// Confirm, then resize to the current sizes.
void resize_ui_surface0();
void resize_ui_surface1();
void resize_ui_surface2();

// Slice frames in the calling instance's context: its blend colour and alpha
// are the defaults; the 3-slice draws the caller's current frame, the 9-slice
// frame 0. A sprite of none (negative) draws nothing.
void draw_3slice(int sprite, double x1, double y1, double x2,
                 std::optional<std::uint32_t> blend = {}, std::optional<double> alpha = {});
void draw_9slice(int sprite, double x1, double y1, double x2, double y2,
                 std::optional<std::uint32_t> blend = {}, std::optional<double> alpha = {});

// `UI_USER_LAYOUT` on every widget (`oUI` and its children).
void ui_element_update_positions();
// Runs a user event on every widget.
void ui_element_run_user_event(eng::World& world, int number);
