// Every player keeps the team's best: after a team game each device's saved
// record holds the team's score as its best of that team size, posted to
// that team size's leaderboard and shown as a new record on each device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/hud_calls.h"
#include "hostiles/oHammer.h"
#include "services/kvl_achievements.h"
#include "services/progress_record.h"
#include "services/service_links.h"
#include "support/lobby_net.h"

namespace {

TEST(TeamBest, AfterATeamGameEveryDeviceHoldsTheTeamsScoreAsItsBest) {
  LobbyNet n(2);
  n.FormTeam();
  n.StartFromHost();
  struct Seen {
    std::vector<std::string> boards;
    std::vector<double> posts;
    int labels = 0;
  };
  std::vector<Seen> seen(2);
  for (int i : {0, 1}) {
    LobbyNet::Device& d = n.dev(i);
    ASSERT_EQ(d.world().room(), Game);
    n.On(d, [&] {
      Seen* s = &seen[static_cast<std::size_t>(i)];
      service_links().post_leaderboard_score = [s](const std::string& id, double score) {
        s->boards.push_back(id);
        s->posts.push_back(score);
      };
      d.world().Get<HudCalls>().NewRecordShow = [s] { ++s->labels; };
    });
  }
  // The host's player takes every hammer that comes until the team has
  // scored (the gate's hit alone scores nothing); then the timer runs out.
  oScoreboard* host_sb = n.host().world().Last<oScoreboard>();
  host_sb->_clock_interval = 1e9;  // no clock lengthens this game
  for (int step = 0; step < 100 && host_sb->_score_earned <= 0; ++step) {
    n.On(n.host(), [&] {
      for (oHammer* h : n.host().world().All<oHammer>()) h->_collector_index = 0;
    });
    n.Run(200);
  }
  n.Run(35000);
  const double score = n.host().world().Last<oScoreboard>()->_score_earned;
  ASSERT_GT(score, 0);
  for (int i : {0, 1}) {
    SCOPED_TRACE(i == 0 ? "the host" : "the client");
    LobbyNet::Device& d = n.dev(i);
    EXPECT_TRUE(d.gc().IsGameOver());
    EXPECT_EQ(d.world().Last<oScoreboard>()->_score_earned, score);
    n.On(d, [&] {
      const std::vector<double> best{
          progress_entry("hiscore", 0, -1), progress_entry("hiscore", 1, -1),
          progress_entry("hiscore", 2, -1), progress_entry("hiscore", 3, -1)};
      EXPECT_EQ(best, (std::vector<double>{0, score, 0, 0}));
    });
    const Seen& s = seen[static_cast<std::size_t>(i)];
    ASSERT_FALSE(s.posts.empty());
    EXPECT_EQ(s.posts.back(), score);
    EXPECT_EQ(s.boards.back(), kvl_gs_ids{}.leaderboard_ids[LB_PLAYERS_2]);
    EXPECT_GE(s.labels, 1);
  }
}

}  // namespace
