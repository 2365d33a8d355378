// The phase queues of the nine bosses: where each stands, how long its
// slide-in warns, its three phases in run order with their hammer delays,
// and the kind's hammer and waits between phases. The wave director builds
// its boss waves from this; a replicated boss carries its queue itself.
#pragma once

#include <array>
#include <string_view>

class oEnemy;

struct BossPhase {
  std::string_view member;
  double hammer_delay;  // ms after the phase starts
};

struct BossQueueRow {
  int number;       // 1..9: 3 x (kind - 1) + variant
  int kind;         // BOSS_KIND_*
  double x, y;      // spawn point
  double slide_in;  // the slide-in's warning time
  std::array<BossPhase, 3> phases;
};

// The row of boss 1..9; null for any other number.
const BossQueueRow* boss_queue_row(int number);

// Health 3, then the slide-in (once, warning for the row's time), then the
// phase entries.
void queue_boss_phases(oEnemy& boss, const BossQueueRow& row);
// Each phase once with its hammer, each followed by the kind's waits.
void queue_boss_phase_entries(oEnemy& boss, const BossQueueRow& row);
