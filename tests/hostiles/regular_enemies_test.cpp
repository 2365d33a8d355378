/*
 * Makes enemies one kind at a time in the test world and compares their stats, bodies and shots
 * with tables of expected values. Most tests loop over such a table, and each round builds an
 * enemy, runs the clock where timing matters, checks, and then destroys what it made so that the
 * next round starts clean. Shots are gathered by hooking a spawner before it is attached to its
 * enemy, and are looked up by id once the run is over. Rounds that depend on time set the game
 * clock back first, because the previous round has moved it on.
 */
#include "hostiles/regular_enemies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/art.h"
#include "field.h"
#include "hostiles/compound_bullets.h"
#include "hostiles/oEnemyEye.h"
#include "hostiles/oWarnedFireBall.h"
#include "objects/oTween.h"

namespace {

struct Kinds : Field {
  // The cast is unchecked, so kind must be oEnemy or derive from it.
  oEnemy* Make(const eng::TypeInfo& kind, double x = 400, double y = 250) {
    return static_cast<oEnemy*>(g.world.Create(kind, x, y, 0));
  }
  // Every head a spawner puts out, with the spawner's index of it in its wave.
  struct Shot {
    eng::InstanceId id;
    double idx;
    double frame;
  };
  // Looks the head up afresh by its id, so callers test for null before using it.
  oObstacle* Head(const Shot& s) { return g.world.Find<oObstacle>(s.id); }
  // Returns the shots in the order they were spawned. The hook stays on the spawner and writes to
  // a local list, so until must lie past the spawner's last shot.
  std::vector<Shot> RunSpawner(oEnemy* enemy, oSpawner* s, double until) {
    std::vector<Shot> shots;
    // The capture of base copies the hook already in place before the new one replaces it. That
    // hook still runs first, so whatever it does to the bullet is kept.
    s->OnObstacleSpawned = [&, base = s->OnObstacleSpawned](oSpawner& sp, eng::Instance* o,
                                                            double t) {
      if (base) base(sp, o, t);
      // The index is read at the moment of spawning, because the spawner's counter moves on with
      // the next shot.
      shots.push_back({o->id(), sp.spawned_index_in_wave, static_cast<double>(g.world.frame())});
    };
    // Attached only after the hook is set, so that no shot can be missed.
    enemy->AddSpawner(s);
    RunUntil(until);
    return shots;
  }
};

TEST_F(Kinds, EachKindsBodyThreatAndCover) {
  struct Case {
    const eng::TypeInfo* kind;
    const char* sprite;
    double threat;
    int cover;
    EyeOffsets eyes;
    bool fireball;
    std::vector<int> bursts;  // empty: the fireball body's own
  };
  const std::vector<int> cloud = {PT_BURST_PINK, PT_BURST_GREY, PT_BURST_WHITE,
                                  PT_BURST_LIGHT_PINK};
  const std::vector<int> wind = {PT_BURST_LIME, PT_BURST_GREY};
  const Case cases[] = {
      {&oCloud_s::StaticType(), "s_cloud_s", 1, 0, {{8, -2}, {-8, -2}}, false, cloud},
      {&oCloud_m::StaticType(), "s_cloud_m", 2, 1, {{9, -2}, {-9, -2}}, false, cloud},
      {&oWind_s::StaticType(), "s_wind_s", 1, 3, {{9, -2}, {-9, -2}}, false, wind},
      {&oWind_m::StaticType(), "s_wind_m", 2, 4, {{12, -2}, {-12, -2}}, false, wind},
      {&oFireBall_s::StaticType(), "s_fireball_s", 1, 6, {{8, 2}, {-8, 2}}, true, {}},
      {&oFireBall_m::StaticType(), "s_fireball_m", 2, 7, {{12, 2}, {-12, 2}}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->name);
    oEnemy* e = Make(*c.kind);
    EXPECT_EQ(e->_max_health, 1);
    EXPECT_EQ(e->_threat_level, c.threat);
    EXPECT_EQ(e->word_cover_key, c.cover);
    EXPECT_EQ(Name(e->sprite_index), c.sprite);
    // The fireball kinds must pass this cast as well, so their special body has to be an
    // oWarnedCircle too.
    auto* body = dynamic_cast<oWarnedCircle*>(e->Body());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Is<oWarnedFireBall>(), c.fireball);
    EXPECT_EQ(body->_eye_offset_list, c.eyes);
    // The own sprite travels as a body setting.
    EXPECT_EQ(e->_init_configs.at(CFG_SPRITE), WireSprite(e->sprite_index));
    if (c.fireball) {
      EXPECT_EQ(e->_init_configs.at(CFG_COLOR), 8);
      // A count of one also needs the bodies of the enemies destroyed in earlier rounds to be
      // gone.
      EXPECT_EQ(g.world.Count(oWarnedCircle::StaticType()), 1);  // the default body went
    } else {
      // Compares the order of the bursts as well as their values.
      EXPECT_EQ(body->vfx_pts, c.bursts);
    }
    g.world.Destroy(e);
  }
}

TEST_F(Kinds, FireballBodiesRingTheirBallsAndShootNothing) {
  struct Case {
    const eng::TypeInfo* kind;
    double warn;
    int rings;
    double od, dist, speed;
    int ball_sprite;
    // One second more than the warning time: 1000 + 1000 for the small kind, 3000 + 1000 for the
    // medium one.
    double balls_at;  // after the body's start
  };
  const Case cases[] = {
      {&oFireBall_s::StaticType(), 1000, 2, 35, 30, 36, art::kFireball, 2000},
      {&oFireBall_m::StaticType(), 3000, 3, 40, 35, 90, art::kFireballMedium, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->name);
    // The medium round would otherwise start at about 3020, where the small one stopped, and the
    // start time of 1000 checked below would not hold.
    g.SetGameTime(1000);
    oEnemy* e = Make(*c.kind);
    auto* body = dynamic_cast<oWarnedFireBall*>(e->Body());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetInitTimestamp(), 1000);
    EXPECT_EQ(body->GetPatternConfig(CFG_WARN_TIME, -1), c.warn);
    EXPECT_EQ(body->GetPatternConfig(CFG_LIFETIME, -1), CFG_FOREVER);
    EXPECT_EQ(body->follower_count, c.rings);
    EXPECT_EQ(body->ball_od, c.od);
    EXPECT_EQ(body->ball_dist, c.dist);
    EXPECT_EQ(body->ball_orbit_a_speed, c.speed);
    EXPECT_EQ(body->ball_sprite_index, c.ball_sprite);
    // Neither way of asking for a spawner gives one, so callers must accept null from these kinds.
    EXPECT_EQ(e->CreateBaseSpawner(1000), nullptr);
    EXPECT_EQ(e->CreateSpawner(1000, "test"), nullptr);
    // Looks 20 ms either side of the due time. For the small kind, due at 3000, there are no balls
    // at 2980 and all of them at 3020.
    RunUntil(1000 + c.balls_at - 20);
    EXPECT_TRUE(body->followers->empty());
    RunUntil(1000 + c.balls_at + 20);
    // Each ring has two balls, which makes 4 for the small kind and 6 for the medium one.
    EXPECT_EQ(body->followers->size(), 2u * c.rings);
    g.world.Destroy(e);
  }
}

TEST_F(Kinds, FireballRingsStartWhenDueWhateverTheFrameRate) {
  struct Case {
    double frame_s;
  };
  // Steps of 20, 30 and 70 ms. Counting from 0, only the first lands exactly on 2000; the others
  // pass it by 10 and 30 ms, and the tweens must still carry the due time and not that of the late
  // frame.
  for (const Case& c : {Case{0.02}, Case{0.03}, Case{0.07}}) {
    SCOPED_TRACE(c.frame_s);
    g.SetGameTime(0);
    oEnemy* e = Make(oFireBall_s::StaticType());
    auto* body = static_cast<oWarnedFireBall*>(e->Body());
    while (body->followers->empty()) g.world.RunFrame(c.frame_s);
    // Two rings of two balls, with a spread and an orbit tween for each ball.
    ASSERT_EQ(body->_action_tweens->size(), 8u);
    for (const auto& t : *body->_action_tweens) {
      // Spreads from 1000 ms after the warning, orbits 500 ms later.
      EXPECT_EQ(g.world.Find<oTween>(t.tween)->GetInitTimestamp(), t.state == 0 ? 2000 : 2500);
    }
    g.world.Destroy(e);
  }
}

TEST_F(Kinds, BaseSpawnersShootByTheMembersTable) {
  struct Case {
    const eng::TypeInfo* kind;
    double count, per_wave, interval, intro, outro;
    double alert_x, alert_y;
    // Per index in the wave: offset from the enemy and direction.
    std::vector<std::vector<double>> shots;
    std::optional<double> speed;  // none: the bullet's own 30
    double accel;
    std::set<double> colors;
    int sprite;
    double angle;
    bool mirrored;
  };
  const Case cases[] = {
      {&oCloud_s::StaticType(),
       1,
       1,
       500,
       1500,
       100,
       -32,
       -6,
       {{0, 25, 270}},
       60,
       60,
       {0, 1},
       art::kBullet,
       90,
       false},
      {&oCloud_m::StaticType(),
       8,
       4,
       300,
       1500,
       100,
       -38,
       -10,
       {{-20, -25, 90}, {20, -25, 90}, {-20, 25, 270}, {20, 25, 270}},
       std::nullopt,
       60,
       {0, 1},
       art::kBullet,
       90,
       false},
      {&oWind_s::StaticType(),
       4,
       1,
       1000,
       1500,
       100,
       0,
       -30,
       {{25, 0, 0}},
       std::nullopt,
       60,
       {6, 7},
       art::kBulletLarge,
       0,
       true},
      {&oWind_m::StaticType(),
       4,
       2,
       800,
       1500,
       100,
       0,
       -40,
       {{25, -20, 0}, {25, 20, 0}},
       std::nullopt,
       120,
       {6, 7},
       art::kBulletLarge,
       0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->name);
    g.SetGameTime(0);
    oEnemy* e = Make(*c.kind, 400, 250);
    oSpawner* s = e->CreateBaseSpawner(200);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->init_timestamp, 200);
    EXPECT_EQ(s->_num_to_spawn, c.count);
    EXPECT_EQ(s->_num_per_wave, c.per_wave);
    EXPECT_EQ(s->_obs_interval, 0);
    EXPECT_EQ(s->_interval, c.interval);
    EXPECT_EQ(s->_intro_time, c.intro);
    EXPECT_EQ(s->_outro_time, c.outro);
    EXPECT_EQ(s->alert_x_offset, c.alert_x);
    EXPECT_EQ(s->alert_y_offset, c.alert_y);
    // Taken before the run, which goes 100 ms beyond it so that the last wave is included.
    const double end = s->CalculateEndTime();
    const auto shots = RunSpawner(e, s, end + 100);
    ASSERT_EQ(shots.size(), static_cast<std::size_t>(c.count));
    std::set<double> colors;
    for (std::size_t i = 0; i < shots.size(); ++i) {
      const Shot& shot = shots[i];
      SCOPED_TRACE(i);
      oObstacle* head = Head(shot);
      ASSERT_NE(head, nullptr);
      EXPECT_TRUE(head->Is<oVerticleOppsite2>());
      // The index in the wave picks the row. For oWind_m, index 1 gives {25, 20, 0}: a head
      // starting at 425, 270 and flying in direction 0.
      const auto& want = c.shots[static_cast<std::size_t>(shot.idx) % c.shots.size()];
      // The start position is compared, since the bullet has been moving by the time the run ends.
      EXPECT_EQ(head->xstart, 400 + want[0]);
      EXPECT_EQ(head->ystart, 250 + want[1]);
      // No row expects -1, so a setting that is absent fails here instead of passing by its
      // default.
      EXPECT_EQ(head->GetPatternConfig(CFG_DIRECTION, -1), want[2]);
      // Acceleration points the same way as the flight, so the bullet gains speed without curving.
      EXPECT_EQ(head->GetPatternConfig(CFG_ACCEL_DIR, -1), want[2]);
      EXPECT_EQ(head->GetPatternConfig(CFG_SPEED, -1), c.speed.value_or(30));
      EXPECT_EQ(head->GetPatternConfig(CFG_ACCEL, -1), c.accel);
      EXPECT_EQ(head->GetPatternConfig(CFG_SPRITE, -1), WireSprite(c.sprite));
      EXPECT_EQ(head->image_angle, c.angle);
      // A flip value of 0 means mirrored. The default of 1 lets a bullet without the setting count
      // as not mirrored.
      EXPECT_EQ(head->GetPatternConfig(CFG_FLIP_X, 1) == 0, c.mirrored);
      colors.insert(head->GetPatternConfig(CFG_COLOR, -1));
      // The shots of one wave leave together.
      if (i > 0 && shot.idx > 0) {
        // An index above 0 means the entry before belongs to the same wave. For oCloud_m that
        // compares entries 1 to 3 and 5 to 7, while entry 4 opens the second wave.
        EXPECT_EQ(shot.frame, shots[i - 1].frame);
        EXPECT_EQ(head->GetInitTimestamp(), Head(shots[i - 1])->GetInitTimestamp());
      }
    }
    // The intro counts from the spawner's start: 200 + 1500 gives 1700.
    EXPECT_EQ(Head(shots[0])->GetInitTimestamp(), 200 + c.intro);
    for (double color : colors) EXPECT_TRUE(c.colors.count(color)) << color;
    if (c.count >= 8) {
      // Kinds with fewer shots are only checked for allowed colours, as a few draws may well all
      // give the same one.
      EXPECT_EQ(colors, c.colors);  // drawn anew at every spawn
    }
    // Clears the fired bullets before the next round. Warned circles, which include the enemy's
    // body, and eyes are passed over.
    for (oObstacle* o : All<oObstacle>()) {
      if (!o->Is<oWarnedCircle>() && !o->Is<oEnemyEye>()) g.world.Destroy(o);
    }
    g.world.Destroy(e);
  }
}

TEST_F(Kinds, OnlyTheMediumCloudKnowsTheTestSpawner) {
  struct Case {
    const eng::TypeInfo* kind;
    const eng::TypeInfo* bullet;
  };
  const Case cases[] = {
      {&oCloud_m::StaticType(), &oRect3::StaticType()},
      {&oCloud_s::StaticType(), &oVerticleOppsite2::StaticType()},
      {&oWind_m::StaticType(), &oVerticleOppsite2::StaticType()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->name);
    oEnemy* e = Make(*c.kind);
    oSpawner* test = e->CreateSpawner(100, "test");
    oSpawner* base = e->CreateSpawner(100, "anything");
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->_object_index, c.bullet);
    // A name the kind does not know falls back to its usual bullet.
    EXPECT_EQ(base->_object_index, &oVerticleOppsite2::StaticType());
    EXPECT_EQ(test->CalculateEndTime(), base->CalculateEndTime());
    // These spawners were never handed to AddSpawner, so the test destroys them itself.
    g.world.Destroy(test);
    g.world.Destroy(base);
    g.world.Destroy(e);
  }
}

TEST_F(Kinds, TheSmallWindsBossSpawnerThrowsGustsAlongItsAngle) {
  struct Case {
    const char* name;
    int followers;
    double angle;
  };
  const Case cases[] = {{"as made", 1, 180}, {"single gusts the other way", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.SetGameTime(0);
    auto* wind = static_cast<oWind_s*>(Make(oWind_s::StaticType(), 500, 300));
    oSpawner* s = wind->CreateBossSpawner(100);
    EXPECT_EQ(s->_intro_time, 0);
    EXPECT_EQ(s->_outro_time, 300);
    // Three gusts have two gaps of 300 between them, and the outro follows the last: 100 + 600 +
    // 300 = 1000.
    EXPECT_EQ(s->CalculateEndTime(), 100 + 2 * 300 + 300);
    // Changed after the spawner is made but before it is attached, and every gust must carry both
    // values.
    s->follower_count = c.followers;
    s->SetFixedAngle(c.angle);
    // Past the end at 1000, so a fourth gust would be caught by the count below.
    const auto shots = RunSpawner(wind, s, 1200);
    ASSERT_EQ(shots.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      auto* gust = dynamic_cast<oWindXl_o1*>(Head(shots[i]));
      ASSERT_NE(gust, nullptr);
      EXPECT_EQ(gust->GetInitTimestamp(), 100 + 300.0 * i);
      // 25 to the left of the enemy for both angles, so turning the gusts does not move the point
      // they start from.
      EXPECT_EQ(gust->xstart, 475);
      EXPECT_EQ(gust->ystart, 300);
      EXPECT_EQ(gust->GetPatternConfig(CFG_DIRECTION, -1), c.angle);
      EXPECT_EQ(gust->GetPatternConfig(CFG_ACCEL, -1), 100);
      EXPECT_EQ(gust->follower_count, c.followers);
      EXPECT_EQ(gust->followers.size(), static_cast<std::size_t>(c.followers));
      if (c.followers == 1) {
        EXPECT_EQ(gust->follower_pos, std::vector<double>{1});
        EXPECT_EQ(gust->follower_xscale, std::vector<double>{0});
      }
    }
    for (oObstacle* o : All<oObstacle>()) {
      if (!o->Is<oWarnedCircle>() && !o->Is<oEnemyEye>()) g.world.Destroy(o);
    }
    g.world.Destroy(wind);
  }
}

}  // namespace
