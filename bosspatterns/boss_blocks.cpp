/*
 * Turns the plain points, angles and times of a boss action into tweens and spawners on one enemy.
 * MakeTween creates a movement tween with its mover, start and lifetime; the leg, arc and circle
 * makers then write their own config, and AddTween hands the result to the enemy. The walk helpers
 * string legs over the points that PathPoints finds, in the world's overrides first and the path
 * registry second. Spawners take a separate way: Spawn creates one, Apply writes named values into
 * its fields, and AddSpawner joins it to the action. Nothing is remembered here between calls, so
 * a caller carries the times from one piece to the next.
 */
#include "bosspatterns/boss_blocks.h"

#include <cmath>
#include <numbers>

#include "engine/paths.h"
#include "engine/world.h"
#include "flow/oSpawner_Boss.h"
#include "hostiles/oFireBall_XL.h"
#include "net/knet_codecs.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"
#include "objects/oTween.h"

namespace boss {

namespace {
constexpr double kRad = std::numbers::pi / 180;

void SetFrom(oTween* tw, Pt p) {
  tw->SetPatternConfig(CFG_FROM_X, to_unsigned_x(p.x));
  tw->SetPatternConfig(CFG_FROM_Y, to_unsigned_y(p.y));
}
void SetTo(oTween* tw, Pt p) {
  tw->SetPatternConfig(CFG_TO_X, to_unsigned_x(p.x));
  tw->SetPatternConfig(CFG_TO_Y, to_unsigned_y(p.y));
}
void SetCentre(oTween* tw, Pt c) {
  tw->SetPatternConfig(CFG_CENTER_X, to_unsigned_x(c.x));
  tw->SetPatternConfig(CFG_CENTER_Y, to_unsigned_y(c.y));
}
}  // namespace

// The sine is subtracted because y grows downwards: 80 from (450, 320) along 90 degrees gives
// (450, 240), which is above the centre.
Pt Along(Pt c, double r, double deg) {
  return {c.x + r * std::cos(deg * kRad), c.y - r * std::sin(deg * kRad)};
}

double DirectionTo(Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return 0;
  // atan2 answers in -180..180, so negative results are lifted by a full turn below. A target
  // straight under a gives atan2(-10, 0) = -90, which becomes 270.
  double d = std::atan2(-dy, dx) / kRad;
  if (d < 0) d += 360;
  return d;
}

// Steps from p against a0, so that Along(centre, r, a0) leads back to p. For p = (450, 240), r =
// 80 and a0 = 90 the step goes along 270 and gives (450, 320).
Pt OrbitCentre(Pt p, double r, double a0) {
  return Along(p, r, a0 + 180);
}

// Replaces the points of a name already present, which keeps one entry per name. PathPoints stops
// at the first match, so a second entry would never be read.
void PathOverrides::Set(std::string name, std::vector<Pt> pts) {
  for (auto& [n, p] : paths) {
    if (n == name) {
      p = std::move(pts);
      return;
    }
  }
  paths.emplace_back(std::move(name), std::move(pts));
}

std::vector<Pt> PathPoints(eng::World& w, std::string_view name, Pt offset) {
  std::vector<Pt> out;
  for (const auto& [n, pts] : w.Get<PathOverrides>().paths) {
    if (n != name) continue;
    for (const Pt& p : pts) out.push_back({p.x + offset.x, p.y + offset.y});
    // Returns even when the override has no points: an empty override hides the asset of the same
    // name instead of falling through to it.
    return out;
  }
  const eng::PathDef* def = eng::PathRegistry::Find(name);
  if (!def) return out;
  for (const eng::PathPoint& n : def->nodes) out.push_back({n.x + offset.x, n.y + offset.y});
  return out;
}

Pt PlaceOf(const oEnemy& e, double t) {
  if (const auto at = e.PlaceAt(t)) return {(*at)[0], (*at)[1]};
  return {e.x, e.y};
}

double Home(oEnemy& e, Pt p, double t) {
  const Pt from = PlaceOf(e, t);
  oTween* go = get_tween_goto(from.x, from.y, p.x, p.y, t);
  // Without a tween nothing joins the action and t comes back unchanged, so a caller can start its
  // first leg at the returned time in both cases.
  return go ? e.AddTween(go) : t;
}

// Leaves the tween out of the action so that the caller can still write the mover's own config.
// Whoever calls this, MakeLeg or MakeArc must pass the result to AddTween.
oTween* MakeTween(oEnemy& e, const eng::TypeInfo& mover, double start, bool start_snap,
                  double lifetime) {
  // Where the action being built begins.
  const Pt at = PlaceOf(e, e.GetActionEndTime());
  auto* tw = e.world().CreateOnLayer<oTween>(at.x, at.y, "Instances");
  tw->InitPattern(&mover);
  tw->init_timestamp = start;
  tw->_start_snap = start_snap;
  tw->SetPatternConfig(CFG_LIFETIME, lifetime);
  tw->debug_name = e.GetDebugName() + "/" + mover.name;
  return tw;
}

// The same `time` serves as lifetime and as move time, so the tween lasts exactly as long as its
// movement. Keep the two equal when changing either.
oTween* MakeLeg(oEnemy& e, Pt a, Pt b, double start, double time, int ease) {
  oTween* tw = MakeTween(e, oMoveToTarget::StaticType(), start, true, time);
  SetFrom(tw, a);
  SetTo(tw, b);
  tw->SetPatternConfig(CFG_MOVE_TIME, time);
  tw->SetPatternConfig(CFG_MOVE_EASE, ease);
  return tw;
}

double Leg(oEnemy& e, Pt a, Pt b, double start, double time, int ease) {
  return e.AddTween(MakeLeg(e, a, b, start, time, ease));
}

// Starts come from base and slot alone, not from what the legs return, so other pieces of the
// action cannot shift them. With base 1000, slot 1500 and four points the legs start at 1000, 2500
// and 4000. Fewer than two points add nothing and give back the current action end.
double WalkSlotted(oEnemy& e, const std::vector<Pt>& pts, double base, double slot, double time,
                   int ease) {
  double end = e.GetActionEndTime();
  // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
  // path.
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    end = Leg(e, pts[i], pts[i + 1], base + slot * static_cast<double>(i), time, ease);
  }
  return end;
}

double WalkChained(oEnemy& e, const std::vector<Pt>& pts, double t, double time, int ease,
                   double gap) {
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    // The next start is the action end that Leg returns plus the gap, not a sum of t and time made
    // here. Fewer than two points return t as it came in.
    t = Leg(e, pts[i], pts[i + 1], t, time, ease) + gap;
  }
  return t;
}

oTween* MakeArc(oEnemy& e, const Arc& arc, double start) {
  oTween* tw = MakeTween(e, oOrbitToAngle::StaticType(), start, true, arc.time);
  tw->SetPatternConfig(CFG_RADIUS, arc.radius);
  tw->SetPatternConfig(CFG_ANGLE_FROM, arc.from);
  tw->SetPatternConfig(CFG_ANGLE_TO, arc.to);
  tw->SetPatternConfig(CFG_CLOCKWISE, arc.clockwise ? 1 : 0);
  SetCentre(tw, arc.centre);
  tw->SetPatternConfig(CFG_ORBIT_EASE, arc.ease);
  tw->SetPatternConfig(CFG_ORBIT_TIME, arc.time);
  return tw;
}

double AddArc(oEnemy& e, const Arc& arc, double start) {
  return e.AddTween(MakeArc(e, arc, start));
}

// Takes a speed where an arc takes an end angle and a time, and uses CFG_FOREVER as its lifetime.
double Circle(oEnemy& e, Pt centre, double radius, double a0, double speed, bool clockwise,
              double start, bool start_snap) {
  oTween* tw = MakeTween(e, oMoveAround::StaticType(), start, start_snap, CFG_FOREVER);
  tw->SetPatternConfig(CFG_RADIUS, radius);
  tw->SetPatternConfig(CFG_ANGLE_FROM, a0);
  tw->SetPatternConfig(CFG_ORBIT_SPEED, speed);
  tw->SetPatternConfig(CFG_CLOCKWISE, clockwise ? 1 : 0);
  SetCentre(tw, centre);
  return e.AddTween(tw);
}

double Hold(oEnemy& e, double start, double time) {
  return e.AddTween(MakeTween(e, oStatic::StaticType(), start, true, time));
}

// Does not go through MakeTween: a look has no mover, and its start time and state go in through
// SetNextState.
double Look(oEnemy& e, double t, int state) {
  auto* tw = e.world().CreateOnLayer<oTween_State>(e.x, e.y, "Instances");
  tw->SetNextState(t, state);
  return e.AddTween(tw);
}

namespace {

std::vector<double> NumbersOf(const eng::Value& v) {
  std::vector<double> out;
  for (std::size_t i = 0; i < v.Size(); ++i) out.push_back(v.At(i).AsNumber());
  return out;
}

// One point [x, y] or a list of them.
std::vector<oSpawner_Boss::Point> PointsOf(const eng::Value& v) {
  std::vector<oSpawner_Boss::Point> out;
  // Two entries alone do not decide the form, since a list of two points also has size 2. The
  // first entry does: [450, 220] starts with a number, [[450, 220], [300, 220]] with an array.
  if (v.Size() == 2 && v.At(0).IsNumber()) return {{v.At(0).AsNumber(), v.At(1).AsNumber()}};
  for (std::size_t i = 0; i < v.Size(); ++i) {
    out.push_back({v.At(i).At(0).AsNumber(), v.At(i).At(1).AsNumber()});
  }
  return out;
}

// The fields only the bosses' spawners have; false for a name they lack.
bool SetBossField(oSpawner_Boss& s, std::string_view name, const eng::Value& v) {
  const double n = v.AsNumber();
  if (name == "_mode") {
    s._mode = n;
  } else if (name == "_y_offset") {
    s._y_offset = NumbersOf(v);
  } else if (name == "_start_dir") {
    s._start_dir = n;
  } else if (name == "_ortho_amplitude") {
    s._ortho_amplitude = n;
  } else if (name == "_ortho_interval") {
    s._ortho_interval = n;
  } else if (name == "_x_dir") {
    s._x_dir = NumbersOf(v);
  } else if (name == "_pos") {
    s._pos = PointsOf(v);
  } else if (name == "_dir") {
    s._dir = n;
  } else if (name == "_od") {
    s._od = n;
  } else if (name == "_clockwise") {
    s._clockwise = v.AsBool();
  } else if (name == "_orbit_a_speed") {
    s._orbit_a_speed = n;
  } else if (name == "_do_scale") {
    s._do_scale = v.AsBool();
  } else if (name == "_block_loop") {
    s._block_loop = v.AsBool();
  } else if (name == "_block_sprite") {
    s._block_sprite = static_cast<int>(n);
  } else if (name == "_block_color1") {
    // Only ever the spawner's own second recolour.
    s._block_color1 = s._block_color2;
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Writes the values in list order, so a later entry for the same name wins. The common names are
// tried first; other names reach SetBossField only when the cast shows a boss spawner, and a name
// that neither knows changes nothing.
void Apply(oSpawner& s, std::initializer_list<Override> overrides) {
  auto* bs = dynamic_cast<oSpawner_Boss*>(&s);
  for (const auto& [name, v] : overrides) {
    const double n = v.AsNumber();
    if (name == "_intro_time") {
      s._intro_time = n;
    } else if (name == "_outro_time") {
      s._outro_time = n;
    } else if (name == "_num_to_spawn") {
      s._num_to_spawn = n;
    } else if (name == "_num_per_wave") {
      s._num_per_wave = n;
    } else if (name == "_interval") {
      s._interval = n;
    } else if (name == "_obs_interval") {
      s._obs_interval = n;
    } else if (name == "_obj_spawned_sfx") {
      s._obj_spawned_sfx = static_cast<int>(n);
    } else if (name == "_a") {
      s.SetFixedAngle(n);
    } else if (name == "snap_to_owner") {
      s.snap_to_owner = n != 0;
    } else if (name == "follower_count") {
      s.follower_count = static_cast<int>(n);
    } else if (name == "x") {
      s.x = s.xstart = n;
    } else if (name == "y") {
      s.y = s.ystart = n;
    } else if (bs) {
      SetBossField(*bs, name, v);
    }
  }
}

double Spawn(oEnemy& e, double t, std::string_view type,
             std::initializer_list<Override> overrides) {
  oSpawner* s = e.CreateSpawner(t, type);
  // Passing null still yields the action end, so a caller gets a usable time when no spawner was
  // made.
  if (!s) return e.AddSpawner(nullptr);
  Apply(*s, overrides);
  return e.AddSpawner(s);
}

// Builds the form that PointsOf reads as a single point; Points nests several of these in an outer
// array.
eng::Value Point(double x, double y) {
  return eng::Value::NewArray({x, y});
}

eng::Value Points(std::initializer_list<Pt> pts) {
  eng::Array items;
  for (const Pt& p : pts) items.push_back(Point(p.x, p.y));
  return eng::Value::NewArray(std::move(items));
}

eng::Value Numbers(std::initializer_list<double> values) {
  eng::Array items;
  for (double v : values) items.emplace_back(v);
  return eng::Value::NewArray(std::move(items));
}

void DestroyAll(eng::World& w, std::string_view type) {
  const eng::TypeInfo* t = eng::TypeRegistry::Find(type);
  if (!t) return;
  w.ForEach(*t, [&](eng::Instance* i) { w.Destroy(i); });
}

void ReleaseMinions(oEnemy& boss) {
  release_all_minions(boss.world(), boss._pattern_end_game_time);
}

}  // namespace boss
