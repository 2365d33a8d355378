/*
 * Checks how steps towards achievements and scores for leaderboards get from the game's calls into
 * the player's record and out to the service. A step call holds the value between what is saved
 * and the goal, stores it, posts the percentage under the configured identifier and returns
 * whether the goal is reached. Posts are gathered in the world's achievements and scores lists,
 * while the record is read back through Steps or compared as JSON. Each test, and each case in a
 * table, starts a world of its own, so saved steps don't carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "feed_support.h"
#include "services/kvl_achievements.h"
#include "support/progress_world.h"

namespace {

using Post = std::pair<std::string, double>;

struct Achievements : ProgressWorld {
  Data_Ctrl* dc = Start();
  double Steps(int i) { return Record().Get("achievement_steps").At(i).AsNumber(); }
};

TEST(Achievements, AGameOverWithScore250) {
  Achievements w;
  EXPECT_TRUE(kvl_ach_set_step(ACH_SCORE_100, 250));
  EXPECT_TRUE(kvl_ach_set_step(ACH_SCORE_200, 250));
  EXPECT_FALSE(kvl_ach_set_step(ACH_SCORE_500, 250));
  // One score feeds three goals: 250 is cut to 100 and to 200 for the first two and stored whole
  // for the third, where it makes 50 percent of 500.
  EXPECT_EQ(
      w.achievements,
      (std::vector<Post>{{"ach_score_100", 100}, {"ach_score_200", 100}, {"ach_score_500", 50}}));
  EXPECT_EQ(Json(w.Record().Get("achievement_steps")), "[100,200,250,0,0,0,0,0,0,0,0]");
}

TEST(Achievements, StepsNeverGoBackNorPassTheGoal) {
  struct Case {
    const char* name;
    int index;
    eng::Value saved;
    double steps;
    bool unlocked;
    double percent, stored;
  };
  // The saved value is brought into range before the new one is compared with it: 900 falls to the
  // goal of 100, -50 rises to 0 so that 3 gets through, and the text "5" counts as 0, so 1 is
  // stored. A goal of 0 gives 100 percent without a division.
  const Case cases[] = {
      {"lower score keeps the steps", 0, 90, 80, false, 90, 90},
      {"goal reached", 0, 90, 100, true, 100, 100},
      {"above the goal", 3, 100, 9000, true, 100, 5000},
      {"saved above the goal", 0, 900, 50, true, 100, 100},
      {"saved below zero", 5, -50, 3, false, 10, 3},
      {"saved as a text", 7, "5", 1, false, 14, 1},
      {"goal 0 unlocks at once", 4, 0, 0, true, 100, 0},
      {"goal 0 whatever is passed", 8, 0, -5, true, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Achievements w;
    // Written straight into the record, as a call would refuse to store values such as -50 or a
    // text.
    w.Record().Get("achievement_steps").AsArray()->at(c.index) = c.saved;
    EXPECT_EQ(kvl_ach_set_step(c.index, c.steps), c.unlocked);
    ASSERT_EQ(w.achievements.size(), 1u);
    EXPECT_EQ(w.achievements[0].second, c.percent);
    EXPECT_EQ(w.Steps(c.index), c.stored);
  }
}

TEST(Achievements, IncreasesAndIndicesOutOfRange) {
  Achievements w;
  EXPECT_FALSE(kvl_ach_inc_step(ACH_COINS_TOTAL, 0));
  EXPECT_FALSE(kvl_ach_inc_step(ACH_COINS_TOTAL, -3));
  EXPECT_TRUE(w.achievements.empty());
  // 250 steps make 5 percent, and the second call adds to the first: 500 steps, 10 percent.
  EXPECT_FALSE(kvl_ach_inc_step(ACH_COINS_TOTAL, 250));
  EXPECT_FALSE(kvl_ach_inc_step(ACH_COINS_TOTAL, 250));
  EXPECT_EQ(w.achievements, (std::vector<Post>{{"ach_coins_total", 5}, {"ach_coins_total", 10}}));
  EXPECT_EQ(w.Steps(ACH_COINS_TOTAL), 500);
  // Valid indices are 0 to 10 for achievements and 0 to 3 for leaderboards. Comparing the whole
  // record shows that a wrong index writes nowhere, not even to a neighbour.
  const std::string before = Json(w.Record());
  EXPECT_FALSE(kvl_ach_set_step(11, 5));
  EXPECT_FALSE(kvl_ach_set_step(-1, 5));
  EXPECT_FALSE(kvl_ach_inc_step(11, 5));
  kvl_lb_post_score(4, 100);
  kvl_lb_post_score(-1, 100);
  EXPECT_EQ(Json(w.Record()), before);
  EXPECT_EQ(w.achievements.size(), 2u);
  EXPECT_TRUE(w.scores.empty());
  kvl_lb_post_score(0, 120);
  kvl_lb_post_score(3, 900);
  EXPECT_EQ(w.scores, (std::vector<Post>{{"lb_players_1", 120}, {"lb_players_4", 900}}));
}

TEST(Achievements, IdentifiersAreSettingsAndScreensOpen) {
  Achievements w;
  w.world.Get<kvl_gs_ids>().ach_ids[ACH_COOP_GAME] = "CgkIcoop";
  w.world.Get<kvl_gs_ids>().leaderboard_ids[1] = "CgkIlb2";
  kvl_ach_inc_step(ACH_COOP_GAME, 1);
  kvl_lb_post_score(1, 7);
  EXPECT_EQ(w.achievements, (std::vector<Post>{{"CgkIcoop", 100}}));
  EXPECT_EQ(w.scores, (std::vector<Post>{{"CgkIlb2", 7}}));
  int shown = 0;
  // The screens add 1 and 10, so 11 means that each opened exactly once.
  w.world.Get<ServiceLinks>().show_achievements = [&] { shown += 1; };
  w.world.Get<ServiceLinks>().show_leaderboards = [&] { shown += 10; };
  kvl_ach_show();
  kvl_lb_show();
  EXPECT_EQ(shown, 11);
  // Without a manager the steps still reach the record.
  w.world.Get<ServiceLinks>() = ServiceLinks{};
  kvl_ach_set_step(ACH_LOTTERY_DRAWS, 3);
  kvl_ach_show();
  EXPECT_EQ(w.Steps(ACH_LOTTERY_DRAWS), 3);
}

}  // namespace
