// One hammer across devices on the simulated network: whoever takes it, every
// device's copy goes and flies from the collection's game time, and one hit
// counts. A stand-in for the scoreboard's hit queue hands the messages to the
// hammers as its EnqueueProgress does: the first claim on a device wins.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/kvle_events.h"
#include "flow/networked_create.h"
#include "flow/oScoreboard.h"
#include "hostiles/oHammer.h"
#include "hostiles/oHammerVFX.h"
#include "net/knet_protocol.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "objects/oEnemy.h"
#include "objects/scoreboard_calls.h"
#include "support/play_net.h"

class oTestHitQueue : public eng::Instance {
  ENG_OBJECT(oTestHitQueue, eng::Instance)
 public:
  void OnCreate() override {
    persistent = true;
    kvle_addEventListener(oKVL_GameServer::StaticType(), this);
    kvle_addEventListener(oKVL_GameClient::StaticType(), this);
    world().Get<ScoreboardCalls>().EnqueueProgress =
        [this](double id, double, double ts, double player) { Claim(id, ts, player); };
  }
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance*, const eng::Value& p) override {
    if (p.Get("id").AsInt() != KNET_EVENT || p.Get("code").AsInt() != KNET_EVENT_HAMMER_HIT) {
      return;
    }
    const eng::Value& v = p.Get("values");
    if (v.Size() < 4) return;
    // The host's session controller passes a client's hit on to the team.
    Claim(v.At(1).AsNumber(), v.At(0).AsNumber(), v.At(2).AsNumber());
  }
  void Claim(double id, double ts, double player) {
    for (oHammer* h : world().All<oHammer>()) {
      if (h->_obj_id != id) continue;
      if (h->_collector_index == COLLECTOR_NONE || h->_collector_index == player) {
        if (h->_collector_index == COLLECTOR_NONE) {
          h->_collector_index = player;
          h->destroy_timestamp = ts;
        }
        hits.push_back(ts);
      }
      return;
    }
    // Another player's claim on a hammer already gone here counts too, once.
    if (hits.empty()) hits.push_back(ts);
  }
  std::vector<double> hits;
};
ENG_REGISTER(oTestHitQueue);

// Hands hit messages to the scoreboard's own EnqueueProgress, as the game
// controller does (which also passes a client's on to the other clients).
class oTestHitRouter : public eng::Instance {
  ENG_OBJECT(oTestHitRouter, eng::Instance)
 public:
  void OnCreate() override {
    persistent = true;
    kvle_addEventListener(oKVL_GameServer::StaticType(), this);
    kvle_addEventListener(oKVL_GameClient::StaticType(), this);
  }
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance*, const eng::Value& p) override {
    if (p.Get("id").AsInt() != KNET_EVENT || p.Get("code").AsInt() != KNET_EVENT_HAMMER_HIT) {
      return;
    }
    const eng::Value& v = p.Get("values");
    if (v.Size() < 4) return;
    const KnetValues hit{v.At(0).AsNumber(), v.At(1).AsNumber(), v.At(2).AsNumber(),
                         v.At(3).AsNumber()};
    if (const auto& enqueue = world().Get<ScoreboardCalls>().EnqueueProgress) {
      enqueue(hit[1], hit[3], hit[0], hit[2]);
    }
  }
};
ENG_REGISTER(oTestHitRouter);

namespace {

struct Room {
  PlayNet n{2, {}, true};
  std::vector<oTestHitQueue*> queues;
  std::vector<eng::InstanceId> flights;
  double target_id = 0;
  double hammer_id = 0;

  // Without the stand-in queue the scoreboard's own takes the hits.
  explicit Room(bool stand_in = true) {
    for (PlayNet::Device* d : n.all()) {
      n.On(*d, [&] {
        if (stand_in) {
          queues.push_back(d->world().Create<oTestHitQueue>());
        } else {
          d->world().Create<oTestHitRouter>();
        }
      });
    }
    n.On(*n.host, [&] {
      auto* e = static_cast<oEnemy*>(
          CreateNetworked(200, 120, "Instances", *eng::TypeRegistry::Find("oCloud_s")));
      e->SetBodyConfig(CFG_WARN_TIME, 0);
      target_id = e->_obj_id;
      auto* h =
          static_cast<oHammer*>(CreateNetworked(600, 380, "Instances", oHammer::StaticType()));
      h->SetTargetId(target_id);
      hammer_id = h->_obj_id;
    });
    n.Run(400);
  }
  oHammer* HammerOn(PlayNet::Device& d) {
    return n.On(d, [&]() -> oHammer* {
      for (oHammer* h : d.world().All<oHammer>()) {
        if (h->_obj_id == hammer_id) return h;
      }
      return nullptr;
    });
  }
  oHammerVFX* FlightOn(PlayNet::Device& d) {
    return n.On(d, [&] { return d.world().First<oHammerVFX>(); });
  }
  // The hammer's target on that device.
  int TargetsOn(PlayNet::Device& d) {
    return n.On(d, [&] {
      int found = 0;
      for (oEnemy* e : d.world().All<oEnemy>()) found += e->_obj_id == target_id;
      return found;
    });
  }
};

TEST(HammerAcrossDevices, OneCollectionFliesEverywhereFromItsTime) {
  struct Case {
    const char* name;
    int collector;  // -1: the host's own player, else that client's
    double late;    // ms one client's link adds
  };
  const Case cases[] = {
      {"a client collects", 0, 0},
      {"the host collects", -1, 0},
      {"a client collects, the other hears 250 ms late", 0, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room r;
    for (PlayNet::Device* d : r.n.all()) ASSERT_NE(r.HammerOn(*d), nullptr);
    if (c.late > 0) {
      r.n.net.SetLink(PlayNet::kHost, r.n.client(1).address, {c.late, 0, 0});
      r.n.net.SetLink(r.n.client(1).address, PlayNet::kHost, {c.late, 0, 0});
    }
    PlayNet::Device& taker = c.collector < 0 ? *r.n.host : r.n.client(c.collector);
    const int slot = c.collector + 1;
    double t = 0;
    r.n.On(taker, [&] {
      r.HammerOn(taker)->_collector_index = slot;
      t = knet_game_time(0);
    });
    r.n.Run(c.late + 400);
    for (PlayNet::Device* d : r.n.all()) {
      SCOPED_TRACE(d->address);
      EXPECT_EQ(r.HammerOn(*d), nullptr);
    }
    // Every copy flew from the collection's game time; one hit on the host.
    const double collected = r.queues[0]->hits.empty() ? -1 : r.queues[0]->hits[0];
    EXPECT_EQ(r.queues[0]->hits.size(), 1u);
    EXPECT_NEAR(collected, t, 40);
    for (PlayNet::Device* d : r.n.all()) {
      SCOPED_TRACE(d->address);
      const auto& hits = r.queues[static_cast<std::size_t>(d == r.n.host.get()   ? 0
                                                           : d == &r.n.client(0) ? 1
                                                                                 : 2)]
                             ->hits;
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_EQ(hits[0], collected);
    }
  }
}

// The flight is a function of game time: on a slow link it still flies from
// the collection's time and reaches the target 500 ms after it. (A flight
// made after that time starts part-way: see the flight's own tests.)
TEST(HammerAcrossDevices, ASlowLinkFliesFromTheCollectionsTime) {
  Room r;
  // Both ways, so that the client's clock still agrees with the host's.
  r.n.net.SetLink(PlayNet::kHost, r.n.client(1).address, {250, 0, 0});
  r.n.net.SetLink(r.n.client(1).address, PlayNet::kHost, {250, 0, 0});
  r.n.Run(3000);  // its clock settles on the slower link
  r.n.On(r.n.client(0), [&] { r.HammerOn(r.n.client(0))->_collector_index = 1; });
  std::vector<double> created(3, -1), ended(3, -1), init(3, -1);
  std::vector<PlayNet::Device*> devices = r.n.all();
  for (int step = 0; step < 120; ++step) {
    r.n.Run(10);
    for (std::size_t k = 0; k < devices.size(); ++k) {
      PlayNet::Device& d = *devices[k];
      oHammerVFX* f = r.FlightOn(d);
      const double now = r.n.On(d, [] { return knet_game_time(0); });
      if (f && created[k] < 0) {
        created[k] = now;
        init[k] = f->init_timestamp;
      }
      if (!f && created[k] >= 0 && ended[k] < 0) ended[k] = now;
    }
  }
  for (std::size_t k = 0; k < devices.size(); ++k) {
    SCOPED_TRACE(devices[k]->address + " created " + std::to_string(created[k]) + " init " +
                 std::to_string(init[k]) + " ended " + std::to_string(ended[k]));
    ASSERT_GE(created[k], 0);
    ASSERT_GE(ended[k], 0);
    EXPECT_EQ(init[k], init[0]);
    EXPECT_NEAR(ended[k] - init[k], 500, 60);
  }
}

TEST(HammerAcrossDevices, TwoPlayersTouchingOneHammerGiveOneHit) {
  Room r;
  r.n.On(r.n.client(0), [&] { r.HammerOn(r.n.client(0))->_collector_index = 1; });
  r.n.On(r.n.client(1), [&] { r.HammerOn(r.n.client(1))->_collector_index = 2; });
  r.n.Run(500);
  EXPECT_EQ(r.queues[0]->hits.size(), 1u);
  for (PlayNet::Device* d : r.n.all()) {
    SCOPED_TRACE(d->address);
    EXPECT_EQ(r.HammerOn(*d), nullptr);
  }
}

// A client removes a target that this hit finishes as it knows it; the host
// keeps it until its own damage says so (here it knows of more health).
TEST(HammerAcrossDevices, AClientsFlightFinishesItsTarget) {
  Room r;
  ASSERT_EQ(r.TargetsOn(r.n.client(0)), 1);
  r.n.On(*r.n.host, [&] {
    r.n.host->world().First<oEnemy>()->_cur_health = 2;
    r.n.host->world().Last<oScoreboard>()->_wave_health = 5;
  });
  r.n.On(r.n.client(0), [&] { r.HammerOn(r.n.client(0))->_collector_index = 1; });
  // Not before the hit's own time, 500 ms on, when the host's damage is due.
  r.n.Run(450);
  EXPECT_EQ(r.TargetsOn(r.n.client(0)), 1);
  EXPECT_EQ(r.TargetsOn(r.n.client(1)), 1);
  r.n.Run(450);
  EXPECT_EQ(r.TargetsOn(r.n.client(0)), 0);
  EXPECT_EQ(r.TargetsOn(r.n.client(1)), 0);
  EXPECT_EQ(r.TargetsOn(*r.n.host), 1);
}

// What a client sends goes through the scoreboard's rules on the host: a
// hammer hits once, and not after the host's present.
TEST(HammerAcrossDevices, CraftedHitsGoThroughTheScoreboardsRules) {
  struct Case {
    const char* name;
    double damage;
    double ahead;  // ms past the client's present
  };
  const Case cases[] = {
      {"damage 3", 3, 0},
      {"a time 5 s ahead", 1, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room r(false);
    oScoreboard* sb = r.n.On(*r.n.host, [&] { return r.n.host->world().Last<oScoreboard>(); });
    ASSERT_NE(sb, nullptr);
    const std::size_t queued = sb->_wave_prog_records.size();
    r.n.On(r.n.client(0), [&] {
      knet_client_emit(KNET_EVENT, KNET_EVENT_HAMMER_HIT,
                       {knet_game_time(0) + c.ahead, r.hammer_id, 1, c.damage});
    });
    // The hit is queued when the message arrives, due 500 ms after its time.
    std::optional<QueuedProgress> q;
    double host_now = 0;
    for (int step = 0; step < 40 && !q; ++step) {
      r.n.Run(10);
      host_now = r.n.On(*r.n.host, [] { return knet_game_time(0); });
      if (sb->_wave_prog_records.size() > queued) q = sb->_wave_prog_records.front();
    }
    ASSERT_TRUE(q.has_value());
    EXPECT_EQ(q->_v, 1);
    EXPECT_EQ(q->_e, r.target_id);
    EXPECT_LE(q->_t, host_now + 500);
    EXPECT_EQ(r.HammerOn(*r.n.host), nullptr);
    oHammerVFX* f = r.FlightOn(*r.n.host);
    ASSERT_NE(f, nullptr);
    EXPECT_LE(f->init_timestamp, host_now);
  }
}

TEST(HammerAcrossDevices, AClearedHammerSendsNothing) {
  Room r;
  r.n.On(*r.n.host, [&] {
    oHammer* h = r.HammerOn(*r.n.host);
    h->_collector_index = COLLECTOR_CLEARED;
    r.n.host->world().Destroy(h);
  });
  r.n.Run(500);
  for (PlayNet::Device* d : r.n.all()) {
    SCOPED_TRACE(d->address);
    EXPECT_EQ(r.FlightOn(*d), nullptr);
    EXPECT_TRUE(d->heard->Events(KNET_EVENT_HAMMER_HIT).empty());
  }
  EXPECT_TRUE(r.queues[0]->hits.empty());
}

}  // namespace
