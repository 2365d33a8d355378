/*
 * Builds the bodies and bullet spawners of six enemy kinds from shared parts and constant rows.
 * Each OnCreate runs oEnemy's and then SetUpKind, with the fireballs changing body in between. For
 * shots, Members gives the kind's row; MakeBaseSpawner copies its counts and times into a spawner
 * and leaves the rest to callbacks that read the row at each shot. A kind without a row yields no
 * spawner, so callers must check for null. The small wind's CreateBossSpawner uses no row and sets
 * up its gusts by hand.
 */
#include "hostiles/regular_enemies.h"

#include <utility>

#include "core/art.h"
#include "core/audio_fn.h"
#include "engine/world.h"
#include "hostiles/compound_bullets.h"
#include "hostiles/oWarnedFireBall.h"
#include "net/knet_tables.h"
#include "net/oknet_game.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"

ENG_REGISTER(oCloud_s);
ENG_REGISTER(oCloud_m);
ENG_REGISTER(oWind_s);
ENG_REGISTER(oWind_m);
ENG_REGISTER(oFireBall_s);
ENG_REGISTER(oFireBall_m);

namespace {

double SpriteId(int sprite) {
  return static_cast<double>(knet_spr_id(sprite));
}

// --- Where each shot of a wave leaves from and where it goes.
void CloudSmallShot(int, double& dx, double& dy, double& dir) {
  // y grows downwards and 270 points down, so the bullet leaves from under the cloud and falls.
  dx = 0;
  dy = 25;
  dir = 270;
}
// Two up from above, two down from below, left and right by parity; the rule
// holds for any number per wave.
void CloudMediumShot(int idx, double& dx, double& dy, double& dir) {
  // Indexes 0 and 1 leave from (-20, -25) and (20, -25) going up, 2 and 3 from (-20, 25) and (20,
  // 25) going down; index 4 starts over like 0.
  const bool up = idx % 4 < 2;
  dx = idx % 2 == 0 ? -20 : 20;
  dy = up ? -25 : 25;
  dir = up ? 90 : 270;
}
void WindSmallShot(int, double& dx, double& dy, double& dir) {
  dx = 25;
  dy = 0;
  dir = 0;
}
void WindMediumShot(int idx, double& dx, double& dy, double& dir) {
  dx = 25;
  // The two shots of a wave fly right in parallel, 40 px apart.
  dy = idx % 2 == 0 ? -20 : 20;
  dir = 0;
}

// count, per wave, interval, intro, outro, speed, accel, colour, sprite,
// image angle, mirrored, alert offset, shot.
constexpr BaseSpawnerMembers kCloudSmall{
    1, 1, 500, 1500, 100, 60, 60, 0, art::kBullet, 90, false, -32, -6, CloudSmallShot};
// Eight bullets, four per wave: two waves, each running through all four cases of CloudMediumShot.
constexpr BaseSpawnerMembers kCloudMedium{
    8, 4, 300, 1500, 100, 0, 60, 0, art::kBullet, 90, false, -38, -10, CloudMediumShot};
constexpr BaseSpawnerMembers kWindSmall{
    4, 1, 1000, 1500, 100, 0, 60, 6, art::kBulletLarge, 0, true, 0, -30, WindSmallShot};
constexpr BaseSpawnerMembers kWindMedium{
    4, 2, 800, 1500, 100, 0, 120, 6, art::kBulletLarge, 0, true, 0, -40, WindMediumShot};

}  // namespace

// --- The shared parts.

void RegularEnemy::SetUpKind(std::string_view sprite, double threat, int cover, EyeOffsets eyes,
                             std::vector<int> bursts) {
  // Sprite and collision mask are the same image. Line order counts below: SpriteId reads the
  // sprite_index set here.
  sprite_index = mask_index = world().graphics().FindSprite(sprite);
  _threat_level = threat;
  word_cover_key = cover;
  // Eyes and bursts go to the body worn at this moment, so a kind with another body must put it on
  // before calling this. A body that is no oWarnedCircle gets neither.
  if (auto* body = dynamic_cast<oWarnedCircle*>(Body())) {
    body->_eye_offset_list = std::move(eyes);
    // An empty list leaves the body's own burst points in place; the fireballs rely on that.
    if (!bursts.empty()) body->vfx_pts = std::move(bursts);
  }
  SetBodyConfig(CFG_SPRITE, SpriteId(sprite_index));
}

void RegularEnemy::WearFireBallBody(double warn, int rings, double od, double dist, double speed,
                                    int ball_sprite) {
  auto* body = world().Create<oWarnedFireBall>(x, y, depth);
  body->SetInitTimestamp(knet_game_time(0));
  // The body gets no end time of its own, while the warning time still applies.
  body->SetPatternConfig(CFG_LIFETIME, CFG_FOREVER);
  body->SetPatternConfig(CFG_WARN_TIME, warn);
  body->follower_count = rings;
  body->ball_od = od;
  body->ball_dist = dist;
  body->ball_orbit_a_speed = speed;
  body->ball_sprite_index = ball_sprite;
  // Handed over last, when the body is fully configured.
  SetCollisionBody(body);
}

oSpawner* RegularEnemy::CreateBaseSpawner(double t) {
  return MakeBaseSpawner(t, oVerticleOppsite2::StaticType());
}

oSpawner* RegularEnemy::MakeBaseSpawner(double t, const eng::TypeInfo& bullet) {
  const BaseSpawnerMembers* m = Members();
  // Kinds that don't override Members, such as the fireballs, end here with null.
  if (!m) return nullptr;
  auto* s = world().Create<oSpawner>(x, y, depth);
  s->SetSpawnObject(&bullet);
  s->init_timestamp = t;
  s->_num_to_spawn = m->count;
  s->_num_per_wave = m->per_wave;
  s->_obs_interval = 0;
  s->_interval = m->interval;
  s->_intro_time = m->intro;
  s->_outro_time = m->outro;
  // Place, angle and distance are pinned to 0; the callbacks below supply the real origin and
  // direction.
  s->SetFixedX(0);
  s->SetFixedY(0);
  s->SetFixedAngle(0);
  s->SetFixedDistance(0);
  s->alert_x_offset = m->alert_x;
  s->alert_y_offset = m->alert_y;
  // Carries the alert icon, so it shows its icons while it warns.
  s->sprite_index = art::kAlertIconStage0;
  s->AddObjectPattern(&oMoveAlongAngle::StaticType());
  s->AddObjectPattern(&oAcceleration::StaticType());
  // The origin follows the enemy, which moves the spawner to itself.
  s->RandomizeOrigin = [](oSpawner& sp, double) {
    sp.ox = sp.x;
    sp.oy = sp.y;
  };
  // The captured row is a constant that lives as long as the program, so the callbacks don't
  // depend on the enemy still existing. Example: a medium cloud's index 1 with the spawner at
  // (450, 200) leaves from (470, 175) with oa 90.
  s->ApplyOffsets = [m](oSpawner& sp, double) {
    double dx = 0, dy = 0, dir = 0;
    m->shot(static_cast<int>(sp.spawned_index_in_wave), dx, dy, dir);
    sp.oa = dir;
    sp.ox += dx;
    sp.oy += dy;
  };
  s->BeforePatternInit = [m](oSpawner& sp, eng::Instance*, double) {
    // A zero speed is not sent, since it would override the bullet's own. Only the small cloud's
    // row sets one, 60.
    if (m->speed > 0) sp.AddObjectPatternConfig(CFG_SPEED, m->speed);
    // oa comes from ApplyOffsets, and CFG_ACCEL_DIR below takes the same value, so bullets gain
    // speed without curving.
    sp.AddObjectPatternConfig(CFG_DIRECTION, sp.oa);
    sp.AddObjectPatternConfig(CFG_SPRITE, SpriteId(m->sprite));
    sp.AddObjectPatternConfig(CFG_ANGLE, m->image_angle);
    sp.AddObjectPatternConfig(CFG_ACCEL_DIR, sp.oa);
    sp.AddObjectPatternConfig(CFG_ACCEL, m->accel);
    // Drawn per bullet, so those of one wave can differ: a wind's bullets get 6 or 7.
    sp.AddObjectPatternConfig(CFG_COLOR, static_cast<double>(m->color + sp.Rng().IntRange(0, 1)));
    // Rows that aren't mirrored leave the key out altogether.
    if (m->mirrored) sp.AddObjectPatternConfig(CFG_FLIP_X, 0);
  };
  return s;
}

// --- Clouds.

void oCloud_s::OnCreate() {
  oEnemy::OnCreate();
  SetUpKind("s_cloud_s", 1, 0, {{8, -2}, {-8, -2}},
            {PT_BURST_PINK, PT_BURST_GREY, PT_BURST_WHITE, PT_BURST_LIGHT_PINK});
}

const BaseSpawnerMembers* oCloud_s::Members() const {
  return &kCloudSmall;
}

void oCloud_m::OnCreate() {
  oEnemy::OnCreate();
  SetUpKind("s_cloud_m", 2, 1, {{9, -2}, {-9, -2}},
            {PT_BURST_PINK, PT_BURST_GREY, PT_BURST_WHITE, PT_BURST_LIGHT_PINK});
}

const BaseSpawnerMembers* oCloud_m::Members() const {
  return &kCloudMedium;
}

oSpawner* oCloud_m::CreateSpawner(double t, std::string_view type) {
  return type == "test" ? CreateTestSpawner(t) : CreateBaseSpawner(t);
}

oSpawner* oCloud_m::CreateTestSpawner(double t) {
  // Uses the medium cloud's usual row, so only the bullet type differs from the base spawner.
  return MakeBaseSpawner(t, oRect3::StaticType());
}

// --- Winds.

void oWind_s::OnCreate() {
  oEnemy::OnCreate();
  SetUpKind("s_wind_s", 1, 3, {{9, -2}, {-9, -2}}, {PT_BURST_LIME, PT_BURST_GREY});
}

const BaseSpawnerMembers* oWind_s::Members() const {
  return &kWindSmall;
}

oSpawner* oWind_s::CreateBossSpawner(double t) {
  auto* s = world().Create<oSpawner>(x, y, depth);
  s->SetSpawnObject(&oWindXl_o1::StaticType());
  s->init_timestamp = t;
  s->_num_to_spawn = 3;
  s->_num_per_wave = 1;
  s->_obs_interval = 0;
  s->_interval = 300;
  s->_intro_time = 0;
  s->_outro_time = 300;
  s->SetFixedX(0);
  s->SetFixedY(0);
  s->SetFixedDistance(0);
  s->SetFixedAngle(180);
  s->alert_x_offset = 0;
  s->alert_y_offset = -30;
  // Parked on the spawner and copied to each gust in OnObstacleSpawned, so a caller can still
  // change them before the first spawn. The count must match the length of follower_pos.
  s->follower_count = 1;
  s->follower_pos = {1};
  s->follower_xscale = {0};
  s->ApplyOffsets = [](oSpawner& sp, double) {
    // Reads back the angle fixed above. The 25 px to the left are not derived from it, so a new
    // angle needs a new offset too.
    sp.oa = sp.GetAngle();
    sp.ox = sp.x - 25;
    sp.oy = sp.y;
  };
  s->BeforePatternInit = [](oSpawner& sp, eng::Instance*, double) {
    // No speed is set, only an acceleration of 100 along the throw.
    sp.AddObjectPatternConfig(CFG_SPRITE, SpriteId(art::kBulletLarge));
    sp.AddObjectPatternConfig(CFG_DIRECTION, sp.oa);
    sp.AddObjectPatternConfig(CFG_ACCEL_DIR, sp.oa);
    sp.AddObjectPatternConfig(CFG_ACCEL, 100);
  };
  s->OnObstacleSpawned = [](oSpawner& sp, eng::Instance* o, double) {
    if (auto* gust = dynamic_cast<oWindXl_o1*>(o)) {
      gust->follower_count = sp.follower_count;
      gust->follower_pos = sp.follower_pos;
      gust->follower_xscale = sp.follower_xscale;
    }
    try_play_sfx(SFX_HAZARD_ACTIVE);
  };
  return s;
}

void oWind_m::OnCreate() {
  oEnemy::OnCreate();
  SetUpKind("s_wind_m", 2, 4, {{12, -2}, {-12, -2}}, {PT_BURST_LIME, PT_BURST_GREY});
}

const BaseSpawnerMembers* oWind_m::Members() const {
  return &kWindMedium;
}

// --- Fireballs.

void oFireBall_s::OnCreate() {
  oEnemy::OnCreate();
  // The fireball body must come first: SetUpKind writes the eyes to whatever body is worn, and
  // they would be lost with the old one.
  WearFireBallBody(1000, 2, 35, 30, 36, art::kFireball);
  SetUpKind("s_fireball_s", 1, 6, {{8, 2}, {-8, 2}}, {});
  SetBodyConfig(CFG_COLOR, 8);
}

void oFireBall_m::OnCreate() {
  oEnemy::OnCreate();
  // Same order as the small fireball, with a warning three times as long and one ring more.
  WearFireBallBody(3000, 3, 40, 35, 90, art::kFireballMedium);
  SetUpKind("s_fireball_m", 2, 7, {{12, 2}, {-12, 2}}, {});
  SetBodyConfig(CFG_COLOR, 8);
}
