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

struct UiSurfaceState {
  std::vector<int> ui_surface;
};

// Numbers of the widget base's user events that the camera and the relayout run.
inline constexpr int UI_USER_LAYOUT = 0;
inline constexpr int UI_USER_RESIZE = 4;

std::vector<int>& ui_surface();

// For n above 0: the engine stops drawing the game image itself (the camera
// composes the frame) and `ui_surface` becomes n entries of none.
void init_ui_surfaces(int n);
// Make surface 0, 1 or 2 at its size when it does not exist (with no camera,
// nothing is made). Every drawer calls the matching one first.
void confirm_ui_surface0();
void confirm_ui_surface1();
void confirm_ui_surface2();
// Confirm, then resize to the camera's current sizes.
void resize_ui_surface0();
void resize_ui_surface1();
void resize_ui_surface2();

// The camera's `ui_surf0_blendenable`.
void set_ui_surf0_blendenable(bool on);
// The camera's shake; nothing without a camera.
void ScreenShake();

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
