// The host and a client on the simulated network: the client's copy of the
// scoreboard follows the host's, a client's hammer hit ends the gate wave on
// the host, and the theme reaches the client. A test listener hands the game
// messages to the scoreboards as the session controller's handlers will.
#include <gtest/gtest.h>

#include "core/kvle_events.h"
#include "flow/oScoreboard.h"
#include "hostiles/oHammer.h"
#include "support/play_net.h"

namespace {

class oScoreboardRelay : public eng::Instance {
  ENG_OBJECT(oScoreboardRelay, eng::Instance)
 public:
  void OnCreate() override {
    persistent = true;
    kvle_addEventListener(oKVL_GameServer::StaticType(), this);
    kvle_addEventListener(oKVL_GameClient::StaticType(), this);
  }
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance*, const eng::Value& p) override {
    if (p.Get("id").AsInt() != KNET_EVENT) return;
    oScoreboard* sb = world().Last<oScoreboard>();
    if (!sb) return;
    const eng::Value& v = p.Get("values");
    const int code = static_cast<int>(p.Get("code").AsInt());
    const bool on_host = &ns == &oKVL_GameServer::StaticType();
    if (code == KNET_EVENT_HAMMER_HIT && v.Size() >= 4) {
      // The sender's slot, whatever the message names.
      const double slot = on_host ? p.Get("socket").AsNumber() + 1 : v.At(2).AsNumber();
      sb->EnqueueProgress(v.At(1).AsNumber(), v.At(3).AsNumber(), v.At(0).AsNumber(), slot);
    } else if (code == KNET_EVENT_THEME && v.Size() >= 1 && !on_host) {
      sb->ChangeTheme(static_cast<int>(v.At(0).AsNumber()));
    }
  }
};
ENG_REGISTER(oScoreboardRelay);

TEST(ScoreboardNet, AClientsHitEndsTheGateWaveAndItsCopyAndTheThemeFollow) {
  PlayNet n(1, {}, true);
  PlayNet::Device& cl = n.client(0);
  for (PlayNet::Device* d : n.all()) n.On(*d, [&] { d->world().Create<oScoreboardRelay>(); });
  // The host's room start has begun the first wave.
  n.Run(300);
  oScoreboard* host = n.On(*n.host, [&] { return n.host->world().Last<oScoreboard>(); });
  oScoreboard* copy = n.On(cl, [&] { return cl.world().Last<oScoreboard>(); });
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, host);
  oHammer* hammer = n.On(cl, [&] { return cl.world().First<oHammer>(); });
  ASSERT_NE(hammer, nullptr);
  EXPECT_NE(n.On(cl, [&] { return cl.world().Find(copy->_wave_focal_inst); }), nullptr);

  n.On(cl, [&] { hammer->_collector_index = 1; });
  n.Run(1000);
  EXPECT_EQ(host->_wave_index, 1);
  EXPECT_GT(host->_game_start, 0);
  EXPECT_EQ(copy->_wave_index, 1);
  EXPECT_EQ(copy->_game_start, host->_game_start);
  EXPECT_EQ(copy->_coins_collected, host->_coins_collected);

  n.On(*n.host, [&] { ASSERT_TRUE(host->ToggleBossMode(true)); });
  n.Run(300);
  EXPECT_EQ(copy->GetTheme(), THEME_BOSS);
  EXPECT_TRUE(copy->IsTimerFrozen());
}

}  // namespace
