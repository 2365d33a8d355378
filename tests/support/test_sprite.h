// One registered sprite of five frames that every wire sprite id resolves to
// in a world, for tests of the frame patterns.
#pragma once

#include <string>
#include <string_view>

#include "engine/sprites.h"
#include "engine/world.h"
#include "net/knet_tables.h"

inline constexpr int kTestSprite = 9901;

// `speed` in frames per second.
inline void UseTestSprite(eng::World& world, double speed) {
  eng::SpriteDef def;
  def.number = kTestSprite + static_cast<int>(speed);
  def.name = "s_test_frames_" + std::to_string(def.number);
  def.frames = 5;
  def.speed = speed;
  const int number = def.number;
  if (!eng::SpriteRegistry::Find(number)) eng::SpriteRegistry::Add(std::move(def));
  knet_set_sprite_resolver(world, [number](std::string_view) { return number; });
}
