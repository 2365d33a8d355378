// Host and client links over real loopback sockets, two worlds in one process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/backend/net/posix_sockets.h"
#include "link_harness.h"
#include "net/knet_link.h"

namespace {

TEST(KnetLoopback, JoinAndExchangeOverRealSockets) {
  // A port of this process's own, so parallel runs do not meet.
  const int port = 40000 + static_cast<int>(getpid() % 20000);
  eng::World host, client;
  // Two loopback addresses keep the ends apart as if they were two machines.
  host.set_sockets(std::make_unique<eng::PosixSockets>("127.0.0.2"));
  client.set_sockets(std::make_unique<eng::PosixSockets>("127.0.0.3"));
  linktest::oLinkRecorder* heard = nullptr;
  {
    eng::World::Scope s(client);
    heard = client.Create<linktest::oLinkRecorder>();
  }
  oKVL_GameServer* server = nullptr;
  {
    eng::World::Scope s(host);
    server = knet_start_server(port);
  }
  ASSERT_TRUE(server->IsListening());
  oKVL_GameClient* link = nullptr;
  {
    eng::World::Scope s(client);
    link = knet_start_client("127.0.0.2", port);
  }
  // Runs one frame of each world. World time moves by kFrame per call, while the sleep gives the
  // kernel real time to carry the data across.
  auto frame = [&] {
    host.RunFrame(linktest::kFrame);
    client.RunFrame(linktest::kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  };
  // At 2 ms a turn, 500 turns allow at least a second of real time before the test fails instead
  // of hanging.
  for (int i = 0; i < 500 && !link->connected(); ++i) frame();
  ASSERT_TRUE(link->connected());
  ASSERT_EQ(server->peers().size(), 1u);
  {
    eng::World::Scope s(host);
    // 123456 does not fit in 16 bits, so it also checks the full width of the first field.
    knet_server_emit(KNET_ALL_PEERS, KNET_EVENT, KNET_EVENT_COIN, {123456, 42, 3});
  }
  for (int i = 0; i < 500 && heard->Of(KNET_EVENT, KNET_EVENT_COIN).empty(); ++i) frame();
  auto coins = heard->Of(KNET_EVENT, KNET_EVENT_COIN);
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins[0].values, (std::vector<double>{123456, 42, 3}));
  {
    eng::World::Scope s(client);
    knet_stop_client();
  }
  // The host is told nothing directly; it has to notice the closed connection through its own
  // frames.
  for (int i = 0; i < 500 && !server->peers().empty(); ++i) frame();
  EXPECT_TRUE(server->peers().empty());
  // knet_stop_server acts on the world in scope, so the host must be entered again.
  eng::World::Scope s(host);
  knet_stop_server();
}

}  // namespace
