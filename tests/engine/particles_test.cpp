/*
 * Checks the particle engine, first on its own and then through a world that draws, and ends with
 * the animation curves. Particle types describe start ranges and rates, systems hold the living
 * particles, and emitters throw them into a region of their system. Advance moves a bare Particles
 * object on by one frame. In a DrawnWorld, RunFrame does that and the recorded draw calls show the
 * outcome. Random generators in the bare tests have fixed seeds, so a run can be repeated.
 */
#include "engine/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim_curve.h"
#include "engine/random.h"
#include "engine/world.h"
#include "support/recording_graphics.h"

namespace {

// Turns degrees into radians. Directions are in degrees, with 90 pointing up the screen, where y
// gets smaller.
constexpr double kRad = 3.14159265358979323846 / 180;

// Registers a sprite of four frames while globals are set up, before the tests run. The tests
// below use it by its number 91901 or by its name.
const bool g_sprite = [] {
  eng::SpriteDef d;
  d.number = 91901;
  d.name = "t_part_frames";
  d.width = d.height = 8;
  d.frames = 4;
  eng::SpriteRegistry::Add(d);
  return true;
}();

// One particle of a type made at (100, 100) and drawn once there; Run moves it
// on by whole frames.
struct One {
  explicit One(const eng::ParticleType& def) : ps(rng) {
    type = ps.CreateType(def);
    sys = ps.CreateSystem();
    ps.Emit(sys, 100, 100, type, 1);
    // This first step brings the particle to its first frame without applying rates or movement,
    // so Run(n) applies them exactly n times.
    ps.Advance();
  }
  // The particle must still be alive, as front() needs one. The reference points into the system's
  // own list, so it should be read before the next step.
  const eng::Particle& Run(int frames) {
    for (int k = 0; k < frames; ++k) ps.Advance();
    return ps.Living(sys)->front();
  }
  // Declared before ps because members are built in this order and ps takes the generator in its
  // constructor.
  eng::Random rng{7};
  eng::Particles ps;
  int type = 0, sys = 0;
};

eng::ParticleType Lasting() {
  eng::ParticleType t;
  // Equal limits take chance out of the life, and 1000 frames is far longer than a test here runs.
  t.life_min = t.life_max = 1000;
  return t;
}

TEST(Particles, EachPropertyAfterFramesFollowsItsRate) {
  struct Case {
    const char* name;
    eng::ParticleType type;
    int frames;
    double size, angle, speed, direction, x, y;
  };
  // Changes one thing on a lasting type, so each row shows a single property at work. In a list
  // such as {30, 30, 2, 0} the first two are the start range and the third is the change per
  // frame: after 10 frames the angle is 30 + 10 * 2 = 50.
  auto with = [](auto set) {
    eng::ParticleType t = Lasting();
    set(t);
    return t;
  };
  const Case cases[] = {
      {"still", Lasting(), 10, 1, 0, 0, 0, 100, 100},
      {"size grows", with([](auto& t) {
         t.size = {0.5, 0.5, 0.1, 0};
       }),
       5, 1.0, 0, 0, 0, 100, 100},
      {"falling size stops at 0", with([](auto& t) {
         t.size = {0.3, 0.3, -0.1, 0};
       }),
       10, 0, 0, 0, 0, 100, 100},
      {"spin", with([](auto& t) {
         t.angle = {30, 30, 2, 0};
       }),
       10, 1, 50, 0, 0, 100, 100},
      // 3 px/f to the right: after the first advance the speed is already 3.
      {"speed right", with([](auto& t) {
         t.speed = {3, 3, 0, 0};
       }),
       4, 1, 0, 3, 0, 112, 100},
      {"up is 90", with([](auto& t) {
         t.speed = {2, 2, 0, 0};
         t.direction = {90, 90, 0, 0};
       }),
       5, 1, 0, 2, 90, 100, 90},
      // 13 - 0.5 k for k = 1..4: 12.5 + 12 + 11.5 + 11 = 47.
      {"slowing", with([](auto& t) {
         t.speed = {13, 13, -0.5, 0};
       }),
       4, 1, 0, 11, 0, 147, 100},
      // 2 - 0.5 k: 1.5, 1, 0.5, 0, then rests: 3 px in all.
      {"slowing until it rests", with([](auto& t) {
         t.speed = {2, 2, -0.5, 0};
       }),
       10, 1, 0, 0, 0, 103, 100},
      // Falls: 0.05 k px per frame down, 0.05 (1 + ... + 8) = 1.8 px.
      {"gravity down", with([](auto& t) { t.gravity = 0.05; }), 8, 1, 0, 0.4, 270, 100, 101.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    One one(c.type);
    const eng::Particle& p = one.Run(c.frames);
    EXPECT_NEAR(p.size, c.size, 1e-9);
    EXPECT_NEAR(p.angle, c.angle, 1e-9);
    EXPECT_NEAR(p.speed, c.speed, 1e-9);
    // The direction is compared just for particles that move, so a row that comes to rest says
    // nothing about it. Adding 360 before fmod brings a value such as -90 to 270.
    if (c.speed > 0) {
      EXPECT_NEAR(std::fmod(p.direction + 360, 360), c.direction, 1e-9);
    }
    EXPECT_NEAR(p.x, c.x, 1e-9);
    EXPECT_NEAR(p.y, c.y, 1e-9);
  }
}

TEST(Particles, TurningCurvesThePath) {
  eng::ParticleType t = Lasting();
  t.speed = {1, 1, 0, 0};
  t.direction = {0, 0, 2, 0};
  One one(t);
  const eng::Particle& p = one.Run(3);
  EXPECT_DOUBLE_EQ(p.direction, 6);
  double x = 100, y = 100;
  // The turn is applied before the step, so the first step already goes at 2 degrees, then 4 and
  // 6. Sine is subtracted because y grows downwards.
  for (int k = 1; k <= 3; ++k) {
    x += std::cos(2 * k * kRad);
    y -= std::sin(2 * k * kRad);
  }
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(Particles, StartValuesStayInsideTheirRanges) {
  eng::Random rng(3);
  eng::Particles ps(rng);
  eng::ParticleType t;
  t.life_min = 30;
  t.life_max = 60;
  t.size = {0.1, 0.5, 0, 0};
  t.speed = {13, 18, 0, 0};
  t.direction = {200, 340, 0, 0};
  const int type = ps.CreateType(t);
  const int sys = ps.CreateSystem();
  // Emitted particles are in the living list at once, so their start values can be read before a
  // step changes them.
  ps.Emit(sys, 0, 0, type, 500);
  // Both start outside 30 to 60, so they must be replaced by real lives.
  int lo = 99, hi = 0;
  for (const eng::Particle& p : *ps.Living(sys)) {
    lo = std::min(lo, p.life);
    hi = std::max(hi, p.life);
    EXPECT_GE(p.size, 0.1);
    EXPECT_LT(p.size, 0.5);
    EXPECT_GE(p.speed, 13);
    EXPECT_LT(p.speed, 18);
    EXPECT_GE(p.direction, 200);
    EXPECT_LT(p.direction, 340);
  }
  // The life includes both of its limits, unlike the other ranges, whose upper end is left out.
  // Among 500 draws from 31 possible lives both ends are practically sure to occur.
  EXPECT_EQ(lo, 30);
  EXPECT_EQ(hi, 60);
}

// A world whose draws are kept, with one system drawn by the world's pass.
struct DrawnWorld {
  DrawnWorld() : scope(world) {
    auto g = std::make_unique<RecordingGraphics>();
    // Kept before ownership moves to the world, to read the draw calls later.
    gfx = g.get();
    world.set_graphics(std::move(g));
    sys = world.particles().CreateSystem();
  }
  // Pieces of the sprite drawn in one frame.
  std::vector<DrawnPiece> Frame(const std::string& sprite) {
    // Without this the pieces of earlier frames would be counted again. Pieces of other sprites
    // stay in gfx->pieces after the call, and some tests read them there.
    gfx->pieces.clear();
    world.RunFrame();
    std::vector<DrawnPiece> out;
    for (const DrawnPiece& p : gfx->pieces) {
      if (p.sprite == sprite) out.push_back(p);
    }
    return out;
  }
  // Must stay above scope, which is built from the world and has to be destroyed before it.
  eng::World world;
  eng::World::Scope scope;
  RecordingGraphics* gfx = nullptr;
  int sys = 0;
};

TEST(Particles, ColourAndAlphaBlendInThreeStages) {
  DrawnWorld w;
  eng::ParticleType t;
  t.shape = eng::ParticleShape::kSquare;
  t.life_min = t.life_max = 11;  // ages 0 to 10: middle at 5, end at 10
  // The three values apply at the start, middle and end of the life. At age 5 of 0 to 10 the
  // particle shows exactly the second colour and alpha.
  t.color = {0xFF0000, 0x00FF00, 0x0000FF};
  t.alpha = {0, 1, 0.2};
  const int type = w.world.particles().CreateType(t);
  w.world.particles().Emit(w.sys, 50, 50, type, 1);
  struct Case {
    int age;
    eng::Color color;
    double alpha;
  };
  const Case cases[] = {{0, 0xFF0000, 0}, {5, 0x00FF00, 1}, {10, 0x0000FF, 0.2}};
  int age = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    std::vector<DrawnPiece> seen;
    // Age carries over between the cases. The first case draws one frame, the second draws ages 1
    // to 5, and seen is left holding the frame of the wanted age.
    while (age <= c.age) {
      seen = w.Frame("pt_shape_square");
      ++age;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].blend, c.color);
    EXPECT_NEAR(seen[0].alpha, c.alpha, 1e-9);
  }
}

// A particle of life n is drawn in exactly n frames, the first at the place where it was made. It
// therefore takes n - 1 steps: a life of 8 at speed 2 ends at 10 + 2 * 7 = 24, and a life of 1
// stays at 10.
TEST(Particles, LivesAreExactAndTheDeathSpawnAppearsWhereTheParticleEnded) {
  const int lives[] = {1, 2, 8, 30};
  for (int life : lives) {
    SCOPED_TRACE(life);
    DrawnWorld w;
    eng::Particles& ps = w.world.particles();
    eng::ParticleType spark;
    spark.shape = eng::ParticleShape::kStar;
    spark.life_min = spark.life_max = 3;
    eng::ParticleType coin;
    coin.shape = eng::ParticleShape::kDisk;
    coin.life_min = coin.life_max = life;
    coin.speed = {2, 2, 0, 0};
    coin.death_type = ps.CreateType(spark);
    coin.death_count = 2;
    ps.Emit(w.sys, 10, 20, ps.CreateType(coin), 1);
    int seen = 0;
    double last_x = 0;
    for (;;) {
      std::vector<DrawnPiece> disks = w.Frame("pt_shape_disk");
      // The frame that ends the loop has no disk but already holds the spawned stars. They are
      // checked below without running another frame.
      if (disks.empty()) break;
      ++seen;
      last_x = disks[0].x;
    }
    EXPECT_EQ(seen, life);
    EXPECT_DOUBLE_EQ(last_x, 10 + 2.0 * (life - 1));
    // The frame after the last: the spawn, at the place where it ended.
    ASSERT_EQ(w.gfx->pieces.size(), 2u);
    for (const DrawnPiece& p : w.gfx->pieces) {
      EXPECT_EQ(p.sprite, "pt_shape_star");
      EXPECT_DOUBLE_EQ(p.x, last_x);
      EXPECT_DOUBLE_EQ(p.y, 20);
    }
    // Starts at 1 because the stars' first frame was drawn by the loop above.
    int spark_frames = 1;
    while (!w.Frame("pt_shape_star").empty()) ++spark_frames;
    EXPECT_EQ(spark_frames, 3);
  }
}

TEST(Particles, SpriteModesPickTheirFrames) {
  struct Case {
    eng::ParticleSpriteMode mode;
    int life;
    std::vector<int> frames;
  };
  // Cycling takes the age modulo the four frames. Stretching spreads them over the life as age * 4
  // / life, rounded down: with a life of 2, ages 0 and 1 give frames 0 and 2.
  const Case cases[] = {
      {eng::ParticleSpriteMode::kStill, 6, {0, 0, 0, 0, 0, 0}},
      {eng::ParticleSpriteMode::kCycle, 6, {0, 1, 2, 3, 0, 1}},
      {eng::ParticleSpriteMode::kStretch, 8, {0, 0, 1, 1, 2, 2, 3, 3}},
      {eng::ParticleSpriteMode::kStretch, 2, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    DrawnWorld w;
    eng::ParticleType t;
    t.sprite = 91901;
    t.sprite_mode = c.mode;
    t.life_min = t.life_max = c.life;
    w.world.particles().Emit(w.sys, 0, 0, w.world.particles().CreateType(t), 1);
    std::vector<int> frames;
    // One frame more than the life, so a particle that lives too long would add an entry and fail
    // the comparison.
    for (int k = 0; k < c.life + 1; ++k) {
      for (const DrawnPiece& p : w.Frame("t_part_frames")) frames.push_back(p.frame);
    }
    EXPECT_EQ(frames, c.frames);
  }
}

TEST(Particles, RegionsHoldTheirParticlesAndInverseGaussianCrowdsTheEdges) {
  struct Case {
    eng::EmitterShape shape;
    eng::EmitterDistribution dist;
    // An even spread puts about half of the particles into the two outer quarters, and 0.45 to
    // 0.55 leaves room for chance. For ellipses the limits of 0 and 1 leave the share open, and
    // just the outline is tested.
    double min_edge_share, max_edge_share;  // share in the outer quarter of each side
  };
  const Case cases[] = {
      {eng::EmitterShape::kRectangle, eng::EmitterDistribution::kEven, 0.45, 0.55},
      {eng::EmitterShape::kRectangle, eng::EmitterDistribution::kInverseGaussian, 0.75, 1},
      {eng::EmitterShape::kEllipse, eng::EmitterDistribution::kEven, 0, 1},
      {eng::EmitterShape::kEllipse, eng::EmitterDistribution::kInverseGaussian, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape) * 2 + static_cast<int>(c.dist));
    eng::Random rng(11);
    eng::Particles ps(rng);
    const int type = ps.CreateType();
    const int sys = ps.CreateSystem();
    const int em = ps.CreateEmitter(sys);
    ps.SetRegion(em, 300, -100, 0, 40, c.shape, c.dist);  // x given backwards
    ps.Burst(em, type, 4000);
    ASSERT_EQ(ps.Count(sys), 4000);
    int edge = 0;
    for (const eng::Particle& p : *ps.Living(sys)) {
      ASSERT_GE(p.x, -100);
      ASSERT_LE(p.x, 300);
      ASSERT_GE(p.y, 0);
      ASSERT_LE(p.y, 40);
      if (c.shape == eng::EmitterShape::kEllipse) {
        // Scales the position so that the ellipse becomes a unit circle: its centre is (100, 20)
        // and its half axes are 200 and 20.
        const double nx = (p.x - 100) / 200, ny = (p.y - 20) / 20;
        ASSERT_LE(nx * nx + ny * ny, 1 + 1e-9);
      }
      // Adds 1 for a particle in the outer 100 pixels on the left or right of the 400 pixel width.
      edge += p.x < 0 || p.x > 200;
    }
    const double share = edge / 4000.0;
    EXPECT_GE(share, c.min_edge_share);
    EXPECT_LE(share, c.max_edge_share);
  }
}

TEST(Particles, HandlesThatAreNoneOrGoneDoNothingAndAreNeverReused) {
  eng::Random rng(1);
  eng::Particles ps(rng);
  const int type = ps.CreateType();
  const int a = ps.CreateSystem();
  const int ea = ps.CreateEmitter(a);
  // A missing system, emitter or type, or an unknown type number, is ignored, so callers need not
  // check their handles first.
  ps.Burst(eng::Particles::kNone, type, 5);
  ps.Burst(ea, eng::Particles::kNone, 5);
  ps.Burst(ea, 999, 5);
  ps.Emit(eng::Particles::kNone, 0, 0, type, 5);
  EXPECT_EQ(ps.CreateEmitter(eng::Particles::kNone), eng::Particles::kNone);
  EXPECT_EQ(ps.Count(a), 0);

  ps.Burst(ea, type, 3);
  EXPECT_EQ(ps.Count(a), 3);
  ps.Clear(a);
  EXPECT_EQ(ps.Count(a), 0);
  EXPECT_TRUE(ps.EmitterExists(ea)) << "clearing keeps the emitters";

  ps.DestroySystem(a);
  EXPECT_FALSE(ps.SystemExists(a));
  EXPECT_FALSE(ps.EmitterExists(ea)) << "an emitter goes with its system";
  // The handle is stale from here on. Bursting with it and destroying it again must both pass
  // without effect.
  ps.Burst(ea, type, 3);
  ps.DestroyEmitter(ea);  // a second time: nothing
  ps.DestroySystem(a);

  const int b = ps.CreateSystem();
  const int eb = ps.CreateEmitter(b);
  // New numbers differ from the destroyed ones. Otherwise the burst through the old emitter below
  // would land in the new system.
  EXPECT_NE(b, a);
  EXPECT_NE(eb, ea);
  ps.Burst(ea, type, 3);
  EXPECT_EQ(ps.Count(b), 0) << "a stale emitter never reaches a newer one";

  ps.Burst(eb, type, 2);
  // Destroying a type does not remove its particles at once: the two stay in the count until the
  // next Advance. The burst after it adds none, so the count remains 2 and not 4.
  ps.DestroyType(type);
  ps.Burst(eb, type, 2);
  EXPECT_EQ(ps.Count(b), 2);
  ps.Advance();
  EXPECT_EQ(ps.Count(b), 0) << "particles of a destroyed type go";
  EXPECT_NE(ps.CreateType(), type);
}

// Draws a marker sprite at its depth.
class oDepthMark : public eng::Instance {
  ENG_OBJECT(oDepthMark, eng::Instance)
 public:
  // The depth is passed as the x position, so a recorded piece tells which instance drew it.
  void OnDraw() override { world().graphics().DrawSprite(91901, 0, depth, 0); }
};
ENG_REGISTER(oDepthMark);

// Larger depths are drawn first, so the system at 410 must come between the marks at 420 and 400.
TEST(Particles, SystemsDrawAmongInstancesByDepthUnlessTheirOwnerDrawsThem) {
  DrawnWorld w;
  eng::Particles& ps = w.world.particles();
  eng::RoomDef room;
  room.number = 1;
  room.layers = {{"Background", 1000, true, 0x336699, 1}, {"Instances", 0}};
  w.world.SetRooms({room});
  w.world.StartRoom(1);
  w.world.Create<oDepthMark>(0, 0, 420);
  w.world.Create<oDepthMark>(0, 0, 400);
  ps.SetDepth(w.sys, 410);
  const int hidden = ps.CreateSystem();
  // This system is left out of the world's drawing pass, but its particle lives on and is still
  // counted at the end.
  ps.SetAutomaticDraw(hidden, false);
  // A type made without a definition draws as a disk, the name expected in the order below.
  const int type = ps.CreateType();
  ps.Emit(w.sys, 0, 0, type, 1);
  ps.Emit(hidden, 0, 0, type, 1);
  // The returned list is not used. The order across different sprites is read from the recorder
  // itself.
  w.Frame("");
  std::vector<std::string> order;
  for (const DrawnPiece& p : w.gfx->pieces) {
    // Marks are named by their depth, read back from x, and other pieces by their sprite.
    order.push_back(p.sprite == "t_part_frames" ? std::to_string(static_cast<int>(p.x)) : p.sprite);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"420", "pt_shape_disk", "400"}));
  EXPECT_EQ(w.gfx->stats().rects, 1) << "the background fills the view";
  EXPECT_EQ(ps.Count(hidden), 1);
}

TEST(AnimCurve, ChannelsSampleBetweenTheirPoints) {
  eng::AnimCurve c;
  c.number = 9191;
  c.name = "t_curve";
  // The points of x are given out of order on purpose: sampling has to work by position, not by
  // the order of listing.
  c.channels = {{"x", eng::CurveInterpolation::kLinear, {{1, 2}, {0, 0}, {0.5, 1}}},
                {"y", eng::CurveInterpolation::kSmooth, {{0, 0}, {0.5, 1}, {1, 0}}}};
  ASSERT_TRUE(eng::CurveRegistry::Add(c));
  const eng::AnimCurve* got = eng::CurveRegistry::Find("t_curve");
  ASSERT_NE(got, nullptr);
  // Finding by name and by number must lead to the same stored curve.
  EXPECT_EQ(got, eng::CurveRegistry::Find(9191));
  EXPECT_EQ(got->Channel("angle"), nullptr);
  struct Case {
    const char* channel;
    double pos, value;
  };
  // Positions before the first or after the last point take that point's value, so x at 2 gives 2.
  // The smooth channel eases with 3t² - 2t³ between points: 0.125 is a quarter of the way to 0.5,
  // giving 0.1875 - 0.03125 = 0.15625.
  const Case cases[] = {
      {"x", -1, 0},     {"x", 0.25, 0.5},      {"x", 0.75, 1.5}, {"x", 2, 2},
      {"y", 0.25, 0.5}, {"y", 0.125, 0.15625}, {"y", 0.5, 1},    {"y", 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.channel) + " " + std::to_string(k.pos));
    EXPECT_NEAR(got->Channel(k.channel)->Sample(k.pos), k.value, 1e-12);
  }
}

}  // namespace
