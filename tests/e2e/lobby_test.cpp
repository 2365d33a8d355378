// Copies of the desktop build forming a team on loopback through the test
// drivers, each from the splash on through the screens, and a peer of our own
// written from the README's protocol section alone (its own table of layouts,
// none of the game's code) joining one.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "e2e/game_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using e2e::Clock;
using e2e::GameProcess;
using e2e::Ms;

std::string Address(int n) {
  const auto pid = static_cast<unsigned>(getpid());
  return "127." + std::to_string((pid >> 8) & 255) + "." + std::to_string(pid & 255) + "." +
         std::to_string(n);
}

std::unique_ptr<GameProcess> Copy(const fs::path& dir, const std::string& name,
                                  std::vector<std::string> args) {
  std::vector<std::string> all{"--headless", "--data", (dir / name).string()};
  all.insert(all.end(), args.begin(), args.end());
  return std::make_unique<GameProcess>(all, dir / (name + ".log"));
}

constexpr const char* kStart = "GAME START: :: team is ready";

// Whether the log holds the lines in this order.
bool InOrder(const std::string& log, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    at = log.find(line, at);
    if (at == std::string::npos) return false;
    at += line.size();
  }
  return true;
}

// In the host's lobby: the lobby again after the waiting page.
bool Joined(const GameProcess& p) {
  const std::string log = p.Log();
  const std::size_t wait = log.find("Room start: Coop_wait");
  return wait != std::string::npos && log.find("Room start: Lobby", wait) != std::string::npos;
}

TEST(Lobby, TwoToFourCopiesFormATeamAndAllStart) {
  for (int copies : {2, 4}) {
    SCOPED_TRACE(copies);
    TempDir dir;
    const std::string host = Address(101);
    auto h = Copy(dir.path(), "host",
                  {"--addr", host, "--accept-joins", "--start-with", std::to_string(copies)});
    ASSERT_TRUE(h->started());
    // Listening once its lobby is in.
    ASSERT_TRUE(h->WaitForLog("Room start: Lobby", Ms(60000))) << h->Log();
    std::vector<std::unique_ptr<GameProcess>> clients;
    for (int i = 1; i < copies; ++i) {
      // Each after the one before has joined: the host admits one at a time.
      clients.push_back(
          Copy(dir.path(), "client" + std::to_string(i),
               {"--addr", Address(101 + i), "--scan", "kvl-ruq://" + host + "/team=601"}));
      ASSERT_TRUE(clients.back()->started());
      GameProcess& c = *clients.back();
      EXPECT_TRUE(e2e::WaitFor([&] { return Joined(c); }, Ms(60000))) << c.Log();
      // From the splash through the screens a player taps, to the code's page.
      EXPECT_TRUE(InOrder(
          c.Log(), {"Room start: Kavel", "Room start: Privacy", "Room start: Cover",
                    "Room start: Lobby", "Room start: Coop_qrcode", "Room start: Coop_wait"}))
          << c.Log();
    }
    EXPECT_TRUE(h->WaitForLog(kStart, Ms(60000))) << h->Log();
    for (auto& c : clients) EXPECT_TRUE(c->WaitForLog(kStart, Ms(60000))) << c->Log();
  }
}

TEST(Lobby, ThreeCopiesScanningTogetherAllJoinAndPlay) {
  TempDir dir;
  const std::string host = Address(111);
  auto h = Copy(dir.path(), "host", {"--addr", host, "--accept-joins", "--start-with", "4"});
  ASSERT_TRUE(h->started());
  // Not one after the other: their requests reach the host together, on
  // whatever screen it then shows.
  std::vector<std::unique_ptr<GameProcess>> clients;
  for (int i = 1; i <= 3; ++i) {
    clients.push_back(Copy(dir.path(), "client" + std::to_string(i),
                           {"--addr", Address(111 + i), "--scan", "kvl-ruq://" + host + "/team=601"}));
    ASSERT_TRUE(clients.back()->started());
  }
  EXPECT_TRUE(h->WaitForLog("Room start: Game", Ms(90000))) << h->Log();
  for (auto& c : clients) {
    EXPECT_TRUE(c->WaitForLog("Room start: Game", Ms(30000))) << c->Log();
    EXPECT_TRUE(Joined(*c)) << c->Log();
  }
  EXPECT_TRUE(h->LogHas("Starting with a team of 4")) << h->Log();
}

TEST(Lobby, StartingWithOnePlaysAlone) {
  TempDir dir;
  auto p = Copy(dir.path(), "solo", {"--addr", Address(106), "--start-with", "1"});
  ASSERT_TRUE(p->started());
  EXPECT_TRUE(p->WaitForLog(kStart, Ms(60000))) << p->Log();
  // The lobby's start button, tapped once.
  EXPECT_TRUE(InOrder(p->Log(), {"Room start: Cover", "Room start: Lobby",
                                 "Starting with a team of 1", "Room start: Game", kStart}))
      << p->Log();
}

// The README's layouts of what this peer reads: type/code -> field widths.
const std::map<std::pair<int, int>, std::vector<int>>& ReadmeLayouts() {
  static const std::map<std::pair<int, int>, std::vector<int>> t = {
      {{1, 255}, {}},          {{1, 254}, {}},
      {{4, 255}, {1, 1}},      {{2, 197}, {1, 1, 2, 2, 2, 2, 1, 1, 1, 1}},
      {{4, 200}, {1, 2}},      {{2, 245}, {}},
      {{2, 244}, {}},          {{2, 255}, {}},
      {{2, 254}, {}},          {{2, 198}, {1}},
      {{2, 88}, {1}},          {{2, 89}, {4, 1, 1, 2, 2, 1}},
      {{2, 90}, {4, 4, 1, 1}}, {{2, 93}, {1, 2, 2, 2, 2, 2}},
      {{2, 94}, {4, 2, 1}},    {{2, 97}, {4, 1, 1, 2, 2, 1}},
      {{2, 98}, {4, 2, 1, 1}}, {{2, 99}, {4, 2, 1, 1}},
      {{4, 250}, {4}},         {{4, 254}, {1}},
      {{2, 243}, {}},
  };
  return t;
}

struct Message {
  int type = 0, code = 0;
  std::vector<std::uint32_t> values;
};

class ReadmePeer {
 public:
  ~ReadmePeer() {
    if (fd_ >= 0) close(fd_);
  }
  bool Connect(const std::string& ip, Ms timeout) {
    return e2e::WaitFor(
        [&] {
          if (fd_ >= 0) close(fd_);
          fd_ = socket(AF_INET, SOCK_STREAM, 0);
          sockaddr_in a{};
          a.sin_family = AF_INET;
          a.sin_port = htons(52020);
          inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
          return connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        },
        timeout);
  }
  // One packet: header (u32 time, u16 0), then the messages.
  void Send(
      const std::vector<std::pair<std::pair<int, int>, std::vector<std::pair<int, std::uint32_t>>>>&
          msgs) {
    std::vector<std::uint8_t> p(6, 0);
    for (const auto& [tc, fields] : msgs) {
      p.push_back(static_cast<std::uint8_t>(tc.first));
      p.push_back(static_cast<std::uint8_t>(tc.second));
      for (auto [width, v] : fields) {
        for (int i = 0; i < width; ++i) p.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
      }
    }
    Frame(p);
  }
  void Ping() { Frame({255}); }
  // Reads what has come within `ms`, pinging so the host keeps the link.
  void Pump(Ms ms) {
    const auto until = Clock::now() + ms;
    while (Clock::now() < until) {
      if (Clock::now() - last_ping_ > Ms(300)) {
        Ping();
        last_ping_ = Clock::now();
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      std::uint8_t chunk[65536];
      const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
      if (got <= 0) return;
      bytes_.insert(bytes_.end(), chunk, chunk + got);
      while (bytes_.size() >= 4) {
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(bytes_[i]) << (8 * i);
        if (bytes_.size() < 4 + n) break;
        TakeApart(std::vector<std::uint8_t>(bytes_.begin() + 4, bytes_.begin() + 4 + n));
        bytes_.erase(bytes_.begin(), bytes_.begin() + 4 + n);
      }
    }
  }
  const Message* Last(int type, int code) const {
    for (auto it = got.rbegin(); it != got.rend(); ++it) {
      if (it->type == type && it->code == code) return &*it;
    }
    return nullptr;
  }
  std::vector<Message> got;

 private:
  void Frame(const std::vector<std::uint8_t>& p) {
    std::uint8_t len[4];
    for (int i = 0; i < 4; ++i) len[i] = static_cast<std::uint8_t>(p.size() >> (8 * i));
    ASSERT_EQ(write(fd_, len, 4), 4);
    ASSERT_EQ(write(fd_, p.data(), p.size()), static_cast<ssize_t>(p.size()));
  }
  void TakeApart(const std::vector<std::uint8_t>& p) {
    if (p.size() < 6) return;  // a ping
    std::size_t at = 6;
    while (at + 2 <= p.size()) {
      Message m{p[at], p[at + 1], {}};
      if (m.type == 6 || m.type == 5) return;  // no layouts of these here
      at += 2;
      auto it = ReadmeLayouts().find({m.type, m.code});
      if (it == ReadmeLayouts().end()) return;  // unknown: the rest cannot be read
      for (int width : it->second) {
        std::uint32_t v = 0;
        for (int i = 0; i < width && at < p.size(); ++i, ++at) v |= std::uint32_t(p[at]) << (8 * i);
        m.values.push_back(v);
      }
      got.push_back(m);
    }
  }
  int fd_ = -1;
  std::vector<std::uint8_t> bytes_;
  Clock::time_point last_ping_ = Clock::now();
};

TEST(Lobby, APeerSpeakingTheReadmesProtocolJoinsAndStartsAGame) {
  TempDir dir;
  const std::string host = Address(107);
  auto hp = Copy(dir.path(), "host", {"--addr", host, "--accept-joins"});
  GameProcess& h = *hp;
  ASSERT_TRUE(h.started());
  ASSERT_TRUE(h.WaitForLog("Room start: Lobby", Ms(60000))) << h.Log();
  ReadmePeer peer;
  ASSERT_TRUE(peer.Connect(host, Ms(20000)));
  peer.Send({{{1, 255}, {}}, {{3, 255}, {{1, 1}, {2, 605}, {2, 0}, {2, 0}, {2, 0}}}});
  for (int i = 0; i < 100 && !peer.Last(2, 197); ++i) peer.Pump(Ms(100));
  const Message* joined = peer.Last(4, 255);
  ASSERT_NE(joined, nullptr) << h.Log();
  EXPECT_EQ(joined->values[0], 1u);
  const Message* lobby = peer.Last(2, 197);
  ASSERT_NE(lobby, nullptr) << h.Log();
  EXPECT_EQ(lobby->values[0], 2u);  // two slots
  EXPECT_EQ(lobby->values[1], 1u);  // ours is slot 1
  EXPECT_EQ(lobby->values[3], 5u);  // sprite 605 back as character 5
  peer.Send({{{3, 200}, {{2, 2}}}});
  // Follow the host into its game once its room has loaded.
  for (int i = 0; i < 100 && !peer.Last(2, 244); ++i) peer.Pump(Ms(100));
  ASSERT_NE(peer.Last(2, 244), nullptr) << h.Log();
  peer.Send({{{3, 197}, {{1, 1}}}});
  peer.Pump(Ms(500));
  EXPECT_TRUE(h.WaitForLog(kStart, Ms(30000))) << h.Log();
}

}  // namespace
