/*
 * Covers network time, the flush request, the game clock and the list statistics. Network time is
 * the world's local clock plus, while a client link is active, that link's offset and ping; the
 * game clock measures its running spans in network time. The local clock moves only when a test
 * advances it, so expected times are exact sums. Clock and flush state belong to a world, and
 * calls without a world argument use the one in scope.
 */
#include "net/knet_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/world.h"
#include "net/knet_list_stats.h"
#include "net/oknet_game.h"

namespace {

class ClockTest : public testing::Test {
 protected:
  ClockTest() : scope_(world_) {}
  // The cast is unchecked and relies on a new world having a ManualClock.
  eng::ManualClock& local() { return static_cast<eng::ManualClock&>(world_.clock()); }
  // Returns the world's own record by reference, so what a test writes here is what
  // knet_current_time reads next.
  KnetClientClock& client() { return world_.Get<KnetClientClock>(); }

  eng::World world_;
  eng::World::Scope scope_;
};

TEST_F(ClockTest, NetworkTimeIsTheLocalClockUntilAClientLinkCorrectsIt) {
  local().AdvanceMs(1234.4);
  EXPECT_EQ(knet_current_time(), 1234);
  // A link that has no time answer yet changes nothing.
  client().active = true;
  EXPECT_EQ(knet_current_time(), 1234);

  client().game_time_offset = 5000;
  client().game_ping = 20.3;
  EXPECT_EQ(knet_current_time(), 6255);  // 1234.4 + 5020.3, rounded
  // A new sample may move network time backwards, without smoothing.
  client().game_time_offset = -1000;
  client().game_ping = 10;
  // 1234.4 - 1000 + 10 = 244.4, rounded to 244.
  EXPECT_EQ(knet_current_time(), 244);

  // The link gone: the device reads its own clock again.
  client().active = false;
  EXPECT_EQ(knet_current_time(), 1234);
}

// Taking the flush reads the request and clears it, so a second take without a new request gives
// false.
TEST_F(ClockTest, FlushIsTakenOnceByTheSendPass) {
  EXPECT_FALSE(knet_take_flush(world_));
  knet_flush();
  knet_flush();  // two requests before a pass are one
  EXPECT_TRUE(knet_take_flush(world_));
  EXPECT_FALSE(knet_take_flush(world_));
  // Each device flushes its own send pass.
  eng::World other;
  // Names its world, while the calls above went to the one in scope. The request must not show up
  // in world_.
  knet_flush(other);
  EXPECT_FALSE(knet_take_flush(world_));
  EXPECT_TRUE(knet_take_flush(other));
}

TEST_F(ClockTest, GameTimeWithoutAClockIsTheDefaultOrNone) {
  // Without a game clock and without a default there is no number to give, so the result is empty
  // and not 0.
  EXPECT_EQ(knet_game_time(), std::nullopt);
  EXPECT_EQ(knet_game_time(0), 0);
  EXPECT_EQ(knet_game_time(-4), -4);

  // A clock that exists but never started gives 0, not the default.
  world_.Create<oknet_game>();
  EXPECT_EQ(knet_game_time(), 0.0);
  EXPECT_EQ(knet_game_time(-4), 0);
}

// Elapsed time is what earlier runs added up plus the time since _time_start. Started at 1000 and
// paused at 1250, the clock holds 250 through the 5000 ms pause; resumed at 6250 and read 100 ms
// later, it gives 250 + 100 = 350.
TEST_F(ClockTest, GameTimeLeavesPausedSpansOut) {
  auto* game = world_.Create<oknet_game>();
  local().AdvanceMs(1000);
  EXPECT_FALSE(game->ToggleTimeline(true));  // not started, not forced
  EXPECT_FALSE(game->IsGameStarted());
  EXPECT_TRUE(game->ToggleTimeline(true, false));  // any second argument forces
  EXPECT_TRUE(game->IsGameStarted());
  EXPECT_TRUE(game->IsGameRunning());

  local().AdvanceMs(250);
  EXPECT_EQ(game->GetGameTime(), 250);
  EXPECT_TRUE(game->ToggleTimeline(false));
  EXPECT_FALSE(game->IsGameRunning());
  local().AdvanceMs(5000);
  EXPECT_FALSE(game->ToggleTimeline(false));  // already paused
  EXPECT_EQ(game->GetGameTime(), 250);
  EXPECT_TRUE(game->ToggleTimeline(true));
  // Resuming sets the start to the present moment, 1000 + 250 + 5000, which is what leaves the
  // pause out.
  EXPECT_EQ(game->_time_start, 6250);
  local().AdvanceMs(100);
  EXPECT_EQ(knet_game_time(), 350.0);
  EXPECT_FALSE(game->ToggleTimeline(true));  // already running
  EXPECT_EQ(knet_game_time(0), 350);
}

// A running clock is not shielded from corrections. It started at 1000 and the local clock is at
// 1500, so an offset of 200 gives 1700 - 1000 = 700, and one of -300 gives 1200 - 1000 = 200. Game
// time can therefore step backwards.
TEST_F(ClockTest, GameTimeFollowsJumpsOfNetworkTime) {
  auto* game = world_.Create<oknet_game>();
  local().AdvanceMs(1000);
  game->ToggleTimeline(true, true);
  local().AdvanceMs(500);
  client().active = true;
  client().game_time_offset = 200;
  EXPECT_EQ(game->GetGameTime(), 700);
  client().game_time_offset = -300;
  EXPECT_EQ(game->GetGameTime(), 200);
}

TEST_F(ClockTest, TheLastGameClockIsRead) {
  auto* first = world_.Create<oknet_game>();
  local().AdvanceMs(10);
  first->ToggleTimeline(true, true);
  auto* second = world_.Create<oknet_game>();  // never started
  local().AdvanceMs(90);
  // Asked directly, the first clock still counts, from 10 to 100. The free function reads the
  // newest clock, which was never started, so it gives 0 and not its default.
  EXPECT_EQ(first->GetGameTime(), 90);
  EXPECT_EQ(knet_game_time(-4), 0);
  // Within the same frame, the clock found is kept only while it lives.
  world_.Destroy(second);
  EXPECT_EQ(knet_game_time(-4), 90);
}

// Runs each starting state against each request. The result is true only when the call changed the
// running state, and forcing makes a difference in one place only: the first start.
TEST_F(ClockTest, ToggleTransitions) {
  enum class From { kNeverStarted, kRunning, kPaused };
  struct Case {
    const char* name;
    From from;
    bool enabled;
    bool forced;
    bool result;
    bool started_after;
    bool running_after;
  };
  const Case cases[] = {
      {"start forced", From::kNeverStarted, true, true, true, true, true},
      {"start unforced", From::kNeverStarted, true, false, false, false, false},
      {"pause unforced before start", From::kNeverStarted, false, false, false, false, false},
      {"pause forced before start", From::kNeverStarted, false, true, false, false, false},
      {"pause", From::kRunning, false, false, true, true, false},
      {"pause forced (game over)", From::kRunning, false, true, true, true, false},
      {"resume", From::kPaused, true, false, true, true, true},
      {"resume forced", From::kPaused, true, true, true, true, true},
      {"run while running", From::kRunning, true, false, false, true, true},
      {"run forced while running", From::kRunning, true, true, false, true, true},
      {"pause while paused", From::kPaused, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* game = world_.Create<oknet_game>();
    local().AdvanceMs(100);
    // Brings the new clock to its starting state. The first start has to be forced, or it would be
    // refused; a paused clock is one started and then paused.
    if (c.from != From::kNeverStarted) {
      ASSERT_TRUE(game->ToggleTimeline(true, true));
    }
    if (c.from == From::kPaused) {
      ASSERT_TRUE(game->ToggleTimeline(false));
    }
    local().AdvanceMs(100);
    // The unforced case must leave the second argument out, because passing even false there
    // counts as forcing.
    const bool result =
        c.forced ? game->ToggleTimeline(c.enabled, true) : game->ToggleTimeline(c.enabled);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(game->IsGameStarted(), c.started_after);
    EXPECT_EQ(game->IsGameRunning(), c.running_after);
    world_.Destroy(game);
  }
}

// An even count gives the mean of the two middle values: 1, 3, 5, 9 gives (3 + 5) / 2 = 4. Unless
// told that the list is sorted, the function sorts the caller's list in place, which the last
// column checks.
TEST(ListStats, Median) {
  struct Case {
    std::vector<double> list;
    bool sorted;
    std::optional<double> expected;
    std::vector<double> after;
  };
  const Case cases[] = {
      {{3, 1, 2}, false, 2, {1, 2, 3}},
      {{4, 1}, false, 2.5, {1, 4}},
      {{7}, false, 7, {7}},
      {{5, 1, 9, 3}, false, 4, {1, 3, 5, 9}},
      // Taken as sorted: the middle as it stands, the order untouched.
      {{3, 1, 2}, true, 1, {3, 1, 2}},
      {{}, false, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.list));
    // A copy, since the call may reorder the list and the case is const.
    std::vector<double> list = c.list;
    EXPECT_EQ(list_median(&list, c.sorted), c.expected);
    EXPECT_EQ(list, c.after);
  }
  // A null list is answered like an empty one.
  EXPECT_EQ(list_median(nullptr, false), std::nullopt);
}

// The spread is the square root of the summed squared distances from the mean. For -10, 10, 30 the
// mean is 10, so it is sqrt(400 + 0 + 400), about 28.28.
TEST(ListStats, AverageAndSpread) {
  struct Case {
    std::vector<double> list;
    std::optional<double> average;
    std::optional<double> spread;
  };
  // The spread is not divided by the count.
  const Case cases[] = {
      {{1, 3}, 2, 1.4142135623730951},           {{5}, 5, 0},
      {{2, 2, 2, 2, 8}, 3.2, 5.366563145999495}, {{-10, 10, 30}, 10, 28.284271247461902},
      {{}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.list));
    const std::optional<double> average = list_average(&c.list);
    const std::optional<double> spread = list_stddev(&c.list);
    // Both presence checks are ASSERTs, so the expected values are dereferenced below only when
    // they exist.
    ASSERT_EQ(average.has_value(), c.average.has_value());
    ASSERT_EQ(spread.has_value(), c.spread.has_value());
    if (average) {
      EXPECT_DOUBLE_EQ(*average, *c.average);
    }
    if (spread) {
      EXPECT_DOUBLE_EQ(*spread, *c.spread);
    }
  }
  EXPECT_EQ(list_average(nullptr), std::nullopt);
  EXPECT_EQ(list_stddev(nullptr), std::nullopt);
}

TEST(ListStats, SpreadAroundAGivenMean) {
  const std::vector<double> list = {1, 3};
  EXPECT_DOUBLE_EQ(*list_stddev(&list, 0.0), 3.1622776601683795);  // sqrt(1 + 9)
  // An empty mean passed on purpose gives no result. It is not the same as leaving the argument
  // out, which makes the function work out the mean itself.
  EXPECT_EQ(list_stddev(&list, std::nullopt), std::nullopt);
  const std::vector<double> empty;
  // A given mean doesn't help an empty list: there is still no spread, not 0.
  EXPECT_EQ(list_stddev(&empty, 1.0), std::nullopt);
}

}  // namespace
