// A device for the progress and feed code: manual clock at a chosen local
// time, seeded generator, the data controller wired as the app wires it,
// characters resolved through the art table, and recording stand-ins for
// the cookies, the ad client and the game-services reports.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Data_Ctrl.h"
#include "core/kvl_gamedata.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "net/knet_tables.h"
#include "services/data_ctrl_links.h"
#include "services/service_links.h"

// Milliseconds since 1970 UTC of a civil date and time.
inline std::int64_t WallMs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return (eng::DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s) * 1000;
}

struct ProgressWorld {
  struct Options {
    std::int64_t wall_ms = WallMs(2026, 3, 10, 10, 0);
    int utc_offset_s = 0;
    std::filesystem::path data_dir;  // none: nothing is saved
    std::uint64_t seed = 7;
  };
  static Options At(std::int64_t wall_ms, int utc_offset_s = 0) {
    Options o;
    o.wall_ms = wall_ms;
    o.utc_offset_s = utc_offset_s;
    return o;
  }

  ProgressWorld() : ProgressWorld(Options{}) {}
  explicit ProgressWorld(const Options& o) : world(Make(o, &clock)), scope(world) {
    InstallDataCtrlLinks(world);
    knet_set_sprite_resolver(world, [](std::string_view name) {
      const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
      return s ? s->number : -1;
    });
    ServiceLinks& links = world.Get<ServiceLinks>();
    links.get_ui_cookie = [this](std::string_view key) {
      auto it = cookies.find(std::string(key));
      return it == cookies.end() ? eng::Value() : it->second;
    };
    links.delete_ui_cookie = [this](std::string_view key) { cookies.erase(std::string(key)); };
    links.interstitial_loaded = [this] { return interstitial_loaded; };
    links.post_achievement = [this](const std::string& id, double pct) {
      achievements.emplace_back(id, pct);
    };
    links.post_leaderboard_score = [this](const std::string& id, double score) {
      scores.emplace_back(id, score);
    };
  }

  // The data controller: loads and merges the save, makes the managers.
  Data_Ctrl* Start() { return world.Create<Data_Ctrl>(); }
  eng::Value Record() { return kvl_gamedata_init(); }
  void AdvanceSeconds(double s) { clock->AdvanceMs(s * 1000); }

  eng::ManualClock* clock = nullptr;
  eng::World world;
  eng::World::Scope scope;
  std::map<std::string, eng::Value> cookies;
  bool interstitial_loaded = true;
  std::vector<std::pair<std::string, double>> achievements;
  std::vector<std::pair<std::string, double>> scores;

 private:
  static eng::WorldOptions Make(const Options& o, eng::ManualClock** out) {
    eng::WorldOptions w;
    auto c = std::make_unique<eng::ManualClock>(o.wall_ms, o.utc_offset_s);
    *out = c.get();
    w.clock = std::move(c);
    w.data_dir = o.data_dir;
    w.seed = o.seed;
    return w;
  }
};
