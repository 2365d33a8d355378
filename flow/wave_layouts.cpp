/*
 * Holds the table of wave layouts and draws from it. WaveRandom picks an index and runs that
 * layout, which pairs path numbers with enemy kinds and settings and passes them to SpawnWave;
 * static_p2_e2 places its enemies itself. SpawnWave cuts a list at the wave's enemy cap, so the
 * order of the paths decides which ones are used in early waves.
 */
#include "flow/wave_layouts.h"

#include "core/helper_fn.h"
#include "engine/world.h"
#include "flow/waves_fn.h"
#include "hostiles/small_actions.h"
#include "objects/oEnemy.h"
#include "objects/oObject.h"

namespace {

// KVL_NONE matches no index, so the first draw in a world is accepted at once.
struct PrevWave {
  int index = KVL_NONE;
};

// One choice per enemy, each its own draw.
std::vector<KindChoice> Drawn(int n) {
  std::vector<KindChoice> out;
  for (EnemyKind k : random_enemy_types(n)) out.push_back({k});
  return out;
}
// One kind for every enemy: the first of n drawn.
std::vector<KindChoice> FirstOf(int n) {
  return {{random_enemy_types(n).front()}};
}

void Paths(std::vector<int> paths, std::vector<KindChoice> kinds, WaveConfigs configs = {}) {
  SpawnWave(paths, kinds, configs);
}

// Builds a flat list of keys and values; the direction key is left out when no direction is given.
EnemyConfig Angle(double a, std::optional<bool> clockwise = std::nullopt) {
  EnemyConfig c{CFG_ANGLE_FROM, a};
  if (clockwise) c.insert(c.end(), {CFG_CLOCKWISE, *clockwise ? 1.0 : 0.0});
  return c;
}

void path2_para1_e4() {
  Paths({0, 0, 0, 0}, FirstOf(4));
}
void path3_l3_e3() {
  Paths({32, 51, 46}, Drawn(3));
}
void path4_l4_e4_b2() {
  // The first braces hold settings per enemy, the second one list for the whole wave.
  Paths({55, 39, 54, 53}, Drawn(4), {{}, {CFG_SPAWNER2_DELAY, 1600, CFG_PATH_ABSOLUTE, 1}});
}
void path5_vl3_e3() {
  Paths({18, 33, 23}, Drawn(3));
}
void path6_rec1_l1_e3() {
  Paths({6, 6, 22}, Drawn(3));
}
void path7_sl3_e3() {
  Paths({38, 9, 25}, Drawn(3));
}
void path8_rec2_c1_e5() {
  // Turns the ring enemy's start to 0, 90, 180 or 270 degrees; the rectangle walkers get no
  // settings.
  const double quarter = 90.0 * static_cast<double>(eng::World::Current().random().IntRange(0, 3));
  Paths({59, 28, 59, 28, 48}, Drawn(5), {{{}, {}, {}, {}, Angle(quarter)}, {}});
}
void path9_c2_e5() {
  // Three enemies start 120 degrees apart on the inner ring, two at 45 and 135 on the outer one.
  Paths({31, 31, 31, 42, 42}, Drawn(5),
        {{Angle(90, true), Angle(210, true), Angle(330, true), Angle(45), Angle(135)}, {}});
}
void path10_c2_e6() {
  Paths({12, 11, 12, 11, 12, 11}, Drawn(6),
        {{Angle(90, true), Angle(90, false), Angle(210, true), Angle(210, false), Angle(330, true),
          Angle(330, false)},
         {}});
}
void path11_path1_e2() {
  // The enemies enter on path 26, but CFG_PATH sends them to walk path 20, where SpawnOnPath draws
  // a new start node.
  Paths({26, 26}, Drawn(2), {{}, {CFG_PATH_ABSOLUTE, 0, CFG_PATH, 20}});
}
void path12_l2_e2() {
  Paths({19, 47}, Drawn(2));
}
void path13_l2_e2() {
  Paths({29, 44}, Drawn(2));
}
void path14_para1_e4() {
  Paths({10, 10, 10, 10}, FirstOf(4));
}
void path15_l3_e3() {
  Paths({58, 51, 24}, Drawn(3));
}
void path16_vl3_e3() {
  Paths({7, 3, 5}, Drawn(3));
}
void path17_sl3_e3() {
  Paths({13, 56, 50}, Drawn(3));
}
void path18_rec2_c1_e5() {
  Paths({1, 27, 1, 27, 48}, Drawn(5));
}
// Shuffling before the cap varies which rings are used: with a cap of 3, any three of the five may
// come up.
void Shuffled(std::vector<int> circles) {
  array_shuffle(circles, eng::World::Current().random());
  Paths(circles, Drawn(static_cast<int>(circles.size())));
}
void path19_c5_e5() {
  Shuffled({45, 34, 49, 40, 31});
}
void path19_c4_e4_BL_TR() {
  Shuffled({31, 45, 49, 42});
}
void path19_c4_e4_TL_BR() {
  Shuffled({31, 34, 40, 42});
}

}  // namespace

// Goes around SpawnWave, so the enemy cap does not apply; both enemies share one kind.
void static_p2_e2() {
  const EnemyKind kind = random_enemy_types(1).front();
  const double time = GetSlideInTime();
  const double spots[2][3] = {{446, 144, 0}, {446, 304, 180}};
  for (const auto& s : spots) {
    oEnemy* e = SpawnSlideIn(s[0], s[1], kind, time);
    if (!e) continue;
    e->SetBodyConfig(CFG_DIRECTION, s[2]);
    e->AddEnemyPattern(&oMove05::StaticType(), PATTERN_REPEAT);
  }
}

// LastWaveLayout reports positions in this list, so reordering it changes what an index means.
const std::vector<WaveLayout>& wave_layouts() {
  static const std::vector<WaveLayout> layouts = {
      static_p2_e2,       path2_para1_e4, path3_l3_e3,       path4_l4_e4_b2,  path5_vl3_e3,
      path6_rec1_l1_e3,   path7_sl3_e3,   path8_rec2_c1_e5,  path9_c2_e5,     path10_c2_e6,
      path11_path1_e2,    path12_l2_e2,   path13_l2_e2,      path14_para1_e4, path15_l3_e3,
      path16_vl3_e3,      path17_sl3_e3,  path18_rec2_c1_e5, path19_c5_e5,    path19_c4_e4_BL_TR,
      path19_c4_e4_TL_BR,
  };
  return layouts;
}

int LastWaveLayout() {
  return eng::World::Current().Get<PrevWave>().index;
}

void WaveRandom() {
  eng::World& w = eng::World::Current();
  PrevWave& prev = w.Get<PrevWave>();
  const auto& layouts = wave_layouts();
  const int last = static_cast<int>(layouts.size()) - 1;
  int index = static_cast<int>(w.random().IntRange(0, last));
  // The tries are bounded, so a repeat stays possible if all ten redraws hit the same index.
  for (int k = 0; k < 10 && index == prev.index; ++k) {
    index = static_cast<int>(w.random().IntRange(0, last));
  }
  layouts[static_cast<std::size_t>(index)]();
  // Stored after the layout has run, so during the run LastWaveLayout still gives the previous
  // wave's index.
  prev.index = index;
}
