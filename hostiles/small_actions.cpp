/*
 * Turns six enemy actions into timed tweens and spawners. The first Update of an action builds its
 * whole schedule from the enemy's action end time and sets _pattern_started, so later updates do
 * nothing. Within a schedule, AddTween's result becomes the start of the next step, while steps
 * given the same t run side by side. Some actions also set OnPatternEnd in Create to change a body
 * setting that the next run reads, which is how they alternate.
 */
#include "hostiles/small_actions.h"

#include <cmath>
#include <numbers>

#include "core/art.h"
#include "core/draw_fn.h"
#include "engine/world.h"
#include "hostiles/action_fn.h"
#include "net/knet_codecs.h"
#include "net/knet_tables.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"
#include "objects/oTween.h"

namespace {

double Rad(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

// Degrees with 0 right and 90 up; y is negated because it grows downwards. atan2 gives negative
// angles for the lower half, which are lifted by 360: a target straight below comes out as -90,
// then 270. Equal points give 0.
double DirectionTo(double x0, double y0, double x1, double y1) {
  const double a = std::atan2(-(y1 - y0), x1 - x0) * 180 / std::numbers::pi;
  return a < 0 ? a + 360 : a;
}

// The base spawner from `t` with the action's changes, added when the kind has one.
template <class F>
void AddBaseSpawner(oEnemy& e, double t, F&& change) {
  // Kinds without shots return null and simply play the action without bullets. `change` runs
  // before AddSpawner, so the enemy receives a finished spawner.
  if (oSpawner* s = e.CreateBaseSpawner(t)) {
    change(*s);
    e.AddSpawner(s);
  }
}

// A hold that plays the body's alert animation.
oTween* AnimationHold(oEnemy& e, double t, double lifetime, int default_sprite) {
  oTween* tw = make_action_tween(e, oAlertSpriteAnimate::StaticType(), t, true, lifetime);
  // The body's current sprite wins. The default is an art number and is converted because the
  // setting holds knet ids.
  tw->SetPatternConfig(
      CFG_SPRITE, e.GetBodyConfig(CFG_SPRITE, static_cast<double>(knet_spr_id(default_sprite))));
  // Independent of `lifetime`: the 1500 ms hold in Move02Impl also animates over 800.
  tw->SetPatternConfig(CFG_ANIM_TIME, 800);
  return tw;
}

// Builds once in the update; `build` gets the action end.
template <class Build>
struct Action : EnemyPatternImpl {
  void Update(oEnemy& e, PatternState* s) const override {
    if (e._pattern_started) return;
    // A static cast to the derived type, so BuildAction needs no virtual call; Build must be the
    // struct that inherits from this one.
    static_cast<const Build*>(this)->BuildAction(e, s, e.GetActionEndTime());
    e._pattern_started = true;
  }
};

struct Move00Impl : Action<Move00Impl> {
  void BuildAction(oEnemy& e, PatternState*, double t) const {
    // Drawn on each device for itself.
    eng::Random& rng = e.world().cosmetic_random();
    const double px = rng.Range(420, 480), py = rng.Range(230, 270);
    oTween* move = make_action_tween(e, oMoveAlongAngle::StaticType(), t, false, 2000);
    // Only the heading is taken from the point. Its distance is not used, so the enemy need not
    // stop on it.
    move->SetPatternConfig(CFG_DIRECTION, DirectionTo(e.x, e.y, px, py));
    t = e.AddTween(move);
    e.AddTween(make_hold_tween(e, t, true, 4000));
    // t is now the end of the move, so the shots' spawner starts one second into the hold.
    AddBaseSpawner(e, t + 1000, [](oSpawner& s) {
      s._num_to_spawn = 2;
      s._interval = 600;
    });
  }
};

struct Move01Impl : Action<Move01Impl> {
  void BuildAction(oEnemy& e, PatternState*, double t) const {
    t = e.AddTween(AnimationHold(e, t, 800, art::kEnemy));
    AddBaseSpawner(e, t, [](oSpawner& s) {
      s._num_per_wave = 2;
      s._num_to_spawn = 8;
      s._intro_time = 1500;
      s._outro_time = 100;
    });
  }
};

struct Move02Impl : Action<Move02Impl> {
  void Create(oEnemy& e, PatternState* s) const override {
    EnemyPatternImpl::Create(e, s);
    // Turns the next run round: 0 becomes 180, and any other value becomes 0.
    e.OnPatternEnd = [](oEnemy& en) {
      en.SetBodyConfig(CFG_DIRECTION, en.GetBodyConfig(CFG_DIRECTION, 0) == 0 ? 180 : 0);
    };
  }
  void BuildAction(oEnemy& e, PatternState*, double t) const {
    t = e.AddTween(AnimationHold(e, t, 800, art::kWarned));
    // Both spawners and the drift count from the same t, so the shots come while the enemy moves.
    // At 30 px/s for 6 s the drift covers 180 px.
    AddBaseSpawner(e, t, [](oSpawner&) {});
    AddBaseSpawner(e, t + 3500, [](oSpawner&) {});
    oTween* move = make_action_tween(e, oMoveAlongAngle::StaticType(), t, true, 6000);
    move->SetPatternConfig(CFG_DIRECTION, e.GetBodyConfig(CFG_DIRECTION, 0));
    move->SetPatternConfig(CFG_SPEED, 30);
    t = e.AddTween(move);
    oTween* back = AnimationHold(e, t, 1500, art::kWarned);
    back->InitPattern(&oStatic::StaticType());
    back->SetPatternConfig(CFG_ANIM_REVERSE, 1);
    e.AddTween(back);
  }
};

struct Move03Impl : EnemyPatternWith<Move03State> {
  void Create(oEnemy& e, PatternState* s) const override {
    EnemyPatternImpl::Create(e, s);
    // Gives the line valid ends before the first Update. For an enemy still on its starting place
    // they coincide, and Draw shows nothing.
    Move03State& st = Of(s);
    st.sx = e.xstart;
    st.sy = e.ystart;
    st.dx = e.x;
    st.dy = e.y;
    e.OnPatternEnd = [](oEnemy& en) { en.SnapToBody(); };
  }
  void Update(oEnemy& e, PatternState* s) const override {
    if (e._pattern_started) return;
    Move03State& st = Of(s);
    const double t = e.GetActionEndTime();
    e.AddTween(make_hold_tween(e, t, false, 4000));
    // Null for a kind without shots; the dash happens all the same.
    if (oSpawner* sp = e.CreateSpawner(t + 500, "test")) {
      sp->_intro_time = 500;
      sp->_outro_time = 100;
      e.AddSpawner(sp);
    }
    // At exactly 450 the enemy goes right.
    const double dir = e.x > 450 ? 180 : 0;
    // Starts halfway through the 4 s hold and ends together with it.
    oTween* move = make_action_tween(e, oMoveAlongAngle::StaticType(), t + 2000, false, 2000);
    move->SetPatternConfig(CFG_DIRECTION, dir);
    move->SetPatternConfig(CFG_SPEED, 120);
    st.sx = e.x;
    st.sy = e.y;
    // 240 is 120 px/s over 2 s, so it must change with the tween's speed or lifetime or the
    // preview will miss the end of the dash. From x 600 heading 180 the line ends at 360.
    st.dx = e.x + 240 * std::cos(Rad(dir));
    st.dy = e.y - 240 * std::sin(Rad(dir));
    e.AddTween(move);
    e._pattern_started = true;
  }
  void Draw(oEnemy& e, PatternState* s) const override {
    const Move03State& st = Of(s);
    if (st.sx != st.dx || st.sy != st.dy) draw_line_dotted(st.sx, st.sy, st.dx, st.dy);
  }
};

struct Move04Impl : Action<Move04Impl> {
  void Create(oEnemy& e, PatternState* s) const override {
    EnemyPatternImpl::Create(e, s);
    e.OnPatternEnd = [](oEnemy& en) {
      // The next run starts where this one ended: 0, 180, then 0 again, with fmod keeping the sum
      // below 360.
      en.SetBodyConfig(CFG_ANGLE_FROM, std::fmod(en.GetBodyConfig(CFG_ANGLE_FROM, 0) + 180, 360.0));
    };
  }
  void BuildAction(oEnemy& e, PatternState*, double t) const {
    const double a = e.GetBodyConfig(CFG_ANGLE_FROM, 0);
    oTween* orbit = make_action_tween(e, oOrbitToAngle::StaticType(), t, true, 5000);
    // Equal to the tween's lifetime, so the half turn fills it exactly.
    orbit->SetPatternConfig(CFG_ORBIT_TIME, 5000);
    orbit->SetPatternConfig(CFG_ANGLE_FROM, a);
    // Not wrapped at 360, so the two angles stay 180 apart: from 270 to 450, not to 90.
    orbit->SetPatternConfig(CFG_ANGLE_TO, a + 180);
    orbit->SetPatternConfig(CFG_CLOCKWISE, 0);
    orbit->SetPatternConfig(CFG_RADIUS, e.GetBodyConfig(CFG_RADIUS, 50));
    // Centre settings hold the unsigned form, so the default is encoded as well; an x of 450 is
    // stored as 550.
    orbit->SetPatternConfig(CFG_CENTER_X,
                            e.GetBodyConfig(CFG_CENTER_X, to_unsigned_x(FIELD_CENTER_X)));
    orbit->SetPatternConfig(CFG_CENTER_Y,
                            e.GetBodyConfig(CFG_CENTER_Y, to_unsigned_y(FIELD_CENTER_Y)));
    e.AddTween(orbit);
    AddBaseSpawner(e, t + 4000, [](oSpawner&) {});
  }
};

struct Move05Impl : Action<Move05Impl> {
  void BuildAction(oEnemy& e, PatternState*, double t) const {
    // The hold and the spawner share one start.
    e.AddTween(make_hold_tween(e, t, true, 5000));
    AddBaseSpawner(e, t, [](oSpawner&) {});
  }
};

}  // namespace

RUQ_ENEMY_PATTERN(oMove00, Move00Impl);
RUQ_ENEMY_PATTERN(oMove01, Move01Impl);
RUQ_ENEMY_PATTERN(oMove02, Move02Impl);
RUQ_ENEMY_PATTERN(oMove03, Move03Impl);
RUQ_ENEMY_PATTERN(oMove04, Move04Impl);
RUQ_ENEMY_PATTERN(oMove05, Move05Impl);
