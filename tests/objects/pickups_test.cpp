// Pickups by kind and role: who processes a claim, what a client reports, the
// effect on the scoreboard and the collection effect; the coin's and the
// clock's life; the boss key in boss mode; the harmless start gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/oGameEvents.h"
#include "hostiles/oGate.h"
#include "objects/oClock.h"
#include "objects/oClockVFX.h"
#include "objects/oCoin.h"
#include "objects/oCoinVFX.h"
#include "objects/oCollectible.h"
#include "objects/oEnemyExplosionVFX.h"
#include "objects/scoreboard_calls.h"
#include "support/play_net.h"
#include "widgets/oBossKeyVFX.h"
#include "widgets/oWaveClearExplosionVFX.h"

namespace {

// What the scoreboard is asked, as text; boss mode and the wave clear take
// the special pickups away without their effect, as the scoreboard does.
struct Asked {
  std::vector<std::string> calls;
  std::vector<double> times;
  bool boss = false;
  int clock_events = 0;

  // The hooks keep a pointer to this object and a reference to the world, so both must stay alive
  // and in place while frames run. Installing them late also keeps calls from the setup frames out
  // of the lists.
  void Install(eng::World& w) {
    auto& sb = w.Get<ScoreboardCalls>();
    sb.AddCoin = [this](double n) { calls.push_back("AddCoin " + eng::NumberToString(n)); };
    sb.AddTime = [this](double s, double t) {
      calls.push_back("AddTime " + eng::NumberToString(s));
      times.push_back(t);
    };
    sb.IsInBossMode = [this] { return boss; };
    sb.ToggleBossMode = [this, &w](bool on, bool success) {
      calls.push_back(std::string("ToggleBossMode ") + (on ? "on" : "off"));
      // The mode changes before the pickups are cleared, so anything that asks during the clearing
      // already gets the new answer.
      boss = on;
      Clear(w);
      return true;
    };
    sb.ClearWave = [this, &w](double player, double t) {
      calls.push_back("ClearWave " + eng::NumberToString(player));
      times.push_back(t);
      Clear(w);
    };
  }
  static void Clear(eng::World& w) {
    w.ForEach<oCollectible>([&](oCollectible* c) {
      // Emptied before the destruction, so that a pickup taken away here leaves no effect behind.
      c->_collection_vfx = nullptr;
      w.Destroy(c);
    });
  }
};

// Counts EV_GAME_CLOCK on its device.
class oClockEventCounter : public eng::Instance {
  ENG_OBJECT(oClockEventCounter, eng::Instance)
 public:
  // Listens from its creation on, so it has to be created before the pickup whose event it should
  // count.
  void OnCreate() override { kvle_addEventListener(oGameEvents::StaticType(), this); }
  void OnNamespaceEvent(const eng::TypeInfo&, eng::Instance*, const eng::Value& p) override {
    if (p.Get("id").AsInt() == EV_GAME_CLOCK) ++count;
  }
  int count = 0;
};
ENG_REGISTER(oClockEventCounter);

enum class Kind { kCoin, kClock, kBossKey, kWaveClear };

eng::Instance* MakePickup(eng::World& w, Kind k, double x, double y) {
  switch (k) {
    case Kind::kCoin:
      return w.CreateOnLayer<oCoin>(x, y, "Instances");
    case Kind::kClock: {
      auto* c = w.CreateOnLayer<oClock>(x, y, "Instances");
      c->SetPatternConfig(CFG_SPEED, 0);  // stays where it was put
      return c;
    }
    case Kind::kBossKey:
      return w.CreateOnLayer<oCollectible_BossKey>(x, y, "Instances");
    case Kind::kWaveClear:
      return w.CreateOnLayer<oCollectible_WaveClear>(x, y, "Instances");
  }
  // Reached only by a value outside the enumeration, since each kind returns above.
  return nullptr;
}

// Returns a reference so that a test can assign the id. The cast is unchecked: the instance passed
// in must really be an oObject.
double& ObjId(eng::Instance* i) {
  return static_cast<oObject*>(i)->_obj_id;
}

TEST(Pickups, ClaimMessageAndEffectByKindAndRole) {
  struct Case {
    const char* name;
    Kind kind;
    bool client;
    std::vector<std::string> calls;
    int code;                    // the client's report; 0 for none
    std::vector<double> values;  // after its time
    const eng::TypeInfo* effect;
    int clock_events;
  };
  // Alone, a device settles the claim itself and reports nothing. A client reports each claim to
  // the host, yet its own scoreboard differs by kind: it is not asked for a coin or a wave clear,
  // but it adds the clock's 5 seconds and switches boss mode on at once. Only the device that is
  // alone also asks for "AddTime 0" after a clock. In the reports, 77 is the pickup's object id
  // and 1 the player's index; the clock adds its 5 seconds. The effect appears once on the
  // claiming device in each row.
  const Case cases[] = {
      {"coin alone", Kind::kCoin, false, {"AddCoin 1"}, 0, {}, &oCoinVFX::StaticType(), 0},
      {"coin on a client",
       Kind::kCoin,
       true,
       {},
       KNET_EVENT_COIN,
       {77, 1},
       &oCoinVFX::StaticType(),
       0},
      {"clock alone",
       Kind::kClock,
       false,
       {"AddTime 5", "AddTime 0"},
       0,
       {},
       &oClockVFX::StaticType(),
       1},
      {"clock on a client",
       Kind::kClock,
       true,
       {"AddTime 5"},
       KNET_EVENT_CLOCK,
       {77, 1, 5},
       &oClockVFX::StaticType(),
       1},
      {"boss key alone",
       Kind::kBossKey,
       false,
       {"ToggleBossMode on"},
       0,
       {},
       &oBossKeyVFX::StaticType(),
       0},
      {"boss key on a client",
       Kind::kBossKey,
       true,
       {"ToggleBossMode on"},
       KNET_EVENT_COLLECTIBLE,
       {77, 1, 0, 0, 0},
       &oBossKeyVFX::StaticType(),
       0},
      {"wave clear alone",
       Kind::kWaveClear,
       false,
       {"ClearWave 1"},
       0,
       {},
       &oWaveClearExplosionVFX::StaticType(),
       0},
      {"wave clear on a client",
       Kind::kWaveClear,
       true,
       {},
       KNET_EVENT_COLLECTIBLE,
       {77, 1, 0, 0, 0},
       &oWaveClearExplosionVFX::StaticType(),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayNet n(1);
    // The rows named "alone" run on the host's device, the others on its single client.
    PlayNet::Device& d = c.client ? n.client(0) : *n.host;
    Asked asked;
    n.On(d, [&] {
      // The player of slot 1 (the client's own slot; alone, a slot like any).
      d.play->gc->my_index = 1;
      d.play->gc->team_states = {TEAM_STATE_GAME, TEAM_STATE_GAME};
    });
    // Gives the devices time to bring up their avatars, which the next step looks for.
    n.Run(50);
    oClockEventCounter* events = nullptr;
    n.On(d, [&] {
      asked.Install(d.world());
      events = d.world().Create<oClockEventCounter>();
      oPlayer* me = d.world().First<oPlayer>();
      // A failed ASSERT leaves only this lambda, not the whole test. The counter is therefore
      // created first, because it is read further down.
      ASSERT_NE(me, nullptr);
      me->player_index = 1;
      // Placed right on the player, so the claim comes from an ordinary collision in the frames
      // that follow.
      eng::Instance* pickup = MakePickup(d.world(), c.kind, me->x, me->y);
      // A client's pickups are its copies of the host's.
      if (c.client) knet_init()->Register(*pickup, 5, true);
      // A fixed id that can be recognised in the host's list of received events.
      ObjId(pickup) = 77;
    });
    n.Run(400);  // a send pass at most every 100 ms, and the frames around it
    n.On(d, [&] {
      EXPECT_EQ(asked.calls, c.calls);
      EXPECT_EQ(d.world().Count(*c.effect), 1);
      EXPECT_EQ(events->count, c.clock_events);
      // No pickup of any kind may be left on the claiming device, whichever way it was taken.
      EXPECT_EQ(d.world().Count(oCoin::StaticType()) + d.world().Count(oClock::StaticType()) +
                    d.world().Count(oCollectible::StaticType()),
                0);
    });
    const auto heard = n.host->heard->Events(c.code);
    if (c.code == 0) continue;
    ASSERT_EQ(heard.size(), 1u);
    // One value more than the table lists, because the time of the claim comes first and is
    // checked only for being positive.
    ASSERT_EQ(heard[0].values.size(), c.values.size() + 1);
    EXPECT_GT(heard[0].values[0], 0);  // the game time of the claim
    EXPECT_EQ(std::vector<double>(heard[0].values.begin() + 1, heard[0].values.end()), c.values);
  }
}

// A single-player world with the hooks in place. Two frames run first, so calls made while the
// world starts up are not recorded.
struct Field : PlayWorld {
  Field() {
    Run(2, 10);
    asked.Install(world);
  }
  Asked asked;
};

TEST(Pickups, ACoinIsCreditedUnlessItExpiresAndFliesOnlyWhenTakenInTime) {
  struct Case {
    const char* name;
    double taken_at;  // ms into its life; -1 untouched
    double x;         // where it is; carried off the field beyond 64 px
    bool credited, flies;
  };
  // A coin lives 4000 ms. Taken at 100 it is credited and flies; taken at 3850, inside the last
  // 200 ms, it is credited without the flight. One that is carried more than 64 px off the field
  // counts as collected as well: at -70 it flies, at -130 it no longer does. At -60 it is still
  // within the band and simply expires, like the untouched one.
  const Case cases[] = {
      {"taken early", 100, 400, true, true},
      {"taken in its last 200 ms", 3850, 400, true, false},
      {"expired untouched", -1, 400, false, false},
      {"carried off the field", -1, -70, true, true},
      {"carried far off the field", -1, -130, true, false},
      {"at the field's edge band", -1, -60, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Field w;
    // Without an avatar nobody can pick the coin up, so only the collector set below decides its
    // fate.
    w.world.Destroy(w.avatar());
    auto* coin = w.world.CreateOnLayer<oCoin>(c.x, 300, "Instances");
    const eng::InstanceId id = coin->id();
    const double born = coin->init_timestamp;
    // The limit of 5000 ms ends the loop if the coin fails to go, and the check after it then
    // reports that.
    while (w.world.Exists(id) && w.GameTime() < born + 5000) {
      // Names a collector directly in place of a collision. The 10 ms look ahead to the frame
      // about to run: for 100, the index is set at age 90 so that the frame ending at 100 sees it.
      if (c.taken_at >= 0 && w.GameTime() + 10 >= born + c.taken_at) coin->_collector_index = 0;
      w.Run(1, 10);
    }
    EXPECT_FALSE(w.world.Exists(id));
    EXPECT_EQ(w.asked.calls,
              c.credited ? std::vector<std::string>{"AddCoin 1"} : std::vector<std::string>{});
    EXPECT_EQ(w.world.Count(oCoinVFX::StaticType()), c.flies ? 1 : 0);
  }
}

TEST(Pickups, ACoinBlinksEvery100MsInItsLast1600Ms) {
  Field w;
  w.world.Destroy(w.avatar());
  auto* coin = w.world.CreateOnLayer<oCoin>(400, 300, "Instances");
  const double born = coin->init_timestamp;
  std::vector<std::pair<double, double>> changes;  // game ms into its life, alpha
  double alpha = coin->image_alpha;
  const eng::InstanceId id = coin->id();
  while (w.world.Exists(id)) {
    w.Run(1, 10);
    // The coin may have gone in the frame just run, so its existence is checked again before the
    // pointer is used.
    if (w.world.Exists(id) && coin->image_alpha != alpha) {
      alpha = coin->image_alpha;
      changes.emplace_back(w.GameTime() - born, alpha);
    }
  }
  // 1600 ms in steps of 100 allow about sixteen changes; the lower bound leaves room for the last
  // ones, which may coincide with the coin's end.
  ASSERT_GE(changes.size(), 14u);
  // Blinking begins at 4000 - 1600 = 2400, and the first change, to invisible, comes one step
  // later at 2500.
  EXPECT_NEAR(changes[0].first, 2400 + 100, 10);
  EXPECT_EQ(changes[0].second, 0);
  for (std::size_t i = 1; i < changes.size(); ++i) {
    EXPECT_NEAR(changes[i].first - changes[i - 1].first, 100, 10);
    EXPECT_NE(changes[i].second, changes[i - 1].second);
  }
}

TEST(Pickups, AClockThatCrossesTheFieldGoesWithoutEffectAndRestartsTheInterval) {
  Field w;
  w.world.Destroy(w.avatar());
  auto* clock = w.world.CreateOnLayer<oClock>(850, 300, "Instances");
  // Fixes direction and speed so that the clock leaves to the right: at 1000 px per second it
  // covers 10 px in each 10 ms frame.
  clock->SetPatternConfig(CFG_DIRECTION, 0);
  clock->SetPatternConfig(CFG_SPEED, 1000);
  const eng::InstanceId id = clock->id();
  double gone_at = 0;
  while (w.world.Exists(id)) {
    // Taken before the frame as the time at which it will end. After the loop it holds the time of
    // the frame in which the clock went, which must be the time passed to AddTime.
    gone_at = w.GameTime() + 10;
    w.Run(1, 10);
  }
  EXPECT_EQ(w.world.Count(oClockVFX::StaticType()), 0);
  // Zero seconds and no five: the lost clock gives no time but still makes the one call that
  // restarts the interval.
  EXPECT_EQ(w.asked.calls, std::vector<std::string>{"AddTime 0"});
  ASSERT_EQ(w.asked.times.size(), 1u);
  EXPECT_NEAR(w.asked.times[0], gone_at, 1e-9);
}

TEST(Pickups, TheBossKeyInBossModeGoesWithItsEffectAndChangesNothing) {
  Field w;
  // Set before the key exists, so the claim already meets boss mode. No ToggleBossMode call may
  // follow, or the list would not stay empty.
  w.asked.boss = true;
  oPlayer* me = w.avatar();
  w.world.CreateOnLayer<oCollectible_BossKey>(me->x, me->y, "Instances");
  w.Run(1, 10);
  EXPECT_TRUE(w.asked.calls.empty());
  EXPECT_EQ(w.world.Count(oCollectible::StaticType()), 0);
  EXPECT_EQ(w.world.Count(oBossKeyVFX::StaticType()), 1);
  // The log line shows that the player took the key, and that it did not vanish for some other
  // reason.
  EXPECT_TRUE(w.world.log().Contains("collected by player 0"));
}

TEST(Pickups, TheStartGateHarmsNobodyAndBurstsInEightColours) {
  Field w;
  oPlayer* me = w.avatar();
  // Ends any protection the avatar has after appearing, so its survival below is owed to the gate
  // alone.
  me->_invincible_until_timestamp = 0;
  std::vector<double> scores;
  w.world.Get<ScoreboardCalls>().AddScore = [&](double s) { scores.push_back(s); };
  auto* gate = w.world.CreateOnLayer<oGate>(me->x, me->y, "Instances");
  // The sprite is what sets the start gate apart here; apart from it, this is a plain oGate.
  gate->sprite_index = w.world.graphics().FindSprite("s_go_rainbow");
  w.RunFor(500, 10);
  EXPECT_NE(w.avatar(), nullptr);
  // An active gate shows that the avatar, standing on it for 500 ms, did not survive merely
  // because the gate was still waiting.
  EXPECT_TRUE(gate->_active);
  // Destroying the gate is what triggers the burst.
  w.world.Destroy(gate);
  EXPECT_EQ(scores, std::vector<double>{-5});
  auto* burst = w.world.First<oEnemyExplosionVFX>();
  ASSERT_NE(burst, nullptr);
  // The order of the list is compared as well as its content.
  EXPECT_EQ(burst->_pts,
            (std::vector<int>{PT_BURST_LIGHT_PINK, PT_BURST_WHITE, PT_BURST_LIME, PT_BURST_GREY,
                              PT_BURST_YELLOW, PT_BURST_BLUE, PT_BURST_PINK, PT_BURST_PURPLE}));
}

}  // namespace
