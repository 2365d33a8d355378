// A play field for tests of enemies and their bullets: a game clock on a
// manual clock at game time 0, the art's sprites on the wire, a room with the
// "Instances" layer and drawing into a recorder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/sprites.h"
#include "engine/world.h"
#include "net/knet_tables.h"
#include "support/game_world.h"
#include "support/recording_graphics.h"

struct Field : ::testing::Test {
  Field() {
    auto gfx = std::make_unique<RecordingGraphics>();
    graphics = gfx.get();
    g.world.set_graphics(std::move(gfx));
    knet_set_sprite_resolver(g.world, [](std::string_view name) {
      const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
      return s ? s->number : -1;
    });
    eng::RoomDef room;
    room.number = 1;
    room.name = "Field";
    room.width = 900;
    room.height = 520;
    room.layers = {{"Instances", 0}};
    std::vector<eng::RoomDef> rooms;
    rooms.push_back(std::move(room));
    g.world.SetRooms(std::move(rooms));
    g.world.StartRoom(1);
  }
  int Sprite(const char* name) { return g.world.graphics().FindSprite(name); }
  std::string Name(int sprite) { return g.world.graphics().SpriteName(sprite); }
  double WireSprite(int sprite) { return static_cast<double>(knet_spr_id(sprite)); }
  // Frames of 20 ms up to `until` (game ms).
  void RunUntil(double until) { g.RunUntil(until, 20); }
  template <class T>
  std::vector<T*> All() {
    return g.world.All<T>();
  }

  GameWorld g;
  RecordingGraphics* graphics = nullptr;
};
