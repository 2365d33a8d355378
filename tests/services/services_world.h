// A device on a manual clock with its own data folder, entered for the test's
// length, playing the system the test names; and a recorder of the
// game-services events.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/kvle_events.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "services/oKVL_GameServicesManager.h"
#include "support/temp_dir.h"

struct ServicesWorld {
  explicit ServicesWorld(eng::OsType os = eng::OsType::kLinux, bool with_data_dir = true)
      : world(Options(os, with_data_dir ? dir.path() : std::filesystem::path(), &clock)),
        scope(world) {
    clock->AdvanceMs(1000);  // writes start well past the cap's starting point
  }
  std::filesystem::path File(const std::string& name) const { return dir.path() / name; }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  void Post(eng::AsyncKind kind, const eng::Value& data) {
    world.PostAsync(kind, data);
    world.RunFrame();
  }

  TempDir dir;
  eng::ManualClock* clock = nullptr;
  eng::World world;
  eng::World::Scope scope;

 private:
  static eng::WorldOptions Options(eng::OsType os, const std::filesystem::path& dir,
                                   eng::ManualClock** out) {
    eng::WorldOptions o;
    o.os_type = os;
    o.data_dir = dir;
    auto c = std::make_unique<eng::ManualClock>();
    *out = c.get();
    o.clock = std::move(c);
    return o;
  }
};

// Records the ids raised on the sign-in and cloud-save namespaces, in the
// order it receives them ("login 0", "cloud 8"), and the cloud events' maps.
class oGSEventRecorder : public eng::Instance {
  ENG_OBJECT(oGSEventRecorder, eng::Instance)
 public:
  void OnCreate() override {
    kvle_addEventListener(oKVL_GSEvents_Login::StaticType(), this);
    kvle_addEventListener(oKVL_GSEvents_CloudSave::StaticType(), this);
  }
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override {
    const bool login = &ns == &oKVL_GSEvents_Login::StaticType();
    events.push_back(std::string(login ? "login " : "cloud ") + params.Get("id").ToString());
    if (!login) cloud_params.push_back(kvle_getEventParams(params));
  }
  std::vector<std::string> events;
  std::vector<eng::Value> cloud_params;
};

inline eng::Value Map(std::initializer_list<std::pair<const char*, eng::Value>> items) {
  eng::Value m = eng::Value::NewMap();
  for (const auto& [k, v] : items) m.Set(k, v);
  return m;
}
