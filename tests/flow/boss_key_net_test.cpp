// Boss keys between the host and a client, through the session controllers'
// real handlers: a key left over from an earlier wave opens the fight on
// every device; a key the host cannot honour leaves the client on the normal
// theme and timer, with its wave as the host has it.
#include <gtest/gtest.h>

#include "flow/oScoreboard.h"
#include "hostiles/oHammer.h"
#include "objects/oCollectible.h"
#include "objects/oEnemy.h"
#include "support/play_net.h"

namespace {

struct Pair {
  PlayNet n{1, {}, true};
  PlayNet::Device& cl = n.client(0);
  oScoreboard* host_sb = nullptr;
  oScoreboard* copy = nullptr;

  Pair() {
    n.Run(300);
    host_sb = n.On(*n.host, [&] { return n.host->world().Last<oScoreboard>(); });
    copy = n.On(cl, [&] { return cl.world().Last<oScoreboard>(); });
    // The host's player takes the gate's hammer: wave 1 is on.
    n.On(*n.host, [&] { n.host->world().First<oHammer>()->_collector_index = 0; });
    n.Run(1000);
  }
  oScoreboard& Board(PlayNet::Device& d) { return &d == &cl ? *copy : *host_sb; }
  oCollectible_BossKey* KeyOn(PlayNet::Device& d) {
    return n.On(d, [&] { return d.world().First<oCollectible_BossKey>(); });
  }
  // A boss key on the host's field, and by replication on the client's.
  void PutKey() {
    n.On(*n.host, [&] {
      host_sb->SpawnPassenger(oCollectible_BossKey::StaticType(), host_sb->GetGameTime());
    });
    n.Run(300);
  }
  int EnemiesOn(PlayNet::Device& d) {
    return n.On(d, [&] { return d.world().Count(oEnemy::StaticType()); });
  }
};

TEST(BossKeyNet, AKeyLeftFromAnEarlierWaveOpensTheFightOnEveryDevice) {
  Pair p;
  ASSERT_EQ(p.host_sb->_wave_index, 1);
  ASSERT_EQ(p.copy->_wave_index, 1);
  p.PutKey();
  // Its wave ends by hits; the key stays on both fields.
  p.n.On(*p.n.host, [&] {
    ASSERT_TRUE(p.host_sb->WaveProgress(p.host_sb->_wave_health, 0));
    p.host_sb->NextWave();
  });
  p.n.Run(300);
  ASSERT_EQ(p.copy->_wave_index, 2);
  ASSERT_NE(p.KeyOn(*p.n.host), nullptr);
  ASSERT_NE(p.KeyOn(p.cl), nullptr);
  p.n.On(p.cl, [&] { p.KeyOn(p.cl)->_collector_index = 1; });
  p.n.Run(500);
  for (PlayNet::Device* d : p.n.all()) {
    SCOPED_TRACE(d->address);
    oScoreboard& sb = p.Board(*d);
    EXPECT_TRUE(sb.IsInBossMode());
    EXPECT_EQ(sb.GetTheme(), THEME_BOSS);
    EXPECT_TRUE(sb.IsTimerFrozen());
    EXPECT_EQ(p.KeyOn(*d), nullptr);
  }
  EXPECT_FALSE(p.copy->_boss_entry_pending);
  // The host honoured the client's own entry, and said so once.
  const auto told = p.cl.heard->Events(KNET_EVENT_BOSS_MODE);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_GT(told[0].values[0], 0);
  EXPECT_EQ(told[0].values[2], 1);
  EXPECT_EQ(p.host_sb->_wave_index, 3);
  EXPECT_EQ(p.copy->_wave_index, 3);
}

TEST(BossKeyNet, AKeyTheHostCannotHonourLeavesTheClientsThemeTimerAndWave) {
  struct Case {
    const char* name;
    bool hosts_key;  // a copy of the host's key (gone there meanwhile), else one of its own
    bool boss_theme_at_once;
  };
  const Case cases[] = {{"a key the host no longer has", true, true},
                        {"a key the host never put on the field", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pair p;
    if (c.hosts_key) p.PutKey();
    const int enemies = p.EnemiesOn(*p.n.host);
    ASSERT_EQ(p.EnemiesOn(p.cl), enemies);
    // The host's key goes (off the field, a wave clear) in the same moment
    // that the client's player takes its copy.
    p.n.On(*p.n.host, [&] {
      if (oCollectible_BossKey* k = p.KeyOn(*p.n.host)) p.n.host->world().Destroy(k);
    });
    p.n.On(p.cl, [&] {
      oCollectible_BossKey* k = p.KeyOn(p.cl);
      if (!k) k = p.cl.world().CreateOnLayer<oCollectible_BossKey>(400, 200, "Instances");
      k->_collector_index = 1;
    });
    p.n.Run(20);
    EXPECT_EQ(p.copy->GetTheme() == THEME_BOSS, c.boss_theme_at_once);
    EXPECT_EQ(p.copy->IsTimerFrozen(), c.boss_theme_at_once);
    p.n.Run(500);
    for (PlayNet::Device* d : p.n.all()) {
      SCOPED_TRACE(d->address);
      oScoreboard& sb = p.Board(*d);
      EXPECT_FALSE(sb.IsInBossMode());
      EXPECT_EQ(sb.GetTheme(), THEME_NORMAL);
      EXPECT_FALSE(sb.IsTimerFrozen());
      // No span of a fight that never was counts on the timer.
      EXPECT_EQ(sb._frozen_total, 0);
      EXPECT_EQ(p.EnemiesOn(*d), enemies);
    }
    EXPECT_FALSE(p.copy->_boss_entry_pending);
    EXPECT_EQ(p.copy->_wave_index, p.host_sb->_wave_index);
    const double left = p.n.On(*p.n.host, [&] { return p.host_sb->GetTimeRemaining(); });
    EXPECT_NEAR(p.n.On(p.cl, [&] { return p.copy->GetTimeRemaining(); }), left, 1);
    EXPECT_EQ(p.n.host->heard->Events(KNET_EVENT_BOSS_MODE).size(), c.hosts_key ? 1u : 0u);
  }
}

}  // namespace
