/*
 * Turns touches into directions in two layers. The base claims a touch, follows it and derives
 * axis signs and an angle from its offset to the anchor; VsOutputStick runs that first, then
 * reduces the axes to one of four directions, repeats the last one while the finger rests, and
 * detects taps. The two concrete sticks differ in their timing and in how MoveAnchor shifts the
 * anchor after a direction fires. Sticks share the claim table of the world, so a touch taken by
 * one is passed over by the others.
 */
#include "objects/oVirtualStick.h"

#include <cmath>
#include <numbers>

#include "core/get_mouse_gui.h"
#include "engine/world.h"

ENG_REGISTER(oVirtualStick);
ENG_REGISTER(VsOutputStick);
ENG_REGISTER(oVS_Move);
ENG_REGISTER(oVS_Attack);

namespace {

double Sign(double v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

}  // namespace

void update_vs_stick_tracking_area() {
  eng::World& w = eng::World::Current();
  w.ForEach<oVirtualStick>([&](oVirtualStick* s) { w.RunUserEvent(s, 0); });
}

// --- Base.

void oVirtualStick::OnCreate() {
  world().Get<VirtualStickClaims>() = {};
  OnUserEvent(0);
}

void oVirtualStick::OnUserEvent(int number) {
  if (number != 0) return;
  const eng::Graphics& g = world().graphics();
  const double gw = g.gui_width(), gh = g.gui_height();
  tx = tx_percentage ? gw * *tx_percentage : 0;
  ty = ty_percentage ? gh * *ty_percentage : 0;
  tw = tw_percentage ? gw * *tw_percentage : gw;
  th = th_percentage ? gh * *th_percentage : gh;
}

bool oVirtualStick::InRegion(double px, double py) const {
  return px >= tx && px <= tx + tw && py >= ty && py <= ty + th;
}

// Frees the claim before forgetting the touch number, since that number is the index into the
// table. Anchor and last touch position stay until the next claim overwrites them.
void oVirtualStick::LetGo() {
  auto& claims = world().Get<VirtualStickClaims>().device_status;
  if (tracking_device >= 0 && tracking_device < static_cast<int>(claims.size())) {
    claims[static_cast<std::size_t>(tracking_device)] = 0;
  }
  tracking_device = -1;
  axis_x = axis_y = 0;
}

void oVirtualStick::OnEarlyUpdate() {
  axis_dir.reset();
  const eng::Input& in = world().input();
  if (tracking()) {
    const int t = tracking_device;
    if (in.TouchReleased(t) || in.TouchPressed(t) || !in.TouchHeld(t)) {
      LetGo();
    } else {
      const double px = dx.value_or(get_mouse_gui_x(t)), py = dy.value_or(get_mouse_gui_y(t));
      dx = get_mouse_gui_x(t);
      dy = get_mouse_gui_y(t);
      // The count is 0 on the first frame after the claim, so with no_cross_frames at 2 leaving
      // the region lets go during three frames; later the finger may wander anywhere.
      const bool crossed = !InRegion(*dx, *dy) && tracking_frame_count <= no_cross_frames;
      // A second finger taking over the touch number jumps far in one frame.
      const bool jumped = std::hypot(*dx - px, *dy - py) > tw / 2;
      if (crossed || jumped) {
        LetGo();
      } else {
        const double ddx = *dx - ax.value_or(*dx), ddy = *dy - ay.value_or(*dy);
        if (dead_radius <= 0 || std::hypot(ddx, ddy) > dead_radius) {
          axis_x = std::abs(ddx) > fire_distance ? static_cast<int>(Sign(ddx)) : 0;
          axis_y = std::abs(ddy) > fire_distance ? static_cast<int>(Sign(ddy)) : 0;
          // Interface y grows downwards, hence the minus: a finger straight above the anchor gives
          // 90, one straight below gives -90, which becomes 270.
          double a = std::atan2(-ddy, ddx) * 180 / std::numbers::pi;
          if (a < 0) a += 360;
          axis_dir = a;
        }
      }
    }
    ++tracking_frame_count;
    // A stick that let go in this update claims no touch before the next one.
    return;
  }
  tracking_frame_count = 0;
  auto& claims = world().Get<VirtualStickClaims>().device_status;
  for (int t = 0; t < max_device && t < static_cast<int>(claims.size()); ++t) {
    if (claims[static_cast<std::size_t>(t)] != 0 || !in.TouchPressed(t)) continue;
    const double px = get_mouse_gui_x(t), py = get_mouse_gui_y(t);
    if (!InRegion(px, py)) continue;
    claims[static_cast<std::size_t>(t)] = 1;
    tracking_device = t;
    // Anchor and touch start out equal, so the offset is zero, and the next frame's jump test does
    // not measure from an earlier touch.
    ax = dx = px;
    ay = dy = py;
    break;
  }
}

void oVirtualStick::OnDrawGui() {
  if (!debug) return;
  eng::Graphics& g = world().graphics();
  g.SetColor(debug_color);
  g.DrawRect(tx, ty, tx + tw, ty + th, true);
  if (tracking() && ax && ay && dx && dy) {
    g.DrawCircle(*ax, *ay, debug_outer_radius, true);
    g.DrawCircle(*dx, *dy, debug_inner_radius, true);
  }
  g.SetColor(eng::kWhite);
}

// --- The outputs.

void VsOutputStick::OnCreate() {
  oVirtualStick::OnCreate();
}

void VsOutputStick::OnEarlyUpdate() {
  oVirtualStick::OnEarlyUpdate();
  up = down = left = right = tap = false;
  const double dt = world().delta_time_us() / 1e6;
  if (!tracking()) {
    // Evaluated on the first frame after release and true for that frame alone, as the timer is
    // cleared next. A touch that has fired a direction is no tap, however short.
    tap = tap_timer > 0 && tap_timer <= max_tap_time && !auto_firing;
    tap_timer = 0;
    auto_timer = 0;
    auto_firing = false;
    au = ad = al = ar = false;
    return;
  }
  tap_timer += dt;
  // Outputs were cleared above, so they stay false while waiting. At 0.01 s and 16 ms frames a
  // held direction shows every second frame; an interval of -1 skips the wait and shows it on
  // every frame.
  if (auto_timer >= 0) {
    auto_timer -= dt;
    return;
  }
  const double ddx = dx.value_or(0) - ax.value_or(0), ddy = dy.value_or(0) - ay.value_or(0);
  // The longer offset wins and a tie goes to the horizontal: (20, -30) fires both axes and 20 < 30
  // leaves up.
  if (axis_x != 0 && axis_y != 0) {
    if (std::abs(ddx) < std::abs(ddy)) {
      axis_x = 0;
    } else {
      axis_y = 0;
    }
  }
  if (axis_x > 0) {
    right = true;
  } else if (axis_x < 0) {
    left = true;
  } else if (axis_y > 0) {
    down = true;
  } else if (axis_y < 0) {
    // Reached with both axes at 0: the finger is back within the firing distance but still down,
    // so the remembered direction repeats.
    up = true;
  } else if (auto_firing) {
    up = au;
    down = ad;
    left = al;
    right = ar;
    auto_timer = auto_interval;
  }
  if (axis_x != 0 || axis_y != 0) {
    auto_timer = auto_interval;
    auto_firing = true;
    au = up;
    ad = down;
    al = left;
    ar = right;
    MoveAnchor();
    // Stamped for a direction read from the finger, not for a repeat.
    direction_timestamp = static_cast<double>(world().clock().WallMs());
  }
}

void oVS_Move::OnCreate() {
  VsOutputStick::OnCreate();
  tx_percentage = ty_percentage = 0;
  tw_percentage = th_percentage = 1;
  auto_interval = -1;
  dead_radius = 0.3;
  no_cross_frames = 1;
  // The base creation computed the region from the default fractions, half the width; without this
  // second run the stick would keep that half.
  OnUserEvent(0);
}

void oVS_Move::MoveAnchor() {
  if (!ax || !ay || !dx || !dy) return;
  const double ddx = *ax - *dx, ddy = *ay - *dy;
  const double d = std::hypot(ddx, ddy);
  if (d < fire_distance + 1) return;
  // On the line from the finger to the anchor, just inside the firing distance.
  const double keep = fire_distance - 1;
  // With a firing distance of 15, an anchor at x 100 and the finger at 130 move the anchor to 130
  // - 14 = 116. Turning back then fires after a short way, not after the whole distance travelled.
  ax = *dx + ddx / d * keep;
  ay = *dy + ddy / d * keep;
}

void oVS_Attack::OnCreate() {
  VsOutputStick::OnCreate();
  tx_percentage = ty_percentage = 0;
  tw_percentage = th_percentage = 1;
  auto_interval = 0.01;
  OnUserEvent(0);
}

void oVS_Attack::MoveAnchor() {
  // The next direction needs a fresh move of more than fire_distance; until then the remembered
  // one repeats.
  ax = dx;
  ay = dy;
}
