// A scripted game alone on a manual clock at 60 frames per second, for the
// benchmark and its shorter twin under the sanitizers: a fixed seed, a
// graphics backend that draws nothing, the save written to memory, and a
// player that steers the avatar with the arrow keys to the nearest boss key,
// hammer, clock or coin. Two games without a boss key come before it, so the
// first special pickup (wave 4) is a boss key. The script adds time whenever
// the timer runs low, so the game lasts as long as asked.
#pragma once

#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "core/RUQ_GameData.h"
#include "core/init.h"
#include "core/kvl_gamedata.h"
#include "core/rooms.h"
#include "engine/backend/headless/scripted_input.h"
#include "engine/files.h"
#include "engine/keys.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "flow/oScoreboard.h"
#include "hostiles/oHammer.h"
#include "net/knet_tables.h"
#include "objects/oClock.h"
#include "objects/oCoin.h"
#include "objects/oCollectible.h"
#include "objects/oPlayer.h"
#include "objects/oPlayerSpawnPoint.h"
#include "objects/oVirtualStick.h"
#include "services/progress_record.h"
#include "ui/UI_Ctrl.h"

// Files that live in memory: every write succeeds and nothing reaches a disk.
class MemoryFileOps : public eng::FileOps {
 public:
  int OpenForWrite(const std::filesystem::path& path) override {
    files_[++next_] = path.string();
    return next_;
  }
  long Write(int, const void*, std::size_t n) override { return static_cast<long>(n); }
  int Sync(int) override { return 0; }
  int Close(int) override { return 0; }
  int Rename(const std::filesystem::path&, const std::filesystem::path&) override { return 0; }
  int Remove(const std::filesystem::path&) override { return 0; }
  int SyncDir(const std::filesystem::path&) override { return 0; }
  bool MakeDirs(const std::filesystem::path&) override { return true; }

 private:
  std::map<int, std::string> files_;
  int next_ = 2;
};

struct SoloGame {
  struct Report {
    double game_ms = 0;
    double wall_ms = 0;
    double worst_frame_us = 0;
    int frames = 0;
    int peak_instances = 0;
    double waves = 0;
    bool boss_wave = false;
    double coins_credited = 0;
    double save_growth = 0;
  };

  explicit SoloGame(std::uint64_t seed = 7) : world(Options(&clock)), scope(world) {
    clock->AdvanceMs(1000);
    world.random().Seed(seed);
    SetFileOps(world, std::make_shared<MemoryFileOps>());
    world.set_data_dir("/nonexistent-ruq-bench");
    auto in = std::make_unique<eng::ScriptedInput>();
    input = in.get();
    world.set_input(std::move(in));
    std::vector<eng::RoomDef> rooms = MakeRoomList();
    for (eng::RoomDef& r : rooms) {
      if (r.number != Game) continue;
      r.build = [](eng::World& w) {
        for (int index : {0, 2, 1, 3}) {
          w.CreateOnLayer<oPlayerSpawnPoint>(0, 0, "Instances")->player_index = index;
        }
        w.CreateOnLayer<oVS_Move>(0, 0, "Instances");
        w.CreateOnLayer<oVS_Attack>(0, 0, "Instances");
      };
    }
    world.SetRooms(std::move(rooms));
    init_globals();
    knet_set_sprite_resolver(world, [](std::string_view name) {
      const eng::SpriteDef* d = eng::SpriteRegistry::Find(name);
      return d ? d->number : -1;
    });
    kvl_gamedata_init(RUQ_GameData, "DefaultSave.dat", "bench-key");
    world.Create<UI_Ctrl>();
    gc = world.Create<Game_Ctrl>();
    gc->games_no_boss = 2;
    world.StartRoom(Game);
    Frame();
    sb = world.Last<oScoreboard>();
    // The controller sets the game up with the scoreboard it makes.
    if (!world.Exists(sb->_wave_focal_inst)) sb->InitWave();
    saved_at_start = progress_number("coins");
  }

  // Plays until `game_ms` of game time have passed since the gate hit.
  Report Play(double game_ms) {
    Report r;
    const auto wall0 = std::chrono::steady_clock::now();
    while (!sb->IsWaveStarted() || sb->GetGameTime() - sb->_game_start < game_ms) {
      if (r.frames > game_ms / 1000 * 60 * 4) break;  // the gate never hit: give up
      Steer();
      if (sb->IsWaveStarted() && sb->GetTimeRemaining() < 5) sb->AddTime(10, sb->GetGameTime());
      const auto t0 = std::chrono::steady_clock::now();
      Frame();
      const double us =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      r.worst_frame_us = std::max(r.worst_frame_us, us);
      r.peak_instances = std::max(r.peak_instances, world.Count(eng::Instance::StaticType()));
      r.boss_wave = r.boss_wave || sb->IsInBossMode();
      ++r.frames;
    }
    r.wall_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
    r.game_ms = sb->IsWaveStarted() ? sb->GetGameTime() - sb->_game_start : 0;
    r.waves = sb->_wave_index;
    r.coins_credited = sb->_coins_collected;
    r.save_growth = progress_number("coins") - saved_at_start;
    return r;
  }

  void Frame() { world.RunFrame(1.0 / 60); }

  // Toward the nearest thing worth taking, a boss key before anything else.
  void Steer() {
    const oPlayer* me = world.First<oPlayer>();
    for (int k : {eng::kKeyLeft, eng::kKeyRight, eng::kKeyUp, eng::kKeyDown}) input->KeyUp(k);
    if (!me) return;
    double best = std::numeric_limits<double>::max(), tx = me->x, ty = me->y;
    auto consider = [&](const eng::TypeInfo& type, double bias) {
      world.ForEach(type, [&](eng::Instance* i) {
        if (i->x < 0 || i->x > 900 || i->y < 0 || i->y > 520) return;
        const double d = std::hypot(i->x - me->x, i->y - me->y) - bias;
        if (d < best) best = d, tx = i->x, ty = i->y;
      });
    };
    consider(oCollectible_BossKey::StaticType(), 2000);
    consider(oHammer::StaticType(), 200);
    consider(oClock::StaticType(), 0);
    consider(oCoin::StaticType(), 0);
    if (tx > me->x + 6) input->KeyDown(eng::kKeyRight);
    if (tx < me->x - 6) input->KeyDown(eng::kKeyLeft);
    if (ty > me->y + 6) input->KeyDown(eng::kKeyDown);
    if (ty < me->y - 6) input->KeyDown(eng::kKeyUp);
  }

  eng::ManualClock* clock = nullptr;
  eng::World world;
  eng::World::Scope scope;
  eng::ScriptedInput* input = nullptr;
  Game_Ctrl* gc = nullptr;
  oScoreboard* sb = nullptr;
  double saved_at_start = 0;

 private:
  static eng::WorldOptions Options(eng::ManualClock** out) {
    eng::WorldOptions o;
    auto c = std::make_unique<eng::ManualClock>();
    *out = c.get();
    o.clock = std::move(c);
    return o;
  }
};
