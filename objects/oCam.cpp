#include "objects/oCam.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/init.h"
#include "engine/world.h"
#include "objects/oVirtualStick.h"
#include "ui/ui_element_fn.h"

ENG_REGISTER(oCam);

namespace {
// Timers: 0 centres the window, 1 recomputes the sizes, 2 lays the widgets out.
constexpr int kTimerCentre = 0;
constexpr int kTimerResize = 1;
constexpr int kTimerLayout = 2;

std::string Num(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

CamSize CamLogicalSize(int display_width, int display_height) {
  constexpr double lo = UI_CANVAS_HEIGHT, hi = PLAY_FIELD_HEIGHT;
  if (display_width <= 0 || display_height <= 0) {
    return {static_cast<int>(UI_CANVAS_WIDTH), static_cast<int>(UI_CANVAS_HEIGHT)};
  }
  if (display_height < lo) return {display_width, display_height};
  const double a = static_cast<double>(display_width) / display_height;
  const double r = std::clamp((a - 16.0 / 9.0) / (4.0 / 3.0 - 16.0 / 9.0), 0.0, 1.0);
  const int h = static_cast<int>(std::lround(lo + (hi - lo) * r));
  // A sliver of a display must not round to no width: the scale divides by it.
  const int w = std::max(1, static_cast<int>(std::lround(h * a)));
  return {w, h};
}

void oCam::OnCreate() {
  persistent = true;
  _shake_length = world().game_speed();
  alarm[kTimerResize] = 1;
  HandSizes();
}

void oCam::OnCleanUp() {
  set_ui_surface_sizes(world(), std::nullopt);
}

void oCam::HandSizes() {
  set_ui_surface_sizes(
      world(), UiSurfaceSizes{static_cast<int>(current_width), static_cast<int>(current_height),
                              static_cast<int>(display_width), static_cast<int>(display_height)});
}

void oCam::OnRoomStart() {
  // Views on, view 0 visible, and the designer's grid hidden.
  if (eng::Layer* grid = world().FindLayer("UI_grid")) grid->visible = false;
  alarm[kTimerResize] = 1;
}

void oCam::OnUserEvent(int number) {
  if (number != 0) return;
  const CamSize display = device_display.value_or(
      CamSize{static_cast<int>(desktop_test_width), static_cast<int>(desktop_test_height)});
  const CamSize logical = CamLogicalSize(display.width, display.height);
  display_width = display.width;
  display_height = display.height;
  current_width = logical.width;
  current_height = logical.height;
  world().Get<RuqGlobals>().display_scale = display_width / current_width;
  texel_width = 1.0 / current_width;
  texel_height = 1.0 / current_height;
  HandSizes();
  const eng::RoomDef* room = world().room_def();
  const std::string name = room ? room->name : std::string();
  world().log().Write(name + "== h:" + Num(current_height) + "|w:" + Num(current_width) +
                      " s:" + Num(world().Get<RuqGlobals>().display_scale));
  world().log().Write("Display h:" + Num(display_height) + "|w:" + Num(display_width));
}

void oCam::ApplySizes() {
  OnUserEvent(0);
  eng::Graphics& g = world().graphics();
  const int w = static_cast<int>(current_width), h = static_cast<int>(current_height);
  g.SetAppSurfaceSize(w, h);
  g.SetGuiSize(w, h);
  resize_ui_surface0();
  resize_ui_surface1();
  resize_ui_surface2();
  g.SetDisplaySize(static_cast<int>(display_width), static_cast<int>(display_height));
  // Touches arrive in display pixels; widgets think in logical ones.
  world().input().SetGuiMapping([&g](double x, double y) {
    return eng::GuiPoint{g.DisplayToGuiX(x), g.DisplayToGuiY(y)};
  });
  g.SetView(view_x, view_y);
  if (!g.fullscreen()) alarm[kTimerCentre] = 1;
  // We run inside the alarm pass, which counts timer 2 down after timer 1 in
  // this same pass: 2 makes it one frame later, like the centring.
  alarm[kTimerLayout] = 2;
}

void oCam::OnAlarm(int index) {
  switch (index) {
    case kTimerCentre:
      world().graphics().CenterWindow();
      break;
    case kTimerResize:
      ApplySizes();
      break;
    case kTimerLayout:
      update_vs_stick_tracking_area();
      ui_element_update_positions();
      ui_element_run_user_event(world(), UI_USER_RESIZE);
      break;
    default:
      break;
  }
}

void oCam::DoShake() {
  _shake_remain = _shake_magnitude;
}

void ScreenShake() {
  if (oCam* cam = eng::World::Current().First<oCam>()) cam->DoShake();
}

void set_ui_surf0_blendenable(bool on) {
  if (oCam* cam = eng::World::Current().First<oCam>()) cam->ui_surf0_blendenable = on;
}

void oCam::OnEarlyUpdate() {
  if (_shake_remain > 0) {
    eng::Random& rng = world().cosmetic_random();
    _shake_xoff = rng.Range(-_shake_remain, _shake_remain);
    _shake_yoff = rng.Range(-_shake_remain, _shake_remain);
    _shake_remain = std::max(0.0, _shake_remain - _shake_magnitude / _shake_length);
  } else {
    _shake_xoff = _shake_yoff = 0;
  }
}

void oCam::OnLateUpdate() {
  bool moved = false;
  double nx = view_x, ny = view_y;
  if (_follow_x && _follow_y) {
    // Where the two bounds cross (the view nearly as large as the room), the
    // view is centred on the room along that axis.
    auto bound = [](double want, double size, double room) {
      const double lo = 6, hi = room - size - 6;
      return hi < lo ? (room - size) / 2 : std::clamp(want, lo, hi);
    };
    const double tx = bound(*_follow_x - current_width / 2, current_width, world().room_width());
    const double ty = bound(*_follow_y - current_height / 2, current_height, world().room_height());
    if (std::hypot(tx - view_x, ty - view_y) >= _follow_epsilon) {
      auto step = [](double from, double to) {
        const double v = from + (to - from) * 0.1;
        return std::abs(to - v) < 1 ? to : v;
      };
      nx = step(view_x, tx);
      ny = step(view_y, ty);
      moved = true;
    } else {
      _follow_x.reset();
      _follow_y.reset();
    }
  }
  if (_shake_xoff != 0 || _shake_yoff != 0) {
    nx += _shake_xoff;
    ny += _shake_yoff;
    moved = true;
  }
  if (moved) {
    view_x = nx;
    view_y = ny;
    world().graphics().SetView(view_x, view_y);
  }
}

void oCam::OnPreDraw() {
  eng::Graphics& g = world().graphics();
  confirm_ui_surface0();
  confirm_ui_surface1();
  confirm_ui_surface2();
  for (int id : ui_surface()) {
    if (g.SetTarget(id)) {
      g.Clear(eng::kBlack, 0);
      g.ResetTarget();
    }
  }
}

void oCam::Compose() {
  eng::Graphics& g = world().graphics();
  const double s = world().Get<RuqGlobals>().display_scale;
  std::vector<int>& surf = ui_surface();
  auto get = [&](std::size_t i) { return i < surf.size() ? surf[i] : KVL_NONE; };
  // Filtering stays on for the game image and surface 0; linear filtering
  // also stands in for the smoothing shader that the scale above 1.5 asks for.
  g.SetFilter(true);
  g.SetBlendEnable(false);
  g.DrawSurface(g.app_surface(), _shake_xoff, _shake_yoff, s, s);
  g.SetBlendEnable(true);
  // The three surfaces are cleared to transparent and drawn over with normal
  // blending, so their colours carry their alpha already: composed as they
  // stand, a half-transparent particle, a fading widget or a letter's soft
  // edge would count its alpha twice and darken.
  g.SetPremultipliedSurfaces(true);
  if (g.SurfaceExists(get(0))) {
    g.SetBlendEnable(ui_surf0_blendenable);
    g.DrawSurface(get(0), 0, 0, s, s);
    g.SetBlendEnable(true);
  }
  g.SetFilter(false);
  g.DrawSurface(get(1), 0, 0);
  g.DrawSurface(get(2), 0, 0, s, s);
  g.SetPremultipliedSurfaces(false);
}

void oCam::OnPostDraw() {
  Compose();
}

int oCam::GetScreenshot() {
  eng::Graphics& g = world().graphics();
  const double s = world().Get<RuqGlobals>().display_scale;
  const int w = static_cast<int>(std::lround(current_width * s));
  const int h = static_cast<int>(std::lround(current_height * s));
  const int surf = g.CreateSurface(w, h);
  if (!g.SetTarget(surf)) return KVL_NONE;
  g.Clear(eng::kBlack, 1);
  Compose();
  g.ResetTarget();
  const int spr = g.SpriteFromSurface(surf, 0, 0, w, h);
  g.FreeSurface(surf);
  return spr < 0 ? KVL_NONE : spr;
}
