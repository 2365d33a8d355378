// The wave preview of the desktop build, read by a peer of our own on
// loopback: it connects to the game port, says it is connected and has
// entered the room, and takes apart every packet it gets.
#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/game_process.h"
#include "engine/buffer.h"
#include "net/knet_entity_state.h"
#include "net/knet_protocol.h"
#include "net/knet_tables.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using e2e::Clock;
using e2e::GameProcess;
using e2e::Ms;

// A loopback address of this run's own (see the other desktop tests).
std::string Address(int n) {
  const auto pid = static_cast<unsigned>(getpid());
  return "127." + std::to_string((pid >> 8) & 255) + "." + std::to_string(pid & 255) + "." +
         std::to_string(n);
}

struct Update {
  std::uint32_t master = 0, origin = 0;
  int type = 0;
  KnetValues states;
};

// One TCP connection to the game port, framed as the README says.
class ScriptedPeer {
 public:
  ~ScriptedPeer() {
    if (fd_ >= 0) close(fd_);
  }
  bool Connect(const std::string& ip, Ms timeout) {
    return e2e::WaitFor(
        [&] {
          if (fd_ >= 0) close(fd_);
          fd_ = socket(AF_INET, SOCK_STREAM, 0);
          sockaddr_in a{};
          a.sin_family = AF_INET;
          a.sin_port = htons(KNET_GAME_PORT);
          inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
          return connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        },
        timeout);
  }
  // A packet of framework messages, or a ping with none.
  void Send(const std::vector<std::pair<int, int>>& messages) {
    std::vector<std::uint8_t> packet;
    if (messages.empty()) {
      packet.push_back(KNET_PING_BYTE);
    } else {
      packet.resize(KNET_HEADER_SIZE, 0);
      for (auto [type, code] : messages) {
        packet.push_back(static_cast<std::uint8_t>(type));
        packet.push_back(static_cast<std::uint8_t>(code));
      }
    }
    std::uint8_t len[4];
    const std::uint32_t n = static_cast<std::uint32_t>(packet.size());
    for (int i = 0; i < 4; ++i) len[i] = static_cast<std::uint8_t>(n >> (8 * i));
    ASSERT_EQ(write(fd_, len, 4), 4);
    ASSERT_EQ(write(fd_, packet.data(), packet.size()), static_cast<ssize_t>(packet.size()));
  }
  // Reads for up to `ms`, taking apart every whole frame that has come.
  void Read(Ms ms) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(ms.count())) <= 0) return;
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

  std::vector<Update> updates;
  std::vector<std::uint32_t> destroyed;
  int connected_answers = 0;
  std::string trouble;  // what could not be read

 private:
  void TakeApart(const std::vector<std::uint8_t>& packet) {
    if (packet.size() < KNET_HEADER_SIZE) return;  // a ping
    eng::Buffer in = eng::Buffer::FromBytes(packet.data(), packet.size());
    in.Seek(KNET_HEADER_SIZE);
    const std::vector<std::string> entities = knet_entities();
    while (in.remaining() >= 2) {
      const int type = in.ReadU8();
      if (type == KNET_ACK) {
        in.ReadU32();
        continue;
      }
      const int code = in.ReadU8();
      KnetValues v;
      const KnetTags* tags = knet_get_param_types(type, code);
      if (!knet_read_values(in, in.size(), tags ? *tags : KnetTags{}, v)) {
        trouble = "a message cut short";
        return;
      }
      if (type == KNET_STATUS && code == KNET_STATUS_CONNECTED) ++connected_answers;
      if (type == KNET_ENTITY && code == KNET_ENTITY_DESTROY) {
        destroyed.push_back(static_cast<std::uint32_t>(v[1]));
      }
      if (type != KNET_ENTITY || code != KNET_ENTITY_UPDATE) continue;
      Update u{static_cast<std::uint32_t>(v[0]),
               static_cast<std::uint32_t>(v[1]),
               static_cast<int>(v[2]),
               {}};
      const eng::TypeInfo* t = knet_entity_type(entities, u.type);
      const KnetStateTypes list = t ? knet_registered_state_types(*t) : nullptr;
      if (!list || !knet_read_tagged(in, in.size(), *list, &u.states)) {
        trouble = "the states of entity type " + std::to_string(u.type);
        return;
      }
      updates.push_back(std::move(u));
    }
  }

  int fd_ = -1;
  std::vector<std::uint8_t> bytes_;
};

const Update* Find(const std::vector<Update>& updates, std::uint32_t origin) {
  for (const Update& u : updates) {
    if (u.origin == origin) return &u;
  }
  return nullptr;
}

TEST(WavePreview, APeerThatEntersTheRoomReceivesEveryEntityAndNoBullet) {
  TempDir dir;
  const std::string ip = Address(90);
  GameProcess game({"--headless", "--frames", std::to_string(60 * 60), "--data",
                    (dir.path() / "data").string(), "--addr", ip, "--scene", "waves"},
                   dir.path() / "ruq.log");
  ASSERT_TRUE(game.started());
  // The room has loaded once the host has made its enemies.
  ASSERT_TRUE(game.WaitForLog("ready to init with num_pat=1", Ms(20000))) << game.Log();
  ScriptedPeer peer;
  ASSERT_TRUE(peer.Connect(ip, Ms(10000))) << game.Log();
  peer.Send({{KNET_STATUS, KNET_STATUS_CONNECTED}});
  peer.Send({{KNET_EVENT, KNET_EVENT_ROOM_ENTERED}});

  // Background obstacles come every 3 s; one is there at once, the next one
  // later.
  const auto until = Clock::now() + Ms(4500);
  auto last_ping = Clock::now();
  while (Clock::now() < until && peer.trouble.empty()) {
    peer.Read(Ms(50));
    if (Clock::now() - last_ping > Ms(300)) {
      peer.Send({});
      last_ping = Clock::now();
    }
  }
  ASSERT_TRUE(peer.trouble.empty()) << peer.trouble;
  EXPECT_EQ(peer.connected_answers, 1);

  // The two enemies, the host's first entities, in full. One made just
  // before the peer came in may also come a second time, the same, with the
  // send pass that follows.
  struct Want {
    std::uint32_t origin;
    double body_settings;
  };
  for (const Want& w : {Want{0, 0}, Want{1, 1}}) {
    SCOPED_TRACE(w.origin);
    const Update* e = Find(peer.updates, w.origin);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 17);  // oEnemy
    EXPECT_EQ(e->master, w.origin);
    // id, depth, sprite, x, y, time, health 1 of 1, no hammer, one repeating
    // base pattern, then its body settings.
    ASSERT_GE(e->states.size(), 12u);
    EXPECT_EQ(e->states[6], 1);
    EXPECT_EQ(e->states[7], 1);
    EXPECT_EQ(e->states[9], 1);
    EXPECT_EQ(e->states[10], 0);
    EXPECT_EQ(e->states[11], w.body_settings);
  }
  std::map<std::uint32_t, const Update*> first;
  for (const Update& u : peer.updates) {
    auto [it, fresh] = first.emplace(u.origin, &u);
    if (!fresh) {
      EXPECT_EQ(it->second->states, u.states) << u.origin;
    }
  }
  int enemies = 0, obstacles = 0;
  std::map<int, int> kinds;  // entity type -> count
  for (const auto& [origin, u] : first) {
    enemies += u->type == 17;
    if (u->type >= 18 && u->type <= 23) ++kinds[u->type];
    if (u->type == 5) {
      ++obstacles;
      // From just outside an edge (encoded: + 100); no bullet travels.
      ASSERT_GE(u->states.size(), 5u);
      const double x = u->states[3] - 100, y = u->states[4] - 100;
      EXPECT_TRUE(x == -10 || x == 910 || y == -10 || y == 530) << x << "," << y;
    }
    EXPECT_NE(u->type, 6) << "a bullet travelled";  // oVerticleOppsite2
  }
  EXPECT_EQ(enemies, 2);
  // oCloud_m, oCloud_s, oFireBall_m, oFireBall_s, oWind_m, oWind_s, once each.
  EXPECT_EQ(kinds, (std::map<int, int>{{18, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 1}}));
  EXPECT_GE(obstacles, 2);
}

TEST(WavePreview, TheScreenshotShowsBothBodiesTheirEyesAndTheRings) {
  TempDir dir;
  const fs::path shot = dir.path() / "waves.png";
  GameProcess game({"--headless", "--frames", "180", "--screenshot", shot.string(), "--data",
                    (dir.path() / "data").string(), "--addr", Address(91), "--scene", "waves"},
                   dir.path() / "ruq.log");
  ASSERT_TRUE(game.started());
  ASSERT_EQ(game.WaitExit(Ms(60000)), 0) << game.Log();
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(s, nullptr);
  // The view is on the field's middle: a room point is at (x - 75, y - 53).
  // Orange bodies with an eye each where the enemies stand, and the second
  // one's fireballs circling it in their pink colour pairs; the field is dark
  // blue.
  enum Tone { kOrange, kWhite, kPink };
  struct Region {
    const char* what;
    double cx, cy, from, to;  // a ring around the centre, in px
    Tone tone;
    long at_least;
  };
  const Region regions[] = {
      {"the plain body", 255, 207, 0, 24, kOrange, 400},
      {"its eye", 255, 207, 0, 20, kWhite, 15},
      {"the fire body", 515, 197, 0, 24, kOrange, 400},
      {"its eye", 515, 197, 0, 20, kWhite, 15},
      {"the four fireballs", 515, 197, 26, 90, kPink, 600},
  };
  for (const Region& r : regions) {
    SCOPED_TRACE(r.what);
    long n = 0;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
      for (int x = 0; x < s->w; ++x) {
        const double d = std::hypot(x - r.cx, y - r.cy);
        if (d < r.from || d > r.to) continue;
        const int red = (row[x] >> 16) & 255, g = (row[x] >> 8) & 255, b = row[x] & 255;
        switch (r.tone) {
          case kWhite:
            n += red >= 235 && g >= 235 && b >= 235;
            break;
          case kOrange:
            n += red >= 200 && g >= 60 && g <= 200 && b <= 140;
            break;
          case kPink:
            n += red >= 190 && g <= 190 && b >= 140;
            break;
        }
      }
    }
    EXPECT_GE(n, r.at_least);
  }
  SDL_FreeSurface(s);
}

}  // namespace
