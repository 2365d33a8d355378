// A game on a manual clock as the host (or a device alone) runs it: the gate
// hit, hits coming due, clocks, a boss beaten and a boss lost, and what a
// peer's messages may and may not change.
#include <gtest/gtest.h>

#include "core/RUQ_GameData.h"
#include "core/kvl_gamedata.h"
#include "flow/oScoreboard.h"
#include "flow/oSpawner_Hammer.h"
#include "hostiles/oHammer.h"
#include "net/knet_obj_id.h"
#include "objects/oClock.h"
#include "objects/oCollectible.h"
#include "objects/oEnemy.h"
#include "support/play_world.h"

namespace {

// Counts matching lines, not matches: each comparison adds 0 or 1. The log keeps growing during a
// test, so callers compare the count before and after a step.
int Lines(const eng::Log& log, std::string_view fragment) {
  int n = 0;
  for (const std::string& l : log.lines()) n += l.find(fragment) != std::string::npos;
  return n;
}

// The fixture brings a world to the point where the scoreboard stands and the gate hammer can be
// taken. Tests then change the scoreboard's fields directly and let the manual clock run, so each
// due time can be checked to the millisecond.
struct Game : ::testing::Test {
  explicit Game(int team = 1)
      : w(PlayWorld::Setup{}.Waves().Before([team](eng::World& world) {
          kvl_gamedata_init(RUQ_GameData, "DefaultSave.dat", "test-key");
          Game_Ctrl* gc = world.First<Game_Ctrl>();
          // Each slot is put in the game state, so the size of the team is set without any
          // network: 1 is a device alone, 2 adds a peer that exists just as an entry.
          gc->team_states.assign(static_cast<std::size_t>(team), TEAM_STATE_GAME);
        })) {
    w.Run(1);
    // The room start has made the scoreboard and its first wave.
    sb = w.scoreboard();
    w.Run(1);
  }
  // The own player takes the hammer; it counts at its next late update.
  void Collect(oHammer* h) { h->_collector_index = 0; }
  oHammer* Hammer() { return w.world.First<oHammer>(); }
  // A hit falls due 500 ms after its hammer is taken, so 600 ms covers the taking frame and the
  // hit.
  void HitGate() {
    Collect(Hammer());
    w.RunFor(600);
  }
  // A hammer aimed by the scoreboard's own rule at the nearest enemy.
  oHammer* AimedHammer() { return dynamic_cast<oHammer*>(sb->SpawnHammer(450, 300)); }
  void HitWithHammer() {
    Collect(AimedHammer());
    w.RunFor(600);
  }
  const eng::Log& log() { return w.world.log(); }
  PlayWorld w;
  // Filled in the constructor's body, since the scoreboard does not exist until the first frame
  // has run. It points into the world held by w and is valid as long as that object is.
  oScoreboard* sb = nullptr;
};

TEST_F(Game, TheGateHitStartsTheTimerPaysWaveZeroAndLoadsWaveOne) {
  ASSERT_NE(sb->_wave_focal_inst, eng::kNoInstance);
  ASSERT_NE(Hammer(), nullptr);
  // The hammer stores its target as an object id, so the instance has to be looked up before the
  // two can be compared.
  EXPECT_EQ(Hammer()->GetTargetId(), find_ruq_obj_id(sb->_wave_focal_inst));
  EXPECT_EQ(sb->GetTimeRemaining(), 30);
  HitGate();
  EXPECT_GT(sb->_game_start, 0);
  EXPECT_EQ(sb->_wave_index, 1);
  // Wave 0 pays 5; the gate, a hazard of threat -1, took 5 away as it burst.
  EXPECT_EQ(sb->_score_earned, 0);
  EXPECT_FALSE(w.world.Exists(sb->_wave_focal_inst));
  EXPECT_TRUE(log().Contains("Spawning 5 tweened coins for wave#0"));
  EXPECT_TRUE(log().Contains("Spawning 3 static coins for wave#0"));
  EXPECT_GE(w.world.Count(oEnemy::StaticType()), 1);
  const auto* spawner = w.world.Find<oSpawner_Hammer>(sb->_wave_hammer_spawner);
  ASSERT_NE(spawner, nullptr);
  // The spawner gets as many hammers as the wave has health, one for each hit needed.
  EXPECT_EQ(spawner->_num_to_spawn.value_or(0), sb->_wave_health);
  EXPECT_EQ(spawner->_intro_time, 4000);
  EXPECT_EQ(spawner->_interval.value_or(0), 2000);
  w.RunFor(1000);
  EXPECT_EQ(sb->GetTimeRemaining(), 29);
}

// Both hammers are taken in the same frame and so fall due together. The scoreboard adds them up
// and reports one progress of 2, which takes the health from 5 to 3.
TEST_F(Game, TwoHammersDueInOneFrameMakeOneWaveProgress) {
  HitGate();
  // Health of 5 keeps the two hits from ending the wave; a new wave would load its own health and
  // hide the result.
  sb->_wave_health = 5;
  const int before = Lines(log(), "====== WaveProgress ======");
  Collect(AimedHammer());
  Collect(AimedHammer());
  w.RunFor(600);
  EXPECT_EQ(Lines(log(), "====== WaveProgress ======"), before + 1);
  EXPECT_TRUE(log().Contains("====== WaveProgress ====== (2"));
  EXPECT_EQ(sb->_wave_health, 3);
}

TEST_F(Game, ClocksComeEveryFiveSecondsOutsideBossModeOneAtATime) {
  HitGate();
  // The five seconds count from this stamp, which moves on to the spawn time when a clock appears.
  // Frames of 10 ms allow the narrow upper bound of 5020.
  const double since = sb->_clock_timestamp;
  while (w.world.Count(oClock::StaticType()) == 0 && w.GameTime() < since + 6000) w.Run(1, 10);
  EXPECT_GE(w.GameTime(), since + 5000);
  EXPECT_LT(w.GameTime(), since + 5020);
  EXPECT_EQ(sb->_clock_timestamp, w.GameTime());
  // A second waits while the first is on the field.
  w.RunFor(5100);
  EXPECT_LE(w.world.Count(oClock::StaticType()), 1);
  // Entering boss mode removes a clock already on the field. The 7000 ms that follow are longer
  // than the 5000 ms interval, so a clock would have come if the rule still ran.
  ASSERT_TRUE(sb->ToggleBossMode(true));
  EXPECT_EQ(w.world.Count(oClock::StaticType()), 0);
  w.RunFor(7000);
  EXPECT_EQ(w.world.Count(oClock::StaticType()), 0);
}

TEST_F(Game, ABossBeatenWithTheThirdHitPaysAndBringsTheLetterHammer) {
  HitGate();
  ASSERT_TRUE(sb->ToggleBossMode(true));
  EXPECT_TRUE(sb->IsInBossMode());
  EXPECT_EQ(sb->GetTheme(), THEME_BOSS);
  EXPECT_TRUE(sb->IsTimerFrozen());
  EXPECT_EQ(sb->_wave_health, 3);
  EXPECT_EQ(sb->_wave_coins, 10);
  EXPECT_EQ(sb->_wave_score, 100);
  ASSERT_EQ(w.world.Count(oEnemy::StaticType()), 1);
  const double wave = sb->_wave_index;
  const double score = sb->_score_earned;
  // Each hammer is aimed, taken and counted before the next one is made, so the health goes 3, 2,
  // 1, 0 in separate steps.
  for (int hit = 0; hit < 3; ++hit) HitWithHammer();
  EXPECT_TRUE(log().Contains("BOSS mode success!"));
  EXPECT_FALSE(sb->IsInBossMode());
  EXPECT_EQ(sb->_boss_index, 1);
  // The success moves the index on by one for the outro, and the letter hammer's hit by one more,
  // hence wave + 2 at the end.
  EXPECT_EQ(sb->_wave_index, wave + 1);
  // The pay and the boss's own fall.
  EXPECT_EQ(sb->_score_earned, score + 100 + 5);
  EXPECT_TRUE(log().Contains("Spawning 10 static coins"));
  // The outro: the theme stays, one letter hammer 1500 ms after the load.
  EXPECT_EQ(sb->GetTheme(), THEME_BOSS);
  EXPECT_EQ(sb->_wave_health, 1);
  EXPECT_EQ(sb->_wave_score, 100);
  const auto* spawner = w.world.Find<oSpawner_Hammer>(sb->_wave_hammer_spawner);
  ASSERT_NE(spawner, nullptr);
  EXPECT_TRUE(spawner->on_demand);
  EXPECT_EQ(spawner->spawn_timestamp.value_or(0), sb->_wave_start + 1500);
  // Types are compared by address, as StaticType returns a reference to the type's own object.
  EXPECT_EQ(spawner->_object_index, &oHammer_BossOutro::StaticType());
  // Its hit brings a normal wave and the normal theme back.
  w.RunFor(1600);
  ASSERT_NE(w.world.First<oHammer_BossOutro>(), nullptr);
  Collect(w.world.First<oHammer_BossOutro>());
  w.RunFor(2100);
  EXPECT_EQ(sb->_wave_index, wave + 2);
  EXPECT_EQ(sb->GetTheme(), THEME_NORMAL);
  EXPECT_FALSE(sb->IsTimerFrozen());
}

// A lost fight skips the outro: theme, timer and spawner are back to normal within the same call.
// The wave index still advances by one, while the score and _boss_index stay as they were.
TEST_F(Game, ALostBossWavePaysNothingAndANormalWaveFollowsAtOnce) {
  HitGate();
  ASSERT_TRUE(sb->ToggleBossMode(true));
  const double wave = sb->_wave_index;
  const double score = sb->_score_earned;
  ASSERT_TRUE(sb->ToggleBossMode(false, false));
  EXPECT_EQ(sb->GetTheme(), THEME_NORMAL);
  EXPECT_FALSE(sb->IsTimerFrozen());
  EXPECT_EQ(sb->_score_earned, score);
  EXPECT_FALSE(log().Contains("Spawning 10 static coins"));
  EXPECT_EQ(sb->_wave_index, wave + 1);
  EXPECT_EQ(sb->_boss_index, 0);
  const auto* spawner = w.world.Find<oSpawner_Hammer>(sb->_wave_hammer_spawner);
  ASSERT_NE(spawner, nullptr);
  EXPECT_FALSE(spawner->on_demand);
  EXPECT_FALSE(sb->ToggleBossMode(false, false));  // already out: a duplicate
  EXPECT_TRUE(log().Contains("Got duplicate boss_mode toggle: 0"));
}

TEST_F(Game, AFourthWaveBringsItsSpecialPickupThreeSecondsAfterItsLoad) {
  HitGate();
  // With two games behind it that had no boss, the fourth wave brings the boss key, and the
  // counter returns to 0.
  w.gc->games_no_boss = 2;
  sb->_wave_index = 3;
  sb->_wave_health = 1;
  // The last point of health goes before the next load: progress of 1 ends wave 3, and NextWave
  // then loads wave 4.
  sb->WaveProgress(1, 0);
  sb->NextWave();
  EXPECT_EQ(sb->_wave_index, 4);
  EXPECT_EQ(sb->_wave_special_item, &oCollectible_BossKey::StaticType());
  EXPECT_EQ(sb->_boss_spawned, 1);
  EXPECT_EQ(w.gc->games_no_boss, 0);
  const double load = sb->_wave_start;
  EXPECT_EQ(sb->_wave_item_time, load + 3000);
  // The two runs bracket the due time: nothing at 2900 ms after the load, one key at 3100 ms.
  w.RunFor(2900);
  EXPECT_EQ(w.world.Count(oCollectible_BossKey::StaticType()), 0);
  w.RunFor(200);
  EXPECT_EQ(w.world.Count(oCollectible_BossKey::StaticType()), 1);
  EXPECT_TRUE(log().Contains("wave special item ================= oCollectible_BossKey"));
}

TEST_F(Game, TheWaveIndexStopsAt255) {
  HitGate();
  sb->_wave_index = 255;
  sb->NextWave();
  EXPECT_EQ(sb->_wave_index, 255);
}

struct TeamGame : Game {
  TeamGame() : Game(2) {}
  // Sets the spawn point's state by hand. The respawn time lies 10 s ahead, far longer than the
  // single frame a case runs, so drifting cannot end in the middle of one; false clears both
  // fields again.
  void Drift(int slot, bool drifting) {
    oPlayerSpawnPoint* p = w.point(slot);
    p->_respawn_timestamp = drifting ? w.GameTime() + 10000 : KVL_NONE;
    p->drift_mode = drifting;
  }
};

// A peer's entry counts when a key is on the field and no fight is on. A peer's failure counts
// when the fight is on and the host's own player is drifting. A peer's success is refused even
// then.
TEST_F(TeamGame, APeersBossModeChangesAreHonouredOnlyAsTheHostsOwnFlowWouldAct) {
  HitGate();
  struct Case {
    const char* name;
    bool in_boss, key_on_field, host_drifts;
    bool on, success;
    double ts_from_now;
    bool honoured;
  };
  const Case cases[] = {
      {"an entry without a boss key", false, false, false, true, true, 0, false},
      {"an entry with a boss key on the field", false, true, false, true, true, 0, true},
      {"an entry stamped in the future", false, true, false, true, true, 60000, true},
      {"an entry in boss mode", true, true, false, true, true, 0, false},
      {"a success from a peer", true, true, true, false, true, 0, false},
      {"a failure while the host's player is up", true, true, false, false, false, 0, false},
      {"a failure with everybody else drifting", true, true, true, false, false, 0, true},
      {"a leave outside boss mode", false, true, true, false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drift(0, false);
    if (c.in_boss != sb->IsInBossMode()) {
      // The call without a time and player is the host's own and needs no key, so it can bring the
      // mode to the case's start whatever the previous case left.
      ASSERT_TRUE(sb->ToggleBossMode(c.in_boss, false));
    }
    // Keys from an earlier case would let a later entry through, so they go before the case places
    // its own.
    w.world.ForEach<oCollectible_BossKey>([&](oCollectible_BossKey* k) { w.world.Destroy(k); });
    if (c.key_on_field) sb->SpawnPassenger(oCollectible_BossKey::StaticType(), w.GameTime());
    Drift(0, c.host_drifts);
    const double now = w.GameTime();
    const double wave = sb->_wave_index;
    // The last two arguments make this a peer's call: its stamp, and slot 1 as its sender.
    EXPECT_EQ(sb->ToggleBossMode(c.on, c.success, now + c.ts_from_now, 1.0), c.honoured);
    // A refused call must leave the mode as the case set it up.
    EXPECT_EQ(sb->IsInBossMode(), c.honoured ? c.on : c.in_boss);
    if (c.honoured && c.on) {
      EXPECT_EQ(sb->_boss_timestamp, now);  // never ahead of the host
      EXPECT_EQ(sb->_wave_index, wave + 1);
    }
    w.Run(1);
  }
}

// A hit belongs to the wave in which its hammer was taken. The wave ends while the hit is still
// queued, and the 700 ms run passes its due time, so a hit charged to the new wave would show in
// its health.
TEST_F(Game, AHitInFlightWhenItsWaveEndsCountsNothingAgainstTheNext) {
  HitGate();
  struct Case {
    const char* name;
    bool boss_key;  // else a wave clear
  };
  const Case cases[] = {{"a boss key", true}, {"a wave clear", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Collect(AimedHammer());
    w.Run(2);  // taken: its hit is due 500 ms after
    ASSERT_EQ(sb->_wave_prog_records.size(), 1u);
    const double wave = sb->_wave_index;
    if (c.boss_key) {
      ASSERT_TRUE(sb->ToggleBossMode(true));
    } else {
      sb->ClearWave(0, w.GameTime());
    }
    ASSERT_EQ(sb->_wave_index, wave + 1);
    const double health = sb->_wave_health;
    w.RunFor(700);
    EXPECT_EQ(sb->_wave_health, health);
    EXPECT_EQ(sb->_wave_index, wave + 1);
    // A lost fight brings the next normal wave.
    if (sb->IsInBossMode()) {
      ASSERT_TRUE(sb->ToggleBossMode(false, false));
    }
  }
}

TEST_F(Game, AHammerCountsOnceAndOneHitWhateverTheMessageSays) {
  HitGate();
  // Ten points of health leave room to see a wrong count: one hit gives 9, a second record would
  // give 8.
  sb->_wave_health = 10;
  oHammer* h = AimedHammer();
  const double id = h->_obj_id;
  const double now = w.GameTime();
  struct Case {
    const char* name;
    double hits, ts_from_now, player;
    std::size_t queued;
  };
  const Case cases[] = {
      {"a damage byte of 255", 255, 60000, 1, 1},
      {"the same message again", 1, 0, 1, 1},
      {"the host's own slot for it", 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sb->EnqueueProgress(id, c.hits, now + c.ts_from_now, c.player);
    ASSERT_EQ(sb->_wave_prog_records.size(), c.queued);
    EXPECT_EQ(sb->_wave_prog_records.front()._v, 1);
    // The stamp 60000 ms ahead is cut to the host's time before the 500 ms delay is added, so a
    // peer cannot postpone the hit.
    EXPECT_EQ(sb->_wave_prog_records.front()._t, now + 500);
  }
  w.RunFor(600);
  EXPECT_EQ(sb->_wave_health, 9);
}

}  // namespace
