// Which peers of the host link play in this device's team. Only the session
// controller knows the team; it fills this in at start-up
// (world.Get<KnetTeam>()), and the host link asks it before it lets a peer
// into the room, passes on a room or game message, or takes a peer's entity.
// Unset, every peer counts as a member (a link with no game on top of it).
#pragma once

#include <functional>
#include <optional>

#include "engine/world.h"

struct KnetTeam {
  // The team slot of a peer socket; none for a peer outside the team.
  std::function<std::optional<int>(int socket)> slot_of;
};

inline bool knet_team_member(eng::World& w, int socket) {
  const KnetTeam& team = w.Get<KnetTeam>();
  return !team.slot_of || team.slot_of(socket).has_value();
}

// The peer's slot; none for a peer outside the team, and for every peer while
// nobody has said what the team is.
inline std::optional<int> knet_team_slot(eng::World& w, int socket) {
  const KnetTeam& team = w.Get<KnetTeam>();
  return team.slot_of ? team.slot_of(socket) : std::nullopt;
}
