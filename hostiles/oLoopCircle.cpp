/*
 * Moves an enemy half way round a circle and leaves the other half to the next entry. The start
 * hook registers the circle with the path manager; the end hook stores the opposite angle on the
 * body and gives the circle back. Update builds the timeline once, each tween starting where the
 * one before ends: travel to the start point, an optional hold, the orbit.
 */
#include "hostiles/oLoopCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/world.h"
#include "flow/oPathManager.h"
#include "flow/waves_fn.h"
#include "hostiles/action_fn.h"
#include "net/knet_codecs.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"
#include "objects/oTween.h"

namespace {

struct Circle {
  double cx, cy, r;
};

Circle CircleOf(const oEnemy& e) {
  return {body_x(e, CFG_CENTER_X, FIELD_CENTER_X), body_y(e, CFG_CENTER_Y, FIELD_CENTER_Y),
          e.GetBodyConfig(CFG_RADIUS, 50)};
}

struct LoopCircleImpl : EnemyPatternImpl {
  void Create(oEnemy& e, PatternState* s) const override {
    EnemyPatternImpl::Create(e, s);
    e.OnPatternStart = [](oEnemy& en) {
      const Circle c = CircleOf(en);
      if (oPathManager* registry = path_registry(en.world()))
        registry->AddCircleRef(c.cx, c.cy, c.r);
    };
    e.OnPatternEnd = [](oEnemy& en) {
      en.SnapToBody();
      const double a = en.GetBodyConfig(CFG_ANGLE_FROM, 0);
      // This swaps the sides: an entry that began at 270 stores fmod(450, 360) = 90 for the next
      // one.
      en.SetBodyConfig(CFG_ANGLE_FROM, std::fmod(a + 180, 360.0));
      const Circle c = CircleOf(en);
      if (oPathManager* registry = path_registry(en.world())) {
        registry->TryRemoveCircle(c.cx, c.cy, c.r);
      }
    };
  }

  void Update(oEnemy& e, PatternState*) const override {
    if (e._pattern_started) return;
    const double leg = GetLoopPathTime();
    const double warn = GetBulletWarnTime();
    const Circle c = CircleOf(e);
    const double a = e.GetBodyConfig(CFG_ANGLE_FROM, 0);
    const double rad = a * std::numbers::pi / 180;
    double t = e.GetActionEndTime();
    // The sine is subtracted, so angle 90 gives (cx, cy - r). A null result adds no tween and
    // leaves t unchanged.
    if (oTween* go =
            get_tween_goto(e.x, e.y, c.cx + c.r * std::cos(rad), c.cy - c.r * std::sin(rad), t)) {
      t = e.AddTween(go);
    }
    const double pause = e.GetBodyConfig(CFG_PAUSE_BEFORE_MOVE, 0);
    if (pause > 0) t = e.AddTween(make_hold_tween(e, t, true, pause));
    const double orbit = e.GetBodyConfig(CFG_ORBIT_TIME, 0.9 * leg);
    // The tween fills what the pause leaves of the leg but never cuts the orbit short: with a leg
    // of 1000 and the default orbit of 900, a pause of 50 gives 950 and one of 300 gives 900.
    oTween* tw =
        make_action_tween(e, oOrbitToAngle::StaticType(), t, true, std::max(orbit, leg - pause));
    tw->SetPatternConfig(CFG_ORBIT_TIME, orbit);
    tw->SetPatternConfig(CFG_ANGLE_FROM, a);
    // Not wrapped: an orbit from 270 aims at 450, not 90.
    tw->SetPatternConfig(CFG_ANGLE_TO, a + 180);
    tw->SetPatternConfig(CFG_CLOCKWISE, e.GetBodyConfig(CFG_CLOCKWISE, 0) != 0 ? 1 : 0);
    tw->SetPatternConfig(CFG_RADIUS, c.r);
    tw->SetPatternConfig(CFG_CENTER_X, to_unsigned_x(c.cx));
    tw->SetPatternConfig(CFG_CENTER_Y, to_unsigned_y(c.cy));
    e.AddTween(tw);
    // The spawners keep their own outro.
    add_leg_spawners(e, t, warn, std::nullopt);
    e._pattern_started = true;
  }

  // Killed mid-orbit: the end hook gives the circle back.
  void Destroy(oEnemy& e, PatternState*) const override {
    if (e.OnPatternEnd) e.OnPatternEnd(e);
  }
};

}  // namespace

RUQ_ENEMY_PATTERN(oLoopCircle, LoopCircleImpl);
