// Looking players up by index across the avatar, the puppets and the spawn
// points (the knock-out splash flies to whichever stands for the player).
#pragma once

#include <array>
#include <optional>

// The avatar with that index, replaced by a puppet with it where one exists,
// else the spawn point of that index; none when none of them exists.
std::optional<std::array<double, 2>> player_find_position(int player_index);
