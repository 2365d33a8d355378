// Particles: types (the recipe each particle draws its values from), systems
// (a depth and the particles living in it) and emitters (a region of a system
// that bursts particles). Everything is named by a handle that is never reused
// within a run, so a stale handle finds nothing; every call with a handle that
// is none or gone does nothing.
//
// Time counts frames. The world advances every system once per frame, after the
// late update and before the pre-draw pass. A particle made in a frame is not
// moved by that frame's advance: it is first drawn where it was made, and a
// particle of n frames of life is drawn in exactly n frames. The advance that
// ends it makes its death spawn at the place where it was last drawn; the spawn
// is drawn in that same frame.
//
// Each advance, in this order: speed, direction, gravity, size and angle change;
// then the particle moves. A size or speed that falls stops at 0. Colours and
// alpha blend start -> middle over the first half of the life and middle -> end
// over the second, reaching the end colour in the last frame drawn.
//
// All randomness comes from the generator the owner hands in (the world's
// cosmetic stream), so particles never touch the numbers that decide play.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/sprites.h"

namespace eng {

class Graphics;
class Random;

using ParticleColor = std::uint32_t;  // rgb 0xRRGGBB

enum class ParticleShape { kDisk, kSquare, kStar };
// Still: the first frame. Cycle: one frame per game frame, repeating. Stretch:
// the frames run once from first to last over the particle's life.
enum class ParticleSpriteMode { kStill, kCycle, kStretch };
enum class EmitterShape { kRectangle, kEllipse };
// Even: every point alike. Inverse Gaussian: crowding toward the region's edges.
enum class EmitterDistribution { kEven, kInverseGaussian };

// A property that starts between min and max, changes by incr per frame and
// swings back and forth by up to wiggle.
struct ParticleRange {
  double min = 0, max = 0, incr = 0, wiggle = 0;
};

struct ParticleType {
  ParticleShape shape = ParticleShape::kDisk;
  int sprite = -1;  // a sprite replaces the shape; -1 for none
  ParticleSpriteMode sprite_mode = ParticleSpriteMode::kStill;
  ParticleRange size{1, 1, 0, 0};
  double xscale = 1, yscale = 1;
  ParticleRange angle;                 // degrees, never following the motion
  int life_min = 100, life_max = 100;  // frames
  ParticleRange speed;                 // pixels per frame
  ParticleRange direction;             // degrees, 0 right, 90 up
  double gravity = 0;                  // pixels per frame added to the motion ...
  double gravity_direction = 270;      // ... toward this direction
  std::array<ParticleColor, 3> color{0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  std::array<double, 3> alpha{1, 1, 1};
  int death_type = -4;  // handle of the type made where a particle ends
  int death_count = 0;
};

// One living particle, as the tests and the drawing see it.
struct Particle {
  int type = 0;
  int life = 1;  // frames it is drawn in
  int age = 0;   // advances since it was made
  double x = 0, y = 0;
  double size = 1, angle = 0, speed = 0, direction = 0;
  double wiggle_phase = 0;  // 0..1, where its swings start
  bool fresh = true;        // made since the last advance
  // The last heading moved along (radians) with its cosine and sine: most
  // particles keep theirs, and the same angle gives the same values.
  double step_heading = std::numeric_limits<double>::quiet_NaN();
  double step_cos = 1, step_sin = 0;
};

class Particles {
 public:
  static constexpr int kNone = -4;
  // Frames of one full swing of a wiggle.
  static constexpr int kWigglePeriod = 20;

  explicit Particles(Random& random) : random_(&random) {}

  // --- Types. Properties may change at any time; particles read their colours,
  // alpha and rates from their type while they live.
  int CreateType(const ParticleType& def = {});
  bool TypeExists(int type) const { return Type(type) != nullptr; }
  ParticleType* Type(int type);
  const ParticleType* Type(int type) const;
  // Its particles go at the next advance.
  void DestroyType(int type);

  // --- Systems.
  int CreateSystem();
  bool SystemExists(int system) const { return System(system) != nullptr; }
  // Its particles and emitters go with it.
  void DestroySystem(int system);
  void SetDepth(int system, double depth);
  double Depth(int system) const;
  // Off: the world's draw pass leaves the system to its owner.
  void SetAutomaticDraw(int system, bool on);
  bool AutomaticDraw(int system) const;
  // Removes the particles only; emitters and types stay.
  void Clear(int system);
  void DestroyEmitters(int system);
  int Count(int system) const;
  const std::vector<Particle>* Living(int system) const;
  // Systems that exist, oldest first.
  std::vector<int> Systems() const;
  // The same without making a list (the draw pass walks them every frame).
  template <class F>
  void ForEachSystem(F&& f) const {
    for (const auto& s : systems_) f(s->id);
  }

  // --- Emitters.
  // kNone when the system does not exist.
  int CreateEmitter(int system);
  bool EmitterExists(int emitter) const { return emitters_.count(emitter) != 0; }
  void DestroyEmitter(int emitter);
  int EmitterCount(int system) const;
  // The region spans x1..x2 and y1..y2 (either order).
  void SetRegion(int emitter, double x1, double x2, double y1, double y2,
                 EmitterShape shape = EmitterShape::kRectangle,
                 EmitterDistribution distribution = EmitterDistribution::kEven);
  // n particles of the type at random points of the region.
  void Burst(int emitter, int type, int n);
  // n particles of the type at one point of the system.
  void Emit(int system, double x, double y, int type, int n);

  // --- Frames.
  // One advance of every system.
  void Advance();
  // Draws a system's particles, oldest first, into the current target; a
  // particle at (x, y) lands at (x - ox, y - oy).
  void Draw(int system, Graphics& g, double ox = 0, double oy = 0) const;

  // Sprites of the built-in shapes (white, 64 x 64, centred).
  static int ShapeSprite(ParticleShape shape);

 private:
  struct SystemData {
    int id = 0;
    double depth = 0;
    bool automatic_draw = true;
    std::vector<Particle> particles;
  };
  struct Emitter {
    int system = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    EmitterShape shape = EmitterShape::kRectangle;
    EmitterDistribution distribution = EmitterDistribution::kEven;
  };

  SystemData* System(int system);
  const SystemData* System(int system) const;
  Particle Make(double x, double y, int type, const ParticleType& t);
  void Step(Particle& p, const ParticleType& t);
  double Along(EmitterDistribution d);

  Random* random_;
  std::vector<ParticleType> types_;  // handle = index + 1
  std::vector<bool> type_alive_;
  std::vector<std::unique_ptr<SystemData>> systems_;  // by handle, oldest first
  std::unordered_map<int, Emitter> emitters_;
  int next_system_ = 1;
  int next_emitter_ = 1;
  std::vector<Particle> deaths_;  // spawns made during an advance
};

}  // namespace eng
