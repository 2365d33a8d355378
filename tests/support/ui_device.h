// A device with the game's rooms, the start-up script run and the UI
// controller, on a manual clock, drawing into a recording backend and fed by
// scripted input. Without a camera the interface is the 552 x 414 design
// canvas and touches arrive in its pixels.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/init.h"
#include "core/rooms.h"
#include "engine/backend/headless/scripted_input.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "net/knet_tables.h"
#include "support/recording_graphics.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"

// A widget type known by the name that the game looks up (a kind that is
// built later): the game's own type once it exists, else `T` registered
// under that name for the tests.
class oStandInWidget : public oUI {
 public:
  const eng::TypeInfo& type() const override { return *info; }
  const eng::TypeInfo* info = nullptr;
};
template <class T = oStandInWidget>
const eng::TypeInfo& StandInType(const char* name) {
  if (const eng::TypeInfo* t = eng::TypeRegistry::Find(name)) return *t;
  static std::deque<const eng::TypeInfo*> slots;  // stable, for the program's life
  const eng::TypeInfo** slot = &slots.emplace_back(nullptr);
  *slot = &eng::TypeRegistry::Register(name, &oUI::StaticType(), [slot] {
    auto w = std::make_unique<T>();
    w->info = *slot;
    return std::unique_ptr<eng::Instance>(std::move(w));
  });
  return **slot;
}

struct UiDevice {
  explicit UiDevice(int room = Lobby, eng::OsType os = eng::OsType::kLinux, std::uint64_t seed = 1)
      : world(Options(os, seed, &clock)), scope(world) {
    auto g = std::make_unique<RecordingGraphics>();
    gfx = g.get();
    world.set_graphics(std::move(g));
    auto in = std::make_unique<eng::ScriptedInput>();
    input = in.get();
    world.set_input(std::move(in));
    world.SetRooms(MakeRoomList());
    init_globals();
    // Characters travel by number, resolved through the art table as the app does.
    knet_set_sprite_resolver(world, [](std::string_view name) {
      const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
      return s ? s->number : -1;
    });
    ui = world.Create<UI_Ctrl>();
    if (room >= 0) world.StartRoom(room);
  }

  // A widget of `w` x `h` on a layer (none: a bare depth) that shows and hides
  // at once and notes its clicks in `clicks`.
  oUI* Widget(const std::string& name, double x, double y, const std::string& layer = "UI_Page",
              double w = 40, double h = 20) {
    return Widget(oUI::StaticType(), name, x, y, layer, w, h);
  }
  oUI* Widget(const eng::TypeInfo& type, const std::string& name, double x, double y,
              const std::string& layer = "UI_Page", double w = 40, double h = 20) {
    auto* u = static_cast<oUI*>(layer.empty() ? world.Create(type, x, y)
                                              : world.CreateOnLayer(type, x, y, layer));
    u->width = u->touch_area_w = w;
    u->height = u->touch_area_h = h;
    u->active_time_len = u->deactive_time_len = 0;
    u->ClickHandler = [this, name](oUI&) { clicks.push_back(name); };
    world.NameInstance(name, u->id());
    return u;
  }
  void Run(int frames = 1, double seconds = 1.0 / 60) {
    for (int k = 0; k < frames; ++k) world.RunFrame(seconds);
  }
  // Runs frames until the room is `room` (at most `limit`); false when it never came.
  bool RunUntilRoom(int room, int limit = 20) {
    for (int k = 0; k < limit && world.room() != room; ++k) Run();
    return world.room() == room;
  }
  // Down in the coming frame, up in the one after.
  void Tap(double x, double y, int touch = 0) {
    input->Press(touch, x, y);
    Run();
    input->Release(touch);
    Run();
  }
  void Key(int key) {
    input->KeyDown(key);
    Run();
    input->KeyUp(key);
    Run();
  }

  eng::ManualClock* clock = nullptr;
  eng::World world;
  eng::World::Scope scope;
  RecordingGraphics* gfx = nullptr;
  eng::ScriptedInput* input = nullptr;
  UI_Ctrl* ui = nullptr;
  std::vector<std::string> clicks;

 private:
  static eng::WorldOptions Options(eng::OsType os, std::uint64_t seed, eng::ManualClock** out) {
    eng::WorldOptions o;
    o.os_type = os;
    o.seed = seed;
    auto c = std::make_unique<eng::ManualClock>();
    *out = c.get();
    o.clock = std::move(c);
    return o;
  }
};
