/*
 * Keeps a heard host's record up to date and turns the raw bytes of an advert into an id and a
 * team. The reader trims the team to what the bytes really hold.
 */
#include "flow/ServerVO.h"

#include <algorithm>

#include "net/knet_tables.h"

ServerVO::ServerVO(std::string uuid_, std::string ip_, std::vector<int> sprites)
    : uuid(std::move(uuid_)),
      ip(std::move(ip_)),
      player_count(static_cast<int>(sprites.size())),
      player_sprites(std::move(sprites)) {}

bool ServerVO::TryApplyUpdate(const ServerVO& other) {
  bool changed = false;
  if (other.player_count != player_count) {
    // A negative count becomes 0 before it is used as a length, where it would turn into a huge
    // size.
    player_count = std::max(other.player_count, 0);
    player_sprites.assign(static_cast<std::size_t>(player_count), 0);
    changed = true;
  }
  const std::size_t n = std::min(player_sprites.size(), other.player_sprites.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (player_sprites[i] == other.player_sprites[i]) continue;
    player_sprites[i] = other.player_sprites[i];
    changed = true;
  }
  return changed;
}

DiscMessage::DiscMessage(const eng::Buffer& advert) {
  const std::size_t size = advert.size();
  std::size_t pos = 0;
  while (pos < size && advert.PeekU8(pos) != 0) uuid.push_back(static_cast<char>(advert.PeekU8(pos++)));
  ++pos;  // the NUL
  // Without a NUL pos is now size + 1, so an unfinished id ends here with no players.
  if (pos >= size) return;
  // No device of the game sends more than four players, and an advert holds
  // no more ids than that.
  const int announced = advert.PeekU8(pos++);
  num_players = std::min(announced, 4);
  for (int i = 0; i < num_players; ++i) {
    // An advert cut short keeps its whole ids: 3 announced with bytes for 2 gives 2 players.
    if (pos + 2 > size) {
      num_players = i;
      break;
    }
    // Low byte first: the bytes 44 and 1 give 44 + 256 = 300.
    const int id = advert.PeekU8(pos) | (advert.PeekU8(pos + 1) << 8);
    pos += 2;
    player_sprites.push_back(knet_player_spr_index(id));
  }
}
