/*
 * Runs a heart boss, the minions that circle it and the shots they fire. Each boss attack passes a
 * spawner from MakeSpawner through Minions or Fireballs. For minions a MinionRule says how
 * MinionSpawned fills the new minion and which middle pattern it queues between the arrival and
 * the fly-out. From then on the minion finds its boss through _follow_id and keeps its tweens
 * aimed at where the boss stands in the current frame. release_all_minions cuts that short and
 * sends the minions to their fly-out, from a shared moment if one is given.
 */
#include "hostiles/oFireBall_XL.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/art.h"
#include "core/audio_fn.h"
#include "engine/world.h"
#include "hostiles/regular_enemies.h"
#include "net/knet_codecs.h"
#include "net/knet_tables.h"
#include "objects/oMovePatterns.h"
#include "objects/oTween.h"

ENG_REGISTER(oFireBall_XL);
ENG_REGISTER(oFireBall_XL_Follows);

namespace {

double WireSprite(int sprite) {
  return static_cast<double>(knet_spr_id(sprite));
}

double Rad(double deg) {
  return deg * std::numbers::pi / 180;
}

// Degrees from (x0, y0) to (x1, y1), counter-clockwise with y down; 0 for one point.
double Direction(double x0, double y0, double x1, double y1) {
  if (x0 == x1 && y0 == y1) return 0;
  // The y difference is negated because screen y grows downward. From (0, 0) to (0, 10), straight
  // down, atan2 gives -90, which the next line turns into 270.
  const double d = std::atan2(-(y1 - y0), x1 - x0) * 180 / std::numbers::pi;
  return d < 0 ? d + 360 : d;
}

ShaderColor Rgb(double r, double g, double b) {
  // Takes channels from 0 to 255 and stores them from 0 to 1: 255 becomes 1 and 128 about 0.5.
  return {r / 255, g / 255, b / 255};
}

oSpawner_Boss& BossSp(oSpawner& sp) {
  // An unchecked cast: it holds because the callbacks in this file are set only on oSpawner_Boss
  // objects.
  return static_cast<oSpawner_Boss&>(sp);
}

// How one type of minion spawner hands out its fields.
struct MinionRule {
  std::string_view middle;  // the middle pattern
  bool middle_repeats;
  // False leaves the minion's own _orbit_time alone; the base rule does this and hands over
  // _orbit_a_speed instead.
  bool copy_orbit_time;
  // The minion's _idx, _dir and _clockwise, sprite and colours, from the spawner.
  void (*fill)(const oSpawner_Boss& sp, oFireBall_XL_Follows& m);
  // Depth added to the minion.
  double (*depth_add)(const oSpawner_Boss& sp);
};

double ByIndex(const oSpawner_Boss& sp) {
  return sp.spawned_index_in_wave;
}
double BySpawn(const oSpawner_Boss& sp) {
  // Counts over the whole spawner, from 0, for rules whose spawners release one minion a wave,
  // where the index in wave could not tell minions apart.
  return sp.spawned_number - 1;
}
double ByIndexLessOne(const oSpawner_Boss& sp) {
  // Index 0 gives -1, so these depths run one lower than with ByIndex.
  return sp.spawned_index_in_wave - 1;
}

void SetSprite(oFireBall_XL_Follows& m, int sprite) {
  m.SetBodyConfig(CFG_SPRITE, WireSprite(sprite));
}

void EvenOddColor(const oSpawner_Boss& sp, oFireBall_XL_Follows& m) {
  // Reads the minion's _idx, so a fill must set the index before it calls this.
  m.b_color = std::fmod(m._idx, 2) == 0 ? sp._block_color1 : sp._block_color2;
}

// Slot fields shared by the types that place by index in wave.
void PlainSlot(const oSpawner_Boss& sp, oFireBall_XL_Follows& m) {
  m._idx = sp.spawned_index_in_wave;
  m._dir = sp._dir;
  m._clockwise = sp._clockwise;
  EvenOddColor(sp, m);
  SetSprite(m, sp._block_sprite);
}

// Turns a freshly spawned object into a working minion. The order matters: rule.fill sets b_color,
// and the body's colour list is then built from it. Objects of another type are left as they are.
void MinionSpawned(oSpawner& s, eng::Instance* o, const MinionRule& rule) {
  auto& sp = BossSp(s);
  auto* m = dynamic_cast<oFireBall_XL_Follows*>(o);
  if (!m) return;
  boss_spawned_setup(*m, rule.depth_add(sp), "", PATTERN_ONCE, std::nullopt, std::nullopt);
  m->_follow_id = sp._owner_id;
  m->_od = sp._od;
  m->_dist = sp._dist;
  if (rule.copy_orbit_time) m->_orbit_time = sp._orbit_time;
  rule.fill(sp, *m);
  if (auto* body = dynamic_cast<oWarnedCircle*>(m->Body())) {
    body->_b_color_state_list =
        std::array<std::optional<ColorTriple>, 3>{m->b_color, m->b_color, m->b_color};
    // Setting the state it already has makes the body take up the new list. All three states share
    // one colour, so a change of state does not recolour the minion.
    body->SetEnemyObjState(body->_state);
  }
  // The queue is arrival, middle, fly-out. Release and IsDeparting recognise the last one by its
  // type, so the same kMinionFlyOut name must be used here and there.
  m->AddEnemyPattern(boss_pattern_type("oBossMove_F_Follow_init"), PATTERN_ONCE);
  m->AddEnemyPattern(boss_pattern_type(rule.middle),
                     rule.middle_repeats ? PATTERN_REPEAT : PATTERN_ONCE);
  m->AddEnemyPattern(boss_pattern_type(kMinionFlyOut), PATTERN_ONCE);
}

const MinionRule kBase{"oBossMove_F_Follow_Orbit", true, false,
                       [](const oSpawner_Boss& sp, oFireBall_XL_Follows& m) {
                         PlainSlot(sp, m);
                         m._orbit_a_speed = sp._orbit_a_speed;
                       },
                       ByIndex};
const MinionRule kF01{"oBossMove_F_Follow_Orbit_To_Target", false, true,
                      [](const oSpawner_Boss& sp, oFireBall_XL_Follows& m) {
                        PlainSlot(sp, m);
                        // The second angle lies _diff_angle away on the side the minion turns to.
                        // With _dir 0 and _diff_angle 90 it is -90 when clockwise and 90 when not.
                        m._dir2 =
                            sp._clockwise ? sp._dir - sp._diff_angle : sp._dir + sp._diff_angle;
                      },
                      ByIndex};
const MinionRule kF02{"oBossMove_F_Follow_Orbit_and_stop_01_03", true, true,
                      [](const oSpawner_Boss& sp, oFireBall_XL_Follows& m) {
                        PlainSlot(sp, m);
                        m._do_scale = sp._do_scale;
                      },
                      ByIndex};
const MinionRule kF03{"oBossMove_F_Follow_Orbit_and_stop_02_01", true, true,
                      [](const oSpawner_Boss& sp, oFireBall_XL_Follows& m) {
                        m._idx = sp.spawned_number - 1;
                        // Steps of 240 degrees visit three places in turn and are not wrapped.
                        // From _dir 0, indexes 0 to 4 get 0, 240, 480, 720 and 960, which on the
                        // circle are 0, 240, 120, 0 and 240.
                        m._dir = sp._dir + (sp._clockwise ? -240 : 240) * m._idx;
                        m._clockwise = sp._clockwise;
                        EvenOddColor(sp, m);
                        // A fixed pair of pictures; _block_sprite is not read.
                        SetSprite(m,
                                  std::fmod(m._idx, 2) == 0 ? art::kFireMinion : art::kMinionArm);
                      },
                      BySpawn};
const MinionRule kF04{"oBossMove_F_Follow_Orbit_and_stop_02_03", false, true,
                      [](const oSpawner_Boss& sp, oFireBall_XL_Follows& m) {
                        m._idx = sp.spawned_number - 1;
                        // Here _dir is the step between minions, not a start angle: 60 puts
                        // indexes 0 to 5 at 0, 60, 120, 180, 240 and 300.
                        m._dir = sp._dir * m._idx;
                        m._clockwise = sp._clockwise;
                        EvenOddColor(sp, m);
                        SetSprite(m, sp._block_sprite);
                      },
                      ByIndexLessOne};
// Takes its pattern and fill from kF04 and so must stay below it, as these constants are
// initialised from top to bottom.
const MinionRule kF04Loop{kF04.middle, true, true, kF04.fill, ByIndexLessOne};
const MinionRule kF05{"oBossMove_F_Follow_Orbit_and_stop_02_02", true, true,
                      [](const oSpawner_Boss& sp, oFireBall_XL_Follows& m) {
                        m._idx = sp.spawned_number - 1;
                        m._dir = sp._dir;
                        // Every second minion turns the other way, though all start from the same
                        // _dir.
                        m._clockwise = std::fmod(m._idx, 2) == 0 ? sp._clockwise : !sp._clockwise;
                        EvenOddColor(sp, m);
                        SetSprite(m, sp._block_sprite);
                      },
                      BySpawn};
const MinionRule kF09{"oBossMove_F_Follow_Orbit_and_stop_03_03", true, true,
                      [](const oSpawner_Boss& sp, oFireBall_XL_Follows& m) {
                        // Three places to the right and three to the left of straight up, mirrored
                        // about 90 degrees. The index is clamped before it is used, so a larger
                        // wave would stack its extra minions at 170.
                        static constexpr std::array<double, 6> kDirs{10, 30, 50, 130, 150, 170};
                        m._idx = sp.spawned_index_in_wave;
                        const double i = std::clamp(m._idx, 0.0, 5.0);
                        m._dir = kDirs[static_cast<std::size_t>(i)];
                        m._clockwise = sp._clockwise;
                        m._do_scale = sp._do_scale;
                        m.b_color = sp._block_color2;
                        SetSprite(m, sp._block_sprite);
                      },
                      ByIndex};

}  // namespace

// --- The boss.

void oFireBall_XL::OnCreate() {
  oEnemy::OnCreate();
  Dressing d;
  d.eyes = {{30, 0}, {-30, 0}};
  SetUpBoss(BOSS_KIND_HEART, "s_fireball_xl", d);
}

void oFireBall_XL::OnDestroy() {
  eng::World& w = world();
  // Takes all minions in the world, whichever boss they follow. Their vfx_object_idx is cleared
  // before Destroy, so they go without that effect.
  for (oFireBall_XL_Follows* m : w.All<oFireBall_XL_Follows>()) {
    if (auto* hazard = dynamic_cast<oObstacle*>(m->Body())) hazard->vfx_object_idx = nullptr;
    w.Destroy(m);
  }
  BossEnemy::OnDestroy();
}

void oFireBall_XL::DoMainObjFn(const eng::Value& args) {
  // Passed on to the body; with a body of another type the call does nothing.
  if (auto* body = dynamic_cast<oWarnedCircle*>(Body())) body->DoMainObjFn(args);
}

oSpawner_Boss* oFireBall_XL::CreateSpawner(double t, std::string_view type) {
  if (type == "f01") return CreateFireBall01Spawner(t);
  if (type == "f02") return CreateFireBall02Spawner(t);
  if (type == "f03") return CreateFireBall03Spawner(t);
  if (type == "f04") return CreateFireBall04Spawner(t);
  if (type == "f05") return CreateFireBall05Spawner(t);
  if (type == "f06") return CreateFireBall06Spawner(t);
  if (type == "f07") return CreateFireBall07Spawner(t);
  if (type == "f08") return CreateFireBall08Spawner(t);
  if (type == "f09") return CreateFireBall09Spawner(t);
  return CreateBaseSpawner(t);
}

namespace {

// What every spawner of the heart boss shares: the boss as owner, no alert icons.
oSpawner_Boss* HeartSpawner(oSpawner_Boss* s, eng::InstanceId boss) {
  // MinionSpawned copies this id into _follow_id, the minion's only link to its boss.
  s->_owner_id = boss;
  s->_spawned_icon_1 = KVL_NONE;
  s->_spawned_icon_2 = KVL_NONE;
  return s;
}

oSpawner_Boss* Minions(oSpawner_Boss* s, eng::InstanceId boss, double od, double dist, double dir,
                       double orbit_time, bool clockwise, int sprite, const MinionRule& rule) {
  HeartSpawner(s, boss);
  // The attack builders give MakeSpawner no type, so the kind to spawn is set here.
  s->_object_index = &oFireBall_XL_Follows::StaticType();
  s->_od = od;
  s->_dist = dist;
  s->_dir = dir;
  s->_orbit_time = orbit_time;
  s->_clockwise = clockwise;
  s->_block_sprite = sprite;
  s->_block_color1 = {Rgb(255, 176, 255), Rgb(255, 128, 255), Rgb(0, 0, 0)};
  s->_block_color2 = {Rgb(255, 0, 255), Rgb(255, 160, 255), Rgb(0, 0, 0)};
  // The rule is captured by reference and read at each spawn, long after this call returns. Pass
  // only the constants above, never a temporary.
  s->OnObstacleSpawned = [&rule](oSpawner& sp, eng::Instance* o, double) {
    MinionSpawned(sp, o, rule);
  };
  return s;
}

// Small and medium fireballs from fixed field points.
oSpawner_Boss* Fireballs(oSpawner_Boss* s, eng::InstanceId boss, const eng::TypeInfo& kind,
                         std::string_view pattern, double count, double warn) {
  HeartSpawner(s, boss);
  s->_object_index = &kind;
  // The pattern is a string_view, so its text must outlive the spawner; the callers pass literals.
  s->OnObstacleSpawned = [pattern, count, warn](oSpawner& sp, eng::Instance* o, double) {
    if (auto* e = dynamic_cast<oEnemy*>(o)) {
      boss_spawned_setup(*e, sp.spawned_index_in_wave, pattern, count, warn, std::nullopt);
    }
  };
  return s;
}

}  // namespace

oSpawner_Boss* oFireBall_XL::CreateBaseSpawner(double t) {
  oSpawner_Boss* s = Minions(MakeSpawner(t, nullptr, 4, 4, 0, 100, 500, 200, true), id(), 100, 80,
                             0, 1000, true, art::kMinionArm, kBase);
  // Still in time after Minions, because the rule reads the spawner's fields when a minion spawns,
  // not when the callback is set.
  s->_orbit_a_speed = 36;
  return s;
}

oSpawner_Boss* oFireBall_XL::CreateFireBall01Spawner(double t) {
  oSpawner_Boss* s = Minions(MakeSpawner(t, nullptr, 2, 2, 0, 100, 500, 200, true), id(), 100, 80,
                             0, 1500, false, art::kMinionArm, kF01);
  s->_diff_angle = 90;
  return s;
}

oSpawner_Boss* oFireBall_XL::CreateFireBall02Spawner(double t) {
  oSpawner_Boss* s = Minions(MakeSpawner(t, nullptr, 2, 2, 0, 100, 500, 200, true), id(), 100, 60,
                             90, 3000, false, art::kFireball, kF02);
  s->_do_scale = false;
  return s;
}

oSpawner_Boss* oFireBall_XL::CreateFireBall03Spawner(double t) {
  return Minions(MakeSpawner(t, nullptr, 5, 1, 0, 3500, 500, 200, true), id(), 100, 90, 0, 2000,
                 false, art::kFireMinion, kF03);
}

oSpawner_Boss* oFireBall_XL::CreateFireBall04Spawner(double t) {
  oSpawner_Boss* s = Minions(MakeSpawner(t, nullptr, 6, 6, 0, 3500, 0, 10000, true), id(), 100, 0,
                             60, 3000, false, art::kFireMinion, kF04);
  // Set before the callback below, which replaces the one Minions has just installed and chooses
  // between the two kF04 rules.
  s->_block_loop = false;
  // The loop flag is read at each spawn, as a caller may set it after this.
  s->OnObstacleSpawned = [](oSpawner& sp, eng::Instance* o, double) {
    MinionSpawned(sp, o, BossSp(sp)._block_loop ? kF04Loop : kF04);
  };
  return s;
}

oSpawner_Boss* oFireBall_XL::CreateFireBall05Spawner(double t) {
  return Minions(MakeSpawner(t, nullptr, 3, 1, 0, 3200, 500, 200, true), id(), 100, 90, 0, 3000,
                 false, art::kMinionArm, kF05);
}

oSpawner_Boss* oFireBall_XL::CreateFireBall06Spawner(double t) {
  oSpawner_Boss* s = Fireballs(MakeSpawner(t, nullptr, 12, 2, 0, 3000, 500, 200, false), id(),
                               oFireBall_s::StaticType(), "oBossMove_F_03_S01", PATTERN_ONCE, 0);
  s->x_pos = {100, 300, 500, 700, 450, 256, 360, 650, 220, 800, 700, 500};
  s->ApplyOffsets = [](oSpawner& sp, double) {
    // Spawn 1 takes the first entry, 100. A number past the end of the list falls back to the
    // spawner's own x.
    sp.ox = table_at(BossSp(sp).x_pos, sp.spawned_number - 1).value_or(sp.x);
    sp.oy = 570;
  };
  return s;
}

oSpawner_Boss* oFireBall_XL::CreateFireBall07Spawner(double t) {
  oSpawner_Boss* s = Fireballs(MakeSpawner(t, nullptr, 12, 1, 0, 3000, 500, 200, false), id(),
                               oFireBall_s::StaticType(), "oBossMove_F_03_S02", PATTERN_ONCE, 0);
  s->y_pos = {50, 400, 220, 300, 100, 326, 430, 0, 360, 250, 220, 100};
  s->ApplyOffsets = [](oSpawner& sp, double) {
    sp.ox = -50;
    // Reads the list the same way as the attack above, but down the left side: spawn 1 starts at y
    // 50.
    sp.oy = table_at(BossSp(sp).y_pos, sp.spawned_number - 1).value_or(sp.y);
  };
  return s;
}

oSpawner_Boss* oFireBall_XL::CreateFireBall08Spawner(double t) {
  oSpawner_Boss* s =
      Fireballs(MakeSpawner(t, nullptr, 2, 2, 0, 0, 500, 200, false), id(),
                oFireBall_m::StaticType(), "oBossMove_F_03_S03", PATTERN_REPEAT, 800);
  s->ApplyOffsets = [](oSpawner& sp, double) {
    // Index 0 starts on the right at 750, index 1 on the left at 150, both at the same height.
    sp.ox = sp.spawned_index_in_wave >= 1 ? 150 : 750;
    sp.oy = 250;
  };
  return s;
}

oSpawner_Boss* oFireBall_XL::CreateFireBall09Spawner(double t) {
  oSpawner_Boss* s = Minions(MakeSpawner(t, nullptr, 6, 6, 0, 100, 500, 200, true), id(), 100, 0, 0,
                             3000, false, art::kFireMinion, kF09);
  s->_do_scale = true;
  return s;
}

// --- The minion.

void oFireBall_XL_Follows::OnCreate() {
  oEnemy::OnCreate();
  sprite_index = mask_index = art::kMinionArm;
  // Set wide here, and on the body below. set_minion_margins later changes the minion's margins
  // but not the body's.
  _act_margin_x = _act_margin_y = 1000;
  // Starting colours, so the minion has a valid look from creation; MinionSpawned overwrites them
  // from the spawner.
  b_color = {Rgb(255, 0, 255), Rgb(255, 160, 255), Rgb(0, 0, 0)};
  if (auto* body = dynamic_cast<oWarnedCircle*>(Body())) {
    body->f_color = ColorTriple{Rgb(255, 255, 255), Rgb(204, 204, 204), Rgb(0, 0, 0)};
    body->_b_color_state_list =
        std::array<std::optional<ColorTriple>, 3>{b_color, b_color, b_color};
    body->SetEnemyObjState(body->_state);
    body->_act_margin_x = body->_act_margin_y = 1000;
  }
  SetBodyConfig(CFG_SPRITE, WireSprite(sprite_index));
  SetBodyConfig(CFG_LIFETIME, CFG_FOREVER);
  SetBodyConfig(CFG_WARN_TIME, 0);
  SetHealth(1);
}

// Looked up by id at each call and not kept as a pointer, because the boss can be destroyed
// between frames. Callers must handle null, which also covers a minion that has not been given a
// boss yet.
oEnemy* oFireBall_XL_Follows::Boss() const {
  if (_follow_id == KVL_NONE) return nullptr;
  return world().Find<oEnemy>(_follow_id);
}

void oFireBall_XL_Follows::OnEarlyUpdate() {
  // A minion outlives its boss only by a slip: it goes quietly.
  if (_follow_id != KVL_NONE && !Boss()) {
    if (auto* hazard = dynamic_cast<oObstacle*>(Body())) hazard->vfx_object_idx = nullptr;
    world().Destroy(this);
    // The base update must not run on a minion that has just been destroyed.
    return;
  }
  oEnemy::OnEarlyUpdate();
}

void oFireBall_XL_Follows::OnUpdate() {
  oEnemy::OnUpdate();
  if (_destroyed) return;
  // Comes before the release, so that a waiting release starts from the corrected place.
  FollowBoss();
  if (_destroyed || !release_pending_) return;
  // The boss hands its minions over in its early update, before they and
  // the boss itself have moved in this frame; the release waits until both
  // stand where this frame's time puts them (as a later frame finds them),
  // so every device sends each minion off from the same place, whichever
  // frame saw the hand-over.
  release_pending_ = false;
  Release(release_at_);
}

void oFireBall_XL_Follows::FollowBoss() {
  // The tweens that follow the boss may have run before the boss's own did
  // in this frame: once every early update has run, they are aimed at where
  // the boss is now and place the minion again, so it stands about the boss
  // of this frame's time, not of the last one's.
  const oEnemy* boss = Boss();
  if (!boss) return;
  // Works on a copy of the list, because running a tween can end it and change _action_tweens
  // during the loop.
  const std::vector<eng::InstanceId> tweens = _action_tweens;
  for (eng::InstanceId id : tweens) {
    auto* tween = world().Find<oTween>(id);
    // Tweens that are gone, finished or not yet due to start are passed over; running one early
    // would place the minion too soon.
    if (!tween || tween->_destroyed || tween->GetCurrTimestamp() < tween->init_timestamp) continue;
    AimAtBoss(*tween, boss->x, boss->y);
    // Runs the tween's early update again in this frame, now with the corrected aim, and with the
    // tween as the acting instance.
    world().RunAs(tween, [&] { tween->OnEarlyUpdate(); });
    // The tween's update can reach back into this minion and destroy it, so this is checked after
    // each one.
    if (_destroyed) return;
  }
}

// Writes every point a follow tween may use: the centre and start are the boss, the end is the
// minion's slot. With the boss at (400, 200), a radius of 100 and _dir 90, the end is (400, 100),
// above the boss, because the sine is subtracted from y.
void oFireBall_XL_Follows::AimAtBoss(oTween& tween, double bx, double by) const {
  const double r = SlotRadius();
  tween.SetPatternConfig(CFG_CENTER_X, to_unsigned_x(bx));
  tween.SetPatternConfig(CFG_CENTER_Y, to_unsigned_y(by));
  tween.SetPatternConfig(CFG_FROM_X, to_unsigned_x(bx));
  tween.SetPatternConfig(CFG_FROM_Y, to_unsigned_y(by));
  tween.SetPatternConfig(CFG_TO_X, to_unsigned_x(bx + r * std::cos(Rad(_dir))));
  tween.SetPatternConfig(CFG_TO_Y, to_unsigned_y(by - r * std::sin(Rad(_dir))));
}

void oFireBall_XL_Follows::OnTweenUpdated(const TweenUpdate& update) {
  oEnemy::OnTweenUpdated(update);
  // The base handler may have destroyed the minion, and updates for other targets are not its
  // concern. The next test also drops tweens that do not belong to its current action.
  if (_destroyed || update.target != id()) return;
  if (std::find(_action_tweens.begin(), _action_tweens.end(), update.tween) ==
      _action_tweens.end()) {
    return;
  }
  if (update.tween_arg == TWEEN_ARG_NONE) {
    if (oObject* body = Body()) {
      // The body is a separate object, so a change of scale on the minion has to be copied to it.
      body->image_xscale = image_xscale;
      body->image_yscale = image_yscale;
    }
  }
  const oEnemy* boss = Boss();
  auto* tween = world().Find<oTween>(update.tween);
  if (!boss || !tween) return;
  // This step has already been applied, so the new aim counts from the tween's next run.
  AimAtBoss(*tween, boss->x, boss->y);
}

void oFireBall_XL_Follows::BeforeTweenFinishes(oTween& tween, double end) {
  // An action ends in this minion's early update, which may come before the
  // boss's move of this frame: the boss's place at the tween's end (its own
  // clock may have stood still for other spans) is what every device uses.
  const oEnemy* boss = Boss();
  if (!boss) return;
  const double its = boss->Body() ? boss->Body()->time_skipped : 0;
  // Converts the tween's end to the boss's clock by adding the time the tween skipped and taking
  // off what the boss skipped. An end of 5000 with 300 and 100 skipped becomes 5200. If PlaceAt
  // has no answer for that time, the tween keeps its last aim.
  const auto at = boss->PlaceAt(end + tween.time_skipped - its);
  if (at) AimAtBoss(tween, (*at)[0], (*at)[1]);
}

// A minion has a single attack, so the type is ignored.
oSpawner_Boss* oFireBall_XL_Follows::CreateSpawner(double t, std::string_view) {
  return CreateBaseSpawner(t);
}

oSpawner_Boss* oFireBall_XL_Follows::CreateBaseSpawner(double t) {
  auto* s = world().Create<oSpawner_Boss>(x, y, depth);
  s->init_timestamp = t;
  // Two shots, one to a wave, 450 apart, with no lead-in or tail.
  s->_num_to_spawn = 2;
  s->_num_per_wave = 1;
  s->_obs_interval = 0;
  s->_interval = 450;
  s->_intro_time = 0;
  s->_outro_time = 0;
  s->snap_to_owner = true;
  s->_spawned_icon_1 = KVL_NONE;
  s->_spawned_icon_2 = KVL_NONE;
  // The boss's id, not this minion's: ApplyOffsets needs it to find the direction away from the
  // boss.
  s->f_id = _follow_id;
  s->SetFixedX(0);
  s->SetFixedY(0);
  s->SetFixedAngle(0);
  s->SetFixedDistance(0);
  s->AddObjectPattern(&oMoveAlongAngle::StaticType());
  s->AddObjectPattern(&oAcceleration::StaticType());
  s->RandomizeOrigin = [](oSpawner& sp, double) {
    // Replaces any random origin, so the shot leaves from the spawner's own place.
    sp.ox = sp.x;
    sp.oy = sp.y;
  };
  s->ApplyOffsets = [](oSpawner& sp, double) {
    // Straight away from the boss, read at each shot.
    const auto* boss = sp.world().Find<oEnemy>(BossSp(sp).f_id);
    // With the boss at (400, 200) and the shot at (400, 300) the heading is 270, straight down. If
    // the boss has gone it is 0, to the right.
    sp.oa = boss ? Direction(boss->x, boss->y, sp.ox, sp.oy) : 0;
  };
  s->BeforePatternInit = [](oSpawner& sp, eng::Instance*, double) {
    sp.AddObjectPatternConfig(CFG_COLOR, 9);
    sp.AddObjectPatternConfig(CFG_DIRECTION, sp.oa);
    sp.AddObjectPatternConfig(CFG_SPRITE, WireSprite(art::kFireMinion));
    sp.AddObjectPatternConfig(CFG_ANGLE, 0);
    sp.AddObjectPatternConfig(CFG_FLIP_X, 0);
    // The same angle as the heading, so the shot gains speed along a straight line and does not
    // curve.
    sp.AddObjectPatternConfig(CFG_ACCEL_DIR, sp.oa);
    sp.AddObjectPatternConfig(CFG_ACCEL, 60);
  };
  return s;
}

bool oFireBall_XL_Follows::IsDeparting() const {
  // The null test keeps a minion with no current pattern from counting as departing should the
  // lookup return null too.
  return enemy_pattern_obj && enemy_pattern_obj == boss_pattern_type(kMinionFlyOut);
}

void oFireBall_XL_Follows::Release(std::optional<double> at) {
  // A minion already flying out is left alone, so a second release cannot restart its exit.
  if (_destroyed || IsDeparting()) return;
  // The hand-over time is moved to this minion's clock and can only pull the moment back, never
  // forward. With now at 8650, a hand-over at 9000 and 400 skipped, the release counts from 8600.
  double now = GetCurrTimestamp();
  // From the boss's hand-over, on this minion's clock: every device sends it
  // away from that moment, whichever frame saw the hand-over.
  if (const oObject* body = Body(); at && body) now = std::min(now, *at - body->time_skipped);
  // It stops where it stood then, not where this frame found it.
  const std::optional<std::array<double, 2>> place = PlaceAt(now);
  // The fly-out always comes next: a skip would drop it along with an arrival
  // or an orbit that plays once, and leave the minion standing.
  const eng::TypeInfo* fly_out_type = boss_pattern_type(kMinionFlyOut);
  std::shared_ptr<EnemyPattern> fly_out;
  for (const auto& e : enemy_pattern_list) {
    if (e && e->o_ == fly_out_type) fly_out = e;
  }
  // Covers a minion whose queue holds no fly-out, for example one not yet given its patterns.
  if (!fly_out) {
    fly_out = std::make_shared<EnemyPattern>();
    fly_out->o_ = fly_out_type;
    fly_out->c_ = PATTERN_ONCE;
  }
  // Lets the interrupted pattern finish its own business while the spawners and tweens still
  // exist. The callback may destroy the minion, hence the check after it.
  if (OnPatternEnd) OnPatternEnd(*this);
  if (_destroyed) return;
  ClearSpawners();
  ClearTweens();
  // The place was worked out above, before ClearTweens removed the tweens that were moving the
  // minion.
  if (place) SnapTo((*place)[0], (*place)[1]);
  // The fly-out is timed from the release moment and not from this frame, so it must be set before
  // InitEnemyPattern.
  SetActionEndTime(now);
  // Drops whatever else was queued. fly_out holds its own share of the entry, so it survives the
  // list being replaced.
  enemy_pattern_list.assign(1, fly_out);
  enemy_pat_struct_prev = nullptr;
  InitEnemyPattern(fly_out);
}

void oFireBall_XL_Follows::ReleaseInUpdate(double at) {
  if (_destroyed || IsDeparting()) return;
  // If several hand-overs arrive before the update, the earliest wins: 5000 waiting and 4800
  // arriving leaves 4800.
  release_at_ = release_pending_ && release_at_ ? std::min(*release_at_, at) : at;
  release_pending_ = true;
}

void release_all_minions(eng::World& world, std::optional<double> at) {
  for (oFireBall_XL_Follows* m : world.All<oFireBall_XL_Follows>()) {
    // With a time, the release is only noted and happens in each minion's own update; without one
    // it happens at once, from the present moment.
    if (at) {
      m->ReleaseInUpdate(*at);
    } else {
      m->Release();
    }
  }
}

void set_minion_margins(eng::World& world, double mx, double my) {
  // Reaches only the minions that exist now; any created later start from the margins set in
  // OnCreate.
  for (oFireBall_XL_Follows* m : world.All<oFireBall_XL_Follows>()) {
    m->_act_margin_x = mx;
    m->_act_margin_y = my;
  }
}
