/*
 * Holds the table of boss kinds and the set-up that bosses and their spawned enemies go through.
 * SetUpBoss picks the row and dresses the body with its defeat effect; OnDestroy reads that row
 * again and swaps in the failure effect if the wave was lost. MakeSpawner and boss_spawned_setup
 * serve the other side, preparing what a boss emits.
 */
#include "hostiles/oBoss.h"

#include <array>

#include "core/art.h"
#include "core/audio_fn.h"
#include "engine/world.h"
#include "net/knet_tables.h"
#include "objects/scoreboard_calls.h"
#include "services/cover_fn.h"

namespace {

// Rows must stay in the order of their kind numbers, because boss_kind finds a row by position.
constexpr std::array<BossKind, 3> kKinds = {{
    {BOSS_KIND_CLOUD, "Cloud", "oCloud_XL", 1, "oHammer_Kiss", "", "oBossMove_C_Stop",
     COVER_CLOUD_XL, "oCloud_XL_VFX_1", "oCloud_XL_VFX_2"},
    {BOSS_KIND_WIND, "Wind", "oWind_XL", 4, "oHammer_Icecream", "", "oBossMove_W_Stop",
     COVER_WIND_XL, "oWind_XL_VFX_1", "oWind_XL_VFX_2"},
    {BOSS_KIND_HEART, "Heart", "oFireBall_XL", 7, "oHammer_lollipop", "oBossMove_F_Stop_prev",
     "oBossMove_F_Stop", COVER_FIREBALL_XL, "oFireBall_XL_VFX_1", "oFireBall_XL_VFX_2"},
}};

double WireSprite(int sprite) {
  return static_cast<double>(knet_spr_id(sprite));
}

}  // namespace

const BossKind* boss_kind(int kind) {
  if (kind < 1 || kind > static_cast<int>(kKinds.size())) return nullptr;
  // Kind 1 is at index 0, so kind 3 reads index 2.
  return &kKinds[static_cast<std::size_t>(kind - 1)];
}

const BossKind* boss_kind_of(const eng::TypeInfo& boss) {
  for (const BossKind& k : kKinds) {
    // Climbs from the given type to its ancestors, so a type derived from a boss object finds that
    // boss's row.
    for (const eng::TypeInfo* t = &boss; t; t = t->parent) {
      if (t->name == k.boss_object) return &k;
    }
  }
  return nullptr;
}

const eng::TypeInfo* boss_pattern_type(std::string_view name) {
  const eng::TypeInfo* t = eng::TypeRegistry::Find(name);
  return t ? t : &oEnemyPattern::StaticType();
}

oSpawner_Boss* boss_spawner(oEnemy& owner, double t, std::string_view type) {
  // Null when the factory gave nothing or a spawner of another type, so callers have to check.
  return dynamic_cast<oSpawner_Boss*>(owner.CreateSpawner(t, type));
}

void boss_spawned_setup(oEnemy& e, double depth_add, std::string_view pattern, double count,
                        std::optional<double> warn, std::optional<double> direction) {
  e.depth += depth_add;
  // The body is an object with a depth of its own and is raised by the same amount, which keeps
  // their relative order.
  if (oObject* body = e.Body()) body->depth += depth_add;
  if (!pattern.empty()) e.AddEnemyPattern(boss_pattern_type(pattern), count);
  if (warn) e.SetBodyConfig(CFG_WARN_TIME, *warn);
  if (direction) e.SetBodyConfig(CFG_DIRECTION, *direction);
  // As many hammers bound as it has health: the aiming never picks it.
  e._bound_hammers = e._max_health;
  if (auto* hazard = dynamic_cast<oObstacle*>(e.Body())) hazard->vfx_object_idx = nullptr;
  if (auto* body = dynamic_cast<oWarnedCircle*>(e.Body())) {
    body->_active_sfx = SFX_HAZARD_ACTIVE;
    body->_active_screen_shake = false;
  }
}

// --- The bosses' common part.

void BossEnemy::SetUpBoss(int kind, std::string_view sprite, const Dressing& d) {
  // The kind must be 1 to 3: the row is used below without a null check.
  kind_ = boss_kind(kind);
  sprite_index = mask_index = world().graphics().FindSprite(sprite);
  word_cover_key = kind_->cover_key;
  _is_boss = true;
  if (auto* body = dynamic_cast<oWarnedCircle*>(Body())) {
    body->_eye_offset_list = d.eyes;
    // The three entries are the normal, hit and attack looks; without separate hit eyes the normal
    // ones are used for all three.
    body->_eye_state_offset_list =
        std::array<EyeOffsets, 3>{d.eyes, d.hit_eyes.value_or(d.eyes), d.eyes};
    body->_eye_state_image_xscale_list = std::array<std::vector<double>, 3>{
        std::vector<double>{1, 1}, std::vector<double>{1, 1},
        std::vector<double>{d.first_eye_mirrored_in_attack ? -1.0 : 1.0, 1}};
    // The defeat effect is the starting choice; only a lost wave replaces it, in OnDestroy.
    body->vfx_object_idx = eng::TypeRegistry::Find(kind_->defeat_effect);
    body->vfx_pts.reset();
    body->_active_sfx = SFX_BOSS_ACTIVE;
    body->_active_screen_shake = true;
    body->_is_boss = 1;
    body->depth += 1;
    body->f_color = d.f_color;
    if (d.attack_color) {
      // Only the attack look gets colours of its own; the other two entries stay empty.
      body->_b_color_state_list =
          std::array<std::optional<ColorTriple>, 3>{std::nullopt, std::nullopt, d.attack_color};
    }
  }
  SetBodyConfig(CFG_SPRITE, WireSprite(sprite_index));
  SetBodyConfig(CFG_ALERT_ICON, WireSprite(art::kBossAlertIcon));
}

void BossEnemy::SetEnemyObjState(int state) {
  if (oObject* body = Body()) body->SetEnemyObjState(state);
}

void BossEnemy::OnDestroy() {
  // A failed boss wave leaves the failure effect; while boss mode runs, and
  // after a won wave, the defeat effect stays.
  const auto& calls = world().Get<ScoreboardCalls>();
  const eng::Value success = calls.BossWaveSuccess ? calls.BossWaveSuccess() : eng::Value();
  // Only a boolean false counts as failure. An unset call or a result of another type leaves the
  // defeat effect, and kind_ is still null if SetUpBoss never ran.
  if (success.IsBool() && !success.AsNumber() && kind_) {
    if (auto* body = dynamic_cast<oObstacle*>(Body())) {
      body->vfx_object_idx = eng::TypeRegistry::Find(kind_->failure_effect);
      body->vfx_pts.reset();
    }
  }
  // Runs last, so the body already carries the right effect when the enemy's destroy step begins.
  oEnemy::OnDestroy();
}

oSpawner_Boss* BossEnemy::MakeSpawner(double t, const eng::TypeInfo* object, double count,
                                      double per_wave, double gap, double interval, double intro,
                                      double outro, bool snap) {
  // Created and returned without AddSpawner, unlike the leg spawners.
  auto* s = world().Create<oSpawner_Boss>(x, y, depth);
  s->init_timestamp = t;
  // A null object leaves the spawner's own choice in place.
  if (object) s->SetSpawnObject(object);
  s->_num_to_spawn = count;
  s->_num_per_wave = per_wave;
  s->_obs_interval = gap;
  s->_interval = interval;
  s->_intro_time = intro;
  s->_outro_time = outro;
  s->snap_to_owner = snap;
  // These zeros and the two hooks below, which draw no random numbers, keep chance out of where a
  // boss's shots start.
  s->SetFixedX(0);
  s->SetFixedY(0);
  s->SetFixedAngle(0);
  s->SetFixedDistance(0);
  // The origin is the spawner's place, which follows the boss when it snaps.
  s->RandomizeOrigin = [](oSpawner& sp, double) {
    sp.ox = sp.x;
    sp.oy = sp.y;
  };
  s->ApplyOffsets = [](oSpawner& sp, double) { sp.oa = 0; };
  return s;
}
