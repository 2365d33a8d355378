// The spawn points as the characters and the session controller use them, by
// player index. (The spawn point itself makes avatars, so the avatar reaches
// the points through here.)
#pragma once

#include <array>
#include <optional>

#include "engine/value.h"

// Offers the respawn to every spawn point in turn until one takes it (the
// point of that index); true when one did. With `unlink`, the point that took
// it forgets the character standing for its player.
bool psp_try_respawn(double index, double time, double tenths, double x, double y, bool drift,
                     bool unlink);
// The character now standing for the player of that index.
void psp_set_player(int index, eng::InstanceId character);
// Where the point of that index stands, when there is one.
std::optional<std::array<double, 2>> psp_position(int index);
// Points 0-3 on the circle of radius r around (cx, cy), player p at angle
// a0 + step * p degrees (counter-clockwise, y downwards).
void psp_place_on_arc(double cx, double cy, double r, double a0, double step);
// The point of that index makes the local avatar.
void psp_spawn_player(int index);
