/*
 * Turns the wave index into timings, enemy kinds and enemies on paths. SpawnWave hands each path
 * to SpawnOnPath, which sends circles to SpawnOnCircle; both pick a free place, create the enemy
 * through SpawnSlideIn and SpawnEnemy, and then add the action it repeats. The path manager's sets
 * of used nodes and angles are shared by these calls, which keeps enemies apart. The index source
 * and the director's links are kept per world, with fallbacks for when they are not set.
 */
#include "flow/waves_fn.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/helper_fn.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "flow/networked_create.h"
#include "flow/oPathManager.h"
#include "hostiles/regular_enemies.h"
#include "net/knet_codecs.h"
#include "objects/oEnemy.h"
#include "objects/oEnemyPattern.h"
#include "objects/oObject.h"

namespace {

// Holds the scoreboard by id and looks it up at each read, so no pointer outlives the instance.
struct WaveIndexSource {
  eng::InstanceId scoreboard = KVL_NONE;
  std::function<double(const eng::Instance&)> read;
};

double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

// `step` × (value div `step`), div truncating.
double RoundDownTo(double value, double step) {
  return step * std::trunc(value / step);
}

}  // namespace

void SetWaveIndexSource(eng::InstanceId scoreboard,
                        std::function<double(const eng::Instance&)> read) {
  WaveIndexSource& s = eng::World::Current().Get<WaveIndexSource>();
  s.scoreboard = scoreboard;
  s.read = std::move(read);
}

// Gives 0, the easiest setting, while no reader is set or the scoreboard is gone.
double CurrentWaveIndex() {
  eng::World& w = eng::World::Current();
  const WaveIndexSource& s = w.Get<WaveIndexSource>();
  const eng::Instance* board = s.read ? w.Find(s.scoreboard) : nullptr;
  return board ? s.read(*board) : 0;
}

// Wave 5 with 20 steps gives 0.25; from wave 20 on it stays at 1.
double GetDifficulty01(double steps) {
  // clamp01 alone would let the NaN of 0 / 0 through.
  const double d = CurrentWaveIndex() / steps;
  return std::isnan(d) ? 0 : clamp01(d);
}

// At difficulty 0.25 the blend is 2750, rounded down to 2700.
double GetSlideInTime() {
  return RoundDownTo(lerp(3000, 2000, GetDifficulty01()), 100);
}

double GetLoopPathTime() {
  const double d = GetDifficulty01();
  // Squaring delays the speed-up: difficulty 0.5 counts as 0.25 and gives 3500 instead of 3000.
  return RoundDownTo(lerp(4000, 2000, d * d), 100);
}

double GetBulletWarnTime() {
  // Rounds to steps of 50: difficulty 0.55 gives 1560, which becomes 1550.
  return RoundDownTo(lerp(2000, 1200, GetDifficulty01()), 50);
}

std::array<double, 2> GetSlideInPosition(double x, double y) {
  const double distances[4] = {std::abs(x), std::abs(y), std::abs(PLAY_FIELD_WIDTH - x),
                               std::abs(PLAY_FIELD_HEIGHT - y)};
  double nearest = PLAY_FIELD_WIDTH;
  int edge = -1;
  for (int i = 0; i < 4; ++i) {
    // The strict comparison lets the earlier edge win a tie, in the order left, top, right,
    // bottom: (100, 100) enters from (-30, 100).
    if (distances[i] < nearest) {
      nearest = distances[i];
      edge = i;
    }
  }
  switch (edge) {
    case 0:
      return {-30, y};
    case 1:
      return {x, -30};
    case 2:
      return {PLAY_FIELD_WIDTH + 30, y};
    case 3:
      return {x, PLAY_FIELD_HEIGHT + 30};
    default:
      // Farther than a field width from every edge: no edge to come from.
      return {x, y};
  }
}

bool is_a_circle(double path) {
  const eng::PathDef* p = eng::PathRegistry::FindWithNodes(path);
  return p && p->node_count() == 2 && !p->name.empty() && p->name.back() == 'c';
}

std::array<double, 2> get_circle_center_xy(double path) {
  const eng::PathDef* p = eng::PathRegistry::FindWithNodes(path);
  if (!p) return {0, 0};
  const eng::PathPoint a = p->Node(0), b = p->Node(1);
  // Takes the node with the smaller x, so the order of the two nodes does not matter. The result
  // is a centre only for paths that is_a_circle accepts.
  return a.x < b.x ? std::array<double, 2>{a.x, a.y} : std::array<double, 2>{b.x, b.y};
}

double get_circle_radius(double path) {
  const eng::PathDef* p = eng::PathRegistry::FindWithNodes(path);
  // A circle's two nodes span one straight segment, so the path length is the radius; 50 stands in
  // for a missing or zero length.
  return p && p->length > 0 ? p->length : 50;
}

// --- Enemy kinds.

namespace {

eng::Random& Rng() {
  return eng::World::Current().random();
}

const WaveDirectorLinks& Links() {
  return eng::World::Current().Get<WaveDirectorLinks>();
}

// Prefers the linked manager, then the last one in the world. It may return null, and callers then
// place enemies without knowing which places are taken.
oPathManager* Registry() {
  eng::World& w = eng::World::Current();
  const auto& links = Links();
  oPathManager* m = links.path_manager ? w.Find<oPathManager>(links.path_manager()) : nullptr;
  return m ? m : w.Last<oPathManager>();
}

// The enemy actions live with the hostiles, which read the timings here.
const eng::TypeInfo& ActionNamed(const char* name) {
  const eng::TypeInfo* t = eng::TypeRegistry::Find(name);
  // Falls back to the base pattern type, so callers have a valid type to add even when the action
  // is not registered.
  return t ? *t : oEnemyPattern::StaticType();
}

// An empty choice gives null, which SpawnEnemy turns into no enemy. A single kind uses up no
// random draw.
EnemyKind Draw(const KindChoice& kinds) {
  if (kinds.empty()) return nullptr;
  return kinds.size() == 1 ? kinds[0] : kinds[Rng().Index(kinds.size())];
}

// The value of `key` in a flat key/value list.
std::optional<double> ConfigValue(const EnemyConfig& c, int key) {
  // Steps over pairs, so a value that equals the key is not mistaken for it. The first match wins,
  // and a key without a value at the end is ignored.
  for (std::size_t i = 0; i + 1 < c.size(); i += 2) {
    if (c[i] == key) return c[i + 1];
  }
  return std::nullopt;
}

}  // namespace

const std::vector<EnemyKind>& get_base_enemy_types() {
  static const std::vector<EnemyKind> kinds = {&oCloud_s::StaticType(), &oWind_s::StaticType(),
                                               &oFireBall_s::StaticType()};
  return kinds;
}

EnemyKind init_random_main_enemy_type() {
  const auto& kinds = get_base_enemy_types();
  return kinds[Rng().Index(kinds.size())];
}

EnemyKind choose_enemy_type(const std::vector<EnemyKind>& kinds, int main_index, double w, int i) {
  EnemyKind kind = kinds.at(static_cast<std::size_t>(main_index));
  const double d = std::clamp(w / 10, 0.0, 1.0);
  // p is the percentage chance of keeping the main kind without a redraw; it falls with the wave
  // and with the enemy's place in it. Wave 6 and i = 2 give 100 - 30 - 6 = 64, while wave 0 gives
  // 100.
  const double p = 100 - std::min(5 * w, 60.0) - std::round(5 * i * d);
  eng::Random& rng = Rng();
  if (rng.Real(100) > p) {
    // Looks for a kind other than the main one, but gives up after five draws and may then still
    // return the main one.
    for (int k = 0; k < 5; ++k) {
      kind = kinds[rng.Index(kinds.size())];
      if (kind != kinds[static_cast<std::size_t>(main_index)]) break;
    }
  }
  return kind;
}

std::vector<EnemyKind> get_enemy_types(int n, const std::vector<EnemyKind>& kinds, int main_index,
                                       double w) {
  std::vector<EnemyKind> out;
  for (int i = 0; i < n; ++i) out.push_back(choose_enemy_type(kinds, main_index, w, i));
  // Later places are likelier to differ from the main kind; from wave 5 on the shuffle hides that
  // order.
  if (w >= 5) array_shuffle(out, Rng());
  return out;
}

std::vector<EnemyKind> random_enemy_types(int n) {
  const auto& kinds = get_base_enemy_types();
  const auto& links = Links();
  EnemyKind main = links.main_kind ? links.main_kind() : nullptr;
  if (!main) main = kinds[0];
  // Index 0 also serves a main kind that is not in the base list.
  int index = 0;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == main) index = static_cast<int>(i);
  }
  eng::World::Current().log().Write("============= Main === index " + std::to_string(index));
  return get_enemy_types(n, kinds, index, CurrentWaveIndex());
}

EnemyKind MutateEnemy(EnemyKind kind) {
  static const std::pair<EnemyKind, EnemyKind> mutations[] = {
      {&oWind_s::StaticType(), &oWind_m::StaticType()},
      {&oFireBall_s::StaticType(), &oFireBall_m::StaticType()},
      {&oCloud_s::StaticType(), &oCloud_m::StaticType()}};
  const double w = CurrentWaveIndex();
  for (const auto& [from, to] : mutations) {
    if (from != kind) continue;
    // The chance is w / 12: a quarter at wave 3, half at wave 6, certain from wave 12. A kind
    // outside the table comes back unchanged, so a mutated enemy cannot mutate again.
    if (w >= 3 && Rng().Real(12) < w) return to;
    return kind;
  }
  return kind;
}

// --- Making enemies.

oEnemy* SpawnEnemy(double x, double y, EnemyKind kind, std::optional<bool> boss, bool mutate) {
  if (!kind) return nullptr;
  const auto& links = Links();
  // An explicit argument overrides the link. Boss mode rules out mutation and gives 3 health
  // instead.
  const bool is_boss = boss.value_or(links.in_boss_mode && links.in_boss_mode());
  if (!is_boss && mutate) kind = MutateEnemy(kind);
  auto* e = dynamic_cast<oEnemy*>(CreateNetworked(x, y, "Instances", *kind));
  if (e && is_boss) e->SetHealth(3);
  return e;
}

oEnemy* SpawnWithTransition(double x, double y, EnemyKind kind, double time,
                            const eng::TypeInfo& pattern) {
  oEnemy* e = SpawnEnemy(x, y, kind);
  if (!e) return nullptr;
  e->SetBodyConfig(CFG_WARN_TIME, time);
  // Runs once; the spawn functions for paths and circles add their repeating action after it.
  e->AddEnemyPattern(&pattern, PATTERN_ONCE);
  return e;
}

oEnemy* SpawnSlideIn(double x, double y, EnemyKind kind, double time) {
  return SpawnWithTransition(x, y, kind, time, ActionNamed("oSlideIn"));
}

// --- Placement.

int irandom_range_except(int lo, int hi, const std::set<int>* used, int step) {
  if (hi <= lo) return lo;
  // Here hi - lo is at least 1, so the clamp has valid bounds and k_count below cannot be zero.
  step = std::clamp(step, 1, hi - lo);
  auto taken = [&](int v) { return used && used->count(v) > 0; };
  eng::Random& rng = Rng();
  if (step == 1) {
    const int n = hi - lo + 1;
    const int first = static_cast<int>(rng.IntRange(lo, hi));
    int c = first;
    for (int probes = 0; taken(c) && probes < n; ++probes) c = c == hi ? lo : c + 1;
    return taken(c) ? first : c;
  }
  // Candidates are lo + k * step: 0 to 359 in steps of 45 gives k_count 7, hence 0, 45 and so on
  // up to 270. With step 1, hi itself is included.
  const int k_count = (hi - lo) / step;
  const int first = static_cast<int>(rng.IntRange(0, k_count - 1));
  int k = first;
  for (int probes = 0; taken(lo + k * step) && probes < k_count; ++probes) k = (k + 1) % k_count;
  return taken(lo + k * step) ? lo + first * step : lo + k * step;
}

int get_random_spawn_point_on_path(int path, const EnemyConfig& configs) {
  oPathManager* reg = Registry();
  std::set<int>* used = nullptr;
  if (reg) {
    // The path is added before its set of used nodes is asked for.
    reg->AddPath(path);
    used = reg->GetNodesMap(path);
  }
  std::optional<double> wish = ConfigValue(configs, CFG_PATH_NODE);
  // A wished node that is taken is dropped in favour of a random free one.
  if (wish && used && used->count(static_cast<int>(*wish))) wish.reset();
  const eng::PathDef* p = eng::PathRegistry::FindWithNodes(path);
  const int count = p ? p->node_count() : 0;
  const int node = wish ? static_cast<int>(*wish) : irandom_range_except(0, count - 1, used);
  // Marks the node as used, so the next enemy on this path avoids it while others are free.
  if (used) used->insert(node);
  return node;
}

oEnemy* SpawnOnPath(int path, const KindChoice& kinds, const EnemyConfig& configs) {
  if (is_a_circle(path)) {
    const auto c = get_circle_center_xy(path);
    return SpawnOnCircle(c[0], c[1], get_circle_radius(path), kinds, configs);
  }
  EnemyKind kind = Draw(kinds);
  const eng::PathDef* p = eng::PathRegistry::FindWithNodes(path);
  if (!p) {
    const eng::PathDef* named = eng::PathRegistry::Find(path);
    eng::World::Current().log().Write(
        "FATAL ERROR: can't spawn, failing to find a valid spawn_point on path: " +
        (named ? named->name : std::to_string(path)));
    return nullptr;
  }
  int node = get_random_spawn_point_on_path(path, configs);
  const eng::PathPoint at = p->Node(node);
  oEnemy* e = SpawnSlideIn(at.x, at.y, kind, GetSlideInTime());
  if (!e) return nullptr;
  e->SetBodyConfig(CFG_PATH, path);
  e->SetBodyConfig(CFG_PATH_EASE, 20);
  // Applied after the path and ease above, so a layout's settings can replace both.
  if (!configs.empty()) e->BatchSetBodyConfig(configs);
  // The spawn node belongs to the first path. When the settings name another, the enemy needs a
  // start node there: entering on 26 and walking 20 draws one of the square's nodes 0 to 3.
  if (const auto other = ConfigValue(configs, CFG_PATH); other && *other != path) {
    if (const eng::PathDef* q = eng::PathRegistry::FindWithNodes(*other)) {
      node = static_cast<int>(Rng().IntRange(0, q->node_count() - 1));
    }
  }
  // Written after the batch, so a wished node that was already taken does not win over the one
  // chosen.
  e->SetBodyConfig(CFG_PATH_NODE, node);
  e->AddEnemyPattern(&ActionNamed("oLoopPath"), PATTERN_REPEAT);
  return e;
}

int get_random_spawn_angle_on_circle(double cx, double cy, double r, const EnemyConfig& configs) {
  oPathManager* reg = Registry();
  std::set<int>* used = reg ? reg->GetAnglesMap(reg->AddCircle(cx, cy, r)) : nullptr;
  std::optional<double> wish = ConfigValue(configs, CFG_ANGLE_FROM);
  if (wish && used && used->count(static_cast<int>(*wish))) wish.reset();
  // Angles are whole degrees. A wish for 90 is kept while free; otherwise the draw is among
  // multiples of 45.
  const int angle = wish ? static_cast<int>(*wish) : irandom_range_except(0, 359, used, 45);
  if (used) used->insert(angle);
  return angle;
}

oEnemy* SpawnOnCircle(double cx, double cy, double r, const KindChoice& kinds,
                      const EnemyConfig& configs) {
  EnemyKind kind = Draw(kinds);
  const int angle = get_random_spawn_angle_on_circle(cx, cy, r, configs);
  const double rad = angle * std::numbers::pi / 180;
  // Sine is subtracted because y grows downwards: angle 90 lies straight above the centre.
  oEnemy* e = SpawnSlideIn(cx + r * std::cos(rad), cy - r * std::sin(rad), kind, GetSlideInTime());
  if (!e) return nullptr;
  if (!configs.empty()) e->BatchSetBodyConfig(configs);
  // Comes after the caller's settings, so the angle really used replaces the wished one and the
  // orbit starts where the enemy slid in.
  e->BatchSetBodyConfig({CFG_CENTER_X, to_unsigned_x(cx), CFG_CENTER_Y, to_unsigned_y(cy),
                         CFG_RADIUS, r, CFG_ANGLE_FROM, static_cast<double>(angle)});
  e->AddEnemyPattern(&ActionNamed("oLoopCircle"), PATTERN_REPEAT);
  return e;
}

// One more enemy every second wave: waves 1 and 2 allow 1, wave 3 allows 2, wave 9 allows 5.
// Without the boss mode link the cap is 3.
int GetWaveEnemyCap() {
  if (!Links().in_boss_mode) return 3;
  const int w = static_cast<int>(CurrentWaveIndex());
  return (w - 1) / 2 + 1;
}

void SpawnWave(const std::vector<int>& paths, const std::vector<KindChoice>& kinds,
               const WaveConfigs& configs) {
  const int n = std::clamp(static_cast<int>(paths.size()), 1, std::max(GetWaveEnemyCap(), 1));
  // Lives outside the loop, so an enemy with an empty or missing entry takes the settings of the
  // enemy before it. A flat list overrides the entries per enemy.
  EnemyConfig config;
  for (int i = 0; i < n && i < static_cast<int>(paths.size()); ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (!configs.flat.empty()) {
      config = configs.flat;
    } else if (at < configs.per_enemy.size() && !configs.per_enemy[at].empty()) {
      config = configs.per_enemy[at];
    }
    // A short list repeats its last entry, which is how one kind serves a whole wave; an empty
    // list makes no enemies.
    const KindChoice kind = kinds.empty() ? KindChoice{} : kinds[std::min(at, kinds.size() - 1)];
    SpawnOnPath(paths[at], kind, config);
  }
}
