// Join requests on the simulated network as players meet them: several
// phones asking one host at once whatever screen it is on, a joiner that
// waits in vain, and a listener that strangers have filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/lobby_net.h"
#include "ui/coop_links.h"
#include "ui/ui_screen_fn.h"

namespace {

constexpr const char* kJoinWindow = "May_I_Join_U";

// The join requests the host has heard so far.
int JoinsHeard(LobbyNet::Device& host) {
  return static_cast<int>(std::count_if(
      host.heard->heard.begin(), host.heard->heard.end(), [](const HeardEvent& h) {
        return h.on_server && h.id == KNET_OPERATION && h.code == KNET_OP_JOIN;
      }));
}

// The answers a joiner got to its request.
std::vector<std::vector<double>> Answers(LobbyNet::Device& d) {
  std::vector<std::vector<double>> out;
  for (const HeardEvent& h : d.heard->heard) {
    if (!h.on_server && h.id == KNET_OP_RESULT && h.code == KNET_OP_RESULT_JOIN) {
      out.push_back(h.values);
    }
  }
  return out;
}

// Frames until the host hears a new join request; how many came in that
// frame (0 when none came).
int RunUntilJoinsArrive(LobbyNet& n, int limit = 120) {
  const int before = JoinsHeard(n.host());
  for (int k = 0; k < limit && JoinsHeard(n.host()) == before; ++k) n.Run(1000.0 / 60);
  return JoinsHeard(n.host()) - before;
}

// The host's player taps accept in every join window as it shows.
void AcceptAsShown(LobbyNet& n, double ms) {
  const double until = n.net.now_ms() + ms;
  while (n.net.now_ms() < until) {
    n.Run(1000.0 / 60);
    UI_Ctrl& ui = n.host().ui();
    n.On(n.host(), [&] {
      if (ui._join_shown && ui.OverlayIsActive(kJoinWindow)) ui.AnswerJoinRequest(true);
    });
  }
}

TEST(Joins, RequestsArrivingInOneFrameAreEachAnsweredOnceWhateverTheHostShows) {
  struct Case {
    const char* name;
    int host_room;       // where the host is when the requests arrive
    int teammates;       // joined before (devices 1..teammates)
    int askers;          // ask together after them
    bool start_first;    // the host starts its game, then the requests come
    int accepted;        // askers that end in the team
  };
  const Case cases[] = {
      {"on the splash", Kavel, 0, 3, false, 3},
      {"on the privacy page", Privacy, 0, 3, false, 3},
      {"on the title", Cover, 0, 3, false, 3},
      {"in the lobby", Lobby, 0, 3, false, 3},
      {"on a co-op page", Coop_invite, 0, 3, false, 3},
      {"four at once: the fourth finds the team full", Lobby, 0, 4, false, 3},
      {"four on the title", Cover, 0, 4, false, 3},
      {"in the start fade", Lobby, 1, 3, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LobbyNet n(1 + c.teammates + c.askers);
    for (int i = 1; i <= c.teammates; ++i) {
      n.AskToJoin(i);
      n.Answer(true);
    }
    if (c.host_room != Lobby) {
      n.On(n.host(), [&] { ui_room_goto(c.host_room); });
      n.Run(200);
    }
    if (c.start_first) {
      n.On(n.host(), [&] { n.host().gc().StartGameAction(); });
      n.Run(1000.0 / 60);
    }
    const int first = 1 + c.teammates;
    for (int i = first; i < first + c.askers; ++i) {
      const std::string addr = n.host().address;
      n.On(n.dev(i), [&] { n.dev(i).gc().JoinServer(addr); });
    }
    ASSERT_EQ(RunUntilJoinsArrive(n), c.askers) << "every request in one frame";
    if (c.start_first) {
      ASSERT_TRUE(n.host().gc().IsFadingTo(Game));
    }
    if (c.host_room == Kavel || c.host_room == Privacy || c.host_room == Cover) {
      AcceptAsShown(n, 500);
      EXPECT_EQ(n.host().gc().team_sockets.size(), static_cast<std::size_t>(1 + c.teammates))
          << "no join window on this screen";
      // On to the lobby, as the player goes.
      n.On(n.host(), [] { ui_room_goto(Lobby); });
    }
    AcceptAsShown(n, 3000);

    int in_team = 0;
    // The host and its teammates, then each asker that got in.
    std::vector<bool> member(n.devices.size(), false);
    for (int i = 0; i < first; ++i) member[static_cast<std::size_t>(i)] = true;
    for (int i = first; i < first + c.askers; ++i) {
      SCOPED_TRACE(i);
      const auto answers = Answers(n.dev(i));
      ASSERT_EQ(answers.size(), 1u) << "answered once";
      const bool accepted = answers[0].at(0) == 1;
      in_team += accepted;
      member[static_cast<std::size_t>(i)] = accepted;
      Game_Ctrl& gc = n.dev(i).gc();
      EXPECT_EQ(gc.teaming_status, accepted ? TEAMING_JOINED : TEAMING_NONE);
      if (accepted) {
        EXPECT_EQ(n.dev(i).world().room(), Lobby);
      } else {
        EXPECT_TRUE(n.dev(i).world().log().Contains("coop_title_join_failed"));
        n.On(n.dev(i), [] { EXPECT_TRUE(knet_is_host()); });
      }
    }
    EXPECT_EQ(in_team, c.accepted);
    const std::size_t team = static_cast<std::size_t>(1 + c.teammates + c.accepted);
    EXPECT_EQ(n.host().gc().team_sockets.size(), team);
    EXPECT_FALSE(n.host().ui()._join_shown);
    EXPECT_TRUE(n.host().ui()._join_queue.empty());

    if (!c.start_first) {
      EXPECT_FALSE(n.host().world().log().Contains("auto reject"));
      n.StartFromHost();
    } else {
      EXPECT_TRUE(n.host().world().log().Contains("Game starting: auto reject"));
      n.Run(3000);
    }
    // The start reaches the team, and only the team.
    for (int i = 0; i < static_cast<int>(n.devices.size()); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(n.dev(i).world().room() == Game, member[static_cast<std::size_t>(i)]);
      EXPECT_EQ(n.dev(i).gc().is_game_started, member[static_cast<std::size_t>(i)]);
    }
  }
}

TEST(Joins, AHostThatStopsListeningRefusesTheRequestsItHolds) {
  enum Stop { kJoinsAnother, kStartsAlone, kControllerGoes };
  struct Case {
    const char* name;
    Stop stop;
  };
  const Case cases[] = {
      {"the host joins another host", kJoinsAnother},
      {"the host starts a game alone", kStartsAlone},
      {"the host's controller cleans up", kControllerGoes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Device 1's request is shown, device 2's waits behind it; device 3 is
    // the other host.
    LobbyNet n(4);
    n.AskToJoin(1);
    n.AskToJoin(2);
    ASSERT_TRUE(n.host().ui()._join_shown);
    ASSERT_EQ(n.host().ui()._join_queue.size(), 1u);
    n.On(n.host(), [&] {
      Game_Ctrl& gc = n.host().gc();
      if (c.stop == kJoinsAnother) gc.JoinServer(n.dev(3).address);
      if (c.stop == kStartsAlone) gc.StartGameAction();
      if (c.stop == kControllerGoes) n.host().world().Destroy(&gc);
    });
    n.Run(1000);
    for (int i : {1, 2}) {
      SCOPED_TRACE(i);
      const auto answers = Answers(n.dev(i));
      ASSERT_EQ(answers.size(), 1u) << "answered once";
      EXPECT_EQ(answers[0], (std::vector<double>{0, 0}));
      const auto& log = n.dev(i).world().log();
      EXPECT_TRUE(log.Contains("coop_title_join_failed"));
      EXPECT_FALSE(log.Contains("coop_title_server_lost"));
      EXPECT_FALSE(log.Contains("coop_title_host_unreachable"));
      n.On(n.dev(i), [] { EXPECT_TRUE(knet_is_host()); });
    }
    EXPECT_FALSE(n.host().ui()._join_shown);
    EXPECT_TRUE(n.host().ui()._join_queue.empty());
  }
}

TEST(Joins, AJoinerGivesUpTenSecondsAfterAnUnansweredRequest) {
  struct Case {
    const char* name;
    bool answered;  // the host's player accepts at 9.5 s
  };
  for (const Case& c : {Case{"never answered", false}, Case{"answered in time", true}}) {
    SCOPED_TRACE(c.name);
    LobbyNet n(2);
    // On the title the request waits unseen.
    n.On(n.host(), [] { ui_room_goto(Cover); });
    n.Run(200);
    const std::string addr = n.host().address;
    n.On(n.dev(1), [&] { n.dev(1).gc().JoinServer(addr); });
    ASSERT_EQ(RunUntilJoinsArrive(n), 1);
    n.Run(9400);
    Game_Ctrl& joiner = n.dev(1).gc();
    EXPECT_EQ(n.dev(1).world().room(), Coop_wait) << "still waiting short of 10 s";
    EXPECT_EQ(joiner.host_status, HOST_STATUS_JOIN_SENT);
    if (c.answered) {
      n.On(n.host(), [] { ui_room_goto(Lobby); });
      n.Run(100);
      n.Answer(true);
    } else {
      n.Run(800);
    }
    n.Run(2000);
    EXPECT_EQ(joiner.teaming_status, c.answered ? TEAMING_JOINED : TEAMING_NONE);
    EXPECT_EQ(n.dev(1).world().log().Contains("coop_title_join_failed"), !c.answered);
    n.On(n.dev(1), [&] { EXPECT_EQ(knet_is_host(), !c.answered); });
    if (!c.answered) {
      // The host drops the request of the peer that has gone: back in its
      // lobby, no window asks about it.
      n.On(n.host(), [] { ui_room_goto(Lobby); });
      n.Run(1000);
      EXPECT_TRUE(n.host().ui()._join_queue.empty());
      EXPECT_FALSE(n.host().ui().OverlayIsActive(kJoinWindow));
      EXPECT_EQ(n.host().gc().team_sockets.size(), 1u);
    }
  }
}

TEST(Joins, AListenerFilledByStrangersStillTakesARealJoiner) {
  LobbyNet n(2);
  // Thirty-two connections that never say who they are, the first the oldest.
  std::unique_ptr<eng::Sockets> strangers = n.net.Join("127.0.0.50");
  for (int i = 0; i < 32; ++i) {
    strangers->TcpConnect(n.host().address, KNET_GAME_PORT);
    n.Run(20);
  }
  oKVL_GameServer* server = n.On(n.host(), [] { return knet_server(); });
  ASSERT_EQ(server->peers().size(), 32u);
  const int oldest = server->peers().front();
  n.AskToJoin(1);
  ASSERT_TRUE(n.host().ui()._join_shown);
  n.Answer(true);
  EXPECT_EQ(n.dev(1).gc().teaming_status, TEAMING_JOINED);
  EXPECT_EQ(n.host().gc().team_sockets.size(), 2u);
  EXPECT_EQ(server->peers().size(), 32u);
  EXPECT_FALSE(server->IsListedPeer(oldest)) << "the longest waiting stranger made room";
}

TEST(Joins, AJoinerThatNeverReachesTheHostIsToldSo) {
  enum Target { kNobody, kNoListener, kHost };
  struct Case {
    const char* name;
    Target target;
  };
  const Case cases[] = {
      {"nobody at that address", kNobody},
      {"a device that does not listen", kNoListener},
      {"a host, lost after the link came up", kHost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LobbyNet n(2);
    if (c.target == kNoListener) n.On(n.host(), [] { knet_stop_server(); });
    const std::string to = c.target == kNobody ? "127.0.0.77" : n.host().address;
    n.On(n.dev(1), [&] { n.dev(1).gc().JoinServer(to); });
    n.Run(3000);
    Game_Ctrl& joiner = n.dev(1).gc();
    if (c.target == kHost) {
      EXPECT_EQ(joiner.host_status, HOST_STATUS_JOIN_SENT);
      n.net.Disconnect(n.dev(1).address, n.host().address);
      n.Run(400);
    }
    const auto& log = n.dev(1).world().log();
    EXPECT_EQ(log.Contains("coop_title_host_unreachable"), c.target != kHost);
    EXPECT_EQ(log.Contains("coop_title_server_lost"), c.target == kHost);
    EXPECT_EQ(joiner.host_status, HOST_STATUS_LEFT);
    n.On(n.dev(1), [] { EXPECT_TRUE(knet_is_host()); });
  }
}

TEST(Joins, AJoinerThatWalksAwayFromTheWaitIsAHostAgain) {
  LobbyNet n(2);
  n.On(n.host(), [] { ui_room_goto(Cover); });
  n.Run(200);
  n.AskToJoin(1);
  ASSERT_EQ(n.dev(1).world().room(), Coop_wait);
  // The waiting page's back.
  n.On(n.dev(1), [&] {
    coop_send_leave();
    ui_room_goto(Lobby);
  });
  n.Run(400);
  n.On(n.dev(1), [] {
    EXPECT_FALSE(knet_is_client());
    EXPECT_TRUE(knet_is_host());
  });
  EXPECT_EQ(n.dev(1).gc().host_status, HOST_STATUS_LEFT);
  EXPECT_TRUE(n.host().ui()._join_queue.empty()) << "the host dropped the request";
  // Alone again, it plays a game of its own.
  n.On(n.dev(1), [&] { n.dev(1).gc().StartGameAction(); });
  n.Run(3000);
  EXPECT_EQ(n.dev(1).world().room(), Game);
}

}  // namespace
