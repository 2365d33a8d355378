// Desktop build: one device per running copy.
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/boss_fight.h"
#include "app/demo_room.h"
#include "app/effects_showcase.h"
#include "app/input_echo.h"
#include "app/play_room.h"
#include "app/wave_preview.h"
#include "core/Data_Ctrl.h"
#include "core/audio_fn.h"
#include "core/helper_fn.h"
#include "core/init.h"
#include "core/rooms.h"
#include "engine/backend/audio_input_setup.h"
#include "engine/backend/headless/headless_graphics.h"
#include "engine/backend/net/posix_sockets.h"
#include "engine/backend/sdl/sdl_graphics.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/files.h"
#include "engine/frame_pacer.h"
#include "engine/input_script.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_tables.h"
#include "net/oKVL_PeerDiscoverer.h"
#include "objects/oCam.h"
#include "services/data_ctrl_links.h"
#include "services/desktop_extension.h"
#include "services/oConsentManager.h"
#include "ui/UI_Ctrl.h"
#include "ui/oDesktopDriver.h"
#include "ui/oPrivacyDriver.h"
#include "ui/ui_rooms.h"

namespace {

// The signal that asked the copy to end, 0 while none has. A handler may do
// no more than set such a flag, so this one value lives outside the world.
volatile std::sig_atomic_t g_end_signal = 0;

extern "C" void OnEndSignal(int sig) {
  g_end_signal = sig;
}

// SIGTERM and SIGINT end the frame loop, so the game ends as a closed window
// does (the record is saved). A second one ends the copy at once. Set before
// SDL starts, which then leaves them alone.
void CatchEndSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnEndSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

// Names the data folder and the window.
constexpr const char* kAppName = "ruq";
// The age the drivers give when --age is not: an adult's.
constexpr int kDriverAge = 20;

struct Options {
  bool headless = false;
  long frames = -1;  // run until closed
  std::string screenshot;
  std::string data_dir;
  std::string addr = "127.0.0.1";
  bool lan = false;
  std::string scene;                     // empty: the start-up, Init first
  std::string input;                     // a file of timed taps, drags and keys
  std::optional<std::string> scan;       // what the camera scanner reads
  bool accept_joins = false;             // the host accepts each join request shown
  int start_with = 0;                    // the lobby's start action at N slots
  std::optional<int> age;                // the age question's answer
  std::optional<std::string> agreement;  // "accept" or "settings"
};

// Scenes that test one subject alone, reached only by --scene NAME.
struct Scene {
  const char* name;
  int room;
};
constexpr Scene kScenes[] = {{"play", Game},
                             {"waves", kWavePreviewRoom},
                             {"boss", kBossFightRoom},
                             {"effects", kShowcaseMenuRoom},
                             {"demo", kDemoRoom}};

const Scene* FindScene(std::string_view name) {
  for (const Scene& s : kScenes) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: ruq [--headless] [--frames N] [--screenshot FILE] [--data DIR]\n"
               "           [--addr 127.0.0.N] [--lan] [--scene play|waves|boss|effects|demo]\n"
               "           [--input FILE] [--scan TEXT] [--accept-joins] [--start-with N]\n"
               "           [--age N] [--agreement accept|settings]\n");
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "ruq: %s needs a value\n", what);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--lan") {
      o.lan = true;
    } else if (a == "--accept-joins") {
      o.accept_joins = true;
    } else if (a == "--start-with") {
      const char* v = next("--start-with");
      if (!v) return false;
      char* end = nullptr;
      const long n = std::strtol(v, &end, 10);
      if (*end || n < 1 || n > 4) {
        std::fprintf(stderr, "ruq: --start-with takes a team size of 1 to 4\n");
        return false;
      }
      o.start_with = static_cast<int>(n);
    } else if (a == "--age") {
      const char* v = next("--age");
      if (!v) return false;
      char* end = nullptr;
      const long n = std::strtol(v, &end, 10);
      if (*end || n < 0 || n > 80) {
        std::fprintf(stderr, "ruq: --age takes a whole number of 0 to 80\n");
        return false;
      }
      o.age = static_cast<int>(n);
    } else if (a == "--agreement") {
      const char* v = next("--agreement");
      if (!v) return false;
      if (std::string_view(v) != "accept" && std::string_view(v) != "settings") {
        std::fprintf(stderr, "ruq: --agreement takes accept or settings\n");
        return false;
      }
      o.agreement = v;
    } else if (a == "--frames") {
      const char* v = next("--frames");
      if (!v) return false;
      char* end = nullptr;
      o.frames = std::strtol(v, &end, 10);
      if (*end || o.frames < 0) {
        std::fprintf(stderr, "ruq: --frames takes a whole number\n");
        return false;
      }
    } else if (a == "--screenshot") {
      const char* v = next("--screenshot");
      if (!v) return false;
      o.screenshot = v;
    } else if (a == "--data") {
      const char* v = next("--data");
      if (!v) return false;
      o.data_dir = v;
    } else if (a == "--addr") {
      const char* v = next("--addr");
      if (!v) return false;
      o.addr = v;
    } else if (a == "--scene") {
      const char* v = next("--scene");
      if (!v) return false;
      if (!FindScene(v)) {
        std::fprintf(stderr, "ruq: no scene named %s\n", v);
        return false;
      }
      o.scene = v;
    } else if (a == "--input") {
      const char* v = next("--input");
      if (!v) return false;
      o.input = v;
    } else if (a == "--scan") {
      const char* v = next("--scan");
      if (!v) return false;
      o.scan = v;
    } else if (a == "--help" || a == "-h") {
      Usage(stdout);
      std::exit(0);
    } else {
      std::fprintf(stderr, "ruq: unknown option %s\n", argv[i]);
      return false;
    }
  }
  return true;
}

// The controllers that live across rooms, made in Init (or before a scene's
// room): the session controller (a scene without a team has none), the data
// controller, the camera, the UI controller and the test drivers.
void CreateLastingControllers(eng::World& world, const Options& opt) {
  // The session controller starts discovery and the listener; it is there
  // before the saved record's merge, which restores the saved character.
  if (opt.scene.empty() || opt.scene == "play") {
    Game_Ctrl* gc = world.Create<Game_Ctrl>();
    gc->lan_addresses = opt.lan;
  }
  // Its creation fixes the saved record's type, file and key.
  InstallDataCtrlLinks(world);
  world.Create<Data_Ctrl>();
  world.Create<oCam>();
  // Lives across rooms; its creation makes the particle systems.
  world.Create<UI_Ctrl>();
  // Drivers that go on from the splash answer the age question as an
  // adult and accept the agreement unless told otherwise.
  const bool go_on = opt.scan || opt.accept_joins || opt.start_with > 0;
  std::optional<int> age = opt.age;
  std::optional<std::string> agreement = opt.agreement;
  if (go_on && !age) age = kDriverAge;
  if (go_on && !agreement) agreement = "accept";
  privacy_driver_start(age, agreement);
  desktop_driver_start({opt.scan.has_value(), opt.accept_joins, opt.start_with});
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!Parse(argc, argv, opt)) {
    Usage(stderr);
    return 2;
  }
  if (!opt.lan && !eng::PosixSockets::IsLoopbackAddress(opt.addr)) {
    std::fprintf(stderr, "ruq: --addr takes an address in 127.0.0.0/8 (or use --lan)\n");
    Usage(stderr);
    return 2;
  }
  const bool start_up = opt.scene.empty();
  const bool drivers = opt.scan || opt.accept_joins || opt.start_with > 0;
  if (!start_up && (drivers || opt.age || opt.agreement)) {
    std::fprintf(stderr,
                 "ruq: the test drivers go through the start-up's screens, not a --scene\n");
    Usage(stderr);
    return 2;
  }
  CatchEndSignals();
  eng::InputScript script;
  if (!opt.input.empty()) {
    std::string error;
    auto loaded =
        eng::LoadInputScript(opt.input, DESKTOP_DISPLAY_WIDTH, DESKTOP_DISPLAY_HEIGHT, &error);
    if (!loaded) {
      std::fprintf(stderr, "ruq: --input: %s\n", error.c_str());
      return 2;
    }
    script = std::move(*loaded);
  }
  eng::WorldOptions wo;
  wo.clock = std::make_unique<eng::RealClock>();
  wo.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  wo.data_dir =
      opt.data_dir.empty() ? eng::DefaultDataDir(kAppName) : std::filesystem::path(opt.data_dir);
  eng::World world(std::move(wo));
  world.log().set_echo(true);

  // The window (or the headless frame) starts at the desktop size; the camera
  // confirms it one frame after it is made. Graphics first: the window brings
  // up SDL's video and events, which the input backend reads.
  std::string error;
  std::unique_ptr<eng::SdlGraphics> g;
  if (opt.headless) {
    g = eng::MakeHeadlessGraphics(DESKTOP_DISPLAY_WIDTH, DESKTOP_DISPLAY_HEIGHT, &error);
  } else {
    eng::SdlGraphics::Options go;
    go.title = kAppName;
    go.width = DESKTOP_DISPLAY_WIDTH;
    go.height = DESKTOP_DISPLAY_HEIGHT;
    g = eng::SdlGraphics::Create(go, &error);
  }
  if (!g) {
    std::fprintf(stderr, "ruq: cannot start the renderer: %s\n", error.c_str());
    return 1;
  }
  eng::SdlGraphics* gfx = g.get();
  // A missing font would leave every text blank: it stops the start instead.
  std::vector<std::string> font_lines;
  const bool fonts_found = gfx->OpenFonts(eng::FontRegistry::All(), &font_lines);
  for (const std::string& line : font_lines) world.log().Write(line);
  if (!fonts_found) {
    std::fprintf(stderr, "ruq: a font is missing (scripts/install-deps installs them)\n");
    return 1;
  }
  world.set_graphics(std::move(g));
  eng::InstallAudioAndInput(world, opt.headless);
  // Only a run with a window may open the user's browser; headless ones log.
  if (!opt.headless) world.set_platform(std::make_unique<eng::SdlPlatform>(&world.log()));
  const bool scripted = !opt.input.empty();
  world.input().SetScript(std::move(script));
  if (auto* input = dynamic_cast<eng::SdlInput*>(&world.input())) {
    input->SetEventObserver([gfx](const SDL_Event& e) {
      // The platform dropped every render target (a lost device).
      if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
        gfx->LoseSurfaces();
      }
    });
  }
  world.log().Write("renderer: " + gfx->renderer_name());

  std::vector<eng::RoomDef> rooms = MakeRoomList();
  if (start_up) {
    ui_fill_rooms(rooms);
    // Init holds the lasting controllers; the UI controller leaves it for
    // the shared windows and the splash.
    for (eng::RoomDef& r : rooms) {
      if (r.number != Init) continue;
      r.build = [&opt](eng::World& w) {
        if (!w.First<UI_Ctrl>()) CreateLastingControllers(w, opt);
      };
    }
  } else {
    rooms.push_back(MakeDemoRoom());
    rooms.push_back(MakeWavePreviewRoom());
    rooms.push_back(MakeBossFightRoom());
    for (eng::RoomDef& r : MakeShowcaseRooms()) rooms.push_back(std::move(r));
    if (opt.scene == "play") MakePlayRoom(rooms);
  }
  world.SetRooms(std::move(rooms));
  world.set_sockets(std::make_unique<eng::PosixSockets>(opt.addr, opt.lan));
  {
    eng::World::Scope scope(world);
    // The start-up script: globals and the interface surfaces, before the first room.
    init_globals();
    audio_init();
    auto extension = std::make_shared<DesktopKvlExtension>(world);
    if (opt.scan) extension->SetScanText(*opt.scan);
    SetKvlExtension(world, extension);
    // Reads the consent form's state from the extension just installed.
    consent_manager_init();
    // Wire sprite ids and character ids resolve through the art table.
    knet_set_sprite_resolver(world, [](std::string_view name) {
      const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
      return s ? s->number : -1;
    });
    if (scripted) world.Create<oInputEcho>();
    if (!start_up) {
      // A scene has no Init of its own: the controllers come first.
      CreateLastingControllers(world, opt);
      if (opt.scene == "effects") StartShowcase(world);
      if (opt.scene == "play") StartPlayRoom(world);
    }
  }
  if (start_up) {
    world.StartRoom(Init);
  } else if (opt.scene == "waves") {
    StartWavePreview(world);
  } else {
    world.StartRoom(FindScene(opt.scene)->room);
  }
  if (!start_up && opt.scene != "play") {
    eng::World::Scope scope(world);
    knet_start_discoverer();
  }

  // 60 frames per second of real time, with or without a window.
  using clock = std::chrono::steady_clock;
  eng::FramePacer pacer(std::chrono::microseconds(16667), clock::now());
  for (long n = 0; (opt.frames < 0 || n < opt.frames) && !g_end_signal; ++n) {
    const double dt = pacer.Measure(clock::now());
    const bool is_last = opt.frames >= 0 && n + 1 == opt.frames;
    if (!opt.screenshot.empty() && (is_last || opt.frames < 0)) gfx->SetKeepFrames(true);
    world.RunFrame(n == 0 ? 1.0 / 60.0 : dt);
    if (world.input().QuitRequested()) break;
    std::this_thread::sleep_until(pacer.NextDue(clock::now()));
  }
  if (g_end_signal) world.log().Write("Ending on signal " + std::to_string(g_end_signal));
  {
    // The discovery socket goes back through the backend before the world ends.
    eng::World::Scope scope(world);
    knet_stop_discoverer();
  }
  world.EndGame();
  if (!opt.screenshot.empty()) {
    if (!gfx->SaveScreenshot(opt.screenshot)) {
      std::fprintf(stderr, "ruq: cannot write the screenshot %s\n", opt.screenshot.c_str());
      return 1;
    }
  }
  return 0;
}
