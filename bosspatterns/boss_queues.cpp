/*
 * Holds the fixed table of boss rows and turns a row into entries of an enemy's pattern queue. A
 * caller looks up a row by boss number, then queue_boss_phases sets the health, queues the
 * slide-in and passes on to queue_boss_phase_entries for the phases. Members are kept as type
 * names and resolved through the type registry when the queue is built.
 */
#include "bosspatterns/boss_queues.h"

#include "engine/types.h"
#include "engine/value.h"
#include "hostiles/oBoss.h"
#include "hostiles/oSlideIn.h"
#include "objects/oEnemy.h"
#include "objects/oObject.h"

namespace {

// Boss1 enters at the first point of the cloud boss's main path.
constexpr double kCloudMainX = 450, kCloudMainY = 150;

// A row must stand at index number - 1, because the lookup indexes by position and does not
// compare the number field. Phases are listed in run order, which differs from the order of their
// names: boss 1 runs oBossMove_C_01_3 first, with its hammer at 5000 ms.
constexpr std::array<BossQueueRow, 9> kRows = {{
    {1,
     BOSS_KIND_CLOUD,
     kCloudMainX,
     kCloudMainY,
     3000,
     {{{"oBossMove_C_01_3", 5000}, {"oBossMove_C_01_2", 10000}, {"oBossMove_C_01_1", 27000}}}},
    {2,
     BOSS_KIND_CLOUD,
     450,
     220,
     3000,
     {{{"oBossMove_C_02_1", 5000}, {"oBossMove_C_02_2", 10000}, {"oBossMove_C_02_3", 27000}}}},
    {3,
     BOSS_KIND_CLOUD,
     450,
     250,
     6000,
     {{{"oBossMove_C_03_2", 5000}, {"oBossMove_C_03_1", 12000}, {"oBossMove_C_03_3", 24000}}}},
    {4,
     BOSS_KIND_WIND,
     450,
     250,
     6000,
     {{{"oBossMove_W_01_2", 12000}, {"oBossMove_W_01_1", 12000}, {"oBossMove_W_01_3", 27000}}}},
    {5,
     BOSS_KIND_WIND,
     450,
     220,
     6000,
     {{{"oBossMove_W_02_2", 12000}, {"oBossMove_W_02_1", 12000}, {"oBossMove_W_02_3", 27000}}}},
    {6,
     BOSS_KIND_WIND,
     450,
     220,
     6000,
     {{{"oBossMove_W_03_3", 12000}, {"oBossMove_W_03_1", 12000}, {"oBossMove_W_03_2", 27000}}}},
    {7,
     BOSS_KIND_HEART,
     450,
     220,
     5000,
     {{{"oBossMove_F_01_2", 8000}, {"oBossMove_F_01_1", 10000}, {"oBossMove_F_01_3", 20000}}}},
    {8,
     BOSS_KIND_HEART,
     450,
     220,
     5000,
     {{{"oBossMove_F_02_2", 8000}, {"oBossMove_F_02_3", 12000}, {"oBossMove_F_02_1", 20000}}}},
    {9,
     BOSS_KIND_HEART,
     450,
     220,
     5000,
     {{{"oBossMove_F_03_2", 8000}, {"oBossMove_F_03_3", 12000}, {"oBossMove_F_03_1", 20000}}}},
}};

}  // namespace

const BossQueueRow* boss_queue_row(int number) {
  if (number < 1 || number > static_cast<int>(kRows.size())) return nullptr;
  return &kRows[static_cast<std::size_t>(number - 1)];
}

void queue_boss_phases(oEnemy& boss, const BossQueueRow& row) {
  const BossKind* kind = boss_kind(row.kind);
  // An unknown kind leaves the boss untouched, with neither health nor slide-in set.
  if (!kind) return;
  boss.SetHealth(3);
  boss.SetBodyConfig(CFG_WARN_TIME, row.slide_in);
  // Has to be queued ahead of the phase entries, so that the boss slides in before its first
  // phase.
  boss.AddEnemyPattern(&oSlideIn::StaticType(), PATTERN_ONCE);
  queue_boss_phase_entries(boss, row);
}

void queue_boss_phase_entries(oEnemy& boss, const BossQueueRow& row) {
  const BossKind* kind = boss_kind(row.kind);
  if (!kind) return;
  for (const BossPhase& p : row.phases) {
    boss.AddEnemyPattern(eng::TypeRegistry::Find(p.member), PATTERN_ONCE);
    // The call names no pattern, so it has to stay directly behind the phase it belongs to and
    // ahead of the waits.
    boss.AddEnemyPatternParams(eng::Value::NewArray(
        {CFG_HAMMER_DELAY, p.hammer_delay, CFG_HAMMER_OBJECT, eng::Value(kind->hammer_object)}));
    if (!kind->wait_once.empty()) {
      boss.AddEnemyPattern(eng::TypeRegistry::Find(kind->wait_once), PATTERN_ONCE);
    }
    // Queued to repeat, unlike the phase and the optional wait before it, so the boss keeps
    // waiting here until something outside this queue moves it on.
    boss.AddEnemyPattern(eng::TypeRegistry::Find(kind->wait_pattern), PATTERN_REPEAT);
  }
}
