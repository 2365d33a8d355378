#include "flow/boss_waves.h"

#include <array>

#include "engine/paths.h"
#include "engine/world.h"
#include "flow/oSpawner_Hammer.h"
#include "flow/waves_fn.h"
#include "hostiles/oCloud_XL.h"
#include "hostiles/oFireBall_XL.h"
#include "hostiles/oSlideIn.h"
#include "hostiles/oWind_XL.h"
#include "objects/oEnemy.h"
#include "objects/oEnemyPattern.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"

namespace {

// Path 21 carries the cloud's main course; until it is drawn the boss
// enters where its sisters do.
constexpr int kCloudMainPath = 21;

struct Phase {
  const char* pattern;
  double hammer_delay;
};

struct BossWave {
  EnemyKind boss;
  double x, y;
  double slide_in;
  std::array<Phase, 3> phases;
  const char* hammer;
};

// A phase not built yet plays as the plain enemy pattern: it still orders
// its hammer and waits for the hit.
const eng::TypeInfo* PatternNamed(const char* name) {
  const eng::TypeInfo* t = eng::TypeRegistry::Find(name);
  return t ? t : &oEnemyPattern::StaticType();
}

void SetHammerSpawnerWrap1() {
  eng::World& w = eng::World::Current();
  const auto& links = w.Get<WaveDirectorLinks>();
  auto* s = links.hammer_spawner ? w.Find<oSpawner_Hammer>(links.hammer_spawner()) : nullptr;
  if (!s) return;
  s->SetOnDemand(true);
  s->AddObjectPattern(&oMoveAlongAngle::StaticType());
  s->AddObjectPatternConfig(CFG_WRAP_MODE, 1);
}

void Run(const BossWave& b, bool own_hammer_setup) {
  if (own_hammer_setup) SetHammerSpawnerWrap1();
  oEnemy* e = SpawnWithTransition(b.x, b.y, b.boss, b.slide_in, oSlideIn::StaticType());
  if (!e) return;
  e->SetHealth(3);
  const bool heart = b.boss == &oFireBall_XL::StaticType();
  const char* stop = b.boss == &oCloud_XL::StaticType() ? "oBossMove_C_Stop"
                     : heart                            ? "oBossMove_F_Stop"
                                                        : "oBossMove_W_Stop";
  for (const Phase& p : b.phases) {
    e->AddEnemyPattern(PatternNamed(p.pattern), PATTERN_ONCE);
    e->AddEnemyPatternParams(
        eng::Value::NewArray({CFG_HAMMER_DELAY, p.hammer_delay, CFG_HAMMER_OBJECT, b.hammer}));
    if (heart) e->AddEnemyPattern(PatternNamed("oBossMove_F_Stop_prev"), PATTERN_ONCE);
    e->AddEnemyPattern(PatternNamed(stop), PATTERN_REPEAT);
  }
}

EnemyKind Cloud() {
  return &oCloud_XL::StaticType();
}
EnemyKind Wind() {
  return &oWind_XL::StaticType();
}
EnemyKind Heart() {
  return &oFireBall_XL::StaticType();
}

}  // namespace

void Boss1() {
  const eng::PathDef* p = eng::PathRegistry::FindWithNodes(kCloudMainPath);
  const double x = p ? p->Node(0).x : 450, y = p ? p->Node(0).y : 220;
  Run({Cloud(),
       x,
       y,
       3000,
       {{{"oBossMove_C_01_3", 5000}, {"oBossMove_C_01_2", 10000}, {"oBossMove_C_01_1", 27000}}},
       "oHammer_Kiss"},
      false);
}
void Boss2() {
  Run({Cloud(),
       450,
       220,
       3000,
       {{{"oBossMove_C_02_1", 5000}, {"oBossMove_C_02_2", 10000}, {"oBossMove_C_02_3", 27000}}},
       "oHammer_Kiss"},
      true);
}
void Boss3() {
  Run({Cloud(),
       450,
       250,
       6000,
       {{{"oBossMove_C_03_2", 5000}, {"oBossMove_C_03_1", 12000}, {"oBossMove_C_03_3", 24000}}},
       "oHammer_Kiss"},
      true);
}
void Boss4() {
  Run({Wind(),
       450,
       250,
       6000,
       {{{"oBossMove_W_01_2", 12000}, {"oBossMove_W_01_1", 12000}, {"oBossMove_W_01_3", 27000}}},
       "oHammer_Icecream"},
      true);
}
void Boss5() {
  Run({Wind(),
       450,
       220,
       6000,
       {{{"oBossMove_W_02_2", 12000}, {"oBossMove_W_02_1", 12000}, {"oBossMove_W_02_3", 27000}}},
       "oHammer_Icecream"},
      true);
}
void Boss6() {
  Run({Wind(),
       450,
       220,
       6000,
       {{{"oBossMove_W_03_3", 12000}, {"oBossMove_W_03_1", 12000}, {"oBossMove_W_03_2", 27000}}},
       "oHammer_Icecream"},
      true);
}
void Boss7() {
  Run({Heart(),
       450,
       220,
       5000,
       {{{"oBossMove_F_01_2", 8000}, {"oBossMove_F_01_1", 10000}, {"oBossMove_F_01_3", 20000}}},
       "oHammer_lollipop"},
      true);
}
void Boss8() {
  Run({Heart(),
       450,
       220,
       5000,
       {{{"oBossMove_F_02_2", 8000}, {"oBossMove_F_02_3", 12000}, {"oBossMove_F_02_1", 20000}}},
       "oHammer_lollipop"},
      true);
}
void Boss9() {
  Run({Heart(),
       450,
       220,
       5000,
       {{{"oBossMove_F_03_2", 8000}, {"oBossMove_F_03_3", 12000}, {"oBossMove_F_03_1", 20000}}},
       "oHammer_lollipop"},
      true);
}

void LoadBossWave(int kind, int variant) {
  static void (*const bosses[9])() = {Boss1, Boss2, Boss3, Boss4, Boss5,
                                      Boss6, Boss7, Boss8, Boss9};
  if (kind < 1 || kind > 3 || variant < 1 || variant > 3) return;
  bosses[3 * (kind - 1) + variant - 1]();
}
