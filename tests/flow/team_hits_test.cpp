// Hammer hits in a team: the host's word on a hammer two players took at
// once, and on a claim it took at another time or not at all, and a hit
// that reaches a client before the hammer it names.
#include <gtest/gtest.h>

#include "flow/networked_create.h"
#include "flow/oScoreboard.h"
#include "hostiles/oHammer.h"
#include "hostiles/oHammerVFX.h"
#include "net/knet_protocol.h"
#include "net/oKVL_GameClient.h"
#include "objects/oEnemy.h"
#include "support/lobby_net.h"

namespace {

// A team of three in a game, with an enemy of two health and a hammer aimed
// at it on every device.
struct HitRoom {
  HitRoom() : n(3) {
    n.FormTeam();
    n.StartFromHost();
    n.On(n.host(), [&] {
      auto* e = static_cast<oEnemy*>(
          CreateNetworked(200, 120, "Instances", *eng::TypeRegistry::Find("oCloud_s")));
      e->SetBodyConfig(CFG_WARN_TIME, 0);
      e->SetHealth(2);
      enemy_id = e->_obj_id;
      auto* h =
          static_cast<oHammer*>(CreateNetworked(600, 380, "Instances", oHammer::StaticType()));
      h->SetTargetId(enemy_id);
      hammer_id = h->_obj_id;
    });
    n.Run(400);
  }
  oScoreboard* Board(int i) { return n.dev(i).world().Last<oScoreboard>(); }
  template <class T>
  T* Find(int i, double obj_id) {
    return n.On(n.dev(i), [&]() -> T* {
      for (T* o : n.dev(i).world().All<T>()) {
        if (o->_obj_id == obj_id) return o;
      }
      return nullptr;
    });
  }
  LobbyNet n;
  double enemy_id = 0, hammer_id = 0;
};

TEST(TeamHits, WhoeverTookAHammerFirstEveryDeviceCountsTheHostsClaim) {
  HitRoom r;
  ASSERT_NE(r.Find<oHammer>(1, r.hammer_id), nullptr);
  ASSERT_NE(r.Find<oHammer>(2, r.hammer_id), nullptr);
  // Both take it; the first claim is held up on its way, so the host hears
  // the other one first.
  r.n.net.Stall(r.n.dev(1).address, r.n.host().address, 300);
  r.n.On(r.n.dev(1), [&] { r.Find<oHammer>(1, r.hammer_id)->_collector_index = 1; });
  r.n.Run(1000.0 / 60);
  r.n.On(r.n.dev(2), [&] { r.Find<oHammer>(2, r.hammer_id)->_collector_index = 2; });
  r.n.Run(600);
  const oScoreboard::CountedHit host = r.Board(0)->_hits_by_hammer.at(r.hammer_id);
  EXPECT_EQ(host.player, 2);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const oScoreboard::CountedHit hit = r.Board(i)->_hits_by_hammer.at(r.hammer_id);
    EXPECT_EQ(hit.player, host.player);
    EXPECT_EQ(hit.ts, host.ts);
    // The enemy's hit pause runs from the host's time everywhere.
    const oEnemy* e = r.Find<oEnemy>(i, r.enemy_id);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->enemy_hit_acting);
    EXPECT_EQ(e->enemy_hit_timestamp, host.due);
  }
}

TEST(TeamHits, TheSenderOfAClaimHearsTheHostsWordOnIt) {
  struct Case {
    const char* name;
    double ahead_ms;   // how far the sender's clock runs ahead of the host's
    bool gone_first;   // the host's hammer went (a clear took it) before the claim came
  };
  const Case cases[] = {{"a claim from a clock ahead of the host's", 150, false},
                        {"a claim on a hammer already gone on the host", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitRoom r;
    ASSERT_NE(r.Find<oHammer>(1, r.hammer_id), nullptr);
    if (c.gone_first) {
      // The host's word that the hammer went comes behind the claim.
      r.n.net.Stall(r.n.host().address, r.n.dev(1).address, 300);
      r.n.On(r.n.host(), [&] { r.n.host().world().Destroy(r.Find<oHammer>(0, r.hammer_id)); });
    }
    // The claim as the sender's hammer makes it, from the sender's clock.
    r.n.On(r.n.dev(1), [&] {
      oScoreboard* sb = r.Board(1);
      const double ts = sb->GetGameTime() + c.ahead_ms;
      ASSERT_TRUE(sb->EnqueueProgress(r.hammer_id, 1, ts, 1));
      knet_client_emit(KNET_EVENT, KNET_EVENT_HAMMER_HIT, {ts, r.hammer_id, 1, 1});
      r.n.dev(1).world().Destroy(r.Find<oHammer>(1, r.hammer_id));
    });
    r.n.Run(800);
    const auto& host = r.Board(0)->_hits_by_hammer;
    EXPECT_EQ(host.count(r.hammer_id), c.gone_first ? 0u : 1u);
    for (int i = 1; i < 3; ++i) {
      SCOPED_TRACE(i);
      const auto& mine = r.Board(i)->_hits_by_hammer;
      ASSERT_EQ(mine.count(r.hammer_id), host.count(r.hammer_id));
      const oEnemy* e = r.Find<oEnemy>(i, r.enemy_id);
      ASSERT_NE(e, nullptr);
      if (c.gone_first) {
        // Nobody's hit: no pause waits on the enemy.
        EXPECT_EQ(e->enemy_hit_timestamp, 0);
        continue;
      }
      const oScoreboard::CountedHit& h = host.at(r.hammer_id);
      EXPECT_EQ(mine.at(r.hammer_id).ts, h.ts);
      EXPECT_EQ(mine.at(r.hammer_id).player, 1);
      EXPECT_EQ(e->enemy_hit_timestamp, h.due);
    }
  }
}

TEST(TeamHits, AHitHeardBeforeItsHammerCountsWhenTheHammerComes) {
  HitRoom r;
  // The host makes a hammer whose state has not left yet; the client hears
  // of its hit first.
  double id = 0;
  r.n.net.Stall(r.n.host().address, r.n.dev(1).address, 300);
  r.n.On(r.n.host(), [&] {
    auto* h = static_cast<oHammer*>(CreateNetworked(300, 380, "Instances", oHammer::StaticType()));
    h->SetTargetId(r.enemy_id);
    id = h->_obj_id;
  });
  const double ts = r.n.On(r.n.dev(1), [&] { return r.Board(1)->GetGameTime(); });
  r.n.On(r.n.dev(1), [&] { EXPECT_FALSE(r.Board(1)->EnqueueProgress(id, 1, ts, 2)); });
  r.n.Run(500);
  const auto it = r.Board(1)->_hits_by_hammer.find(id);
  ASSERT_NE(it, r.Board(1)->_hits_by_hammer.end());
  EXPECT_EQ(it->second.player, 2);
  EXPECT_EQ(it->second.ts, ts);
  EXPECT_EQ(r.Find<oHammer>(1, id), nullptr);
  EXPECT_TRUE(r.Board(1)->_hits_ahead.empty());
}

TEST(TeamHits, AClientKeepsAnEnemyTheHostRemovedUntilItsOwnClockReachesTheHit) {
  HitRoom r;
  ASSERT_NE(r.Find<oEnemy>(1, r.enemy_id), nullptr);
  ASSERT_NE(r.Find<oEnemy>(2, r.enemy_id), nullptr);
  // Device 1's clock has not reached the hit that killed the enemy on the
  // host; device 2's has, its pause has begun.
  const double due = r.n.On(r.n.dev(1), [&] {
    const double t = r.Board(1)->GetGameTime() + 400;
    r.Find<oEnemy>(1, r.enemy_id)->DoHitAnimation(t);
    return t;
  });
  r.n.On(r.n.dev(2),
         [&] { r.Find<oEnemy>(2, r.enemy_id)->DoHitAnimation(r.Board(2)->GetGameTime()); });
  r.n.Run(1000.0 / 60);
  r.n.On(r.n.host(), [&] { r.n.host().world().Destroy(r.Find<oEnemy>(0, r.enemy_id)); });
  r.n.Run(200);
  EXPECT_EQ(r.Find<oEnemy>(2, r.enemy_id), nullptr);
  ASSERT_NE(r.Find<oEnemy>(1, r.enemy_id), nullptr);
  auto now = [&] { return r.n.On(r.n.dev(1), [&] { return r.Board(1)->GetGameTime(); }); };
  EXPECT_LT(now(), due);
  // It goes in the frame that reaches the hit, once its pause has begun.
  while (r.Find<oEnemy>(1, r.enemy_id) && now() < due) r.n.Run(1000.0 / 60);
  EXPECT_GE(now(), due);
  EXPECT_EQ(r.Find<oEnemy>(1, r.enemy_id), nullptr);
  EXPECT_TRUE(r.n.dev(1).world().log().Contains("hit pause from " + eng::NumberToString(due)));
}

}  // namespace
