/*
 * Turns interface positions into scripted pointer events and finds places to press. ui_driver_tap
 * picks a point on a widget and hands it to ui_driver_tap_gui, which queues the events on the
 * current world's input; ui_driver_empty_point just searches.
 */
#include "ui/ui_driver_fn.h"

#include "engine/graphics.h"
#include "engine/world.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"

void ui_driver_tap_gui(double gui_x, double gui_y) {
  eng::World& w = eng::World::Current();
  const eng::Graphics& g = w.graphics();
  // Interface pixels back to the window's, the camera's mapping undone.
  const double sx = g.gui_width() > 0 ? g.display_width() / g.gui_width() : 1;
  // A 1600 px display over an 800 px interface gives factor 2, so 100 is sent as 200; a zero
  // interface size gives 1.
  const double sy = g.gui_height() > 0 ? g.display_height() / g.gui_height() : 1;
  using Kind = eng::ScriptedInputEvent::Kind;
  const std::uint64_t next = w.frame() + 1;
  w.input().Inject({next, Kind::kDown, gui_x * sx, gui_y * sy});
  w.input().Inject({next + 1, Kind::kUp, gui_x * sx, gui_y * sy});
}

bool ui_driver_tap(const oUI& u) {
  const UI_Ctrl* ui = ui_ctrl();
  if (!ui || ui->all_ui_disabled || ui->ui_freeze_timer > 0) return false;
  if (!u.visible || u.display_only || u.state != UI_STATE_ACTIVE) return false;
  const double left = u.x + u.touch_area_x_offset, top = u.y + u.touch_area_y_offset;
  if (u.touch_area_is_circular) {
    ui_driver_tap_gui(left + u.touch_area_w / 2, top + u.touch_area_h / 2);
  } else {
    // The right edge counts from u.x, not from left: x = 100, offset -10 and width 80 span 90 to
    // 180, middle 135.
    ui_driver_tap_gui((left + u.x + u.touch_area_w) / 2, (top + u.y + u.touch_area_h) / 2);
  }
  return true;
}

std::optional<eng::GuiPoint> ui_driver_empty_point() {
  eng::World& w = eng::World::Current();
  const eng::Graphics& g = w.graphics();
  // A widget still sliding in counts: it may take the tap when it lands.
  auto covered = [&](double x, double y) {
    bool hit = false;
    w.ForEach<oUI>([&](oUI* u) {
      if (!hit && u->visible && !u->display_only && u->state != UI_STATE_HIDDEN)
        hit = u->TouchAreaHolds(x, y);
    });
    return hit;
  };
  constexpr double kStep = 12;
  // Tests one point every 12 px, top row first, so a narrower gap can go unnoticed.
  for (double y = kStep; y < g.gui_height() - kStep; y += kStep) {
    for (double x = kStep; x < g.gui_width() - kStep; x += kStep) {
      if (!covered(x, y)) return eng::GuiPoint{x, y};
    }
  }
  return std::nullopt;
}
