// The scoreboard of one game on a manual clock: the play timer, coin claims
// and their commitment, the score and best score, identifiers, and the
// client copy's apply rules.
#include "flow/oScoreboard.h"

#include <gtest/gtest.h>

#include "core/RUQ_GameData.h"
#include "core/kvl_gamedata.h"
#include "flow/hud_calls.h"
#include "objects/oCoin.h"
#include "services/progress_record.h"
#include "support/play_world.h"

namespace {

// Each test gets its own world and scoreboard. The board is fetched only after the first step, and
// tests set its fields directly to reach a state without playing up to it.
struct Board : ::testing::Test {
  Board()
      : w(PlayWorld::Setup{}.Before(
            [](eng::World&) { kvl_gamedata_init(RUQ_GameData, "DefaultSave.dat", "test-key"); })) {
    w.Run(1);  // the team is in: the clock starts
    sb = w.scoreboard();
    // Tests compare SavedCoins() with exact totals, so the saved count has to start from zero.
    eng::Value rec = progress_record();
    rec.Set("coins", 0.0);
  }
  double SavedCoins() const { return progress_number("coins"); }
  // The identifier comes from the board's own counter, so coins made here differ in the number by
  // which a claim names them.
  oCoin* Coin() {
    auto* c = w.world.CreateOnLayer<oCoin>(100, 100, "Instances");
    c->_obj_id = sb->NewObjectId();
    return c;
  }
  PlayWorld w;
  oScoreboard* sb = nullptr;
};

TEST_F(Board, TheTimerWaitsForTheGateThenCountsDownAndStandsStillWhileFrozen) {
  w.RunFor(46000, 100);
  EXPECT_EQ(sb->GetTimeRemaining(), 30);  // no gate hit yet
  struct Case {
    double after_hit;
    double shown;
  };
  const Case cases[] = {{0, 30}, {500, 30}, {1000, 29}, {29500, 1}, {30000, 0}, {45000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after_hit);
    // Moving the start back stands in for waiting. Part seconds round up: 500 ms after the hit
    // leaves 29.5 and shows 30, 29500 ms leaves 0.5 and shows 1, and past 30000 ms the value stays
    // at 0.
    sb->_game_start = w.GameTime() - c.after_hit;
    EXPECT_EQ(sb->GetTimeRemaining(), c.shown);
  }
}

TEST_F(Board, AFreezeAddsItsSpanAndShowsTheSameTimeOnBothSides) {
  sb->_clock_interval = 1e9;  // no clock to collect meanwhile
  w.RunFor(1000);
  sb->_game_start = w.GameTime();
  w.RunFor(5300);
  // About 5.3 of 30 seconds are used, so 25 is showing. If the 12 frozen seconds were not added
  // back, the display would drop to 13 after the unfreeze.
  const double before = sb->GetTimeRemaining();
  sb->FreezeTimer();
  w.RunFor(12000);
  EXPECT_EQ(sb->GetTimeRemaining(), before);
  sb->UnfreezeTimer();
  // The frozen total is kept in seconds, though the game clock runs in milliseconds.
  EXPECT_NEAR(sb->_frozen_total, 12, 0.02);
  EXPECT_EQ(sb->GetTimeRemaining(), before);
  EXPECT_TRUE(w.world.log().Contains("Freezing Timeline"));
  EXPECT_TRUE(w.world.log().Contains("Unfreezing Timeline"));
}

TEST_F(Board, CoinClaimsAreArbitratedInTheirOrder) {
  w.RunFor(5000);
  const double now = w.GameTime();
  oCoin* a = Coin();
  oCoin* b = Coin();
  const double a_id = a->_obj_id, b_id = b->_obj_id;
  struct Case {
    const char* name;
    double coin;
    double time;
    bool accepted;
    std::size_t waiting;
  };
  // The rows build on one another: the second claim fails because the first took the coin, and
  // waiting counts the claims accepted so far.
  const Case cases[] = {
      {"an unknown coin", 999, now, false, 0},
      {"the first claim on a coin", a_id, now - 50, true, 1},
      {"a second claim on it: the coin is gone", a_id, now - 60, false, 1},
      {"a claim from the future counts from now", b_id, now + 60000, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sb->TryAddScoreRecord({c.time, 1, c.coin}), c.accepted);
    EXPECT_EQ(sb->_score_records.size(), c.waiting);
  }
  // The claim stamped a minute ahead is stored with the current time. Otherwise it would not come
  // due until that minute had passed.
  EXPECT_EQ(sb->_score_records.back().timestamp, now);
  // The coin goes as soon as its claim is accepted, while the claim itself is still waiting to be
  // counted.
  EXPECT_FALSE(w.world.Exists(a->id()));
  // Both commit 200 ms after their times, and later claims still count.
  w.RunFor(250, 1);
  // The claims were stamped now - 50 and now, so they come due at now + 150 and now + 200, both
  // within the 250 ms run.
  EXPECT_TRUE(sb->_score_records.empty());
  EXPECT_EQ(sb->_coins_collected, 2);
  EXPECT_EQ(SavedCoins(), 2);
  // A committed time ahead of the clock would make later honest claims look late, as they are
  // measured against this value.
  EXPECT_LE(sb->_score_timestamp, w.GameTime());
  EXPECT_TRUE(sb->TryAddScoreRecord({w.GameTime(), 2, Coin()->_obj_id}));
}

TEST_F(Board, AClaimNotLaterThanTheNewestCommittedOneCountsAtOnce) {
  w.RunFor(5000);
  oCoin* late = Coin();
  w.RunFor(100);
  ASSERT_TRUE(sb->TryAddScoreRecord({w.GameTime(), 1, Coin()->_obj_id}));
  w.RunFor(300);
  // A time equal to the newest committed one already counts as late. No step runs between this
  // claim and the checks below, so the coin must be counted inside the call.
  EXPECT_TRUE(sb->TryAddScoreRecord({sb->_score_timestamp, 2, late->_obj_id}));
  EXPECT_FALSE(w.world.Exists(late->id()));
  EXPECT_TRUE(sb->_score_records.empty());
  EXPECT_EQ(sb->_coins_collected, 2);
  EXPECT_EQ(SavedCoins(), 2);
}

// Once the game is over its clock stands still, so no claim would come due:
// those still waiting, and those a client still playing sends after it,
// count at once.
TEST_F(Board, ClaimsCountAtOnceOnceTheGameIsOver) {
  w.RunFor(5000);
  ASSERT_TRUE(sb->TryAddScoreRecord({w.GameTime(), 1, Coin()->_obj_id}));
  sb->_game_start = 100;
  sb->_game_end = w.GameTime();
  sb->ToggleTimeline(false, true);
  w.Run(1);
  EXPECT_TRUE(sb->_score_records.empty());
  EXPECT_EQ(sb->_coins_collected, 1);
  // This claim is stamped 300 ms ahead, yet a single step is enough for it to count.
  ASSERT_TRUE(sb->TryAddScoreRecord({w.GameTime() + 300, 2, Coin()->_obj_id}));
  w.Run(1);
  EXPECT_EQ(sb->_coins_collected, 2);
  EXPECT_EQ(SavedCoins(), 2);
}

TEST_F(Board, AClaimCommitsAtTheFirstLateUpdateTwoHundredMsOnAndPast128AtOnce) {
  w.RunFor(5000);
  const double t = w.GameTime();
  ASSERT_TRUE(sb->TryAddScoreRecord({t, 1, Coin()->_obj_id}));
  double before = t;
  // The limit of t + 1000 ends the loop if the claim never commits. On a normal exit, before holds
  // the clock ahead of the committing step, so the two checks below pin the commit to the first
  // step that reaches t + 200.
  while (sb->_coins_collected == 0 && w.GameTime() < t + 1000) {
    before = w.GameTime();
    w.Run(1, 1);
  }
  EXPECT_LT(before, t + 200);
  EXPECT_GE(w.GameTime(), t + 200);

  std::vector<double> coins;
  for (int i = 0; i < 130; ++i) coins.push_back(Coin()->_obj_id);
  w.RunFor(50, 1);
  const double now = w.GameTime();
  for (int i = 0; i < 130; ++i) {
    // Claims arrive newest first, 0.001 ms apart, so the oldest are the last two added, i = 128
    // and i = 129.
    ASSERT_TRUE(sb->TryAddScoreRecord({now - i * 0.001, 1, coins[static_cast<std::size_t>(i)]}));
  }
  w.Run(1, 1);
  // None of the 130 claims is 200 ms old, so only the limit of 128 can commit any. The two oldest
  // go, which with the earlier coin makes 3, and the committed time is that of i = 128, the newer
  // of the pair.
  EXPECT_EQ(sb->_coins_collected, 3);
  EXPECT_EQ(sb->_score_records.size(), 128u);
  EXPECT_EQ(sb->_score_timestamp, now - 128 * 0.001);
}

TEST_F(Board, APositiveScorePunchesAndEveryPassOfTheBestPostsAndSaves) {
  int punches = 0, records = 0;
  auto& hud = w.world.Get<HudCalls>();
  hud.ScoreDoPunch = [&] { ++punches; };
  hud.NewRecordShow = [&] { ++records; };
  sb->_game_players = 2;
  // Best scores are kept by number of players, less one: two players use entry 1, which starts at
  // 10. Entry 0 must still be 0 at the end.
  set_progress_entry("hiscore", 1, 10, kHiscoreSlots, 0);
  struct Case {
    double add;
    double score;
    int punches;
    double best;
  };
  // Scores add up from row to row. The best moves only when passed, at 11 and again at 12, and the
  // fall to 0 leaves it at 12.
  const Case cases[] = {{5, 5, 1, 10},  {0, 5, 1, 10},  {-3, 2, 1, 10},
                        {9, 11, 2, 11}, {1, 12, 3, 12}, {-12, 0, 3, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.add);
    sb->AddScore(c.add);
    EXPECT_EQ(sb->_score_earned, c.score);
    EXPECT_EQ(punches, c.punches);
    EXPECT_EQ(progress_entry("hiscore", 1, 0), c.best);
  }
  EXPECT_EQ(records, 2);
  EXPECT_EQ(progress_entry("hiscore", 0, 0), 0);
}

TEST_F(Board, IdentifiersRunFromOneTo65535AndRoundAgain) {
  sb->next_object_id = 65534;
  EXPECT_EQ(sb->NewObjectId(), 65534);
  EXPECT_EQ(sb->NewObjectId(), 65535);
  // The count wraps to 1, so 0 is not handed out.
  EXPECT_EQ(sb->NewObjectId(), 1);
}

TEST_F(Board, TheClientCopyAppliesTheHostsStateSlotBySlot) {
  auto apply = [&](std::vector<double> v) {
    EntityState st;
    st.state_values = std::move(v);
    sb->EntityApply(st, 0);
  };
  sb->_time_start = 5000;  // started here, a little after the host
  sb->_time_total = 35;    // a clock collected here already counts
  struct Case {
    const char* name;
    double coins;
    double saved;
  };
  // Only a rise reaches the saved coins: going from 10 to 13 adds three, while the fall to 12
  // changes the shown count and leaves 13 saved.
  const Case cases[] = {{"10 coins", 10, 10}, {"13: three more", 13, 13}, {"back to 12", 12, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    apply({4000, 30, 0, c.coins, 2, 40, 0, 9, 0});
    EXPECT_EQ(sb->_coins_collected, c.coins);
    EXPECT_EQ(SavedCoins(), c.saved);
  }
  // The first state replaces the local start of 5000 even though 4000 is earlier. After that only
  // a later start is taken, so 3000 is ignored and 6000 accepted.
  EXPECT_EQ(sb->_time_start, 4000) << "the host's start is the game's";
  apply({3000, 30, 0, 12, 2, 40, 0, 9, 0});
  EXPECT_EQ(sb->_time_start, 4000) << "an older start does not come back";
  // The total only grows here: the host's 30 does not undo the 35 reached locally, but 40 replaces
  // it.
  EXPECT_EQ(sb->_time_total, 35);
  EXPECT_EQ(sb->_wave_index, 2);
  EXPECT_EQ(sb->_score_earned, 40);
  EXPECT_EQ(sb->GetBossLetter(), 9);
  apply({6000, 40, 1234, 12, 3, 40, 0, 0, 0});
  EXPECT_EQ(sb->_time_start, 6000);
  EXPECT_EQ(sb->_time_total, 40);
  EXPECT_EQ(sb->_game_start, 1234);
  EXPECT_EQ(sb->GetBossLetter(), 0);
  // A short list is dropped whole, not applied as far as it goes.
  apply({1, 2, 3});  // too short: nothing
  EXPECT_EQ(sb->_wave_index, 3);
}

TEST_F(Board, TheSnapshotCarriesTheNineValues) {
  sb->_coins_collected = 70000;  // beyond 16 bits: held
  sb->_wave_index = 4;
  sb->SetBossLetter(12);
  EntityState st;
  sb->EntitySnapshot(st);
  ASSERT_EQ(st.state_values.size(), 9u);
  // Cut down to 16 bits, 70000 would read as 4464, so the value stops at the largest that fits.
  EXPECT_EQ(st.state_values[3], 65535);
  EXPECT_EQ(st.state_values[4], 4);
  EXPECT_EQ(st.state_values[7], 12);
}

}  // namespace
