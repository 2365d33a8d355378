/*
 * Turns a boss number into a running fight. LoadBossWave picks one of the numbered functions, and
 * each hands its number to Run, which looks up the queue row and the boss kind, spawns the boss
 * behind a slide-in and queues its phases. Boss1 differs in leaving the hammer spawner as it is.
 */
#include "flow/boss_waves.h"

#include "bosspatterns/boss_queues.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "flow/oSpawner_Hammer.h"
#include "flow/waves_fn.h"
#include "hostiles/oBoss.h"
#include "hostiles/oSlideIn.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"

namespace {

// Path 21 carries the cloud's main course; Boss1 enters at its first point.
constexpr int kCloudMainPath = 21;

void SetHammerSpawnerWrap1() {
  eng::World& w = eng::World::Current();
  const auto& links = w.Get<WaveDirectorLinks>();
  // The link may be unset and its spawner may be gone; in both cases the boss still comes, only
  // without this setup.
  auto* s = links.hammer_spawner ? w.Find<oSpawner_Hammer>(links.hammer_spawner()) : nullptr;
  if (!s) return;
  s->SetOnDemand(true);
  s->AddObjectPattern(&oMoveAlongAngle::StaticType());
  s->AddObjectPatternConfig(CFG_WRAP_MODE, 1);
}

// The boss of that row slides in where the row says, then plays the row's
// phases with the kind's hammer and waits.
void Run(int number, bool own_hammer_setup) {
  const BossQueueRow* row = boss_queue_row(number);
  const BossKind* kind = row ? boss_kind(row->kind) : nullptr;
  const eng::TypeInfo* boss = kind ? eng::TypeRegistry::Find(kind->boss_object) : nullptr;
  // A missing row, kind or object type ends up here as null, before the spawner is touched.
  if (!boss) return;
  if (own_hammer_setup) SetHammerSpawnerWrap1();
  double x = row->x, y = row->y;
  if (number == 1) {
    if (const eng::PathDef* p = eng::PathRegistry::FindWithNodes(kCloudMainPath)) {
      x = p->Node(0).x;
      y = p->Node(0).y;
    }
  }
  // The phases are queued on the instance returned here, so a failed spawn ends the wave.
  oEnemy* e = SpawnWithTransition(x, y, boss, row->slide_in, oSlideIn::StaticType());
  if (!e) return;
  e->SetHealth(3);
  queue_boss_phase_entries(*e, *row);
}

}  // namespace

void Boss1() {
  Run(1, false);
}
void Boss2() {
  Run(2, true);
}
void Boss3() {
  Run(3, true);
}
void Boss4() {
  Run(4, true);
}
void Boss5() {
  Run(5, true);
}
void Boss6() {
  Run(6, true);
}
void Boss7() {
  Run(7, true);
}
void Boss8() {
  Run(8, true);
}
void Boss9() {
  Run(9, true);
}

void LoadBossWave(int kind, int variant) {
  static void (*const bosses[9])() = {Boss1, Boss2, Boss3, Boss4, Boss5,
                                      Boss6, Boss7, Boss8, Boss9};
  if (kind < 1 || kind > 3 || variant < 1 || variant > 3) return;
  // Three variants per kind: kind 2, variant 3 gives index 3 * 1 + 3 - 1 = 5, which is Boss6.
  bosses[3 * (kind - 1) + variant - 1]();
}
