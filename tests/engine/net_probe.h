// A device for socket tests: a world whose one instance records every
// networking result with the time it arrived.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"

namespace nettest {

struct Arrival {
  double ms = 0;  // the world's local clock when it was delivered
  eng::Value data;
  int type() const { return static_cast<int>(data.Get("type").AsInt()); }
  eng::SocketId id() const { return static_cast<eng::SocketId>(data.Get("id").AsInt()); }
  std::string text() const {
    auto b = data.Get("buffer").AsBuffer();
    return b ? std::string(reinterpret_cast<const char*>(b->data()), b->size()) : std::string();
  }
};

class oNetProbe : public eng::Instance {
  ENG_OBJECT(oNetProbe, eng::Instance)
 public:
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) override {
    if (kind != eng::AsyncKind::kNetworking) return;
    got.push_back({world().clock().LocalMs(), data});
    if (on_result) on_result(got.back());
  }
  std::vector<Arrival> Of(int type) const {
    std::vector<Arrival> out;
    for (auto& a : got) {
      if (a.type() == type) out.push_back(a);
    }
    return out;
  }
  std::vector<Arrival> got;
  std::function<void(const Arrival&)> on_result;  // runs inside the delivery
};

struct Device {
  explicit Device(std::unique_ptr<eng::Sockets> s) {
    world.set_sockets(std::move(s));
    probe = world.Create<oNetProbe>();
  }
  eng::Sockets& net() { return world.sockets(); }
  eng::World world;
  oNetProbe* probe = nullptr;
};

inline eng::Buffer Bytes(const std::string& s) {
  return eng::Buffer::FromBytes(s.data(), s.size());
}

}  // namespace nettest
