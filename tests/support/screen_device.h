// A device built as the desktop app builds one, headless: the 750 x 414
// software renderer, scripted input, silent audio, a manual clock, its own
// data folder and the game's rooms with the screens' creation code, the
// session controller on a simulated network, starting at Init. Taps go to
// the widgets' own places, so a tour reaches the screens as a player would.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Data_Ctrl.h"
#include "core/audio_fn.h"
#include "core/init.h"
#include "core/rooms.h"
#include "engine/backend/headless/headless_audio.h"
#include "engine/backend/headless/headless_graphics.h"
#include "engine/backend/headless/scripted_input.h"
#include "engine/backend/net/sim_network.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_tables.h"
#include "objects/oCam.h"
#include "services/data_ctrl_links.h"
#include "services/desktop_extension.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"
#include "ui/ui_rooms.h"

struct ScreenDevice {
  // The devices of `group` take every frame together, the network with them.
  ScreenDevice(eng::SimNetwork& net, std::vector<eng::World*>& group, const std::string& address,
               std::filesystem::path data)
      : net_(net), group_(group), world(Options(&clock, std::move(data), address)), scope(world) {
    group_.push_back(&world);
    std::string error;
    auto g = eng::MakeHeadlessGraphics(750, 414, &error);
    gfx = g.get();
    world.set_graphics(std::move(g));
    world.set_audio(std::make_unique<eng::HeadlessAudio>());
    auto in = std::make_unique<eng::ScriptedInput>();
    input = in.get();
    world.set_input(std::move(in));
    world.set_sockets(net.Join(address));
    std::vector<eng::RoomDef> rooms = MakeRoomList();
    ui_fill_rooms(rooms);
    world.SetRooms(std::move(rooms));
    init_globals();
    audio_init();
    ext = std::make_shared<DesktopKvlExtension>(world);
    SetKvlExtension(world, ext);
    knet_set_sprite_resolver(world, [](std::string_view name) {
      const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
      return s ? s->number : -1;
    });
    world.Create<Game_Ctrl>();
    InstallDataCtrlLinks(world);
    world.Create<Data_Ctrl>();
    world.Create<oCam>();
    ui = world.Create<UI_Ctrl>();
    world.StartRoom(Init);
  }

  ~ScreenDevice() { std::erase(group_, &world); }

  void Run(int frames = 1) {
    for (int k = 0; k < frames; ++k) net_.Step(group_, 1.0 / 60);
  }
  bool RunUntil(const std::function<bool()>& done, int limit = 600) {
    for (int k = 0; k < limit && !done(); ++k) Run();
    return done();
  }
  bool RunUntilRoom(int room, int limit = 600) {
    return RunUntil([&] { return world.room() == room; }, limit);
  }
  // Interface pixels to the window's.
  double Wx(double gx) const { return gx * gfx->display_width() / gfx->gui_width(); }
  double Wy(double gy) const { return gy * gfx->display_height() / gfx->gui_height(); }
  void TapGui(double gx, double gy) {
    input->Press(0, Wx(gx), Wy(gy));
    Run();
    input->Release(0);
    Run();
  }
  // The middle of the widget's touch area.
  void Tap(const oUI& u) {
    TapGui(u.x + u.touch_area_x_offset + (u.touch_area_w - u.touch_area_x_offset) / 2,
           u.y + u.touch_area_y_offset + (u.touch_area_h - u.touch_area_y_offset) / 2);
  }
  bool TapNamed(const char* name) {
    oUI* u = world.FindNamed<oUI>(name);
    if (!u) return false;
    Tap(*u);
    return true;
  }
  void Key(int key) {
    input->KeyDown(key);
    Run();
    input->KeyUp(key);
    Run();
  }
  // The picture of the next frame.
  bool Shoot(const std::filesystem::path& file) {
    gfx->SetKeepFrames(true);
    Run();
    const bool ok = gfx->SaveScreenshot(file.string());
    gfx->SetKeepFrames(false);
    return ok;
  }

  eng::SimNetwork& net_;
  std::vector<eng::World*>& group_;
  eng::ManualClock* clock = nullptr;
  eng::World world;
  eng::World::Scope scope;
  eng::SdlGraphics* gfx = nullptr;
  eng::ScriptedInput* input = nullptr;
  std::shared_ptr<DesktopKvlExtension> ext;
  UI_Ctrl* ui = nullptr;

 private:
  static eng::WorldOptions Options(eng::ManualClock** out, std::filesystem::path data,
                                   const std::string& address) {
    eng::WorldOptions o;
    auto c = std::make_unique<eng::ManualClock>();
    *out = c.get();
    o.clock = std::move(c);
    o.data_dir = std::move(data);
    o.os_type = eng::OsType::kLinux;
    o.name = "[" + address + "] ";
    // Each device its own random stream, so two never share a device id.
    o.seed = std::hash<std::string>{}(address);
    return o;
  }
};

// What a picture file holds, loosely: how many pixels differ from the most
// common colour, and a short fingerprint to tell two pictures apart.
struct PictureStats {
  bool loaded = false;
  double varied = 0;  // share of pixels away from the most common one
  std::vector<std::uint32_t> pixels;
};
inline PictureStats ReadPicture(const std::filesystem::path& file) {
  PictureStats st;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return st;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return st;
  st.loaded = true;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                             y * s->pitch);
    st.pixels.insert(st.pixels.end(), row, row + s->w);
  }
  SDL_FreeSurface(s);
  std::unordered_map<std::uint32_t, std::size_t> counts;
  std::size_t top = 0;
  for (std::uint32_t p : st.pixels) top = std::max(top, ++counts[p]);
  st.varied = st.pixels.empty() ? 0 : 1.0 - static_cast<double>(top) / st.pixels.size();
  return st;
}
// The share of pixels that differ between two pictures of one size.
inline double PictureDifference(const PictureStats& a, const PictureStats& b) {
  if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1;
  std::size_t diff = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) diff += a.pixels[i] != b.pixels[i];
  return static_cast<double>(diff) / a.pixels.size();
}
