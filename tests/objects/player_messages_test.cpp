// What a device tells the others of its own player: the dash, the knock-out
// and the rescue of a teammate, from a client to the host and from the host
// to every peer; and what it keeps to itself.
#include <gtest/gtest.h>

#include <cmath>

#include "hostiles/oObstacle.h"
#include "net/knet_codecs.h"
#include "support/play_net.h"

namespace {

oObstacle* HazardOn(oPlayer& p) {
  eng::World& w = p.world();
  p._invincible_until_timestamp = 0;
  auto* h = w.Create<oObstacle>(p.x, p.y);
  h->sprite_index = w.graphics().FindSprite("s_obstacle");
  h->_active = true;
  return h;
}

TEST(PlayerMessages, ADashGoesToTheHostOrFromTheHostToEveryPeer) {
  struct Case {
    const char* name;
    int dasher;  // -1 the host, else that client
  };
  const Case cases[] = {{"a client", 0}, {"the host", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayNet n(2);
    PlayNet::Device& d = c.dasher < 0 ? *n.host : n.client(c.dasher);
    n.On(d, [&] { d.world().First<oPlayer>()->ui_attack = true; });
    n.Run(200);
    const double slot = c.dasher + 1;
    std::vector<PlayNet::Device*> hear;
    if (c.dasher < 0) {
      hear = {&n.client(0), &n.client(1)};
    } else {
      // A client's report goes to the host, which relays it to the others.
      hear = {n.host.get(), &n.client(1)};
      EXPECT_TRUE(n.client(0).heard->Events(KNET_EVENT_PLAYER_DASH).empty());
    }
    for (PlayNet::Device* h : hear) {
      const auto got = h->heard->Events(KNET_EVENT_PLAYER_DASH);
      ASSERT_EQ(got.size(), 1u);
      ASSERT_EQ(got[0].values.size(), 3u);
      EXPECT_GT(got[0].values[0], 0);
      EXPECT_EQ(got[0].values[1], 2000);
      EXPECT_EQ(got[0].values[2], slot);
    }
  }
}

TEST(PlayerMessages, AKnockOutIsToldUnlessItLosesTheBossPhase) {
  struct Case {
    const char* name;
    bool boss;
    bool teammate_up;
    bool told;
    double drift;
  };
  const Case cases[] = {
      {"in a wave", false, true, true, 0},
      {"in a boss fight, a teammate up", true, true, true, 1},
      {"the last one up in a boss fight", true, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayNet n(1);
    PlayNet::Device& cl = n.client(0);
    double x = 0, y = 0;
    n.On(cl, [&] {
      cl.world().Last<oScoreboard>()->_boss_timestamp = c.boss ? 1 : 0;
      // The host's player already drifts when nobody else is up.
      if (!c.teammate_up) cl.play->point(0)->TryRespawn(0, 1, 30, 100, 100, true);
      oPlayer* me = cl.world().First<oPlayer>();
      x = me->x;
      y = me->y;
      HazardOn(*me);
    });
    n.Run(300);
    n.On(cl, [&] { EXPECT_EQ(cl.world().First<oPlayer>(), nullptr); });
    const auto got = n.host->heard->Events(KNET_EVENT_PLAYER_DEATH);
    ASSERT_EQ(got.size(), c.told ? 1u : 0u);
    if (!c.told) {
      n.On(cl, [&] { EXPECT_FALSE(cl.world().Last<oScoreboard>()->IsInBossMode()); });
      continue;
    }
    // Positions travel as whole encoded numbers.
    const std::vector<double> want = {1, 30, std::floor(to_unsigned_x(x)),
                                      std::floor(to_unsigned_y(y)), c.drift};
    EXPECT_EQ(std::vector<double>(got[0].values.begin() + 1, got[0].values.end()), want);
  }
}

TEST(PlayerMessages, RescuingATeammatesDriftingPointIsTold) {
  PlayNet n(1);
  PlayNet::Device& cl = n.client(0);
  double px = 0, py = 0;
  n.On(cl, [&] {
    oPlayer* me = cl.world().First<oPlayer>();
    px = me->x + 20;
    py = me->y;
    cl.play->point(0)->TryRespawn(0, 1, 30, px, py, true);
  });
  n.Run(200);
  const auto got = n.host->heard->Events(KNET_EVENT_PLAYER_RESCUE);
  ASSERT_EQ(got.size(), 1u);
  ASSERT_EQ(got[0].values.size(), 6u);
  EXPECT_EQ(got[0].values[1], 0);                       // the rescued
  EXPECT_EQ(got[0].values[2], 5);                       // tenths
  EXPECT_NEAR(got[0].values[3], to_unsigned_x(px), 4);  // it drifted on a little first
  EXPECT_EQ(got[0].values[4], std::floor(to_unsigned_y(py)));
  EXPECT_EQ(got[0].values[5], 1);  // the rescuer
  n.On(cl, [&] { EXPECT_FALSE(cl.play->point(0)->IsDrifting()); });
}

TEST(PlayerMessages, TwoRescuesAtOnceAreBothSent) {
  PlayNet n(1);
  // Slot 2's point drifts right between the host's and the client's avatars.
  for (PlayNet::Device* d : {n.host.get(), &n.client(0)}) {
    n.On(*d, [&] {
      oPlayer* me = d->world().First<oPlayer>();
      me->_netcoord = NetCoord(me->_netcoord.t_, 450, 300);
      me->_netcoord_delta.clear();
      d->play->gc->team_states = {TEAM_STATE_GAME, TEAM_STATE_GAME, TEAM_STATE_GAME};
      d->play->point(2)->TryRespawn(2, 1, 30, 450, 300, true);
    });
  }
  n.Run(200);
  const auto at_host = n.host->heard->Events(KNET_EVENT_PLAYER_RESCUE);
  const auto at_client = n.client(0).heard->Events(KNET_EVENT_PLAYER_RESCUE);
  ASSERT_EQ(at_host.size(), 1u);
  ASSERT_EQ(at_client.size(), 1u);
  EXPECT_EQ(at_host[0].values[5], 1);    // rescued by the client
  EXPECT_EQ(at_client[0].values[5], 0);  // and by the host
  EXPECT_EQ(at_host[0].values[1], 2);
  EXPECT_EQ(at_client[0].values[1], 2);
}

}  // namespace
