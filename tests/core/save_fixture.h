// A device with its own temporary data folder, entered for the test's length,
// and JSON helpers for the records the saves hold.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/json.h"
#include "engine/world.h"
#include "support/temp_dir.h"

// The order of the members matters: the world is built from the folder's path, and the scope
// enters the finished world. Destruction runs backwards, so the folder object outlives both.
struct SaveWorld {
  TempDir dir;
  eng::World world{Options(dir.path())};
  eng::World::Scope scope{world};

  static eng::WorldOptions Options(const std::filesystem::path& p) {
    eng::WorldOptions o;
    o.data_dir = p;
    return o;
  }
  std::filesystem::path File(const std::string& name = "DefaultSave.dat") const {
    return dir.path() / name;
  }
  // A missing file reads as empty text, because a stream that failed to open yields no characters.
  std::string Read(const std::string& name = "DefaultSave.dat") const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Replaces the whole file and closes it before returning.
  void Write(const std::string& text, const std::string& name = "DefaultSave.dat") const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
};

// A parse error is recorded as a failure but does not stop the calling test.
inline eng::Value Parse(const std::string& json) {
  eng::JsonResult r = eng::JsonParse(json);
  EXPECT_TRUE(r.ok) << r.error;
  return r.value;
}

inline std::string Json(const eng::Value& v) {
  return eng::JsonWrite(v);
}
