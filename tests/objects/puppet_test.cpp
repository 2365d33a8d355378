// The remote puppet: its sample list, playback behind the network time, the
// facing rule, the relay's snapshot and what it takes of a received state.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/net/sim_network.h"
#include "net/knet_codecs.h"
#include "net/knet_time.h"
#include "net/oKVL_GameServer.h"
#include "objects/oPlayerNetworked.h"
#include "support/play_world.h"

namespace {

constexpr double kFrameMs = 10;

struct Puppet : PlayWorld {
  Puppet() : PlayWorld(Setup().NoController()) {
    Run(1, kFrameMs);
    puppet = world.Create<oPlayerNetworked>(-30, -30);
  }
  // A state as the avatar sends it: at (x, y), network time t.
  void Receive(double t, double x, double y, double index = 1) {
    EntityState st;
    puppet->EntityInit(st);
    st.state_values = {to_unsigned_x(x), to_unsigned_y(y),
                       double(world.graphics().FindSprite("s_p03")), index, t};
    puppet->EntityApply(st, t);
  }
  double Now() const { return knet_current_time(); }
  // Runs until the network time is `t`.
  void RunTo(double t) {
    while (Now() + kFrameMs <= t) Run(1, kFrameMs);
  }
  std::vector<double> Times() const {
    std::vector<double> out;
    for (const NetCoord& c : puppet->_netcoord_list) out.push_back(c.t_);
    return out;
  }
  oPlayerNetworked* puppet = nullptr;
};

TEST(Puppet, SamplesStayInTimeOrderAndOnesNoNewerThanTheOldestAreDropped) {
  Puppet p;
  struct Case {
    double t;
    std::vector<double> after;  // newest first
  };
  const Case cases[] = {
      {500, {500}},
      {700, {700, 500}},
      {600, {700, 600, 500}},       // late: in its place
      {600, {700, 600, 600, 500}},  // a twin goes beside the one held
      {500, {700, 600, 600, 500}},  // no newer than the oldest: dropped
      {100, {700, 600, 600, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    p.Receive(c.t, 100, 100);
    EXPECT_EQ(p.Times(), c.after);
  }
}

TEST(Puppet, KeepsOnlyTheNewest64Samples) {
  Puppet p;
  // A sender whose clock runs far ahead: nothing is ever reached or dropped.
  const double ahead = p.Now() + 1e6;
  for (int k = 0; k < 200; ++k) p.Receive(ahead + 80 * k, 100 + k, 100);
  p.Run(5, kFrameMs);
  ASSERT_EQ(p.puppet->_netcoord_list.size(), PUPPET_SAMPLE_MAX);
  EXPECT_EQ(p.Times().front(), ahead + 80 * 199);
  EXPECT_EQ(p.Times().back(), ahead + 80 * (200 - 64));
}

TEST(Puppet, TheFirstStateShowsAtOnce) {
  Puppet p;
  p.Receive(p.Now() + 5000, 300, 200);
  p.Run(1, kFrameMs);
  EXPECT_EQ(p.puppet->x, 300);
  EXPECT_EQ(p.puppet->y, 200);
  EXPECT_TRUE(p.puppet->_netcoord_list[0].reached_);
}

TEST(Puppet, PlaysBack200MsBehindForTheHostsPlayerOrOnTheHostElse250) {
  struct Case {
    const char* name;
    double index;
    bool on_host;
    double delay;
  };
  const Case cases[] = {
      {"the host's player", 0, false, 200},
      {"another client's, relayed", 1, false, 250},
      {"a client's, on the host", 2, true, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Puppet p;
    eng::SimNetwork net;
    if (c.on_host) {
      p.world.set_sockets(net.Join("127.0.0.2"));
      knet_start_server();
    }
    // A straight course of 1 px per ms on the sender's clock, sent every 80 ms.
    const double t0 = p.Now();
    auto course = [&](double t) { return 100 + (t - t0) / 4; };
    double next = t0;
    while (p.Now() < t0 + 1500) {
      if (p.Now() >= next) {
        p.Receive(next, course(next), 200, c.index);
        next += 80;
      }
      p.Run(1, kFrameMs);
      if (p.Now() > t0 + 400) {
        ASSERT_NEAR(p.puppet->x, course(p.Now() - c.delay), 1e-6) << p.Now() - t0;
      }
    }
  }
}

TEST(Puppet, AStalledLinkLeavesItAtTheLastSampleAndItCatchesUpAfter) {
  Puppet p;
  const double t0 = p.Now();
  for (int k = 0; k <= 10; ++k) p.Receive(t0 + 80 * k, 100 + 8 * k, 200);
  p.RunTo(t0 + 80 * 10 + 1000);  // nothing more arrives
  EXPECT_EQ(p.puppet->x, 180);
  EXPECT_TRUE(p.puppet->_netcoord_list.front().reached_);
  EXPECT_LE(p.puppet->_netcoord_list.size(), 2u);
  const double x = p.puppet->x;
  p.Run(10, kFrameMs);
  EXPECT_EQ(p.puppet->x, x);
  // The link comes back: what is newer is played again.
  const double t1 = p.Now();
  p.Receive(t1, 300, 200);
  p.Receive(t1 + 80, 310, 200);
  p.RunTo(t1 + 80 + 250);
  EXPECT_EQ(p.puppet->x, 310);
}

TEST(Puppet, TurnsLikeTheAvatarButNotOnJumps) {
  struct Case {
    const char* name;
    std::vector<double> xs;  // one sample every 80 ms
    double scale;
  };
  const Case cases[] = {
      {"walking right", {100, 108, 116, 124}, -1},
      {"one jump right, 75 px a frame", {100, 100, 700}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Puppet p;
    const double t0 = p.Now();
    for (std::size_t k = 0; k < c.xs.size(); ++k) p.Receive(t0 + 80 * k, c.xs[k], 200);
    p.RunTo(t0 + 80 * c.xs.size() + 250);
    EXPECT_EQ(p.puppet->image_xscale, c.scale);
  }
}

TEST(Puppet, TheRelaySendsTheStateLastReceivedOrNothing) {
  Puppet p;
  EntityState st;
  p.puppet->EntityInit(st);
  p.puppet->EntitySnapshot(st);
  EXPECT_TRUE(st.unchanged);
  struct Case {
    double t, x;
    double sent_t, sent_x;
  };
  const Case cases[] = {
      {500, 50, 500, 50},
      {900, 90, 900, 90},
      {700, 70, 700, 70},  // late, put between the two: the last received
      {400, 40, 900, 90},  // dropped: the newest goes instead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    p.Receive(c.t, c.x, 140);
    st.unchanged = false;
    p.puppet->EntitySnapshot(st);
    EXPECT_FALSE(st.unchanged);
    EXPECT_EQ(st.state_values[0], to_unsigned_x(c.sent_x));
    EXPECT_EQ(st.state_values[1], to_unsigned_y(140));
    EXPECT_EQ(st.state_values[3], 1);
    EXPECT_EQ(st.state_values[4], c.sent_t);
  }
}

TEST(Puppet, TheIndexOnceKnownBringsItsTailAndItsSpawnPointsLink) {
  Puppet p;
  EXPECT_FALSE(p.puppet->PlayerVFXCreated());
  p.Receive(100, 10, 10, 252);  // no slot: nothing
  EXPECT_FALSE(p.puppet->PlayerVFXCreated());
  p.Receive(200, 10, 10, 2);
  EXPECT_TRUE(p.puppet->PlayerVFXCreated());
  EXPECT_EQ(p.puppet->_part_tail_pt, PT_PLAYER_TAIL + 2);
  EXPECT_EQ(p.point(2)->player, p.puppet->id());
  EXPECT_EQ(p.world.graphics().SpriteName(p.puppet->sprite_index), "s_p03");
  p.Receive(300, 10, 10, 3);  // a later index changes nothing
  EXPECT_EQ(p.puppet->player_index, 2);
}

}  // namespace
