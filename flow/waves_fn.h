// The wave director's rules that every device reads: the difficulty curve and
// the timings it gives entries, legs and bullet warnings, the entry point
// beyond the nearest edge, and the circle test on path assets.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "engine/random.h"

#include "engine/instance.h"

// --- The wave index w. The scoreboard registers a reader of its `_wave_index`
// when it is made; without one, or once that instance is gone, w is 0.
void SetWaveIndexSource(eng::InstanceId scoreboard,
                        std::function<double(const eng::Instance&)> read);
double CurrentWaveIndex();

// --- Difficulty and timings (ms). d = clamp(w / steps, 0, 1).
double GetDifficulty01(double steps = 10);
// Entry time of an enemy placed by the director: 3000 at wave 0, 2000 from wave 10.
double GetSlideInTime();
// One path leg or half orbit: 4000 at wave 0, 2000 from wave 10, falling with d².
double GetLoopPathTime();
// Warning before a leg's first shot: 2000 at wave 0, 1200 from wave 10.
double GetBulletWarnTime();

// The point 30 px beyond the field edge nearest to (x, y); the left edge wins
// a tie with the top, the top with the right, the right with the bottom.
std::array<double, 2> GetSlideInPosition(double x, double y);

// --- Circle paths: a path whose name ends in "c" and that has exactly two
// nodes. Paths are given by number; an unknown one is no circle.
bool is_a_circle(double path);
// The node with the smaller x; (0, 0) for an unknown path.
std::array<double, 2> get_circle_center_xy(double path);
// The path's length; 50 when that is not positive or the path is unknown.
double get_circle_radius(double path);

// --- Enemy kinds. A kind is an enemy object type.
class oEnemy;
using EnemyKind = const eng::TypeInfo*;
// [oCloud_s, oWind_s, oFireBall_s]: the position is the kind index.
const std::vector<EnemyKind>& get_base_enemy_types();
// One of the three base kinds, each as likely.
EnemyKind init_random_main_enemy_type();
// From the main kind, another is tried with a chance growing with the wave
// `w` and the place `i`: threshold 100 - min(5 w, 60) - round(5 i d), with
// d = clamp(w / 10, 0, 1). A half rounds away from zero (1 at i = 1, w = 1).
EnemyKind choose_enemy_type(const std::vector<EnemyKind>& kinds, int main_index, double w, int i);
// n kinds by place; from wave 5 on in shuffled order.
std::vector<EnemyKind> get_enemy_types(int n, const std::vector<EnemyKind>& kinds, int main_index,
                                       double w);
// Each place in turn swaps with a place drawn from the whole list.
template <class T>
void array_shuffle(std::vector<T>& list, eng::Random& rng) {
  for (std::size_t i = 0; i < list.size(); ++i) std::swap(list[i], list[rng.Index(list.size())]);
}
// n kinds around the game's main kind (the small cloud without a scoreboard).
std::vector<EnemyKind> random_enemy_types(int n);
// The medium form of a small kind, with chance w / 12 from wave 3.
EnemyKind MutateEnemy(EnemyKind kind);

// What the director reads of the running game. The scoreboard fills these
// per world while it exists (world.Get<WaveDirectorLinks>()); unset, the
// director plays as without a scoreboard.
struct WaveDirectorLinks {
  std::function<EnemyKind()> main_kind;
  std::function<bool()> in_boss_mode;
  std::function<eng::InstanceId()> path_manager;
  std::function<eng::InstanceId()> hammer_spawner;
};

// --- Making enemies (replicated; nothing on a client).
// `boss` unset: whether the scoreboard is in boss mode.
oEnemy* SpawnEnemy(double x, double y, EnemyKind kind, std::optional<bool> boss = std::nullopt,
                   bool mutate = true);
oEnemy* SpawnWithTransition(double x, double y, EnemyKind kind, double time,
                            const eng::TypeInfo& pattern);
oEnemy* SpawnSlideIn(double x, double y, EnemyKind kind, double time);

// --- Placement. `used` may be null (nothing taken).
// A free value of lo..hi (step 1) or of lo + k step for k < (hi - lo) div
// step; when all are taken, the one first drawn. A range of one value gives it.
int irandom_range_except(int lo, int hi, const std::set<int>* used, int step = 1);

// A flat key/value list of body settings; empty for none.
using EnemyConfig = std::vector<double>;
// One kind, or a list of which one is drawn.
using KindChoice = std::vector<EnemyKind>;

int get_random_spawn_point_on_path(int path, const EnemyConfig& configs);
oEnemy* SpawnOnPath(int path, const KindChoice& kinds, const EnemyConfig& configs = {});
int get_random_spawn_angle_on_circle(double cx, double cy, double r, const EnemyConfig& configs);
oEnemy* SpawnOnCircle(double cx, double cy, double r, const KindChoice& kinds,
                      const EnemyConfig& configs = {});

// The configs of a wave: one list per enemy (an empty one repeats the
// previous enemy's), or one flat list for every enemy.
struct WaveConfigs {
  std::vector<EnemyConfig> per_enemy;
  EnemyConfig flat;
};
// At most (w - 1) div 2 + 1 enemies (3 without a scoreboard), on the first paths.
void SpawnWave(const std::vector<int>& paths, const std::vector<KindChoice>& kinds,
               const WaveConfigs& configs = {});
// How many enemies a normal wave may place.
int GetWaveEnemyCap();
