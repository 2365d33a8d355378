// The patterns that place their host: along a line, on a circle, towards a point.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "core/helper_fn.h"
#include "core/twerp.h"
#include "engine/graphics.h"
#include "engine/world.h"
#include "net/knet_codecs.h"
#include "net/knet_obj_id.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"

namespace {

double Rad(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}
// Angles count counter-clockwise with y downwards.
double AlongX(double d, double a) {
  return d * std::cos(Rad(a));
}
double AlongY(double d, double a) {
  return -d * std::sin(Rad(a));
}

double Cfg(const oObject& h, int key, double def) {
  return h.GetPatternConfig(key, def);
}
double CfgX(const oObject& h, int key, double def) {
  return to_signed_x(h.GetPatternConfig(key, to_unsigned_x(def)));
}
double CfgY(const oObject& h, int key, double def) {
  return to_signed_y(h.GetPatternConfig(key, to_unsigned_y(def)));
}
// Progress of e over a span; a span of 0 counts as complete.
double Progress(double e, double span) {
  return span > 0 ? clamp01(e / span) : 1.0;
}

void SetCfg(oObject& h, std::initializer_list<std::pair<int, double>> pairs) {
  for (const auto& [k, v] : pairs) h.SetPatternConfig(k, v);
}

void SetCircleDefaults(oObject& h) {
  SetCfg(h, {{CFG_RADIUS, 50},
             {CFG_ANGLE_FROM, 0},
             {CFG_CENTER_X, to_unsigned_x(FIELD_CENTER_X)},
             {CFG_CENTER_Y, to_unsigned_y(FIELD_CENTER_Y)}});
}

void PlaceOnCircle(oObject& h, double a) {
  const double r = Cfg(h, CFG_RADIUS, 50);
  h.x = CfgX(h, CFG_CENTER_X, FIELD_CENTER_X) + AlongX(r, a);
  h.y = CfgY(h, CFG_CENTER_Y, FIELD_CENTER_Y) + AlongY(r, a);
}

struct StaticImpl : Pattern {
  void EarlyUpdate(oObject& h, PatternState*) const override {
    h.x = h.xstart;
    h.y = h.ystart;
  }
};

struct AccelerationImpl : Pattern {
  void Create(oObject& h, PatternState*) const override {
    SetCfg(h, {{CFG_ACCEL_DIR, 270}, {CFG_ACCEL, 360}});
  }
  void EarlyUpdate(oObject& h, PatternState*) const override {
    const double t = h.Elapsed() / 1000.0;
    const double s = 0.5 * Cfg(h, CFG_ACCEL, 360) * t * t;
    const double a = Cfg(h, CFG_ACCEL_DIR, 270);
    h.x += AlongX(s, a);
    h.y += AlongY(s, a);
  }
};

// Where a straight course meets the widened field, as distances along it.
struct Span {
  double in = 0, out = -1;  // empty while out < in
};

struct MoveAlongAngleImpl : PatternWith<MoveAlongAngleState> {
  static constexpr double kMarginX = 150, kMarginY = 100;
  static constexpr int kRows[10] = {1, 4, 3, 2, 9, 0, 8, 5, 7, 6};
  // A wrapped course must run this far inside before it may wrap again, so a
  // course that only grazes an edge (a mirror at the top) never wraps back.
  static constexpr double kMinInside = 1e-6;
  // How far past the edge a turn is judged from (px).
  static constexpr double kEdgeProbe = 0.01;
  // Wraps handled in one frame at most; any left over follow in the next.
  static constexpr int kMaxWrapsPerFrame = 1000;

  void Create(oObject& h, PatternState*) const override {
    SetCfg(h, {{CFG_DIRECTION, 0}, {CFG_SPEED, 120}, {CFG_WRAP_MODE, 0}});
  }
  // The wraps are taken at the moment the course leaves the field, worked out
  // from the course itself, never at the frame that happens to see it out: so
  // every device, whatever its frame rate, takes the same new start, start
  // time and row, and the course stays a function of game time.
  void EarlyUpdate(oObject& h, PatternState* s) const override {
    MoveAlongAngleState& st = Of(s);
    const int mode = static_cast<int>(Cfg(h, CFG_WRAP_MODE, 0));
    if (mode >= 1 && mode <= 3) {
      for (int i = 0; i < kMaxWrapsPerFrame; ++i) {
        const double exit = ExitTime(h, st);
        if (!(h.Elapsed() >= exit)) break;
        Wrap(h, st, mode, exit);
      }
      st.snapping = st.snapped > 0 && !BackInside(h);
    }
    const auto [nx, ny] = At(h, h.Elapsed());
    h.x = nx;
    h.y = ny;
  }

  static double Speed(const oObject& h) { return Cfg(h, CFG_SPEED, 120); }
  static std::pair<double, double> At(const oObject& h, double e) {
    const double dir = Cfg(h, CFG_DIRECTION, 0);
    const double d = Speed(h) * e / 1000.0;
    return {h.xstart + AlongX(d, dir), h.ystart + AlongY(d, dir)};
  }
  static bool Inside(double x, double y) { return point_in_screen_rect(x, y, kMarginX, kMarginY); }

  // The part of the course (distance 0 onwards) inside the widened field.
  static Span InsideSpan(const oObject& h) {
    const double dir = Cfg(h, CFG_DIRECTION, 0);
    const double sign = Speed(h) < 0 ? -1 : 1;
    Span span{0, std::numeric_limits<double>::infinity()};
    auto axis = [&](double start, double unit, double lo, double hi) {
      if (unit == 0) {
        if (start < lo || start > hi) span.out = -1;
        return;
      }
      const double a = (lo - start) / unit, b = (hi - start) / unit;
      span.in = std::max(span.in, std::min(a, b));
      span.out = std::min(span.out, std::max(a, b));
    };
    axis(h.xstart, sign * AlongX(1, dir), -kMarginX, PLAY_FIELD_WIDTH + kMarginX);
    axis(h.ystart, sign * AlongY(1, dir), -kMarginY, PLAY_FIELD_HEIGHT + kMarginY);
    return span;
  }
  static double ToMs(const oObject& h, double distance) {
    if (distance <= 0) return 0;
    const double speed = std::abs(Speed(h));
    return speed > 0 ? distance * 1000.0 / speed : std::numeric_limits<double>::infinity();
  }

  // Elapsed ms at which the course leaves the field (infinity: never). A
  // course that starts outside leaves at once, unless it is the course of a
  // wrap, which first has to come back in.
  static double ExitTime(const oObject& h, const MoveAlongAngleState& st) {
    const double never = std::numeric_limits<double>::infinity();
    if (st.snapped == 0 && !Inside(h.xstart, h.ystart)) return 0;
    const Span span = InsideSpan(h);
    if (st.snapped == 0) return ToMs(h, std::max(span.out, 0.0));
    if (span.out - span.in <= kMinInside || !std::isfinite(span.out)) return never;
    return ToMs(h, span.out);
  }
  static bool BackInside(const oObject& h) {
    const Span span = InsideSpan(h);
    return span.out - span.in > kMinInside && h.Elapsed() >= ToMs(h, span.in);
  }

  static void Wrap(oObject& h, MoveAlongAngleState& st, int mode, double exit) {
    auto [nx, ny] = At(h, exit);
    if (mode == 1 || mode == 2) nx = 2 * FIELD_CENTER_X - nx;
    if (mode == 2) {
      const auto row = static_cast<std::int64_t>(std::floor(exit / 100)) % 10;
      ny = 100 + 42 * kRows[row];
    }
    if (mode == 3) {
      // The turn is judged from just past the edge, where the host was heading.
      const double dir = Cfg(h, CFG_DIRECTION, 0);
      const double ahead = Speed(h) < 0 ? -kEdgeProbe : kEdgeProbe;
      h.SetPatternConfig(CFG_DIRECTION,
                         TurnAtEdge(nx + AlongX(ahead, dir), ny + AlongY(ahead, dir), dir));
    }
    h.xstart = nx;
    h.ystart = ny;
    h.SetInitTimestamp(h.GetInitTimestamp() + exit);
    ++st.snapped;
  }
  // A quarter turn towards the field, else the other quarter, else back.
  static double TurnAtEdge(double x, double y, double dir) {
    for (double turn : {90.0, 270.0}) {
      const double a = std::fmod(dir + turn, 360.0);
      if (Inside(x + AlongX(150, a), y + AlongY(150, a))) return a;
    }
    return std::fmod(dir + 180, 360.0);
  }
};

struct MoveAroundImpl : Pattern {
  void Create(oObject& h, PatternState*) const override {
    SetCircleDefaults(h);
    SetCfg(h, {{CFG_ORBIT_SPEED, 120}, {CFG_CLOCKWISE, 0}});
  }
  void EarlyUpdate(oObject& h, PatternState*) const override {
    const double k = Cfg(h, CFG_CLOCKWISE, 0) != 0 ? -1 : 1;
    const double a = std::fmod(
        Cfg(h, CFG_ANGLE_FROM, 0) + k * Cfg(h, CFG_ORBIT_SPEED, 120) * h.Elapsed() / 1000.0, 360.0);
    PlaceOnCircle(h, a);
  }
};

// Shared by the two moves: from -> to over min(move time, lifetime).
void MoveBetween(oObject& h, double ease_default) {
  const double life = Cfg(h, CFG_LIFETIME, CFG_FOREVER);
  const double span = std::min(Cfg(h, CFG_MOVE_TIME, life), life);
  const double t = Progress(h.Elapsed(), span);
  const int ease = static_cast<int>(Cfg(h, CFG_MOVE_EASE, ease_default));
  h.x = twerp(ease, CfgX(h, CFG_FROM_X, 0), CfgX(h, CFG_TO_X, 0), t);
  h.y = twerp(ease, CfgY(h, CFG_FROM_Y, 0), CfgY(h, CFG_TO_Y, 0), t);
}

struct MoveToStartImpl : Pattern {
  void Create(oObject& h, PatternState*) const override {
    // Whole pixels, as they travel: a fraction would be cut off on the way
    // and the receivers would glide up to a pixel apart from the sender.
    SetCfg(h, {{CFG_FROM_X, std::round(to_unsigned_x(h.x))},
               {CFG_FROM_Y, std::round(to_unsigned_y(h.y))},
               {CFG_TO_X, std::round(to_unsigned_x(h.xstart))},
               {CFG_TO_Y, std::round(to_unsigned_y(h.ystart))},
               {CFG_MOVE_TIME, 1000},
               {CFG_LIFETIME, 1000},
               {CFG_MOVE_EASE, EASE_INOUT_BACK}});
  }
  void EarlyUpdate(oObject& h, PatternState*) const override { MoveBetween(h, EASE_INOUT_BACK); }
  // Debug overlay: elapsed and lifetime, under the host.
  void Draw(oObject& h, PatternState*) const override {
    eng::Graphics& g = h.world().graphics();
    const eng::Color color = g.color();
    g.SetColor(0xFF00FF);
    g.DrawText(h.x, h.y + 80,
               string_padded(h.Elapsed(), 6, '-') + "/" +
                   string_padded(Cfg(h, CFG_LIFETIME, CFG_FOREVER), 6, '-'));
    g.SetColor(color);
  }
};

// Debug overlay of the orbits: the orbit time, above the host.
void DrawOrbitTime(oObject& h) {
  h.world().graphics().DrawText(h.x, h.y - 30, eng::NumberToString(Cfg(h, CFG_ORBIT_TIME, 1000)));
}

struct MoveToTargetImpl : Pattern {
  void Create(oObject& h, PatternState*) const override {
    SetCfg(h, {{CFG_FROM_X, to_unsigned_x(0)},
               {CFG_FROM_Y, to_unsigned_y(0)},
               {CFG_TO_X, to_unsigned_x(0)},
               {CFG_TO_Y, to_unsigned_y(0)},
               {CFG_MOVE_EASE, EASE_OUT_BACK}});
  }
  void EarlyUpdate(oObject& h, PatternState*) const override { MoveBetween(h, EASE_OUT_BACK); }
};

struct OrbitToAngleImpl : Pattern {
  void Create(oObject& h, PatternState*) const override {
    SetCircleDefaults(h);
    SetCfg(h, {{CFG_ANGLE_TO, 180},
               {CFG_CLOCKWISE, 0},
               {CFG_ORBIT_EASE, EASE_INOUT_QUAD},
               {CFG_ORBIT_TIME, 1000}});
  }
  void EarlyUpdate(oObject& h, PatternState*) const override {
    const double a0 = Cfg(h, CFG_ANGLE_FROM, 0);
    double a1 = Cfg(h, CFG_ANGLE_TO, 180);
    // Always the stated sense; equal angles make a full turn.
    if (Cfg(h, CFG_CLOCKWISE, 0) != 0) {
      while (a1 >= a0) a1 -= 360;
    } else {
      while (a1 <= a0) a1 += 360;
    }
    const double t = Progress(h.Elapsed(), Cfg(h, CFG_ORBIT_TIME, 1000));
    PlaceOnCircle(h, twerp(static_cast<int>(Cfg(h, CFG_ORBIT_EASE, EASE_INOUT_QUAD)), a0, a1, t));
  }
  void Draw(oObject& h, PatternState*) const override { DrawOrbitTime(h); }
};

struct PatrolOrthoAngleImpl : Pattern {
  void Create(oObject& h, PatternState*) const override {
    SetCfg(h, {{CFG_DIRECTION, 0}, {CFG_WOBBLE_PERIOD, 2000}, {CFG_WOBBLE_AMPLITUDE, 30}});
  }
  void EarlyUpdate(oObject& h, PatternState*) const override {
    const double p = Cfg(h, CFG_WOBBLE_PERIOD, 2000);
    if (p <= 0) return;
    const double d = Cfg(h, CFG_WOBBLE_AMPLITUDE, 30) *
                     std::sin(2 * std::numbers::pi * std::fmod(h.Elapsed(), p) / p);
    const double a = Cfg(h, CFG_DIRECTION, 0) + 90;
    h.x += AlongX(d, a);
    h.y += AlongY(d, a);
  }
};

struct PauseOrbitAngleImpl : Pattern {
  void Create(oObject& h, PatternState*) const override { SetCircleDefaults(h); }
  void EarlyUpdate(oObject& h, PatternState*) const override {
    PlaceOnCircle(h, Cfg(h, CFG_ANGLE_FROM, 0));
  }
  void Draw(oObject& h, PatternState*) const override { DrawOrbitTime(h); }
};

struct CircleAroundCenterImpl : PatternWith<CircleAroundCenterState> {
  void EarlyUpdate(oObject& h, PatternState* s) const override {
    const CircleAroundCenterState& st = Of(s);
    if (st.interval <= 0) return;
    const double a = 360 * std::fmod(h.Elapsed(), st.interval) / st.interval;
    h.x += AlongX(st.radius, a);
    h.y += AlongY(st.radius, a);
  }
};

struct OrbitAroundObjectImpl : PatternWith<OrbitAroundObjectState> {
  void Create(oObject& h, PatternState*) const override { h.SetPatternConfig(CFG_TARGET_ID, KVL_NONE); }
  void Update(oObject& h, PatternState* s) const override {
    const OrbitAroundObjectState& st = Of(s);
    const eng::Instance* target = h.world().Find(find_ruq_inst(Cfg(h, CFG_TARGET_ID, KVL_NONE)));
    if (!target) {
      h.world().Destroy(&h);
      return;
    }
    const double k = st.orbit_clockwise ? 1 : -1;
    const double a = st.orbit_a_start + k * st.orbit_a_speed * h.Elapsed() / 1000.0;
    h.x = target->x + AlongX(st.orbit_distance, a);
    h.y = target->y + AlongY(st.orbit_distance, a);
  }
};

}  // namespace

RUQ_PATTERN(oStatic, StaticImpl);
RUQ_PATTERN(oAcceleration, AccelerationImpl);
RUQ_PATTERN(oMoveAlongAngle, MoveAlongAngleImpl);
RUQ_PATTERN(oMoveAround, MoveAroundImpl);
RUQ_PATTERN(oMoveToStart, MoveToStartImpl);
RUQ_PATTERN(oMoveToTarget, MoveToTargetImpl);
RUQ_PATTERN(oOrbitToAngle, OrbitToAngleImpl);
RUQ_PATTERN(oPatrolOrthoAngle, PatrolOrthoAngleImpl);
RUQ_PATTERN(oPauseOrbitAngle, PauseOrbitAngleImpl);
RUQ_PATTERN(oCircleAroundCenter, CircleAroundCenterImpl);
RUQ_PATTERN(oOrbitAroundObject, OrbitAroundObjectImpl);
