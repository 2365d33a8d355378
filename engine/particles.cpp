/*
 * Simulates and draws short-lived sprites in lists, one list per system. Burst and Emit check
 * their handles and append what Make rolls from a type; Advance then ages each particle, moves it
 * through Step or replaces it by its death spawn, and Draw works out colour, alpha and wiggle
 * afresh from age and type. Particles hold a type handle rather than a pointer, so editing a type
 * changes the living ones and destroying it removes them at the next Advance. The list order is
 * the drawing order, and Advance preserves it.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics.h"
#include "engine/random.h"

namespace eng {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;

// The shapes are drawn large and scaled down, as a particle's size is a
// multiple of them.
constexpr int kShapeSide = 64;
// Indexed by the value of ParticleShape, so this order, the enum's order and the order of painting
// below must agree.
constexpr int kShapeSprites[3] = {99001, 99002, 99003};

// Registers the shape sprites once per run: the static initialiser does the work on the first call
// and later calls just return. CreateType and ShapeSprite both call it, so the sprites exist
// before a particle can need them. They are white so that the draw colour alone decides the tint.
bool InstallShapes() {
  static const bool done = [] {
    auto add = [](int number, const char* name, std::function<void(Canvas&, int)> paint) {
      SpriteDef d;
      d.number = number;
      d.name = name;
      d.width = d.height = kShapeSide;
      d.xorigin = d.yorigin = kShapeSide / 2.0;
      d.paint = std::move(paint);
      SpriteRegistry::Add(std::move(d));
    };
    const double c = kShapeSide / 2.0;
    add(kShapeSprites[0], "pt_shape_disk",
        [c](Canvas& cv, int) { cv.Circle(c, c, c - 1, 0xFFFFFF); });
    add(kShapeSprites[1], "pt_shape_square",
        [](Canvas& cv, int) { cv.Rect(0, 0, kShapeSide, kShapeSide, 0xFFFFFF); });
    add(kShapeSprites[2], "pt_shape_star", [c](Canvas& cv, int) {
      // Five points around a pentagon: each point and the pentagon are convex.
      const double outer = c - 1, inner = outer * 0.42;
      std::vector<double> core;
      for (int k = 0; k < 5; ++k) {
        // For k = 0 the tip is at 90 degrees and its two valleys at 126 and 54. Sines are
        // subtracted because y grows downwards, which makes that tip point up.
        const double a = (90 + 72 * k) * kRad, b = (90 + 72 * k + 36) * kRad;
        const double a0 = (90 + 72 * k - 36) * kRad;
        cv.Polygon({c + outer * std::cos(a), c - outer * std::sin(a), c + inner * std::cos(b),
                    c - inner * std::sin(b), c + inner * std::cos(a0), c - inner * std::sin(a0)},
                   0xFFFFFF);
        // One valley per point is enough: the five b corners, 72 degrees apart, are the whole
        // pentagon.
        core.push_back(c + inner * std::cos(b));
        core.push_back(c - inner * std::sin(b));
      }
      cv.Polygon(core, 0xFFFFFF);
    });
    return true;
  }();
  return done;
}

// Offset of a swing at the particle's present age. With amount 2 and phase 0 it is 0 at age 0, 2
// at age 5, 0 at age 10 and -2 at age 15.
double Wiggle(double amount, const Particle& p) {
  if (amount == 0) return 0;
  return amount * std::sin(2 * kPi * (p.wiggle_phase + double(p.age) / Particles::kWigglePeriod));
}

// Where a particle is in its life for the colour blend: 0 when made, 1 in the
// last frame it is drawn.
double LifeFraction(const Particle& p) {
  // A single-frame life would divide by zero below. A life of 5 gives 0, 0.25, 0.5, 0.75 and 1 for
  // ages 0 to 4.
  if (p.life <= 1) return 0;
  return std::clamp(double(p.age) / (p.life - 1), 0.0, 1.0);
}

template <class T>
double Mix3(const std::array<T, 3>& v, double f, int shift = -1) {
  auto part = [&](T x) {
    return shift < 0 ? double(x) : double((std::uint32_t(x) >> shift) & 255);
  };
  if (f <= 0.5) return part(v[0]) + (part(v[1]) - part(v[0])) * (f * 2);
  return part(v[1]) + (part(v[2]) - part(v[1])) * (f * 2 - 1);
}

}  // namespace

// --- Types.

int Particles::CreateType(const ParticleType& def) {
  InstallShapes();
  types_.push_back(def);
  type_alive_.push_back(true);
  // The size after the push is the handle, so the first type is 1 and sits at index 0.
  return static_cast<int>(types_.size());
}

// The pointer leads into a vector, so it must not be kept across a CreateType, which may move the
// types.
ParticleType* Particles::Type(int type) {
  if (type < 1 || type > static_cast<int>(types_.size()) || !type_alive_[type - 1]) return nullptr;
  return &types_[type - 1];
}

const ParticleType* Particles::Type(int type) const {
  return const_cast<Particles*>(this)->Type(type);
}

void Particles::DestroyType(int type) {
  // The slot is only marked dead: erasing it would shift the later types and make their handles
  // name the wrong ones.
  if (Type(type)) type_alive_[type - 1] = false;
}

// --- Systems.

Particles::SystemData* Particles::System(int system) {
  // Each system sits behind its own pointer, so its address holds when the list grows or another
  // system is erased.
  for (auto& s : systems_) {
    if (s->id == system) return s.get();
  }
  return nullptr;
}

const Particles::SystemData* Particles::System(int system) const {
  return const_cast<Particles*>(this)->System(system);
}

int Particles::CreateSystem() {
  auto s = std::make_unique<SystemData>();
  s->id = next_system_++;
  // Room for what a busy screen keeps alive, so that bursts in play do not
  // grow the lists frame after frame.
  constexpr std::size_t kRoom = 512;
  s->particles.reserve(kRoom);
  deaths_.reserve(kRoom / 4);
  systems_.push_back(std::move(s));
  return systems_.back()->id;
}

void Particles::DestroySystem(int system) {
  if (!System(system)) return;
  // Emitters know their system only by handle, so they have to be removed explicitly.
  DestroyEmitters(system);
  std::erase_if(systems_, [&](const std::unique_ptr<SystemData>& s) { return s->id == system; });
}

void Particles::SetDepth(int system, double depth) {
  if (SystemData* s = System(system)) s->depth = depth;
}

double Particles::Depth(int system) const {
  const SystemData* s = System(system);
  return s ? s->depth : 0;
}

void Particles::SetAutomaticDraw(int system, bool on) {
  if (SystemData* s = System(system)) s->automatic_draw = on;
}

bool Particles::AutomaticDraw(int system) const {
  const SystemData* s = System(system);
  return s && s->automatic_draw;
}

void Particles::Clear(int system) {
  if (SystemData* s = System(system)) s->particles.clear();
}

void Particles::DestroyEmitters(int system) {
  std::erase_if(emitters_, [&](const auto& e) { return e.second.system == system; });
}

int Particles::Count(int system) const {
  const SystemData* s = System(system);
  return s ? static_cast<int>(s->particles.size()) : 0;
}

const std::vector<Particle>* Particles::Living(int system) const {
  const SystemData* s = System(system);
  return s ? &s->particles : nullptr;
}

std::vector<int> Particles::Systems() const {
  std::vector<int> out;
  for (const auto& s : systems_) out.push_back(s->id);
  return out;
}

// --- Emitters.

int Particles::CreateEmitter(int system) {
  if (!System(system)) return kNone;
  const int id = next_emitter_++;
  // The region starts as the single point (0, 0), where bursts land until SetRegion is called.
  emitters_[id].system = system;
  return id;
}

void Particles::DestroyEmitter(int emitter) {
  emitters_.erase(emitter);
}

int Particles::EmitterCount(int system) const {
  int n = 0;
  for (const auto& [id, e] : emitters_) n += e.system == system;
  return n;
}

void Particles::SetRegion(int emitter, double x1, double x2, double y1, double y2,
                          EmitterShape shape, EmitterDistribution distribution) {
  auto it = emitters_.find(emitter);
  if (it == emitters_.end()) return;
  Emitter& e = it->second;
  e.x1 = std::min(x1, x2);
  e.x2 = std::max(x1, x2);
  e.y1 = std::min(y1, y2);
  e.y2 = std::max(y1, y2);
  e.shape = shape;
  e.distribution = distribution;
}

double Particles::Along(EmitterDistribution d) {
  if (d == EmitterDistribution::kEven) return random_->Next01();
  // A bell around the middle, folded so that its peak lands on the edges.
  const double b = (random_->Next01() + random_->Next01() + random_->Next01()) / 3;
  // Averages near 0.5 go to the two ends: 0.45 becomes 0.05 and 0.6 becomes 0.9, while the rare 0
  // becomes 0.5, the middle.
  return b < 0.5 ? 0.5 - b : 1.5 - b;
}

void Particles::Burst(int emitter, int type, int n) {
  auto it = emitters_.find(emitter);
  const ParticleType* t = Type(type);
  if (it == emitters_.end() || !t || n <= 0) return;
  const Emitter& e = it->second;
  SystemData* s = System(e.system);
  if (!s) return;
  const double cx = (e.x1 + e.x2) / 2, cy = (e.y1 + e.y2) / 2;
  const double hw = (e.x2 - e.x1) / 2, hh = (e.y2 - e.y1) / 2;
  for (int k = 0; k < n; ++k) {
    double x, y;
    if (e.shape == EmitterShape::kRectangle) {
      x = e.x1 + Along(e.distribution) * (e.x2 - e.x1);
      y = e.y1 + Along(e.distribution) * (e.y2 - e.y1);
    } else {
      // A random angle and a radius from 0 to 1, stretched by the half width and half height. The
      // square root spreads points evenly by area: a roll of 0.25 gives radius 0.5, which encloses
      // a quarter of the disk. The other branch folds Along about its middle, so values near 0 or
      // 1 land near the rim.
      const double a = random_->Next01() * 2 * kPi;
      const double r = e.distribution == EmitterDistribution::kEven
                           ? std::sqrt(random_->Next01())
                           : std::abs(Along(e.distribution) * 2 - 1);
      x = cx + std::cos(a) * r * hw;
      y = cy + std::sin(a) * r * hh;
    }
    s->particles.push_back(Make(x, y, type, *t));
  }
}

void Particles::Emit(int system, double x, double y, int type, int n) {
  SystemData* s = System(system);
  const ParticleType* t = Type(type);
  if (!s || !t) return;
  for (int k = 0; k < n; ++k) s->particles.push_back(Make(x, y, type, *t));
}

Particle Particles::Make(double x, double y, int type, const ParticleType& t) {
  Particle p;
  p.type = type;
  p.x = x;
  p.y = y;
  // At least 1, so each particle is drawn once. The order of the rolls in this function matters:
  // moving one changes what a given seed produces from there on.
  p.life = static_cast<int>(random_->IntRange(std::max(1, t.life_min), std::max(1, t.life_max)));
  p.size = random_->Range(t.size.min, t.size.max);
  p.angle = random_->Range(t.angle.min, t.angle.max);
  p.speed = random_->Range(t.speed.min, t.speed.max);
  p.direction = random_->Range(t.direction.min, t.direction.max);
  p.wiggle_phase = random_->Next01();
  return p;
}

// --- Frames.

void Particles::Step(Particle& p, const ParticleType& t) {
  p.speed += t.speed.incr;
  // Held at 0 only when the type slows down, so a type that starts with a negative speed and does
  // not slow keeps moving backwards.
  if (t.speed.incr < 0 && p.speed < 0) p.speed = 0;
  p.direction += t.direction.incr;
  // Speed and direction become a vector, gravity is added, and the sum is turned back. Speed 3 to
  // the right with gravity 4 downwards gives speed 5 at about -53 degrees. Gravity therefore
  // builds up from frame to frame.
  if (t.gravity != 0) {
    const double vx =
        p.speed * std::cos(p.direction * kRad) + t.gravity * std::cos(t.gravity_direction * kRad);
    const double vy =
        p.speed * std::sin(p.direction * kRad) + t.gravity * std::sin(t.gravity_direction * kRad);
    p.speed = std::hypot(vx, vy);
    // A vector of no length has no heading, so the old direction is kept.
    if (p.speed > 0) p.direction = std::atan2(vy, vx) / kRad;
  }
  p.size += t.size.incr;
  if (t.size.incr < 0 && p.size < 0) p.size = 0;
  p.angle += t.angle.incr;
  // Wiggles go into this frame's move only and are not stored, so the swings do not pile up in
  // speed or direction.
  const double v = p.speed + Wiggle(t.speed.wiggle, p);
  const double d = (p.direction + Wiggle(t.direction.wiggle, p)) * kRad;
  // The stored heading starts as NaN, which equals nothing, so the first step always computes the
  // sine and cosine.
  if (!(d == p.step_heading)) {
    p.step_heading = d;
    p.step_cos = std::cos(d);
    p.step_sin = std::sin(d);
  }
  p.x += v * p.step_cos;
  p.y -= v * p.step_sin;  // 90 is up, and y grows downwards
}

// Packs the survivors towards the front of the same vector: out never passes i, so no unread
// particle is overwritten. Spawns wait in deaths_ because appending them during the walk would age
// them in this same pass. A life of 3 is drawn at ages 0, 1 and 2 and ends in the advance that
// makes the age 3.
void Particles::Advance() {
  for (auto& sp : systems_) {
    SystemData& s = *sp;
    deaths_.clear();
    std::size_t out = 0;
    for (std::size_t i = 0; i < s.particles.size(); ++i) {
      Particle p = s.particles[i];
      const ParticleType* t = Type(p.type);
      // A particle whose type was destroyed is dropped here without a death spawn.
      if (!t) continue;
      if (p.fresh) {
        p.fresh = false;
      } else if (++p.age >= p.life) {
        // Ends where it was last drawn.
        if (const ParticleType* dt = Type(t->death_type)) {
          for (int k = 0; k < t->death_count; ++k) {
            deaths_.push_back(Make(p.x, p.y, t->death_type, *dt));
            deaths_.back().fresh = false;  // this advance is its first frame
          }
        }
        continue;
      } else {
        Step(p, *t);
      }
      s.particles[out++] = p;
    }
    s.particles.resize(out);
    // Spawns go behind the survivors, which keeps the list oldest first.
    s.particles.insert(s.particles.end(), deaths_.begin(), deaths_.end());
  }
  deaths_.clear();
}

int Particles::ShapeSprite(ParticleShape shape) {
  InstallShapes();
  return kShapeSprites[static_cast<int>(shape)];
}

void Particles::Draw(int system, Graphics& g, double ox, double oy) const {
  const SystemData* s = System(system);
  if (!s) return;
  // Sizes and colours drift over a particle's life: none of its looks repeats.
  const bool transient = g.transient_draws();
  g.SetTransientDraws(true);
  for (const Particle& p : s->particles) {
    const ParticleType* t = Type(p.type);
    if (!t) continue;
    const int spr = t->sprite >= 0 ? t->sprite : ShapeSprite(t->shape);
    double frame = 0;
    if (t->sprite >= 0 && t->sprite_mode != ParticleSpriteMode::kStill) {
      if (t->sprite_mode == ParticleSpriteMode::kCycle) {
        frame = p.age;
      } else {
        const int n = std::max(1, g.SpriteFrames(spr));
        // Integer division spreads the frames over the life: 4 frames over a life of 10 show frame
        // 0 at ages 0 to 2, frame 1 at 3 and 4, frame 2 at 5 to 7 and frame 3 at 8 and 9.
        frame = std::min(n - 1, p.age * n / std::max(1, p.life));
      }
    }
    const double f = LifeFraction(p);
    const Color c = MakeColor(static_cast<int>(std::lround(Mix3(t->color, f, 16))),
                              static_cast<int>(std::lround(Mix3(t->color, f, 8))),
                              static_cast<int>(std::lround(Mix3(t->color, f, 0))));
    const double a = Mix3(t->alpha, f);
    // A wiggle can swing a small size below 0, so it is held there before scaling.
    const double size = std::max(0.0, p.size + Wiggle(t->size.wiggle, p));
    g.DrawSprite(spr, frame, p.x - ox, p.y - oy, size * t->xscale, size * t->yscale,
                 p.angle + Wiggle(t->angle.wiggle, p), c, a);
  }
  // Puts back the caller's setting, which may already have been on.
  g.SetTransientDraws(transient);
}

}  // namespace eng
