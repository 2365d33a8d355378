/*
 * Dresses a wind boss and builds the spawners its actions ask for by name. CreateSpawner picks a
 * factory, and each factory takes a spawner from MakeSpawner and hangs callbacks on it:
 * ApplyOffsets writes where a shot leaves from, BeforePatternInit queues its pattern settings, and
 * OnObstacleSpawned finishes the new instance. Two factories throw oWindXl_o1 gusts with
 * followers; the others send oWind_s enemies that are handed a pattern and a heading. The
 * callbacks hold no pointer to the boss, so what they need is kept in the spawner's own fields.
 */
#include "hostiles/oWind_XL.h"

#include <cmath>

#include "core/art.h"
#include "core/audio_fn.h"
#include "engine/world.h"
#include "hostiles/compound_bullets.h"
#include "hostiles/regular_enemies.h"
#include "net/knet_tables.h"

ENG_REGISTER(oWind_XL);

namespace {

// Pattern settings hold a sprite's knet id as a double, so an art number has to pass through here
// first.
double WireSprite(int sprite) {
  return static_cast<double>(knet_spr_id(sprite));
}

// An unchecked downcast. It holds because the callbacks that use it are hung only on spawners that
// came from MakeSpawner.
oSpawner_Boss& BossSp(oSpawner& sp) {
  return static_cast<oSpawner_Boss&>(sp);
}

// The gusts leave from 25 px left of the boss, thrown left.
void GustOrigin(oSpawner& sp, double) {
  sp.ox = sp.x - 25;
  sp.oy = sp.y;
  sp.oa = 180;
}

// A small wind: the boss-spawned set-up with its heading. Its spawner is
// silent: the wind's body sounds when it becomes active.
void SmallWind(oSpawner& sp, eng::Instance* o, std::string_view pattern, double dir) {
  // A null instance, or one that is no oEnemy, fails the cast and gets no set-up.
  if (auto* e = dynamic_cast<oEnemy*>(o)) {
    boss_spawned_setup(*e, sp.spawned_index_in_wave, pattern, PATTERN_ONCE, 0, dir);
  }
}

// For spawn numbers counted from 1: 1 gives `odd`, 2 gives `even`, 3 `odd` again. A negative odd
// number would give `even`, since fmod(-1, 2) is -1.
double OddEven(double n, double odd, double even) {
  return std::fmod(n, 2) == 1 ? odd : even;
}

}  // namespace

void oWind_XL::OnCreate() {
  oEnemy::OnCreate();
  Dressing d;
  d.eyes = {{21, -8}, {-21, -8}};
  d.hit_eyes = EyeOffsets{{23, 0}, {-23, 0}};
  // Colour parts are fractions of 255, so 153 / 255.0 is 0.6. The .0 matters: an integer division
  // would give 0.
  d.f_color = ColorTriple{ShaderColor{153 / 255.0, 1, 0}, ShaderColor{40 / 255.0, 214 / 255.0, 0},
                          ShaderColor{0, 0, 0}};
  d.attack_color = ColorTriple{ShaderColor{1, 96 / 255.0, 0}, ShaderColor{1, 198 / 255.0, 0},
                               ShaderColor{0, 0, 0}};
  SetUpBoss(BOSS_KIND_WIND, "s_wind_xl", d);
}

oSpawner_Boss* oWind_XL::CreateSpawner(double t, std::string_view type) {
  if (type == "wind01") return CreateSpawner01(t);
  if (type == "swind01") return CreateSWind1Spawner(t);
  if (type == "swind02") return CreateSWind2Spawner(t);
  if (type == "swind03") return CreateSWind3Spawner(t);
  if (type == "swind04") return CreateSWind4Spawner(t);
  if (type == "swind05") return CreateSWind5Spawner(t);
  if (type == "swind06") return CreateSWind6Spawner(t);
  return CreateBaseSpawner(t);
}

oSpawner_Boss* oWind_XL::CreateBaseSpawner(double t) {
  oSpawner_Boss* s = MakeSpawner(t, nullptr, 1, 1, 0, 0, 0, 0, true);
  // MakeSpawner was given no type, so the spawned type is named here.
  s->_object_index = &oWindXl_o1::StaticType();
  s->sprite_index = art::kAlertIconStage0;
  s->ApplyOffsets = GustOrigin;
  s->OnObstacleSpawned = [](oSpawner&, eng::Instance* o, double) {
    if (auto* gust = dynamic_cast<oWindXl_o1*>(o)) {
      // follower_count has to match the length of follower_pos: 1 with {1} here, 3 with {0, 1, 1}
      // in CreateSpawner01.
      gust->follower_count = 1;
      gust->follower_pos = {1};
      gust->follower_xscale = {0};
    }
    // Outside the cast's branch, so the sound is tried at each spawn, whatever was made.
    try_play_sfx(SFX_HAZARD_ACTIVE);
  };
  s->BeforePatternInit = [](oSpawner& sp, eng::Instance*, double) {
    sp.AddObjectPatternConfig(CFG_SPRITE, WireSprite(art::kWindGust));
  };
  return s;
}

oSpawner_Boss* oWind_XL::CreateSpawner01(double t) {
  oSpawner_Boss* s = MakeSpawner(t, nullptr, 6, 1, 0, 3000, 500, 0, true);
  s->_object_index = &oWindXl_o1::StaticType();
  s->sprite_index = art::kAlertIconStage0;
  // Kept on the spawner because BeforePatternInit captures nothing: it reads both back through
  // BossSp and passes them on as the wobble's amplitude and period.
  s->_ortho_amplitude = 30;
  s->_ortho_interval = 2000;
  s->ApplyOffsets = GustOrigin;
  s->OnObstacleSpawned = [](oSpawner&, eng::Instance* o, double) {
    // A twin beside it and two going right: two braided gusts each way.
    if (auto* gust = dynamic_cast<oWindXl_o1*>(o)) {
      gust->follower_count = 3;
      gust->follower_pos = {0, 1, 1};
    }
    try_play_sfx(SFX_HAZARD_ACTIVE);
  };
  s->BeforePatternInit = [](oSpawner& sp, eng::Instance*, double) {
    sp.AddObjectPatternConfig(CFG_SPRITE, WireSprite(art::kWindGust));
    sp.AddObjectPatternConfig(CFG_SPEED, 120);
    sp.AddObjectPatternConfig(CFG_FLIP_X, 0);
    // GustOrigin has to run before this, as it sets oa to 180; the gust then accelerates left,
    // along its throw.
    sp.AddObjectPatternConfig(CFG_ACCEL_DIR, sp.oa);
    sp.AddObjectPatternConfig(CFG_ACCEL, 60);
    sp.AddObjectPatternConfig(CFG_COLOR, 0);
    sp.AddObjectPatternConfig(CFG_WOBBLE_AMPLITUDE, BossSp(sp)._ortho_amplitude);
    sp.AddObjectPatternConfig(CFG_WOBBLE_PERIOD, BossSp(sp)._ortho_interval);
  };
  return s;
}

namespace {

// "swind01" and "swind02": from the boss by _y_offset, heading left then right.
oSpawner_Boss* OffsetWinds(oSpawner_Boss* s, std::string_view pattern) {
  s->_object_index = &oWind_s::StaticType();
  // One height offset per wind. With both at 0 the two leave from the boss's own height.
  s->_y_offset = {0, 0};
  s->ApplyOffsets = [](oSpawner& sp, double) {
    sp.ox = sp.x;
    // spawned_number starts at 1, hence the - 1. A number past the table's end adds 0 instead of
    // failing.
    sp.oy = sp.y + table_at(BossSp(sp)._y_offset, sp.spawned_number - 1).value_or(0);
  };
  // The captured pattern is a view, not a copy, so its text must outlive the spawner; both callers
  // pass string literals, which do. The first wind gets 180, the second 0.
  s->OnObstacleSpawned = [pattern](oSpawner& sp, eng::Instance* o, double) {
    SmallWind(sp, o, pattern, OddEven(sp.spawned_number, 180, 0));
  };
  return s;
}

// Two points low on the field and two just above its top, as y grows downwards. The order is tied
// to _dirs in CreateSWind4Spawner, which is read with the same index: entries 0 and 1 go up (90),
// 2 and 3 go down (270).
constexpr oSpawner_Boss::Point kCornerPoints[4] = {{100, 550}, {200, 550}, {700, -30}, {800, -30}};

}  // namespace

oSpawner_Boss* oWind_XL::CreateSWind1Spawner(double t) {
  return OffsetWinds(MakeSpawner(t, nullptr, 2, 1, 0, 100, 500, 200, true), "oBossMove_W_02_S01");
}

oSpawner_Boss* oWind_XL::CreateSWind2Spawner(double t) {
  return OffsetWinds(MakeSpawner(t, nullptr, 2, 1, 0, 100, 500, 200, true), "oBossMove_W_02_S02");
}

oSpawner_Boss* oWind_XL::CreateSWind3Spawner(double t) {
  oSpawner_Boss* s = MakeSpawner(t, &oWind_s::StaticType(), 2, 1, 0, 100, 500, 200, true);
  // For two winds this equals the odd/even rule of OffsetWinds. They part at a fourth, which would
  // fall back to 180 here and get 0 there.
  s->_x_dir = {180, 0};
  s->ApplyOffsets = [](oSpawner& sp, double) {
    sp.ox = sp.x;
    sp.oy = sp.y;
  };
  s->OnObstacleSpawned = [](oSpawner& sp, eng::Instance* o, double) {
    SmallWind(sp, o, "oBossMove_W_02_S03",
              table_at(BossSp(sp)._x_dir, sp.spawned_number - 1).value_or(180));
  };
  return s;
}

oSpawner_Boss* oWind_XL::CreateSWind4Spawner(double t) {
  oSpawner_Boss* s = MakeSpawner(t, &oWind_s::StaticType(), 8, 4, 0, 2000, 500, 200, true);
  s->_pos.assign(std::begin(kCornerPoints), std::end(kCornerPoints));
  s->_dirs = {90, 90, 270, 270};
  // Field points, wherever the boss stands.
  s->ApplyOffsets = [](oSpawner& sp, double) {
    // Read by place in the wave, so each wave starts again at the first point: index 2 leaves from
    // {700, -30} heading 270. An index past the table falls back to the spawner's place.
    const auto p = table_at(BossSp(sp)._pos, sp.spawned_index_in_wave)
                       .value_or(oSpawner_Boss::Point{sp.x, sp.y});
    sp.ox = p[0];
    sp.oy = p[1];
  };
  s->OnObstacleSpawned = [](oSpawner& sp, eng::Instance* o, double) {
    SmallWind(sp, o, "oBossMove_W_02_S03",
              table_at(BossSp(sp)._dirs, sp.spawned_index_in_wave).value_or(90));
  };
  return s;
}

oSpawner_Boss* oWind_XL::CreateSWind5Spawner(double t) {
  oSpawner_Boss* s = MakeSpawner(t, &oWind_s::StaticType(), 4, 1, 0, 2000, 500, 200, true);
  s->_pos.assign(std::begin(kCornerPoints), std::end(kCornerPoints));
  s->_dir = 180;
  s->ApplyOffsets = [](oSpawner& sp, double) {
    // Read by the running number, not the place in the wave, so successive winds take the points
    // in turn: number 3 leaves from {700, -30}. The heading is the same 180 for each of them.
    const auto p =
        table_at(BossSp(sp)._pos, sp.spawned_number - 1).value_or(oSpawner_Boss::Point{sp.x, sp.y});
    sp.ox = p[0];
    sp.oy = p[1];
  };
  s->OnObstacleSpawned = [](oSpawner& sp, eng::Instance* o, double) {
    SmallWind(sp, o, "oBossMove_W_02_S03", BossSp(sp)._dir);
  };
  return s;
}

oSpawner_Boss* oWind_XL::CreateSWind6Spawner(double t) {
  oSpawner_Boss* s = MakeSpawner(t, &oWind_s::StaticType(), 4, 1, 0, 2000, 500, 200, true);
  s->_pos = {{100, 100}};
  s->_dir = 180;
  s->ApplyOffsets = [](oSpawner& sp, double) {
    // Each wind leaves from entry 0; the spawner's own place serves only if _pos is empty.
    const auto p = table_at(BossSp(sp)._pos, 0).value_or(oSpawner_Boss::Point{sp.x, sp.y});
    sp.ox = p[0];
    sp.oy = p[1];
  };
  s->OnObstacleSpawned = [](oSpawner& sp, eng::Instance* o, double) {
    SmallWind(sp, o, "oBossMove_W_02_S03", BossSp(sp)._dir);
  };
  return s;
}
