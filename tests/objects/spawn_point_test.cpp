// Spawn points: the countdown and the respawn, drifting and rescue, who has a
// player, and the knock-out splash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/game_fn.h"
#include "objects/oPlayerSplash.h"
#include "support/play_world.h"

namespace {

// The timing checks below also use one frame as their tolerance, since an end can be noticed no
// finer than that.
constexpr double kFrameMs = 10;

struct Points : PlayWorld {
  // Two frames: the game time is past 0, so stamps taken now count as set.
  explicit Points(Setup s = {}) : PlayWorld(std::move(s)) { Run(2, kFrameMs); }
  // The digits shown until the countdown is over, each once.
  std::vector<std::string> Countdown(oPlayerSpawnPoint& p) {
    // Stops after 1000 frames, 10 s of game time, so a countdown that hangs ends in a failed
    // comparison and not in an endless test. A text joins the list when it differs from the last
    // one in it, which turns the hundred or so frames of one digit into a single entry.
    std::vector<std::string> shown;
    for (int k = 0; k < 1000 && p.IsRespawning(); ++k) {
      Run(1, kFrameMs);
      const std::string& t = p._respawn_countdown_txt;
      if (!t.empty() && (shown.empty() || shown.back() != t)) shown.push_back(t);
    }
    return shown;
  }
  // Counts over whatever has been recorded since the pieces were last cleared; clear them before a
  // frame to get that frame's count alone.
  int Drawn(const std::string& sprite) const {
    int n = 0;
    for (const DrawnPiece& d : gfx->pieces) n += d.sprite == sprite;
    return n;
  }
};

TEST(SpawnPoint, CountsDownByTheRespawnTimeAndTheLocalOneBringsTheAvatarBack) {
  struct Case {
    double tenths;
    std::vector<std::string> digits;
  };
  // Times are in tenths of a second and the digit is rounded up: 15 is 1.5 s, so it opens with "2"
  // and not "1".
  const Case cases[] = {{30, {"3", "2", "1"}}, {15, {"2", "1"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tenths);
    Points w;
    // The avatar has to go first, because a point refuses to make one while its own is still
    // there.
    w.world.Destroy(w.avatar());
    oPlayerSpawnPoint& p = *w.point(0);
    ASSERT_TRUE(p.TryRespawn(0, w.GameTime(), c.tenths, 500, 300, false));
    // No frame runs between the call and this reading, so it is the countdown's start. Tenths
    // times 100 are milliseconds: 30 gives 3000.
    const double from = w.GameTime();
    EXPECT_EQ(w.Countdown(p), c.digits);
    EXPECT_NEAR(w.GameTime() - from, c.tenths * 100, kFrameMs);
    ASSERT_NE(w.avatar(), nullptr);
    EXPECT_EQ(w.avatar()->x, 500);
    EXPECT_EQ(p.player, w.avatar()->id());
    EXPECT_TRUE(w.avatar()->_invincible);  // a second of grace again
  }
}

TEST(SpawnPoint, OnlyTheLocalPointMakesAnAvatarAndNeverTwo) {
  Points w;
  // Another player's countdown ends without an avatar here.
  oPlayerSpawnPoint& other = *w.point(2);
  // 5 tenths are 500 ms, so the 600 ms run reaches past the end. The one avatar counted afterwards
  // is the local player's, there from the start.
  other.TryRespawn(2, w.GameTime(), 5, 400, 300, false);
  w.RunFor(600, kFrameMs);
  EXPECT_FALSE(other.IsRespawning());
  EXPECT_EQ(w.world.Count(oPlayer::StaticType()), 1);
  // The own point refuses while its avatar is still there.
  oPlayerSpawnPoint& own = *w.point(0);
  own.TryRespawn(0, w.GameTime(), 5, 400, 300, false);
  w.RunFor(600, kFrameMs);
  EXPECT_EQ(w.world.Count(oPlayer::StaticType()), 1);
  // The count alone would also hold if the point had not tried; the log line shows that it tried
  // and refused.
  EXPECT_TRUE(w.world.log().Contains("Trying to spawn duplicated oPlayer!!! rt="));
}

TEST(SpawnPoint, RespawnIsForItsOwnPlayerOnly) {
  Points w;
  oPlayerSpawnPoint& p = *w.point(1);
  // A refused call must leave the point as it was, hence the check on IsRespawning before the
  // matching player is let through.
  EXPECT_FALSE(p.TryRespawn(2, 100, 30, 1, 2));
  EXPECT_FALSE(p.IsRespawning());
  EXPECT_TRUE(p.TryRespawn(1, 100, 30, 1, 2));
  EXPECT_TRUE(p.IsDrifting());  // the default
  EXPECT_EQ(p.indicator_color, w.world.Get<RuqGlobals>().player_colors[1]);
  // Built directly, with no index given to it by the test; player -1 is refused here.
  oPlayerSpawnPoint unset;
  EXPECT_FALSE(unset.TryRespawn(-1, 100, 30, 1, 2));
}

TEST(SpawnPoint, DriftsLeftWrappingAtTheEdgeAndShowsOnBothSidesNearIt) {
  Points w;
  oPlayerSpawnPoint& p = *w.point(1);
  p.TryRespawn(1, w.GameTime(), 30, 30, 200, true);
  struct Case {
    double ms;       // run for
    double x;        // then at
    int indicators;  // drawn in the last frame
  };
  // The cases share one point and add up. From 30, 200 ms at 50 px/s lead to 20; 400 ms more cover
  // the last 20 px to 0, where it jumps to 900; the final 100 ms take 5 px off that. The tolerance
  // of 0.6 is just over one frame's drift of 0.5 px.
  const Case cases[] = {
      {200, 20, 2},       // 50 px/s, inside the 100 px band: twice
      {400, 0 + 900, 1},  // at 0 it jumps to 900
      {100, 895, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    // Runs the time but for its last frame, then clears the recording, so the indicators counted
    // come from a single frame: 190 ms and 10 ms for the first case.
    w.RunFor(c.ms - kFrameMs, kFrameMs);
    w.gfx->pieces.clear();
    w.Run(1, kFrameMs);
    EXPECT_NEAR(p.x, c.x, 0.6);
    EXPECT_EQ(w.Drawn("s_boss_player_life"), c.indicators);
  }
  EXPECT_TRUE(p.IsDrifting());
}

TEST(SpawnPoint, ALocalAvatarRescuesAnotherPlayersDriftingPointButNotItsOwn) {
  Points w;
  oPlayer& me = *w.avatar();
  oPlayerSpawnPoint& own = *w.point(0);
  oPlayerSpawnPoint& other = *w.point(2);
  // The own point lies right on the avatar, so distance can't be what keeps it from being rescued.
  own.TryRespawn(0, w.GameTime(), 30, me.x, me.y, true);
  other.TryRespawn(2, w.GameTime(), 30, me.x + 40, me.y, true);  // the box reaches 30 px
  w.Run(1, kFrameMs);
  EXPECT_TRUE(own.IsDrifting());
  EXPECT_FALSE(other.IsDrifting());
  // A rescue ends the drifting, not the respawn: the point goes on counting with its respawn time
  // set to 500.
  EXPECT_TRUE(other.IsRespawning());
  EXPECT_EQ(other._respawn_time, 500);
}

TEST(SpawnPoint, WhoHasAPlayerAndWhenAllDrift) {
  struct Case {
    const char* name;
    std::vector<int> team;
    std::vector<int> drifting;  // points that drift
    bool all_drifting;
  };
  // Points of players who are not in the game are left out, so with the second player gone the
  // first one's drifting decides. With nobody in the game no point is left to object, and the
  // answer is true.
  const Case cases[] = {
      {"alone and up", {TEAM_STATE_GAME}, {}, false},
      {"alone and drifting", {TEAM_STATE_GAME}, {0}, true},
      {"two, one drifting", {TEAM_STATE_GAME, TEAM_STATE_GAME}, {0}, false},
      {"two, the other gone", {TEAM_STATE_GAME, TEAM_STATE_GONE}, {0}, true},
      {"nobody in the game", {TEAM_STATE_LOBBY}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Points w;
    w.gc->team_states = c.team;
    // The stamp is 1 because a time of 0 would not count as set.
    for (int i : c.drifting) w.point(i)->TryRespawn(i, 1, 30, 100, 100, true);
    EXPECT_EQ(is_psp_all_drifting(), c.all_drifting);
  }
  Points alone(PlayWorld::Setup().NoController());
  EXPECT_TRUE(alone.point(3)->HasPlayer());  // without a controller the index alone counts
}

TEST(Splash, LastsTwoSecondsOrOneInABossFight) {
  struct Case {
    bool boss;
    double lasts;
    const char* sprite;
  };
  const Case cases[] = {{false, 2000, "s_player_splash"}, {true, 1000, "s_player_splash_boss"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boss);
    Points w;
    // Set before the splash exists, since its sprite is checked before another frame runs.
    w.scoreboard()->_boss_timestamp = c.boss ? 1 : 0;
    w.world.Destroy(w.avatar());  // knocked out: the splash flies to the point
    w.point(0)->TryRespawn(0, w.GameTime(), 30, 200, 200, false);
    auto* s = w.world.First<oPlayerSplash>();
    ASSERT_NE(s, nullptr);
    // The splash removes itself, so the loop looks it up by identifier and doesn't touch the old
    // pointer again.
    const eng::InstanceId id = s->id();
    EXPECT_EQ(w.world.graphics().SpriteName(s->draw_sprite_idx), c.sprite);
    const double from = w.GameTime();
    // The peak of the distance is kept, not its last value. It is sampled once a frame, hence the
    // 5 px of tolerance.
    double widest = 0;
    // The limit lies one second past the longer case, so a splash that stays fails the duration
    // check and doesn't hang the test.
    while (w.world.Exists(id) && w.GameTime() < from + 3000) {
      w.Run(1, kFrameMs);
      if (auto* live = w.world.Find<oPlayerSplash>(id)) widest = std::max(widest, live->distance);
    }
    EXPECT_NEAR(w.GameTime() - from, c.lasts, kFrameMs);
    EXPECT_NEAR(widest, 250, 5);
  }
}

}  // namespace
