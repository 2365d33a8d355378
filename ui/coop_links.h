// What the co-op screens read of the game controller's team and discovery
// and which of its operations they call. The controller fills these per
// world (world.Get<CoopLinks>()); unset, the team is the own character alone,
// no host is known or found, and the operations do nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct CoopHost {
  std::string ip;
  std::vector<int> sprites;  // the host team's character images
};

struct CoopLinks {
  std::function<std::vector<int>()> team_sprites;
  std::function<std::string()> host_ip;
  // The team list read from a scanned code.
  std::function<std::vector<int>()> server_team_sprites;
  // The hosts found, in the order found.
  std::function<std::vector<CoopHost>()> server_candidates;
  std::function<void(const std::string& ip)> JoinServer;
  // Entering the host list: listen and advertise again, own server up, no client link.
  std::function<void()> RestartDiscovery;
  // The leave request to the host this device waits on.
  std::function<void()> SendLeave;
};

// The team's character images, at least the own one.
std::vector<int> coop_team_sprites();
std::string coop_host_ip();
std::vector<CoopHost> coop_server_candidates();
// Whether the own player is in a team of more than one.
bool coop_in_team();
// A character number from outside (a peer, a scanned code) as drawn: the
// image itself when it is one of the characters, else the first entry.
int coop_safe_sprite(int sprite);
