// A device in room Game on a manual clock, as a player sees it: the start-up
// script (particle table, character sprites), the UI controller (particle
// systems and the touch dispatch), a scripted input, a data folder of its own,
// and a room that places the spawn points 0, 2, 1, 3 and, as asked, the two
// sticks and the dash button with its handle. With a controller (index 0, alone)
// the room start makes the avatar and the scoreboard, and the first frame
// starts the game's clock; without one the test makes what it needs.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/init.h"
#include "core/rooms.h"
#include "engine/backend/headless/scripted_input.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "flow/oScoreboard.h"
#include "net/knet_tables.h"
#include "net/oKVL_GameServer.h"
#include "net/oKVL_PeerDiscoverer.h"
#include "net/oknet_game.h"
#include "objects/Btn_Dash.h"
#include "objects/oPlayer.h"
#include "objects/oPlayerSpawnPoint.h"
#include "objects/oVirtualStick.h"
#include "support/recording_graphics.h"
#include "support/temp_dir.h"
#include "ui/UI_Ctrl.h"

struct PlayWorld {
  struct Setup {
    bool controller = true;
    bool sticks = true;
    bool dash_button = false;
    int start_room = Game;
    // The game's start gate, its hammer and the background spawner stay;
    // without, the field starts empty of them.
    bool waves = false;
    // Runs in the world before the room starts (seams, files).
    std::function<void(eng::World&)> before;

    Setup& NoController() { return controller = false, *this; }
    Setup& NoSticks() { return sticks = false, *this; }
    Setup& DashButton() { return dash_button = true, *this; }
    Setup& Before(std::function<void(eng::World&)> fn) { return before = std::move(fn), *this; }
    Setup& StartIn(int room) { return start_room = room, *this; }
    Setup& Waves() { return waves = true, *this; }
  };

  PlayWorld() : PlayWorld(Setup{}) {}
  explicit PlayWorld(Setup s) : world(Options(&clock)), scope(world) {
    clock->AdvanceMs(1000);  // a clock started at local time 0 counts as never started
    world.set_data_dir(dir.path());
    auto g = std::make_unique<RecordingGraphics>();
    gfx = g.get();
    world.set_graphics(std::move(g));
    auto in = std::make_unique<eng::ScriptedInput>();
    input = in.get();
    world.set_input(std::move(in));
    std::vector<eng::RoomDef> rooms = MakeRoomList();
    for (eng::RoomDef& r : rooms) {
      if (r.number != Game) continue;
      r.build = [s](eng::World& w) {
        for (int index : {0, 2, 1, 3}) {
          w.CreateOnLayer<oPlayerSpawnPoint>(0, 0, "Instances")->player_index = index;
        }
        if (s.sticks) {
          w.CreateOnLayer<oVS_Move>(0, 0, "Instances");
          w.CreateOnLayer<oVS_Attack>(0, 0, "Instances");
        }
        if (s.dash_button) {
          auto* b = w.CreateOnLayer<Btn_Dash>(DESIGN_WIDTH - 72, DESIGN_HEIGHT - 72, "UI_Page");
          b->state = b->last_state = UI_STATE_ACTIVE;
          w.CreateOnLayer<Btn_Dash_Drag>(DESIGN_WIDTH - 72, DESIGN_HEIGHT - 72, "UI_Page");
        }
      };
    }
    world.SetRooms(std::move(rooms));
    init_globals();
    knet_set_sprite_resolver(world, [](std::string_view name) {
      const eng::SpriteDef* d = eng::SpriteRegistry::Find(name);
      return d ? d->number : -1;
    });
    ui = world.Create<UI_Ctrl>();
    if (s.controller) {
      gc = world.Create<Game_Ctrl>();
      // Alone, as after a solo start: neither listener nor advert.
      knet_stop_server();
      knet_stop_discoverer();
    }
    if (s.before) s.before(world);
    world.StartRoom(s.start_room);
    if (!s.waves) {
      for (const char* name : {"oHammer", "oGate", "oSpawner_Background"}) {
        if (const eng::TypeInfo* t = eng::TypeRegistry::Find(name)) {
          world.ForEach(*t, [&](eng::Instance* i) { world.Destroy(i, false); });
        }
      }
    }
  }

  // Frames of `ms` each.
  void Run(int frames = 1, double ms = 1000.0 / 60) {
    for (int k = 0; k < frames; ++k) world.RunFrame(ms / 1000);
  }
  // Frames of `ms` until the game time has moved on by at least `span`.
  void RunFor(double span, double ms = 10) {
    const double until = GameTime() + span;
    while (GameTime() < until) Run(1, ms);
  }
  double GameTime() const { return knet_game_time(0); }

  oPlayer* avatar() const { return world.First<oPlayer>(); }
  oScoreboard* scoreboard() const { return world.Last<oScoreboard>(); }
  oPlayerSpawnPoint* point(int index) const { return find_spawn_point(index); }
  Btn_Dash* button() const { return world.First<Btn_Dash>(); }

  TempDir dir;
  eng::ManualClock* clock = nullptr;
  eng::World world;
  eng::World::Scope scope;
  RecordingGraphics* gfx = nullptr;
  eng::ScriptedInput* input = nullptr;
  UI_Ctrl* ui = nullptr;
  Game_Ctrl* gc = nullptr;

 private:
  static eng::WorldOptions Options(eng::ManualClock** out) {
    eng::WorldOptions o;
    auto c = std::make_unique<eng::ManualClock>();
    *out = c.get();
    o.clock = std::move(c);
    return o;
  }
};
