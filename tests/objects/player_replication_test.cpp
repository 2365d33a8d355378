// Avatars between devices: each device's avatar is an entity that the others
// show as a puppet, played back behind the network time (directly from the
// host, relayed by the host from another client); a stalled link, a clock
// that steps back, and a knock-out that makes way for a fresh puppet.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "hostiles/oObstacle.h"
#include "net/knet_time.h"
#include "objects/oPlayerNetworked.h"
#include "support/play_net.h"

namespace {

struct Room : PlayNet {
  explicit Room(int clients = 2) : PlayNet(clients, {}, true) {}

  oPlayer* AvatarOf(Device& d) {
    return On(d, [&] { return d.world().First<oPlayer>(); });
  }
  oPlayerNetworked* PuppetOf(Device& d, int index) {
    return On(d, [&] {
      oPlayerNetworked* found = nullptr;
      d.world().ForEach<oPlayerNetworked>([&](oPlayerNetworked* p) {
        if (p->player_index == index) found = p;
      });
      return found;
    });
  }
  double NetTime(Device& d) {
    return On(d, [&] { return knet_current_time(d.world()); });
  }
  void Hold(Device& d, int key) { d.play->input->KeyDown(key); }
};

// Where an avatar was at each network time of its device (whole frames).
struct Course {
  std::map<double, double> x;
  void Note(double t, double at) { x[t] = at; }
  // Linear between the frames noted around t.
  double At(double t) const {
    auto hi = x.lower_bound(t);
    if (hi == x.end()) return std::prev(hi)->second;
    if (hi == x.begin() || hi->first == t) return hi->second;
    auto lo = std::prev(hi);
    return lo->second + (hi->second - lo->second) * (t - lo->first) / (hi->first - lo->first);
  }
};

TEST(PlayerReplication, EveryAvatarIsShownElsewhereBehindByItsPath) {
  Room r;
  Room::Device& mover = r.client(0);  // slot 1
  ASSERT_NE(r.AvatarOf(mover), nullptr);
  r.Run(300);
  ASSERT_NE(r.PuppetOf(*r.host, 1), nullptr);
  ASSERT_NE(r.PuppetOf(r.client(1), 1), nullptr);
  ASSERT_NE(r.PuppetOf(r.client(0), 0), nullptr);  // the host's avatar, too
  EXPECT_EQ(r.PuppetOf(r.client(0), 1), nullptr);  // never one's own

  r.Hold(mover, eng::kKeyRight);
  Course course;
  struct Watch {
    const char* name;
    Room::Device* device;
    double delay;
    double worst = 0;
    int seen = 0;
  };
  Watch watches[] = {{"on the host, directly", r.host.get(), 200},
                     {"on another client, relayed", &r.client(1), 250}};
  const double start = r.NetTime(mover);
  while (r.NetTime(mover) < start + 1500) {
    r.Run(1000.0 / 64);
    course.Note(r.NetTime(mover), r.AvatarOf(mover)->x);
    if (r.NetTime(mover) < start + 500) continue;
    for (Watch& w : watches) {
      oPlayerNetworked* p = r.PuppetOf(*w.device, 1);
      ASSERT_NE(p, nullptr) << w.name;
      const double want = course.At(r.NetTime(*w.device) - w.delay);
      w.worst = std::max(w.worst, std::abs(p->x - want));
      ++w.seen;
    }
  }
  for (const Watch& w : watches) {
    SCOPED_TRACE(w.name);
    EXPECT_GT(w.seen, 50);
    // Positions travel as whole pixels; the clocks agree to a millisecond or so.
    EXPECT_LT(w.worst, 2);
  }
}

TEST(PlayerReplication, AStalledLinkLeavesThePuppetAtTheLastStateUntilItFlowsAgain) {
  Room r(1);
  Room::Device& mover = r.client(0);
  r.Run(300);
  r.Hold(mover, eng::kKeyRight);
  r.Run(300);
  r.net.Stall(PlayNet::kHost, mover.address, 700);
  r.Run(500);
  oPlayerNetworked* p = r.PuppetOf(*r.host, 1);
  ASSERT_NE(p, nullptr);
  const double stuck = p->x;
  r.Run(150);
  EXPECT_EQ(p->x, stuck);
  EXPECT_TRUE(p->_netcoord_list.front().reached_);
  EXPECT_LT(stuck, r.AvatarOf(mover)->x - 100);
  r.Run(700);
  EXPECT_GT(p->x, stuck + 100);
  EXPECT_NEAR(p->x, r.AvatarOf(mover)->x - 0.24 * 200, 4);
}

TEST(PlayerReplication, SamplesStampedOutOfOrderKeepTheListInTimeAndThePuppetGoingForward) {
  Room r(1);
  Room::Device& mover = r.client(0);
  r.Run(300);
  r.Hold(mover, eng::kKeyRight);
  r.Run(300);
  // The client's estimate of the host clock steps back: what it sends next
  // is stamped before some of what it sent already.
  r.On(mover, [&] { mover.world().Get<KnetClientClock>().game_time_offset -= 300; });
  oPlayerNetworked* p = r.PuppetOf(*r.host, 1);
  ASSERT_NE(p, nullptr);
  double last_x = p->x;
  for (int k = 0; k < 80; ++k) {
    r.Run(1000.0 / 64);
    const auto& list = p->_netcoord_list;
    for (std::size_t i = 1; i < list.size(); ++i) ASSERT_GE(list[i - 1].t_, list[i].t_);
    EXPECT_GE(p->x, last_x);
    last_x = p->x;
  }
  EXPECT_GT(last_x, 450);
}

TEST(PlayerReplication, AKnockOutTakesThePuppetAndTheRespawnBringsAFreshOne) {
  Room r(1);
  Room::Device& cl = r.client(0);
  r.Run(300);
  oPlayerNetworked* before = r.PuppetOf(*r.host, 1);
  ASSERT_NE(before, nullptr);
  const eng::InstanceId old_id = before->id();
  r.On(cl, [&] {
    oPlayer* me = cl.world().First<oPlayer>();
    me->_invincible_until_timestamp = 0;
    auto* h = cl.world().Create<oObstacle>(me->x, me->y);
    h->sprite_index = cl.world().graphics().FindSprite("s_obstacle");
    h->_active = true;
    // Gone before the respawn ends, so the new avatar is not hit again.
    h->SetPatternConfig(CFG_LIFETIME, 200);
  });
  r.Run(400);
  const double gone = r.NetTime(*r.host);
  EXPECT_EQ(r.AvatarOf(cl), nullptr);
  EXPECT_EQ(r.host->heard->Events(KNET_EVENT_PLAYER_DEATH).size(), 1u);
  r.On(*r.host, [&] { EXPECT_FALSE(r.host->world().Exists(old_id)); });
  EXPECT_EQ(r.PuppetOf(*r.host, 1), nullptr);
  r.Run(3200);
  ASSERT_NE(r.AvatarOf(cl), nullptr);
  r.Run(300);
  oPlayerNetworked* fresh = r.PuppetOf(*r.host, 1);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->id(), old_id);
  EXPECT_TRUE(fresh->_invincible);  // a second of the respawn look
  // Its samples are its own avatar's: none from before the knock-out.
  ASSERT_FALSE(fresh->_netcoord_list.empty());
  EXPECT_GT(fresh->_netcoord_list.back().t_, gone + 2500);
  r.On(*r.host, [&] { EXPECT_EQ(r.host->play->point(1)->player, fresh->id()); });
}

}  // namespace
