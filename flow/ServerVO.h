// What discovery tells the session controller about other hosts: one record
// per host heard, and the reading of a received advert.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/buffer.h"

// The lobby keeps at most this many hosts heard.
inline constexpr std::size_t SERVER_CANDIDATES_MAX = 32;

// One discovered host.
struct ServerVO {
  ServerVO(std::string uuid, std::string ip, std::vector<int> sprites);
  // Takes other's team: a new count replaces the sprites with zeros of that
  // length, then every sprite that differs is copied. True when anything changed.
  bool TryApplyUpdate(const ServerVO& other);

  std::string uuid;
  std::string ip;
  int player_count = 0;
  std::vector<int> player_sprites;
};

// A received advert read from its start: the id text, the player count, then
// that many character ids as sprite numbers. Never more than 4 ids and never
// past the advert's end.
struct DiscMessage {
  explicit DiscMessage(const eng::Buffer& advert);

  std::string uuid;
  int num_players = 0;
  std::vector<int> player_sprites;
};
