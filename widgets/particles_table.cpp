// The 64 particle types: look and motion by runs of entries, then colours
// and alpha entry by entry, then the death links.
#include "widgets/particles_table.h"

#include <array>

#include "core/art_effects.h"
#include "core/helper_fn.h"
#include "widgets/particle_types.h"

namespace {

using eng::ParticleRange;
using eng::ParticleShape;
using Mode = eng::ParticleSpriteMode;

// What a particle is drawn with. A sprite number of 0 or more takes precedence over the shape; -1
// selects the shape, which is also how the pictures are prepared after the build.
struct Look {
  ParticleShape shape = ParticleShape::kDisk;
  int sprite = -1;
  Mode mode = Mode::kStill;
};
constexpr Look Shape(ParticleShape s) {
  return {s, -1, Mode::kStill};
}
// The disk is only a filler here, since a valid sprite number overrides the shape.
constexpr Look Sprite(int number, Mode mode) {
  return {ParticleShape::kDisk, number, mode};
}

// One row of motion for a run of neighbouring entries. The rows of kMotion are filled by position,
// so a field added or moved here shifts the meaning of every row. Together the rows must cover 0
// to 63 once each: a gap leaves its entry without a handle, and an overlap creates a second type
// whose handle replaces the first.
struct Motion {
  // Both ends are inclusive, so {2, 8} makes seven types that differ only in their paint.
  int first, last;  // entries that share every value here
  Look look;
  ParticleRange size;
  // Factors on the size for each axis. The confetti's size of 0.08 to 0.2 with scales 1.5 and 1
  // gives pieces 0.12 to 0.3 wide and 0.08 to 0.2 high.
  double xscale, yscale;
  // The rotation of the picture in degrees, independent of the direction of travel below.
  ParticleRange angle;
  // Equal ends give every particle of the type the same lifetime, as in entry 1 with 8 and 8.
  int life_min, life_max;
  ParticleRange speed;
  // Degrees, with 90 pointing up and 270 down, so 200 to 340 is a downward fan. A range across 0
  // starts below it, as -15 to 15 does, to keep the minimum under the maximum.
  ParticleRange direction;
  // A pull added each frame towards gravity_direction: 0.05 towards 270 adds 0.4 downwards over 8
  // frames. With a gravity of 0 the direction has no effect.
  double gravity, gravity_direction;
};

// {min, max, change per frame, wiggle}
constexpr ParticleRange R(double min, double max, double incr = 0, double wiggle = 0) {
  // Each particle draws its own start value between the ends, and the change then applies from
  // there. A speed of R(12, 16, -0.2) that starts at 12 is down to 0 after 60 frames.
  return {min, max, incr, wiggle};
}
// Equal ends remove the spread at birth but not the later change: Fixed(1, -0.02) starts each
// particle at 1 and reaches 0 after 50 frames.
constexpr ParticleRange Fixed(double v, double incr = 0, double wiggle = 0) {
  return {v, v, incr, wiggle};
}

constexpr ParticleShape kDisk = ParticleShape::kDisk;
constexpr ParticleShape kSquare = ParticleShape::kSquare;
constexpr ParticleShape kStar = ParticleShape::kStar;

// clang-format off
const Motion kMotion[] = {
  // first, last, look, size, scale, angle, life, speed, direction, gravity
  {0, 0, Sprite(art::kPartCoin, Mode::kStill), Fixed(1), 1, 1, Fixed(0), 80, 120, R(13, 18, -0.5), R(0, 360), 0, 0},
  {1, 1, Sprite(art::kPartCoin, Mode::kStretch), Fixed(1), 1, 1, Fixed(0), 8, 8, Fixed(0), R(0, 360), 0.05, 270},
  {2, 8, Shape(kSquare), R(0.08, 0.2), 1.5, 1, R(0, 360, 2), 300, 400, R(1, 4), R(200, 340), 0, 0},
  {9, 13, Shape(kSquare), R(0.1, 0.5, -0.01), 0.5, 0.5, R(0, 360, 1), 30, 60, Fixed(0, -0.1, 0.2), R(0, 360), 0, 0},
  {14, 14, Sprite(art::kPartDash, Mode::kCycle), R(0.5, 1), 1, 1, Fixed(0), 10, 20, R(1, 2, 0, 1), R(0, 360, 0.1, 3), 0, 0},
  {15, 15, Sprite(art::kPartDash, Mode::kCycle), R(1, 2), 0.5, 0.5, Fixed(0), 20, 40, Fixed(0, 0, 0.1), R(0, 360, 0.1, 3), 0, 0},
  {16, 16, Sprite(art::kPartDash, Mode::kCycle), R(1, 2, -0.03), 1, 1, Fixed(0), 20, 40, R(10, 20, -0.4, 0.5), R(0, 360), 0, 0},
  {17, 17, Shape(kDisk), R(0.1, 0.2), 1, 1, Fixed(0), 30, 60, R(0, 1), R(70, 110, 0, 1), 0.05, 90},
  {18, 18, Shape(kStar), R(0.1, 0.3, -0.01), 1, 1, R(0, 360, 2), 40, 60, Fixed(0), R(0, 360), 0, 0},
  {19, 26, Sprite(art::kPartBurst, Mode::kCycle), Fixed(1), 1, 1, Fixed(0), 40, 80, R(12, 16, -0.2), R(0, 360), 0, 0},
  {27, 27, Shape(kDisk), R(0.05, 0.12, 0, 0.01), 1, 1, Fixed(0), 80, 100, R(0.2, 0.5), R(-15, 15), 0, 0},
  {28, 28, Shape(kDisk), R(0.05, 0.12, 0, 0.01), 1, 1, Fixed(0), 80, 100, R(0.2, 0.5), R(164, 205), 0, 0},
  {29, 29, Shape(kStar), R(2, 2.5, -0.02), 0.1, 0.1, Fixed(0, 4), 80, 80, R(0.2, 0.5), R(82, 109), 0, 0},
  {30, 32, Shape(kStar), R(0.4, 1, -0.01), 1, 1, R(0, 360, 3), 80, 120, R(0.2, 0.5, 0.01), Fixed(90), 0, 0},
  {33, 37, Shape(kStar), Fixed(1, -0.02), 0.2, 0.2, R(0, 360, 2), 30, 60, R(1, 2), R(56, 124), 0, 0},
  {38, 38, Sprite(art::kPartWaveClear, Mode::kCycle), R(0.5, 1), 1, 1, Fixed(0), 30, 40, R(12, 30, -0.2), R(0, 360), 0, 0},
  {39, 39, Sprite(art::kPartKiss, Mode::kCycle), R(1, 2), 1, 1, Fixed(0), 30, 80, R(0.5, 1.3, -0.02), Fixed(90), 0, 0},
  {40, 40, Sprite(art::kPartKiss, Mode::kCycle), R(1, 3), 1, 1, Fixed(0), 30, 80, R(0.5, 1.3, -0.02), Fixed(90), 0, 0},
  {41, 41, Sprite(art::kPartKissAccent, Mode::kCycle), Fixed(1), 1, 1, Fixed(0), 60, 80, R(0.5, 1.5, -0.02), Fixed(90), 0, 0},
  {42, 42, Sprite(art::kPartIcecream, Mode::kCycle), R(0.8, 1.5), 1, 1, Fixed(0), 30, 80, R(0.5, 1.3), R(180, 360), 0, 0},
  {43, 43, Sprite(art::kPartIcecream, Mode::kCycle), R(1, 3), 1, 1, Fixed(0), 100, 160, R(0.5, 1.3), R(180, 360), 0, 0},
  {44, 44, Sprite(art::kPartIcecreamAccent, Mode::kCycle), Fixed(1), 1, 1, Fixed(0), 100, 160, R(0.5, 1.5), R(180, 360), 0, 0},
  {45, 45, Sprite(art::kPartCandy, Mode::kCycle), Fixed(1), 1, 1, Fixed(0), 100, 160, R(0.5, 1.5), R(50, 130), 0, 0},
  {46, 46, Sprite(art::kPartKiss, Mode::kCycle), R(4, 8), 1, 1, Fixed(0), 80, 160, R(2, 3), R(0, 360, 2), 0, 0},
  {47, 47, Sprite(art::kPartIcecream, Mode::kCycle), R(3, 8), 1, 1, Fixed(0), 90, 180, R(2, 3), R(0, 360, 2), 0, 0},
  {48, 48, Sprite(art::kPartFailure, Mode::kCycle), R(2, 4), 1, 1, Fixed(0), 60, 100, R(2, 3), R(0, 360, 2), 0, 0},
  {49, 49, Sprite(art::kPartSparkle, Mode::kStretch), Fixed(1), 1, 1, Fixed(0), 30, 30, R(0.5, 1.3, -0.02), Fixed(90), 0, 0},
  {50, 50, Sprite(art::kPartSparkle, Mode::kStretch), Fixed(1), 1, 1, Fixed(0), 30, 30, Fixed(0), Fixed(0), 0, 0},
  {51, 52, Sprite(art::kPartLollipop, Mode::kCycle), Fixed(0.5), 1, 1, R(0, 360, 6), 40, 80, R(0.5, 1.5), R(0, 360, 2, 2), 0, 0},
  {53, 54, Sprite(art::kPartLollipop, Mode::kCycle), R(0.7, 1.2), 1, 1, R(0, 360, 8), 100, 160, R(1, 2), R(50, 130), 0, 0},
  {55, 56, Sprite(art::kPartLollipop, Mode::kCycle), R(1.5, 3), 1, 1, R(0, 360, 6), 90, 180, R(2, 5), R(0, 360, 2, 2), 0, 0},
  {57, 59, Sprite(art::kPartCelebrationA, Mode::kStill), Fixed(1), 1, 1, Fixed(0), 60, 150, R(0.2, 0.6), Fixed(90), 0, 0},
  {60, 60, Sprite(art::kPartCelebrationA, Mode::kCycle), Fixed(1), 1, 1, Fixed(0), 12, 12, Fixed(0.5), Fixed(90), 0, 0},
  {61, 62, Sprite(art::kPartCelebrationB, Mode::kStill), Fixed(1), 1, 1, Fixed(0), 60, 150, R(0.2, 0.6), Fixed(90), 0, 0},
  {63, 63, Sprite(art::kPartCelebrationB, Mode::kCycle), Fixed(1), 1, 1, Fixed(0), 12, 12, Fixed(0.5), Fixed(90), 0, 0},
};

// Colour and alpha at the start, middle and end of a particle's life. kPaint is matched to entries
// by position alone, so its rows must stay in table order. A row too few would still compile and
// leave the last entry black with alpha 0, hence invisible.
struct Paint {
  std::array<std::uint32_t, 3> color;
  std::array<double, 3> alpha;
};
// The same colour at all three stages, so the particle keeps its hue for life.
constexpr std::array<std::uint32_t, 3> Solid(std::uint32_t c) { return {c, c, c}; }
constexpr std::array<double, 3> kOpaque{1, 1, 1};
// Invisible at birth, full by mid-life and held there, so the particle does not pop into view.
constexpr std::array<double, 3> kRiseIn{0, 1, 1};
// Full until mid-life, then down to nothing, so the particle is already invisible when it is
// removed.
constexpr std::array<double, 3> kFadeOut{1, 1, 0};

// By entry number.
const Paint kPaint[PT_COUNT] = {
  {{0xFDFDFD, 0xFDFDFD, 0xFEFEFE}, kOpaque},
  {{0xFDFDFD, 0xFDFDFD, 0xFEFEFE}, {1, 1, 0.2}},
  {{0xFF45F0, 0xFF38BF, 0xFF0041}, kOpaque},
  {{0xFF8200, 0xF8FF1B, 0xBFFF46}, kOpaque},
  {{0x0096FF, 0x0432FF, 0x00FCFF}, kOpaque},
  {{0x00FCFF, 0x00FA92, 0xFEFB00}, kOpaque},
  {Solid(0xFEFFFF), kOpaque},
  {{0xFFFF00, 0xE5FF00, 0xA7FF00}, kOpaque},
  {{0x00F900, 0xFEFB00, 0xFF9300}, kOpaque},
  {{0xFFFFFF, 0x0088FF, 0x0432FF}, kOpaque},  // 9: player 0
  {{0xFFFFFF, 0x00F900, 0x008F51}, kOpaque},
  {{0xFFFFFF, 0xFF9300, 0xFF2600}, kOpaque},
  {{0xFFFFFF, 0xFF40FF, 0xA227FF}, kOpaque},
  {{0xFFFFFF, 0xD5D5D5, 0xD5D5D5}, kOpaque},
  {{0x000000, 0xFF7C00, 0xFEFB00}, kOpaque},  // 14
  {{0xFEFB00, 0xFF7C00, 0xFEFB00}, kOpaque},
  {{0xFFFF00, 0xFFD300, 0xFF7C00}, kOpaque},
  {{0xFFFF00, 0xFFA040, 0xFF0000}, kOpaque},
  {Solid(0xFEFFFF), kOpaque},
  {Solid(0xFFFFFF), kOpaque},  // 19: the bursts
  {{0x94FF00, 0x93FF00, 0x93FF00}, kOpaque},
  {Solid(0x666666), kOpaque},
  {Solid(0xFF00B4), kOpaque},
  {Solid(0xFFB0FF), kOpaque},
  {Solid(0x8400FF), kOpaque},
  {Solid(0x0099FF), kOpaque},
  {Solid(0xFFFF00), kOpaque},
  {{0xFFFF00, 0xFF0000, 0xFFFF00}, {0.15, 1, 1}},  // 27: until recoloured
  {{0xFFFF00, 0xFF0000, 0xFFFF00}, {0.15, 1, 1}},
  {{0xFEFFFF, 0x0096FF, 0xFEFB00}, kOpaque},
  {{0x00FF00, 0x00FFFF, 0x00FFFF}, kRiseIn},  // 30
  {{0xFFA3FF, 0xFFFF40, 0xFFBD00}, kRiseIn},
  {{0xA680FF, 0xFFAFFF, 0xFF6CFF}, kRiseIn},
  {{0xFFFF00, 0xFF0000, 0xFFFF00}, {0.78, 1, 1}},  // 33: booster 0
  {{0x45BDFF, 0x00E2FF, 0x0057FF}, {0.78, 1, 1}},
  {{0xFFFF00, 0xFF0000, 0xFFFF00}, {0.78, 1, 1}},
  {{0xFFACFF, 0xFF00FF, 0x9E3BFF}, {0.78, 1, 1}},
  {{0x00C000, 0x00F900, 0xFEFB00}, {0.78, 1, 1}},
  {Solid(0xFFFFFF), kOpaque},  // 38
  {{0xFFAFFF, 0xFF39D5, 0xFEFFFF}, kOpaque},
  {{0xFFAFFF, 0xFF39D5, 0xFEFFFF}, kOpaque},
  {{0xFEFFFF, 0xFF40FF, 0xFEFFFF}, kOpaque},
  {{0x00FCFF, 0xFEFFFF, 0xA6FDFF}, kOpaque},  // 42
  {{0x00FCFF, 0xFEFFFF, 0xA6FDFF}, kOpaque},
  {{0xFFFF00, 0x00FCFF, 0xFEFFFF}, kOpaque},
  {{0x30F941, 0xFEFB00, 0x00D5FF}, kOpaque},
  {{0xFF2600, 0xFF40FF, 0xFF2600}, kFadeOut},  // 46
  {{0xA6FDFF, 0xFEFFFF, 0xA6FDFF}, kFadeOut},
  {{0x72F900, 0x37D2A9, 0x00FCFF}, kFadeOut},
  {Solid(0xFFFFFF), kOpaque},  // 49
  {Solid(0xFFFFFF), kOpaque},
  {{0xFEFFFF, 0x00F941, 0xFEFB00}, kFadeOut},  // 51
  {{0xFF84FF, 0xFEFFFF, 0x0096FF}, kFadeOut},
  {{0xFF84FF, 0xFF89D8, 0x7980FF}, kOpaque},
  {Solid(0xFEFB00), kOpaque},
  {{0xFEFB00, 0x00F941, 0xFEFB00}, kFadeOut},  // 55
  {{0xFF84FF, 0xFEFFFF, 0x0096FF}, kFadeOut},
  {{0xFF84FF, 0xFF89D8, 0x7980FF}, kRiseIn},  // 57
  {{0xFEFB00, 0xFEFB00, 0xFF9300}, kRiseIn},
  {{0x0096FF, 0x0096FF, 0x00F900}, kRiseIn},
  {Solid(0xFFFFFF), kOpaque},  // 60
  {{0xFF84FF, 0xFF89D8, 0x7980FF}, kRiseIn},
  {{0x011892, 0x521B92, 0x942092}, kRiseIn},
  {Solid(0x7980FF), kOpaque},
};
// clang-format on

struct DeathLink {
  // Both are table indexes, not handles; the build translates them through pts.
  int from, to;
};
// A type holds a single death type, so each source may appear only once: a second row for it would
// replace the first. Targets may be shared, as the three celebration colours share one pop. No
// target is itself a source here, so each chain stops after one step; a loop of links would keep
// spawning particles.
const DeathLink kDeaths[] = {
    {PT_GOLD_COIN, PT_GOLD_COIN_SPARK},         {PT_COLLECT_RISE, PT_COLLECT_STAR},
    {PT_CELEBRATION_PINK, PT_CELEBRATION_POP},  {PT_CELEBRATION_YELLOW, PT_CELEBRATION_POP},
    {PT_CELEBRATION_BLUE, PT_CELEBRATION_POP},  {PT_CELEBRATION2_PINK, PT_CELEBRATION2_POP},
    {PT_CELEBRATION2_NAVY, PT_CELEBRATION2_POP}};

}  // namespace

// Works in two passes: first a type for every table entry, then the links between them. The result
// is indexed by entry number, which is how the rest of the program names a type.
std::vector<int> particles_build_types(eng::Particles& ps) {
  // Starting from none means an entry that no row covers reads as a missing type and not as some
  // valid handle.
  std::vector<int> pts(PT_COUNT, KVL_NONE);
  for (const Motion& m : kMotion) {
    for (int no = m.first; no <= m.last; ++no) {
      // A fresh type for each entry, so nothing carries over from the one before, and fields not
      // assigned below keep their defaults.
      eng::ParticleType t;
      t.shape = m.look.shape;
      t.sprite = m.look.sprite;
      t.sprite_mode = m.look.mode;
      t.size = m.size;
      t.xscale = m.xscale;
      t.yscale = m.yscale;
      t.angle = m.angle;
      t.life_min = m.life_min;
      t.life_max = m.life_max;
      t.speed = m.speed;
      t.direction = m.direction;
      t.gravity = m.gravity;
      t.gravity_direction = m.gravity_direction;
      // Paint follows the entry number, not the run: entries 2 to 8 share one motion row but take
      // seven different paint rows.
      t.color = kPaint[no].color;
      t.alpha = kPaint[no].alpha;
      // The facility chooses the handle, which need not equal the entry number, so it has to be
      // stored under that number.
      pts[no] = ps.CreateType(t);
    }
  }
  // Once both ends exist.
  for (const DeathLink& d : kDeaths) {
    // The link is written into the type already held by the facility, so no type is created again;
    // an entry without a type is skipped.
    if (eng::ParticleType* t = ps.Type(pts[d.from])) {
      t->death_type = pts[d.to];
      // One successor for each death, so a burst of 50 coins leaves 50 sparks as the coins expire.
      t->death_count = 1;
    }
  }
  return pts;
}
