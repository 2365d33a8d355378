/*
 * Builds the spawners for a cloud boss's attacks and gives the boss its eyes. CreateSpawner picks
 * a builder by name; the builder takes a spawner from MakeSpawner and hangs callbacks on it.
 * ApplyOffsets sets where an object starts and, for shots, its heading in sp.oa; OnObstacleSpawned
 * adjusts the new object; BeforePatternInit writes the motion config through Shot. Shot reads
 * sp.oa, so the offsets must be set first. The callbacks work from the spawner's counters and
 * nothing random, and the small cloud squads use boss_spawned_setup with a named move instead of
 * Shot.
 */
#include "hostiles/oCloud_XL.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/art.h"
#include "core/audio_fn.h"
#include "engine/world.h"
#include "hostiles/compound_bullets.h"
#include "hostiles/regular_enemies.h"
#include "net/knet_tables.h"
#include "objects/oMovePatterns.h"

ENG_REGISTER(oCloud_XL);

namespace {

// Config values are doubles, and the sprite goes in as its knet_spr_id number, not as the local
// sprite index.
double WireSprite(int sprite) {
  return static_cast<double>(knet_spr_id(sprite));
}

// An entry of a fixed table, the index held inside it.
template <std::size_t N>
double At(const std::array<double, N>& table, double index) {
  // Held in range before the cast, as a negative double cannot be cast to an unsigned index. With
  // 5 entries, index 7 reads entry 4 and index -1 reads entry 0.
  const double i = index >= 0 ? std::min(index, static_cast<double>(N - 1)) : 0;
  return table[static_cast<std::size_t>(i)];
}

// Pairs beyond the 31 colour pairs would read past the colour list.
double ColorPair(double c) {
  return std::clamp(c, 0.0, 30.0);
}

// Attacks give speed as a factor of 120, rounded down: 0.5 gives 60 and 3.5 gives 420.
double Speed(double factor) {
  return std::floor(120 * factor);
}

// What every drop and tear takes: its heading, speed and fall, sprite and pair.
void Shot(oSpawner& sp, double speed, double accel, double color) {
  sp.AddObjectPatternConfig(CFG_DIRECTION, sp.oa);
  sp.AddObjectPatternConfig(CFG_SPEED, speed);
  // Angles run counter-clockwise, so 270 points down the screen: the pull acts like gravity
  // whatever the heading.
  sp.AddObjectPatternConfig(CFG_ACCEL_DIR, 270);
  sp.AddObjectPatternConfig(CFG_ACCEL, accel);
  sp.AddObjectPatternConfig(CFG_SPRITE, WireSprite(art::kCloudShot));
  sp.AddObjectPatternConfig(CFG_ANGLE, 0);
  sp.AddObjectPatternConfig(CFG_COLOR, ColorPair(color));
}

void Thrown(oSpawner_Boss* s) {
  s->AddObjectPattern(&oMoveAlongAngle::StaticType());
  s->AddObjectPattern(&oAcceleration::StaticType());
  // Carries the alert icon, so it shows the default icons while it warns.
  s->sprite_index = art::kAlertIconStage0;
}

// The tears leave from 50 px left of and 16 px above the boss.
void TearOrigin(oSpawner& sp) {
  sp.ox = sp.x - 50;
  sp.oy = sp.y - 16;
}

// The unused parameters match OnObstacleSpawned, so this can be assigned to it directly or called
// from a longer callback.
void TearSound(oSpawner&, eng::Instance*, double) {
  try_play_sfx(SFX_HAZARD_ACTIVE);
}

}  // namespace

void oCloud_XL::OnCreate() {
  oEnemy::OnCreate();
  Dressing d;
  d.eyes = {{21, -8}, {-21, -8}};
  // While hit, each eye sits 2 px further out and 8 px lower than in the normal look.
  d.hit_eyes = EyeOffsets{{23, 0}, {-23, 0}};
  d.first_eye_mirrored_in_attack = true;
  SetUpBoss(BOSS_KIND_CLOUD, "s_cloud_xl", d);
}

oSpawner_Boss* oCloud_XL::CreateSpawner(double t, std::string_view type) {
  // A new attack needs its own test here, or its name quietly plays the base attack.
  if (type == "cloud_s3") return CreateSCloud3Spawner(t);
  if (type == "cloud_s2") return CreateSCloud2Spawner(t);
  if (type == "cloud_s1") return CreateSCloud1Spawner(t);
  if (type == "cry4") return CreateCry4Spawner(t);
  if (type == "cry3") return CreateCry3Spawner(t);
  if (type == "cry2") return CreateCry2Spawner(t);
  if (type == "cry1") return CreateCry1Spawner(t);
  return CreateBaseSpawner(t);
}

oSpawner_Boss* oCloud_XL::CreateBaseSpawner(double t) {
  oSpawner_Boss* s = MakeSpawner(t, nullptr, 10, 2, 250, 600, 0, 100, true);
  Thrown(s);
  s->ApplyOffsets = [](oSpawner& sp, double) {
    static constexpr std::array<double, 5> dx{50, -50, -70, 60, -5};
    static constexpr std::array<double, 5> a{40, 200, 160, 330, 100};
    // The wave count starts at 1 and the tables at 0. Wave 1 leaves 50 px right of the boss, wave
    // 2 50 px left.
    const double w = sp.spawned_waves - 1;
    sp.ox = sp.x + At(dx, w);
    sp.oy = sp.y - 16;
    // Drops of one wave fan out by 40 degrees. In wave 4, index 0 leaves at 330 and index 1 at
    // 370, which fmod turns into 10.
    sp.oa = std::fmod(At(a, w) + 40 * sp.spawned_index_in_wave, 360);
  };
  s->OnObstacleSpawned = TearSound;
  s->BeforePatternInit = [](oSpawner& sp, eng::Instance*, double) {
    static constexpr std::array<double, 5> factor{0.5, 1, 2, 1, 2};
    Shot(sp, Speed(At(factor, sp.spawned_waves - 1)), 300, 22 - sp.spawned_index_in_wave);
  };
  return s;
}

oSpawner_Boss* oCloud_XL::CreateCry1Spawner(double t) {
  oSpawner_Boss* s = MakeSpawner(t, &oCloudXL_o1::StaticType(), 70, 1, 0, 255, 1000, 100, true);
  Thrown(s);
  s->ApplyOffsets = [](oSpawner& sp, double) {
    TearOrigin(sp);
    // The stream turns 28 degrees clockwise after every ten tears. Tears 1 to 10 fall at 270, 11
    // to 20 leave at 242, and from tear 61 on the capped step of 6 keeps them at 102, almost
    // straight up.
    const double step = std::min(6.0, std::floor((sp.spawned_number - 1) / 10));
    sp.oa = 270 - 28 * step;
  };
  s->OnObstacleSpawned = TearSound;
  s->BeforePatternInit = [](oSpawner& sp, eng::Instance*, double) {
    static constexpr std::array<double, 7> factor{0.5, 1, 1.5, 2, 2, 3, 3.5};
    static constexpr std::array<double, 7> accel{200, 200, 180, 180, 250, 400, 450};
    // No cap is needed here, because At holds the step inside both tables.
    const double step = std::floor((sp.spawned_number - 1) / 10);
    // The remainder runs from 0 to 19, so the pair runs from 11 to 30, just inside what ColorPair
    // allows.
    Shot(sp, Speed(At(factor, step)), At(accel, step), 11 + std::fmod(sp.spawned_number, 20));
  };
  return s;
}

oSpawner_Boss* oCloud_XL::CreateCry2Spawner(double t) {
  oSpawner_Boss* s = MakeSpawner(t, &oCloudXL_o1::StaticType(), 6, 2, 0, 600, 1000, 100, true);
  Thrown(s);
  // Only a starting value: the callbacks read _mode at each shot, so a change made later affects
  // the tears still to come.
  s->_mode = 1;
  // Rows by _mode, columns by index in wave.
  static constexpr std::array<std::array<double, 2>, 3> kDir{{{270 - 1 * 28, 270 - 5 * 28},
                                                              {270 - 3 * 28, 270 - 4 * 28},
                                                              {270 - 2.8 * 28, 270 - 3.5 * 28}}};
  static constexpr std::array<std::array<double, 2>, 3> kFactor{{{1, 3}, {1.5, 2}, {1.5, 2}}};
  static constexpr std::array<std::array<double, 2>, 3> kAccel{
      {{200, 280}, {220, 250}, {220, 250}}};
  static constexpr std::array<double, 3> kColor{11, 17, 13};
  auto row = [](const oSpawner& sp) {
    // The callback is handed the base type, but it is set on an oSpawner_Boss, so the cast holds.
    // A mode above 2 takes the last row and a negative one the first.
    const double m = static_cast<const oSpawner_Boss&>(sp)._mode;
    return static_cast<std::size_t>(m >= 0 ? std::min(m, 2.0) : 0);
  };
  auto col = [](const oSpawner& sp) {
    return static_cast<std::size_t>(std::clamp(sp.spawned_index_in_wave, 0.0, 1.0));
  };
  // The helpers are captured by value because the callback outlives this call; the tables are
  // static and need no capture. Mode 1 throws at 186 and 158 degrees.
  s->ApplyOffsets = [row, col](oSpawner& sp, double) {
    TearOrigin(sp);
    sp.oa = kDir[row(sp)][col(sp)];
  };
  s->OnObstacleSpawned = [](oSpawner& sp, eng::Instance* o, double t) {
    if (auto* tear = dynamic_cast<oCloudXL_o1*>(o)) tear->follower_count = 1;
    // The callback slot holds one function, so the sound has to be played from here.
    TearSound(sp, o, t);
  };
  s->BeforePatternInit = [row, col](oSpawner& sp, eng::Instance*, double) {
    // The colour climbs with each tear and does not wrap. In mode 1 it starts at 18, and ColorPair
    // would hold it at 30 from tear 13 on.
    Shot(sp, Speed(kFactor[row(sp)][col(sp)]), kAccel[row(sp)][col(sp)],
         kColor[row(sp)] + sp.spawned_number);
  };
  return s;
}

oSpawner_Boss* oCloud_XL::CreateCry3Spawner(double t) {
  oSpawner_Boss* s = MakeSpawner(t, &oCloudXL_o1::StaticType(), 10, 1, 0, 255, 700, 0, true);
  Thrown(s);
  s->ApplyOffsets = [](oSpawner& sp, double) {
    TearOrigin(sp);
    // Almost straight up, leaning slightly right.
    sp.oa = 85;
  };
  s->OnObstacleSpawned = [](oSpawner& sp, eng::Instance* o, double t) {
    if (auto* tear = dynamic_cast<oCloudXL_o1*>(o)) tear->m_oa = 6;
    TearSound(sp, o, t);
  };
  s->BeforePatternInit = [](oSpawner& sp, eng::Instance*, double) {
    Shot(sp, Speed(3.5), 450, 11 + std::fmod(sp.spawned_number, 10));
  };
  return s;
}

oSpawner_Boss* oCloud_XL::CreateCry4Spawner(double t) {
  oSpawner_Boss* s = MakeSpawner(t, &oCloudXL_o1::StaticType(), 8, 2, 250, 5400, 1600, 100, true);
  Thrown(s);
  s->ApplyOffsets = [](oSpawner& sp, double) {
    TearOrigin(sp);
    // Straight up, exactly against the pull set in Shot, so the config gives the tear no sideways
    // drift.
    sp.oa = 90;
  };
  s->OnObstacleSpawned = [](oSpawner& sp, eng::Instance* o, double t) {
    if (auto* tear = dynamic_cast<oCloudXL_o1*>(o)) {
      tear->follower_count = 1;
      tear->m_oa = 0;
    }
    TearSound(sp, o, t);
  };
  s->BeforePatternInit = [](oSpawner& sp, eng::Instance*, double) {
    Shot(sp, Speed(2), 400, 11 + std::fmod(sp.spawned_number, 20));
  };
  return s;
}

oSpawner_Boss* oCloud_XL::CreateSCloud1Spawner(double t) {
  oSpawner_Boss* s = MakeSpawner(t, &oCloud_s::StaticType(), 6, 3, 0, 1, 500, 200, false);
  s->sprite_index = art::kAlertIconStage0;
  s->ApplyOffsets = [](oSpawner& sp, double) {
    // Odd waves line up on the left, even ones on the right. In wave 1, indexes 0, 1 and 2 start
    // 115, 235 and 355 px left of the boss.
    const double side = std::fmod(sp.spawned_waves, 2) == 1 ? -1 : 1;
    sp.ox = sp.x + side * (115 + 120 * sp.spawned_index_in_wave);
    sp.oy = sp.y - 16;
  };
  s->OnObstacleSpawned = [](oSpawner& sp, eng::Instance* o, double) {
    auto* e = dynamic_cast<oEnemy*>(o);
    if (!e) return;
    // Must agree with the side chosen in ApplyOffsets: 180 points left, so an odd wave heads
    // outward.
    const double dir = std::fmod(sp.spawned_waves, 2) == 1 ? 180 : 0;
    boss_spawned_setup(*e, sp.spawned_index_in_wave, "oBossMove_C_03_S01", PATTERN_ONCE, 800, dir);
  };
  return s;
}

oSpawner_Boss* oCloud_XL::CreateSCloud2Spawner(double t) {
  oSpawner_Boss* s = MakeSpawner(t, &oCloud_s::StaticType(), 2, 1, 0, 1, 500, 200, false);
  s->sprite_index = art::kAlertIconStage0;
  s->ApplyOffsets = [](oSpawner& sp, double) {
    // Odd spawns start 100 px up and left of the boss, even ones 100 px down and right.
    const double d = std::fmod(sp.spawned_number, 2) == 1 ? -1 : 1;
    sp.ox = sp.x + 100 * d;
    sp.oy = sp.y + 100 * d;
  };
  s->OnObstacleSpawned = [](oSpawner& sp, eng::Instance* o, double) {
    auto* e = dynamic_cast<oEnemy*>(o);
    if (!e) return;
    // Here the heading points back across the boss, not outward. It goes by wave while the place
    // goes by spawn number, so the two agree only as long as a wave holds one cloud.
    const double dir = std::fmod(sp.spawned_waves, 2) == 1 ? 0 : 180;
    boss_spawned_setup(*e, sp.spawned_index_in_wave, "oBossMove_C_03_S02", PATTERN_ONCE, 800, dir);
  };
  return s;
}

oSpawner_Boss* oCloud_XL::CreateSCloud3Spawner(double t) {
  oSpawner_Boss* s = MakeSpawner(t, &oCloud_s::StaticType(), 3, 1, 0, 2000, 0, 0, true);
  s->sprite_index = art::kAlertIconStage0;
  s->_y_offset = {150, 150, 100};
  // Added to the wave number below: 0 sends wave 1 to the left, 1 would send it to the right.
  s->_start_dir = 0;
  auto offset = [](const oSpawner& sp) {
    // Spawn numbers start at 1, and one past the end of the list gets 0, level with the boss.
    return table_at(static_cast<const oSpawner_Boss&>(sp)._y_offset, sp.spawned_number - 1)
        .value_or(0);
  };
  s->ApplyOffsets = [offset](oSpawner& sp, double) {
    sp.ox = sp.x;
    sp.oy = sp.y + offset(sp);
  };
  s->OnObstacleSpawned = [offset](oSpawner& sp, eng::Instance* o, double) {
    auto* e = dynamic_cast<oEnemy*>(o);
    if (!e) return;
    // The cloud is told the same offset it was placed with, which is why both callbacks share one
    // helper.
    if (auto* cloud = dynamic_cast<oCloud_s*>(o)) cloud->_y_offset = offset(sp);
    const double w = sp.spawned_waves + static_cast<oSpawner_Boss&>(sp)._start_dir;
    const double dir = std::fmod(w, 2) == 1 ? 180 : 0;
    boss_spawned_setup(*e, sp.spawned_index_in_wave, "oBossMove_C_03_S03", PATTERN_ONCE, 800, dir);
  };
  return s;
}
