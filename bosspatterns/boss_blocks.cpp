#include "bosspatterns/boss_blocks.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "bosspatterns/oBossMove_F_Follow.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "flow/oSpawner.h"
#include "net/knet_codecs.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"
#include "objects/oTween.h"
#include "objects/tween_peer.h"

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

Pt Along(Pt c, double r, double deg) {
  return {c.x + r * std::cos(deg * kRad), c.y - r * std::sin(deg * kRad)};
}

double DirectionTo(Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return 0;
  double d = std::atan2(-dy, dx) / kRad;
  if (d < 0) d += 360;
  return d;
}

Pt OrbitCentre(Pt p, double r, double a0) {
  return Along(p, r, a0 + 180);
}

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
    return out;
  }
  const eng::PathDef* def = eng::PathRegistry::Find(name);
  if (!def) return out;
  for (const eng::PathPoint& n : def->nodes) out.push_back({n.x + offset.x, n.y + offset.y});
  return out;
}

double Home(oEnemy& e, Pt p, double t) {
  oTween* go = get_tween_goto(e.x, e.y, p.x, p.y, t);
  return go ? e.AddTween(go) : t;
}

oTween* MakeTween(oEnemy& e, const eng::TypeInfo& mover, double start, bool start_snap,
                  double lifetime) {
  auto* tw = e.world().CreateOnLayer<oTween>(e.x, e.y, "Instances");
  tw->InitPattern(&mover);
  tw->init_timestamp = start;
  tw->_start_snap = start_snap;
  tw->SetPatternConfig(CFG_LIFETIME, lifetime);
  tw->debug_name = e.GetDebugName() + "/" + mover.name;
  return tw;
}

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

double WalkSlotted(oEnemy& e, const std::vector<Pt>& pts, double base, double slot, double time,
                   int ease) {
  double end = e.GetActionEndTime();
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    end = Leg(e, pts[i], pts[i + 1], base + slot * static_cast<double>(i), time, ease);
  }
  return end;
}

double WalkChained(oEnemy& e, const std::vector<Pt>& pts, double t, double time, int ease,
                   double gap) {
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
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

double Look(oEnemy& e, double t, int state) {
  auto* tw = e.world().CreateOnLayer<oTween_State>(e.x, e.y, "Instances");
  tw->SetNextState(t, state);
  return e.AddTween(tw);
}

void Apply(oSpawner& s, std::initializer_list<Override> overrides) {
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
    } else {
      s.SetNamedField(name, v);
    }
  }
}

double Spawn(oEnemy& e, double t, std::string_view type,
             std::initializer_list<Override> overrides) {
  oSpawner* s = e.CreateSpawner(t, type);
  if (!s) return e.AddSpawner(nullptr);
  Apply(*s, overrides);
  return e.AddSpawner(s);
}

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

bool IsDeparting(const oEnemy& minion) {
  return minion.enemy_pattern_obj == &oBossMove_F_Follow_Tween_out::StaticType();
}

void ReleaseMinion(oEnemy& m) {
  if (IsDeparting(m) || m._destroyed) return;
  if (m.OnPatternEnd) m.OnPatternEnd(m);
  m.OnPatternEnd = nullptr;
  m.ClearSpawners();
  m.ClearTweens();
  m.SetActionEndTime(m.GetCurrTimestamp());
  // Whatever stands before the departure is skipped, once or repeating.
  auto& list = m.enemy_pattern_list;
  std::shared_ptr<EnemyPattern> last;
  while (!list.empty() && list.front() &&
         list.front()->o_ != &oBossMove_F_Follow_Tween_out::StaticType()) {
    last = list.front();
    list.erase(list.begin());
  }
  m.enemy_pat_struct_prev = last;
  m.InitEnemyPattern(list.empty() ? nullptr : list.front());
}

void ReleaseMinions(eng::World& w) {
  ForEachMinion(w, [](oEnemy& m) { ReleaseMinion(m); });
}

void ForEachMinion(eng::World& w, const std::function<void(oEnemy&)>& fn) {
  w.ForEach<oEnemy>([&](oEnemy* e) {
    if (GetMinionFields(*e)) fn(*e);
  });
}

}  // namespace boss
