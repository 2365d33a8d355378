/*
 * Builds hazards in a test world, stepped in 20 ms frames where time matters, and checks when they
 * appear, do harm, draw, score and vanish. The shared fixture starts the clock at 1000 and
 * installs graphics that record drawn pieces, so a shadow and its body can be compared separately.
 * Warned bodies stay hidden until their warning is over and then gain a look, eyes or rings of
 * fire balls, which have to go when the body is destroyed. Where cases share a world, hazards are
 * destroyed between them unless the cases build on one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/collision.h"
#include "engine/sprites.h"
#include "hostiles/oEnemyEye.h"
#include "hostiles/oObstacle.h"
#include "hostiles/oWarnedCircle.h"
#include "hostiles/oWarnedFireBall.h"
#include "net/knet_tables.h"
#include "objects/oCam.h"
#include "objects/oEnemy.h"
#include "objects/oTween.h"
#include "support/game_world.h"
#include "support/recorded_calls.h"
#include "support/recording_graphics.h"

namespace {

// An effect that remembers where it was made.
class oTestEffect : public eng::Instance {
  ENG_OBJECT(oTestEffect, eng::Instance)
};
ENG_REGISTER(oTestEffect);

struct Hazards : ::testing::Test {
  Hazards() {
    auto gfx = std::make_unique<RecordingGraphics>();
    // The world takes over ownership on the next line, so this raw pointer is kept for reading the
    // recorded pieces and is valid only while the world holds that object.
    graphics = gfx.get();
    g.world.set_graphics(std::move(gfx));
    knet_set_sprite_resolver(g.world, [](std::string_view name) {
      const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
      // A name that is not registered gives -1 instead of the number of some real sprite.
      return s ? s->number : -1;
    });
    g.SetGameTime(1000);
  }
  int Sprite(const char* name) { return g.world.graphics().FindSprite(name); }
  std::string Name(int sprite) { return g.world.graphics().SpriteName(sprite); }
  // The pieces drawn by one draw of `inst`.
  std::vector<DrawnPiece> Draw(eng::Instance* inst) {
    // Cleared first so that the result holds this draw alone; a hidden hazard then gives an empty
    // list.
    graphics->pieces.clear();
    g.world.RunAs(inst, [&] { inst->OnDraw(); });
    return graphics->pieces;
  }
  GameWorld g;
  // Declared after g because it is built from g.world: members are constructed in this order and
  // destroyed in reverse.
  RecordedCalls calls{g.world};
  RecordingGraphics* graphics = nullptr;
};

// After every frame the active flag, harm and drawing must agree, until 100 ms past the last
// hidden time. The change comes on the frame after that limit: a warning of 1000 from a start at
// 1000 is still hidden at 2000 and shown at 2020. A pause from 1500 to 1800 adds its 300 ms and
// moves the limit to 2300.
TEST_F(Hazards, ShownAndHarmfulOnlyAfterTheirWarning) {
  struct Case {
    const char* name;
    bool warned;  // a warned circle, else a plain hazard
    double warn;
    double init;  // start time
    std::optional<std::pair<double, double>> pause;
    double last_hidden;  // game time of the last frame still hidden
  };
  const Case cases[] = {
      {"a plain hazard at its first late update", false, 0, 1000, {}, 1000},
      {"a plain hazard scheduled ahead", false, 0, 1500, {}, 1500},
      {"warning 0", true, 0, 1000, {}, 1000},
      {"warning 1000", true, 1000, 1000, {}, 2000},
      {"a pause inside the warning", true, 1000, 1000, std::pair{1500.0, 1800.0}, 2300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left the clock late, so it goes back to 1000 before the next hazard is
    // created.
    g.SetGameTime(1000);
    oObstacle* h =
        c.warned ? g.world.Create<oWarnedCircle>(400, 200) : g.world.Create<oObstacle>(400, 200);
    if (c.warned) h->SetPatternConfig(CFG_WARN_TIME, c.warn);
    h->SetInitTimestamp(c.init);
    h->sprite_index = Sprite("s_obstacle");
    EXPECT_FALSE(h->_active);
    while (g.GameTime() < c.last_hidden + 100) {
      // Exact comparison works because frames are 20 ms and both pause times lie whole steps from
      // 1000: 25 steps to 1500 and 40 to 1800. A time such as 1510 would never match, and the
      // pause would not happen.
      if (c.pause && g.GameTime() == c.pause->first) h->PauseForAction(true);
      if (c.pause && g.GameTime() == c.pause->second) h->PauseForAction(false);
      g.world.RunFrame(0.02);
      const bool hidden = g.GameTime() <= c.last_hidden;
      EXPECT_EQ(h->_active, !hidden) << "at " << g.GameTime();
      EXPECT_EQ(h->Harmful(), !hidden);
      EXPECT_EQ(Draw(h).empty(), hidden);
    }
    g.world.Destroy(h);
  }
}

// The lifetime of 500 is over by 1500 and the body is out of bounds from the start, yet both ends
// wait for the warning, which lasts 1000 here without being set. The body still exists at 2000 and
// is gone one frame later.
TEST_F(Hazards, DuringItsWarningABodyNeitherEndsNorLeaves) {
  auto* body = g.world.Create<oWarnedCircle>(-1200, 200);  // far beyond its margins
  body->SetPatternConfig(CFG_LIFETIME, 500);
  const eng::InstanceId id = body->id();
  g.RunUntil(2000);
  EXPECT_TRUE(g.world.Exists(id));
  g.world.RunFrame(0.02);
  EXPECT_FALSE(g.world.Exists(id));
}

// The score comes with destruction and is five times the threat level: 2 gives 10, -1 gives -5,
// and 0 records nothing. For the negative level the position counts too, as at x = -101 no score
// is recorded.
TEST_F(Hazards, ThreatLevelDecidesHarmAndScore) {
  struct Case {
    const char* name;
    double level, x;
    bool harmful;
    std::vector<double> scores;
  };
  const Case cases[] = {
      {"the start gate never hurts and costs 5 on the field", -1, 400, false, {-5}},
      {"the start gate beyond the widened field", -1, -101, false, {}},
      {"a plain hazard scores nothing", 0, 400, true, {}},
      {"a hazard worth 2", 2, 1000, true, {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.Clear();
    auto* h = g.world.Create<oObstacle>(c.x, 200);
    h->_threat_level = c.level;
    // Set by hand so that harm depends on the threat level alone, with no frames to run first.
    h->_active = true;
    EXPECT_EQ(h->Harmful(), c.harmful);
    g.world.Destroy(h);
    EXPECT_EQ(calls.scores, c.scores);
  }
}

TEST_F(Hazards, DestructionLeavesTheEffectWhereTheHazardDies) {
  auto* h = g.world.Create<oObstacle>(-500, 30, 7);  // off the field: still made
  // The hazard holds only the effect's type; the instance is made when the hazard is destroyed, so
  // this has to be set before Destroy.
  h->vfx_object_idx = &oTestEffect::StaticType();
  g.world.Destroy(h);
  auto* fx = g.world.First<oTestEffect>();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->x, -500);
  EXPECT_EQ(fx->y, 30);
  EXPECT_EQ(fx->depth, 7);
}

TEST_F(Hazards, LooksAndRecolours) {
  const ShaderColor white{1, 1, 1}, grey{0.8, 0.8, 0.8}, black{0, 0, 0};
  const ColorTriple src{white, grey, black};
  // Triples hold fractions while recorded replacements hold bytes: 0.8 * 255 is 204, or CC, and
  // 0.5 * 255 is 127.5, which rounds up to 80 in hex.
  const ColorTriple red{ShaderColor{1, 0, 0}, ShaderColor{0.5, 0, 0}, black};
  const std::vector<eng::ColorReplacement> red_pairs = {
      {0xFFFFFF, 1, 0xFF0000, 1}, {0xCCCCCC, 1, 0x800000, 1}, {0x000000, 1, 0x000000, 1}};

  // A plain hazard: shadow 4 px below in black, then its colour pair.
  auto* h = g.world.Create<oObstacle>(100, 100);
  // An inactive hazard draws nothing, so the flag is set directly instead of running frames.
  h->_active = true;
  h->sprite_index = Sprite("s_bullet");
  h->SetPatternConfig(CFG_COLOR, 2);  // 00DEFF / 00B2FF
  auto pieces = Draw(h);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].blend, eng::kBlack);
  EXPECT_EQ(pieces[0].y, 104);
  EXPECT_TRUE(pieces[0].replace.empty());
  EXPECT_EQ(pieces[1].replace, (std::vector<eng::ColorReplacement>{{0xFFFFFF, 1, 0x00DEFF, 1},
                                                                   {0xCCCCCC, 1, 0x00B2FF, 1},
                                                                   {0x000000, 1, 0x000000, 1}}));
  // Without a sprite it shows the stand-in, plainly without a colour pair.
  auto* bare = g.world.Create<oObstacle>(100, 100);
  bare->_active = true;
  bare->image_alpha = 0.5;
  pieces = Draw(bare);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[1].sprite, "s_b_4x4");
  EXPECT_EQ(pieces[1].alpha, 0.5);
  EXPECT_TRUE(pieces[1].replace.empty());

  // A warned body recolours only with both triples; a CFG_COLOR pair alone
  // draws it plainly. Its shadow takes its own opacity.
  auto* body = g.world.Create<oWarnedCircle>(100, 100);
  body->_active = true;
  body->image_alpha = 0.7;
  body->SetPatternConfig(CFG_COLOR, 8);
  pieces = Draw(body);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].alpha, 0.7);
  EXPECT_TRUE(pieces[1].replace.empty());

  struct Case {
    const char* name;
    int state;
    bool recoloured;
  };
  body->f_color = src;
  // Only the third slot has a target triple, and of the states tried below only attack finds it.
  // An empty slot means no recolouring, even though the source triple is set.
  body->_b_color_state_list =
      std::array<std::optional<ColorTriple>, 3>{std::nullopt, std::nullopt, red};
  const Case cases[] = {{"attack with a target triple", ENEMY_STATE_ATTACK, true},
                        {"hit without one", ENEMY_STATE_HIT, false},
                        {"normal without one", ENEMY_STATE_NORMAL, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body->SetEnemyObjState(c.state);
    pieces = Draw(body);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].replace, c.recoloured ? red_pairs : std::vector<eng::ColorReplacement>{});
    // A recoloured piece is drawn at full opacity, a plain one at the body's own 0.7.
    EXPECT_EQ(pieces[1].alpha, c.recoloured ? 1 : 0.7);
  }
}

TEST_F(Hazards, ActivationShowsTheBodyWithItsEyes) {
  auto* cam = g.world.Create<oCam>();
  auto* body = g.world.Create<oWarnedCircle>(400, 200, 20);
  body->SetPatternConfig(CFG_WARN_TIME, 100);
  body->_eye_offset_list = {{9, -2}, {-9, -2}};
  body->_eye_image_xscale_list = {1, -1};
  body->_eye_state_offset_list = std::array<EyeOffsets, 3>{
      EyeOffsets{{9, -2}, {-9, -2}}, EyeOffsets{{23, 0}, {-23, 0}}, EyeOffsets{{9, -2}, {-9, -2}}};
  body->_active_screen_shake = true;
  // With a warning of 100 the body is still hidden at 1100 and keeps its first sprite. The frame
  // that ends at 1120 then sets the sprite, the mask, the camera shake and the eyes together.
  g.RunUntil(1100);
  EXPECT_FALSE(body->_active);
  EXPECT_EQ(Name(body->sprite_index), "s_obstacle");
  g.world.RunFrame(0.02);
  EXPECT_EQ(Name(body->sprite_index), "s_warned_body");  // the default sprite's body look
  EXPECT_EQ(body->mask_index, body->sprite_index);
  EXPECT_EQ(cam->_shake_remain, cam->_shake_magnitude);
  ASSERT_TRUE(body->_eye_list.has_value());
  ASSERT_EQ(body->_eye_list->size(), 2u);
  auto* left = g.world.Find<oEnemyEye>((*body->_eye_list)[1]);
  ASSERT_NE(left, nullptr);
  // The second eye's offset is (-9, -2), so x is 400 - 9 = 391, and its depth is one less than the
  // body's 20.
  EXPECT_EQ(left->x, 391);
  EXPECT_EQ(left->depth, 19);
  EXPECT_EQ(left->image_xscale, -1);
  EXPECT_EQ(left->_shadow_y_offset, 2);
  g.world.RunFrame(0.02);
  EXPECT_EQ(Name(left->sprite_index), "s_warned_eye_n");

  // The hit look spreads the eyes; their sprites follow at the next early update.
  body->SetEnemyObjState(ENEMY_STATE_HIT);
  g.world.RunFrame(0.02);
  // The hit state takes the second offset set, so x becomes 400 - 23 = 377.
  EXPECT_EQ(left->x, 377);
  EXPECT_EQ(left->_state, ENEMY_STATE_HIT);
  g.world.RunFrame(0.02);
  EXPECT_EQ(Name(left->sprite_index), "s_warned_eye_hit");

  // The id is copied first because the eye goes with its body, after which the pointer must not be
  // used.
  const eng::InstanceId eye = left->id();
  g.world.Destroy(body);
  EXPECT_FALSE(g.world.Exists(eye));
}

// A warning of 0 lets the body take its look in the first frame. An explicit sprite of 0 gives the
// enemy body, unlike an unset one, which gave the warned body in the activation test.
TEST_F(Hazards, BodySpriteFallsBackToTheEnemySprite) {
  struct Case {
    double wire_sprite;
    const char* shown;
  };
  const Case cases[] = {{0, "s_enemy_body"}, {13, "s_bullet"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    auto* body = g.world.Create<oWarnedCircle>(400, 200);
    body->SetPatternConfig(CFG_WARN_TIME, 0);
    body->SetPatternConfig(CFG_SPRITE, c.wire_sprite);
    g.world.RunFrame(0.02);
    EXPECT_EQ(Name(body->sprite_index), c.shown);
    g.world.Destroy(body);
  }
}

// A follower count of 2 makes two rings of two balls: 0 and 1 end 35 px from the body, 2 and 3 end
// 70 px away. Each ball starts with two tweens, a spread and an orbit, which makes eight. By 3500
// the four spreads are finished and the balls stand level with the body, ready to circle.
TEST_F(Hazards, FireBodyRingsSpreadThenCircleTheBody) {
  auto* body = g.world.Create<oWarnedFireBall>(400, 200);
  body->SetPatternConfig(CFG_LIFETIME, CFG_FOREVER);  // as an enemy's body
  body->follower_count = 2;
  g.RunUntil(2980);
  EXPECT_TRUE(body->_active);  // since 2020
  EXPECT_TRUE(body->followers->empty());
  g.world.RunFrame(0.02);  // 3000: 1000 ms after the warning's end
  ASSERT_EQ(body->followers->size(), 4u);
  EXPECT_EQ(body->_action_tweens->size(), 8u);
  EXPECT_TRUE(body->_is_created_fire_ball);
  auto ball = [&](int i) { return g.world.Find<oObstacle>((*body->followers)[i]); };
  EXPECT_EQ(ball(0)->depth, body->depth + 1);
  EXPECT_EQ(ball(0)->color_index, 9);
  EXPECT_EQ(ball(2)->color_index, 8);
  EXPECT_EQ(Name(ball(0)->sprite_index), "s_fire_ball");

  g.RunUntil(3500);
  struct Where {
    int i;
    double x, y;
  };
  for (const Where& w :
       {Where{0, 435, 200}, Where{1, 365, 200}, Where{2, 470, 200}, Where{3, 330, 200}}) {
    EXPECT_NEAR(ball(w.i)->x, w.x, 1e-6) << w.i;
    EXPECT_NEAR(ball(w.i)->y, w.y, 1e-6) << w.i;
  }
  EXPECT_EQ(body->_action_tweens->size(), 4u);  // the spreads are over
  g.RunUntil(4500);                             // one second clockwise at 30 degrees per second
  // Clockwise means a falling angle, and y grows downwards, hence the minus sign for y below.
  // After one second at -30 degrees ball 0 is near (430.31, 217.5).
  const double a = -30 * std::acos(-1.0) / 180;
  EXPECT_NEAR(ball(0)->x, 400 + 35 * std::cos(a), 1e-6);
  EXPECT_NEAR(ball(0)->y, 200 - 35 * std::sin(a), 1e-6);

  // The orbits follow the body.
  body->x += 50;
  // Two more frames let the orbits take up the moved centre before the outer ring's 70 px is
  // measured.
  g.RunUntil(4540);
  EXPECT_NEAR(std::hypot(ball(2)->x - body->x, ball(2)->y - body->y), 70, 1e-6);

  // Ids are copied because the lists belong to the body. With four balls and four orbit tweens the
  // object count must fall by nine, so nothing else of that kind may vanish or appear.
  std::vector<eng::InstanceId> made = *body->followers;
  for (const auto& t : *body->_action_tweens) made.push_back(t.tween);
  const int objects = g.world.Count(oObject::StaticType());
  g.world.Destroy(body);
  for (eng::InstanceId id : made) EXPECT_FALSE(g.world.Exists(id));
  EXPECT_EQ(g.world.Count(oObject::StaticType()), objects - 1 - static_cast<int>(made.size()));
}

TEST_F(Hazards, FireBodyDestroyedBeforeItsRingsLeavesNone) {
  auto* body = g.world.Create<oWarnedFireBall>(400, 200);
  body->follower_count = 2;
  g.RunUntil(2500);  // shown, rings still to come
  EXPECT_TRUE(body->_active);
  g.world.Destroy(body);
  // Runs past 3000, when the rings would have been made, to show that no pending step outlives the
  // body.
  g.RunUntil(3500);
  EXPECT_EQ(g.world.Count(oObstacle::StaticType()), 0);
  EXPECT_EQ(g.world.Count(oTween::StaticType()), 0);
}

// Running to 4000 passes the time at which the ordinary fire body makes its rings, and this one
// still has none. They come only from an array that holds 0, and a second request must not double
// them. The cases run in order on one body, so the last expects the same four balls.
TEST_F(Hazards, BossFireBodyRingsOnlyWhenAsked) {
  auto* body = g.world.Create<oWarnedFireBall_Boss>(400, 200);
  body->follower_count = 2;
  // The pause from 1000 to 1200 leaves 200 ms of skipped time on the body, which a ball made later
  // has to carry as well.
  body->PauseForAction(true, 1000);
  body->PauseForAction(false, 1200);
  g.RunUntil(4000);
  EXPECT_TRUE(body->followers->empty());
  struct Case {
    const char* name;
    eng::Value v;
    std::size_t balls;
  };
  const Case cases[] = {
      {"a plain number", eng::Value(0), 0},
      {"another function", eng::Value::NewArray({1}), 0},
      {"function 0", eng::Value::NewArray({0}), 4},
      {"function 0 again adds nothing", eng::Value::NewArray({0}), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body->DoMainObjFn(c.v);
    EXPECT_EQ(body->followers->size(), c.balls);
  }
  auto* first = g.world.Find<oObstacle>(body->followers->front());
  EXPECT_EQ(first->time_skipped, 200);  // the body's clock
  EXPECT_EQ(Name(first->sprite_index), "s_fire_ball_boss");

  // An enemy's call tween reaches it through the enemy.
  auto* enemy = g.world.Create<oEnemy>(400, 200);
  auto* boss_body = g.world.Create<oWarnedFireBall_Boss>(400, 200);
  enemy->SetCollisionBody(boss_body);
  // This body has not run a frame yet, so the call makes the rings at once, warning or not.
  // Without a follower count set, each ring has one ball.
  enemy->CallMainObjFn(0);
  EXPECT_EQ(boss_body->followers->size(), 2u);
}

TEST_F(Hazards, ACharactersCircleFindsHazardsByTheirBoxes) {
  // The test a character makes: a 16 px circle against every hazard's box.
  auto* near = g.world.Create<oObstacle>(420, 200);
  near->sprite_index = Sprite("s_bullet");  // 20 x 20, box inset by 2
  auto* body = g.world.Create<oWarnedCircle>(380, 200);
  body->sprite_index = body->mask_index = Sprite("s_warned_body");
  auto* far = g.world.Create<oObstacle>(600, 200);
  far->sprite_index = Sprite("s_bullet");
  std::vector<eng::Instance*> hits;
  // The circle spans x from 384 to 416, so it covers neither 380 nor 420: both hits come from the
  // boxes, not the positions. None of these hazards is active, so being found by the query says
  // nothing about harm.
  eng::CollisionCircleList(g.world, oObstacle::StaticType(), 400, 200, 16, hits);
  EXPECT_EQ(hits, (std::vector<eng::Instance*>{near, body}));
}

}  // namespace
