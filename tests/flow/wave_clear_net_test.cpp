// A wave clear between the host and two clients, through the session
// controllers' real handlers: whoever takes it, and however the claims meet,
// every device takes away the same things (the wave's enemies, the bullets
// each device made for itself, hammers, clocks and pickups) on the host's
// word, at the host's time of the claim, and goes on with the host's wave.
#include <gtest/gtest.h>

#include <vector>

#include "flow/oScoreboard.h"
#include "hostiles/oHammer.h"
#include "hostiles/oObstacle.h"
#include "objects/oClock.h"
#include "objects/oCollectible.h"
#include "objects/oEnemy.h"
#include "support/play_net.h"

namespace {

struct Team {
  PlayNet n{2, {}, true};
  std::vector<oScoreboard*> boards;

  Team() {
    n.Run(300);
    for (PlayNet::Device* d : n.all()) {
      boards.push_back(n.On(*d, [&] { return d->world().Last<oScoreboard>(); }));
    }
    // The host's player takes the gate's hammer: wave 1 is on.
    n.On(*n.host, [&] { n.host->world().First<oHammer>()->_collector_index = 0; });
    n.Run(1000);
  }
  PlayNet::Device& Device(int i) { return *n.all().at(static_cast<std::size_t>(i)); }
  oCollectible_WaveClear* ClearOn(PlayNet::Device& d) {
    return n.On(d, [&] { return d.world().First<oCollectible_WaveClear>(); });
  }
  int Count(PlayNet::Device& d, const eng::TypeInfo& t) {
    return n.On(d, [&] { return d.world().Count(t); });
  }
};

TEST(WaveClearNet, EveryDeviceClearsWhatTheHostClearedAtTheHostsTime) {
  struct Case {
    const char* name;
    std::vector<int> takers;  // devices whose players touch it in one frame; 0 is the host
    int winner;               // the player whose claim the host honours; -1: either
  };
  const Case cases[] = {{"taken by the host's player", {0}, 0},
                        {"taken by a client's player", {1}, 1},
                        {"the host's player and a client's at once", {2, 0}, 0},
                        {"both clients' players at once", {1, 2}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Team t;
    ASSERT_EQ(t.boards[0]->_wave_index, 1);
    const int enemies = t.Count(*t.n.host, oEnemy::StaticType());
    ASSERT_GT(enemies, 0);
    t.n.On(*t.n.host, [&] {
      t.boards[0]->SpawnPassenger(oCollectible_WaveClear::StaticType(), t.boards[0]->GetGameTime());
    });
    t.n.Run(300);
    // The bullets that an enemy's spawners make on every device alike and
    // that never travel.
    std::vector<eng::InstanceId> bullets;
    for (PlayNet::Device* d : t.n.all()) {
      SCOPED_TRACE(d->address);
      ASSERT_NE(t.ClearOn(*d), nullptr);
      ASSERT_EQ(t.Count(*d, oEnemy::StaticType()), enemies);
      bullets.push_back(t.n.On(*d, [&] {
        return d->world().CreateOnLayer<oObstacle>(300, 300, "Instances")->id();
      }));
    }
    for (int taker : c.takers) {
      PlayNet::Device& d = t.Device(taker);
      t.n.On(d, [&] { t.ClearOn(d)->_collector_index = taker; });
    }
    t.n.Run(500);
    // The host applied one claim, the first it heard, and said so to all.
    const double at = t.n.On(*t.n.host, [&] {
      const auto& log = t.n.host->world().log();
      int clears = 0;
      for (const std::string& line : log.lines()) {
        if (line.rfind("Clearing Wave#1", 0) == 0) ++clears;
      }
      EXPECT_EQ(clears, 1);
      return t.boards[0]->_wave_start;
    });
    for (std::size_t i = 0; i < t.n.all().size(); ++i) {
      PlayNet::Device& d = t.Device(static_cast<int>(i));
      SCOPED_TRACE(d.address);
      EXPECT_EQ(t.n.On(d, [&] { return d.world().Find(bullets[i]); }), nullptr);
      EXPECT_EQ(t.ClearOn(d), nullptr);
      EXPECT_EQ(t.Count(d, oClock::StaticType()), t.Count(*t.n.host, oClock::StaticType()));
      // The next wave, as the host loaded it, is all that stands.
      EXPECT_EQ(t.boards[i]->_wave_index, 2);
      EXPECT_EQ(t.Count(d, oEnemy::StaticType()), t.Count(*t.n.host, oEnemy::StaticType()));
    }
    for (std::size_t i = 0; i < t.n.clients.size(); ++i) {
      SCOPED_TRACE(t.n.clients[i]->address);
      const auto told = t.n.clients[i]->heard->Events(KNET_EVENT_COLLECTIBLE);
      ASSERT_EQ(told.size(), 1u);
      // The claim's time as the host took it: no later than the wave it loaded.
      EXPECT_LE(told[0].values[0], at);
      EXPECT_GT(told[0].values[0], at - 500);
      if (c.winner >= 0) {
        EXPECT_EQ(told[0].values[2], c.winner);
      }
    }
  }
}

}  // namespace
