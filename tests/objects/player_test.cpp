// The avatar: steering, dashing, the hazard test, the knock-out and what it
// hands on, its position bookkeeping, facing and particles.
#include <gtest/gtest.h>

#include <cmath>

#include "hostiles/oObstacle.h"
#include "net/knet_protocol.h"
#include "net/knet_time.h"
#include "objects/oCoin.h"
#include "objects/oPlayerSplash.h"
#include "objects/scoreboard_calls.h"
#include "support/play_world.h"
#include "widgets/particles_fn.h"

namespace {

// One 10 ms step: at 240 px per second the avatar moves 2.4 px in it, the figure the movement
// tests below multiply.
constexpr double kFrameMs = 10;

// The avatar with the game running, after the first frame.
struct Avatar : PlayWorld {
  explicit Avatar(Setup s = {}) : PlayWorld(std::move(s)) { Run(1, kFrameMs); }
  // Dereferences without a check, and avatar() is null after a knock-out, so a test that may lose
  // the avatar has to ask avatar() first.
  oPlayer& me() { return *avatar(); }
  // A hazard whose box covers the point, active at once.
  oObstacle* HazardAt(double x, double y) {
    auto* h = world.Create<oObstacle>(x, y);
    h->sprite_index = world.graphics().FindSprite("s_obstacle");
    // Set by hand because an inactive hazard starts no contact; with it the very next frame can
    // count.
    h->_active = true;
    return h;
  }
};

TEST(Avatar, StartsAtItsOwnSpawnPointReadyToPlay) {
  Avatar a;
  ASSERT_NE(a.avatar(), nullptr);
  EXPECT_NEAR(a.me().x, 353.4, 0.1);
  EXPECT_NEAR(a.me().y, 225.9, 0.1);
  EXPECT_EQ(a.me().player_index, 0);
  EXPECT_EQ(a.point(0)->player, a.me().id());
  EXPECT_EQ(a.me().mask_index, a.world.graphics().FindSprite("s_p01"));
  EXPECT_EQ(a.me()._speedup_max, 1);
  // A single charge to begin with, so one dash empties it; the dash tests below build on that.
  EXPECT_EQ(a.me()._speedup_count, 1);
  EXPECT_TRUE(a.gc->is_game_started);
  EXPECT_TRUE(a.scoreboard()->IsGameRunning());
}

// Each row gets a world of its own, so no key stays down from the row before and the single frame
// measured holds just that row's keys.
TEST(Avatar, EightKeyDirectionsAt240PxPerSecond) {
  struct Case {
    std::vector<int> keys;
    double dx, dy;  // unit direction
  };
  // The share of a diagonal step on each axis, so that its length stays 2.4 px: about 1.7 px
  // across and 1.7 px down, not 2.4 on both.
  const double d = std::sqrt(0.5);
  const Case cases[] = {
      {{eng::kKeyRight}, 1, 0},
      {{eng::kKeyLeft}, -1, 0},
      {{eng::kKeyUp}, 0, -1},
      {{eng::kKeyDown}, 0, 1},
      {{eng::kKeyRight, eng::kKeyUp}, d, -d},
      {{eng::kKeyRight, eng::kKeyDown}, d, d},
      {{eng::kKeyLeft, eng::kKeyUp}, -d, -d},
      {{eng::kKeyLeft, eng::kKeyDown}, -d, d},
  };
  for (const Case& c : cases) {
    // The trace takes one value, so a pair of keys is packed into one number; it serves as a label
    // in failure output and nothing else.
    SCOPED_TRACE(c.keys.size() == 1 ? c.keys[0] : c.keys[0] * 100 + c.keys[1]);
    Avatar a;
    for (int k : c.keys) a.input->KeyDown(k);
    const double x0 = a.me().x, y0 = a.me().y;
    a.Run(1, kFrameMs);
    EXPECT_NEAR(a.me().x - x0, c.dx * 2.4, 1e-9);
    EXPECT_NEAR(a.me().y - y0, c.dy * 2.4, 1e-9);
  }
}

TEST(Avatar, KeysCountOnlyWhereAMoveStickExists) {
  Avatar a(PlayWorld::Setup().NoSticks());
  a.input->KeyDown(eng::kKeyRight);
  const double x0 = a.me().x;
  // With a stick present, five frames would have moved it 12 px.
  a.Run(5, kFrameMs);
  EXPECT_EQ(a.me().x, x0);
}

TEST(Avatar, DashSpeedFallsFromTwiceToNormalAndKeepsItInvincible) {
  Avatar a;
  // The position is rebuilt from this base plus the recorded moves, so both are reset together;
  // setting x alone would not last. Time 0 keeps the base older than the moves to come, since
  // moves stamped before it are dropped.
  a.me()._netcoord = NetCoord(0, 20, 200);  // room for a whole dash to the right
  a.me()._netcoord_delta.clear();
  a.input->KeyDown(eng::kKeyRight);
  a.input->KeyDown(eng::kKeySpace);
  double x0 = 20;
  a.Run(1, kFrameMs);
  const double start = a.me()._attack_timestamp;
  EXPECT_NEAR(a.me().x - x0, 2.4 * 2, 1e-9);  // the factor at the start
  EXPECT_EQ(a.me()._speedup_until, start + 2000);
  EXPECT_EQ(a.me()._speedup_count, 0);
  struct Case {
    double at;  // ms into the dash
    double factor;
  };
  // Halfway through, the extra speed is down to a quarter, not a half: 1.25 where a straight fall
  // from 2 to 1 would give 1.5. The last row checks that the factor stays at 1 once the dash is
  // over.
  const Case cases[] = {{1000, 1.25}, {2000, 1}, {2500, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    while (a.GameTime() + kFrameMs < start + c.at) a.Run(1, kFrameMs);
    // The wait stops one frame short, at 990 ms for the first row, so that the frame measured
    // below is the one that lands on 1000. The dash still protects at exactly 2000 ms.
    EXPECT_EQ(a.me()._invincible, a.GameTime() <= start + 2000);
    x0 = a.me().x;
    a.Run(1, kFrameMs);
    EXPECT_NEAR(a.me().x - x0, 2.4 * c.factor, 1e-6);
  }
}

TEST(Avatar, DashWithoutChargeWarnsUntilTheChargeIsBack) {
  Avatar a;
  a.input->KeyDown(eng::kKeySpace);
  a.Run(1, kFrameMs);
  // Released so that the KeyDown further on is a new press, made with no charge left.
  a.input->KeyUp(eng::kKeySpace);
  // A dash that leaves no charge warns until one is back; one with charges
  // left only in its own frame (see the row below).
  EXPECT_TRUE(a.me().IsWarningDue());
  const double dashed = a.me()._attack_timestamp;
  // Seven seconds in a game: the wave's drifting obstacles must not end this
  // avatar before its charge is back.
  a.me()._invincible_until_timestamp = 1e12;
  a.RunFor(100, kFrameMs);
  a.input->KeyDown(eng::kKeySpace);
  a.Run(1, kFrameMs);
  EXPECT_EQ(a.me()._speedup_count, 0);  // nothing happened but the warning
  EXPECT_EQ(a.me()._attack_timestamp, dashed);
  while (a.GameTime() < dashed + 6900) a.Run(1, kFrameMs);
  // The two checks close in on the recharge from both sides: still missing at 6900 ms after the
  // dash, back by 7100.
  EXPECT_TRUE(a.me().IsWarningDue());
  while (a.GameTime() < dashed + 7100) a.Run(1, kFrameMs);
  EXPECT_FALSE(a.me().IsWarningDue());
  // Space has been down since the second press, so this also shows that a key merely held does not
  // spend the charge as it returns.
  EXPECT_TRUE(a.me().CanDash());
}

TEST(Avatar, WarningAfterADashWithChargesLeftLastsOnlyItsFrame) {
  Avatar a;
  // Raises the charges in hand along with the limit: one dash then leaves 2.
  a.me().SetSpeedUpMax(3);
  a.input->KeyDown(eng::kKeySpace);
  a.Run(1, kFrameMs);
  EXPECT_EQ(a.me()._speedup_count, 2);
  EXPECT_TRUE(a.me().IsWarningDue());  // the pre-draw of the press's own frame
  a.Run(1, kFrameMs);
  EXPECT_FALSE(a.me().IsWarningDue());
}

TEST(Avatar, DashPressedWhileTheGameHoldsWaitsForIt) {
  Avatar a;
  // A pending room change holds the game. The request flag stays set and the charge unspent for as
  // long as it lasts, and the first frame after it is cleared performs the dash.
  a.gc->fade_to_room = Lobby;
  a.me().ui_attack = true;
  a.Run(3, kFrameMs);
  EXPECT_TRUE(a.me().ui_attack);
  EXPECT_EQ(a.me()._speedup_count, 1);
  a.gc->fade_to_room = FADE_NONE;
  a.Run(1, kFrameMs);
  EXPECT_FALSE(a.me().ui_attack);
  EXPECT_EQ(a.me()._speedup_count, 0);
}

TEST(Avatar, HazardContactOf50MsKnocksOutAndShorterDoesNot) {
  struct Case {
    double contact_ms;
    bool knocked_out;
  };
  const Case cases[] = {{40, false}, {50, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contact_ms);
    Avatar a;
    a.me()._invincible_until_timestamp = 0;
    oObstacle* h = a.HazardAt(a.me().x, a.me().y);
    // The time of the first frame that can see the hazard, where the contact starts. For 40 ms the
    // loop runs the frames at 0, 10, 20, 30 and 40; for 50 ms one more, and that one knocks the
    // avatar out.
    const double from = a.GameTime() + kFrameMs;
    while (a.avatar() && a.GameTime() + kFrameMs <= from + c.contact_ms) a.Run(1, kFrameMs);
    if (a.avatar()) {
      // Moved out of reach, so that the next frame finds no hazard, ends the contact and logs the
      // narrow escape.
      h->x = h->y = -500;
      a.Run(1, kFrameMs);
    }
    EXPECT_EQ(a.avatar() == nullptr, c.knocked_out);
    EXPECT_EQ(a.point(0)->IsRespawning(), c.knocked_out);
    EXPECT_EQ(a.world.log().Contains("That was close. Whew!!"), !c.knocked_out);
  }
}

TEST(Avatar, InactiveAndHarmlessHazardsNeitherStartNorEndAContact) {
  Avatar a;
  a.me()._invincible_until_timestamp = 0;
  oObstacle* gate = a.HazardAt(a.me().x, a.me().y);
  gate->_threat_level = -1;
  // Four times the contact that would knock it out, were the hazard not harmless.
  a.RunFor(200, kFrameMs);
  EXPECT_NE(a.avatar(), nullptr);
  EXPECT_EQ(a.me()._collision_timestamp, -1);
  // A contact under way is not ended by an inactive hazard that also touches.
  gate->_threat_level = 0;
  a.Run(1, kFrameMs);
  const double started = a.me()._collision_timestamp;
  EXPECT_GT(started, 0);
  gate->_active = false;
  // Three frames add 30 ms to the contact, short of the 50 that would remove the avatar and leave
  // me() nothing to return.
  a.Run(3, kFrameMs);
  EXPECT_EQ(a.me()._collision_timestamp, started);
}

// The hazard touches from the start. At 900 ms the protection still holds; by 1100 it has ended
// and the 50 ms of contact have fitted in as well.
TEST(Avatar, NoHitInTheFirstSecondAfterSpawning) {
  Avatar a;
  a.HazardAt(a.me().x, a.me().y);
  a.RunFor(900, kFrameMs);
  EXPECT_NE(a.avatar(), nullptr);
  a.RunFor(200, kFrameMs);
  EXPECT_EQ(a.avatar(), nullptr);
}

TEST(Avatar, KnockOutHandsTheRespawnToItsPointAndLeavesASplash) {
  Avatar a;
  a.me()._invincible_until_timestamp = 0;
  a.me().x = 500;
  // The base moves along with x, otherwise the next frame would put the avatar back and it would
  // miss the hazard placed at 500, 300.
  a.me()._netcoord = NetCoord(0, 500, 300);
  a.me()._netcoord_delta.clear();
  a.HazardAt(500, 300);
  a.RunFor(100, kFrameMs);
  ASSERT_EQ(a.avatar(), nullptr);
  oPlayerSpawnPoint* p = a.point(0);
  EXPECT_EQ(p->_respawn_time, 3000);
  EXPECT_FALSE(p->IsDrifting());
  EXPECT_EQ(p->x, 500);
  EXPECT_EQ(p->y, 300);
  // The point lets go of the avatar's id, which no longer names a living instance.
  EXPECT_EQ(p->player, KVL_NONE);
  oPlayerSplash* s = a.world.First<oPlayerSplash>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->player_idx, 0);
  EXPECT_EQ(s->dst_x, 500);
}

// A teammate counts as up when its slot is in the game and its point is not drifting. With nobody
// else up the phase is lost, yet the avatar's own point drifts in all three cases.
TEST(Avatar, KnockedOutInABossFightDriftsAndTheLastOneEndsThePhase) {
  struct Case {
    const char* name;
    std::vector<int> team;  // team states
    bool phase_lost;
  };
  const Case cases[] = {
      {"alone", {TEAM_STATE_GAME}, true},
      {"a teammate still up", {TEAM_STATE_GAME, TEAM_STATE_GAME}, false},
      {"the teammate already drifting", {TEAM_STATE_GAME, TEAM_STATE_GAME}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Avatar a;
    a.gc->team_states = c.team;
    // The row is picked by its text, so renaming it in the table means renaming it here.
    if (std::string(c.name) == "the teammate already drifting") {
      a.point(1)->TryRespawn(1, 1, 30, 100, 100, true);
    }
    a.scoreboard()->_boss_timestamp = 1;
    std::vector<std::pair<bool, bool>> toggles;
    // Stands in for the real call and only records its arguments, so the test can tell both that
    // the phase was ended once and that it was ended as off, without success.
    a.world.Get<ScoreboardCalls>().ToggleBossMode = [&](bool on, bool success) {
      toggles.emplace_back(on, success);
      return true;
    };
    a.me()._invincible_until_timestamp = 0;
    a.HazardAt(a.me().x, a.me().y);
    a.RunFor(100, kFrameMs);
    ASSERT_EQ(a.avatar(), nullptr);
    EXPECT_TRUE(a.point(0)->IsDrifting());
    EXPECT_EQ(toggles.size(), c.phase_lost ? 1u : 0u);
    if (c.phase_lost) {
      EXPECT_EQ(toggles[0], std::make_pair(false, false));
    }
  }
}

TEST(Avatar, StaysInsideTheRoomAndRecordsNoMoveTheEdgeCancels) {
  Avatar a;
  a.me()._netcoord = NetCoord(0, 16, 16);
  a.me()._netcoord_delta.clear();
  a.input->KeyDown(eng::kKeyLeft);
  a.input->KeyDown(eng::kKeyUp);
  a.Run(5, kFrameMs);
  EXPECT_EQ(a.me().x, 16);
  EXPECT_EQ(a.me().y, 16);
  // The edge holds the avatar at 16 on both axes, and a step that comes to nothing leaves no entry
  // in the list.
  EXPECT_TRUE(a.me()._netcoord_delta.empty());
}

TEST(Avatar, PositionIsTheBaseAndAtMostTwentyMovesAndDropsMovesBeforeTheBase) {
  Avatar a;
  a.input->KeyDown(eng::kKeyRight);
  const double x0 = a.me().x;
  a.Run(30, kFrameMs);
  EXPECT_LE(a.me()._netcoord_delta.size(), 21u);
  a.Run(1, kFrameMs);
  // The total has to survive the cap: of 30 moves at most 21 are listed, so at least 9 were folded
  // into the base, and 31 frames still add up to 74.4 px.
  EXPECT_NEAR(a.me().x, x0 + 31 * 2.4, 1e-6);
  // The network clock stepped back: moves stamped before the base go.
  a.input->KeyUp(eng::kKeyRight);
  // Pushing the base far ahead has the same effect as a clock that steps back: the recorded moves
  // are now older than the base. They are dropped, not added to it, so the avatar falls back to
  // the base position.
  a.me()._netcoord.t_ += 1e6;
  const double base = a.me()._netcoord.x_;
  a.Run(1, kFrameMs);
  EXPECT_TRUE(a.me()._netcoord_delta.empty());
  EXPECT_EQ(a.me().x, base);
}

TEST(Avatar, TurnsOnTheSecondFrameOfANewHorizontalDirection) {
  struct Case {
    const char* name;
    std::vector<int> keys;       // the key held in each frame
    std::vector<double> scales;  // the horizontal scale after it
  };
  // Facing starts at -1: a first move right mirrors at once, a first move
  // left only turns the memory (the sprite starts unmirrored).
  const Case cases[] = {
      {"right first", {eng::kKeyRight, eng::kKeyRight}, {-1, -1}},
      {"left first", {eng::kKeyLeft, eng::kKeyLeft}, {1, 1}},
      {"right then left", {eng::kKeyRight, eng::kKeyLeft, eng::kKeyLeft}, {-1, -1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Avatar a;
    int held = -1;
    for (std::size_t k = 0; k < c.keys.size(); ++k) {
      // Keys change only when the row's direction does, and the old one is released first, so left
      // and right are never down together.
      if (held != c.keys[k]) {
        if (held >= 0) a.input->KeyUp(held);
        a.input->KeyDown(held = c.keys[k]);
      }
      a.Run(1, kFrameMs);
      EXPECT_EQ(a.me().image_xscale, c.scales[k]) << "frame " << k;
    }
  }
}

TEST(Avatar, TailByPlayerIndexAndNoneWithoutOne) {
  struct Case {
    bool controller;
    int tail;  // table entry of the tail, none without a player
  };
  const Case cases[] = {{true, PT_PLAYER_TAIL}, {false, KVL_NONE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controller);
    PlayWorld::Setup s;
    if (!c.controller) s.NoController();
    Avatar a(s);
    // Without the controller the setup yields no avatar, so one is made by hand; it has no player
    // index and therefore no tail.
    if (!c.controller) a.world.CreateOnLayer<oPlayer>(300, 300, "Instances");
    ASSERT_NE(a.avatar(), nullptr);
    EXPECT_EQ(a.me()._part_tail_pt, c.tail);
    a.me()._invincible_until_timestamp = -1;
    a.Run(3, kFrameMs);
    const auto* living = a.world.particles().Living(particles_fn().app_ps0);
    ASSERT_NE(living, nullptr);
    if (c.tail == KVL_NONE) {
      EXPECT_TRUE(living->empty());
    } else {
      int tails = 0;
      // Counts by type, as the system may hold other particles too. One tail particle per frame
      // makes 3, while the avatar without an index must leave the system empty.
      for (const eng::Particle& p : *living) tails += p.type == pt_handle(c.tail);
      EXPECT_EQ(tails, 3);
    }
  }
}

TEST(Avatar, ClaimsWhatIsWithin30PxAndKeepsAnEarlierClaimant) {
  Avatar a;
  auto* near = a.world.Create<oCoin>(a.me().x + 40, a.me().y);  // its box reaches in
  auto* far = a.world.Create<oCoin>(a.me().x + 80, a.me().y);
  auto* taken = a.world.Create<oCoin>(a.me().x, a.me().y);
  // Already claimed for slot 2. It lies right on the avatar, so distance cannot be what keeps it
  // from being claimed again.
  taken->_collector_index = 2;
  a.me().Collect(oCoin::StaticType(), 30);
  EXPECT_EQ(near->_collector_index, 0);
  EXPECT_EQ(far->_collector_index, COLLECTOR_NONE);
  EXPECT_EQ(taken->_collector_index, 2);
}

TEST(Avatar, StateGoesOutEncodedAndAReceiverTakesOnlyWhatFits) {
  Avatar a;
  EntityState st;
  a.me().EntityInit(st);
  ASSERT_TRUE(st.state_types);
  // The tags stand in the order of the values checked below: x, y, sprite, player index, network
  // time. Sender and receiver both go by position, so the order must match.
  EXPECT_EQ(*st.state_types, (KnetTags{KNET_U16, KNET_U16, KNET_U16, KNET_U8, KNET_U32}));
  EXPECT_EQ(st.state_interval, 80);
  // Coordinates travel shifted by 100, so an unsigned field can carry places left of or above the
  // room: -100 becomes 0 and 620 becomes 720. What lies outside is held at those ends.
  a.me().x = -250;
  a.me().y = 700;
  a.me().EntitySnapshot(st);
  EXPECT_EQ(st.state_values[0], 0);    // -100 and beyond
  EXPECT_EQ(st.state_values[1], 720);  // 620 and beyond
  EXPECT_EQ(st.state_values[2], a.me().sprite_index);
  EXPECT_EQ(st.state_values[3], 0);
  EXPECT_EQ(st.state_values[4], knet_current_time());

  const int p07 = a.world.graphics().FindSprite("s_p07");
  // A sprite that exists but is no character, so the refusal below is not just that of an unknown
  // number.
  const int enemy = a.world.graphics().FindSprite("s_enemy");
  struct Case {
    const char* name;
    double sprite, index;
    int had_index;
    int want_sprite, want_index;
  };
  const Case cases[] = {
      {"a character and a slot", double(p07), 2, KVL_NONE, p07, 2},
      {"no character sprite", double(enemy), 2, KVL_NONE, -1, 2},
      {"a slot past the four", double(p07), 4, KVL_NONE, p07, KVL_NONE},
      {"the none value", double(p07), 252, KVL_NONE, p07, KVL_NONE},
      {"an index already known", double(p07), 3, 1, p07, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Instance shown;
    // Passed by reference and filled only while it is still none: with 1 already known, a received
    // 3 leaves it at 1.
    int index = c.had_index;
    EntityState in;
    in.state_values = {100, 100, c.sprite, c.index, 5};
    oPlayer::AvatarEntityApply(shown, index, in);
    EXPECT_EQ(shown.sprite_index, c.want_sprite);
    EXPECT_EQ(index, c.want_index);
  }
}

}  // namespace
