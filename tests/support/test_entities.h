// Entity types for replication tests, put into slots of a test manager's
// entity table: a once-type with a list of its own, and an avatar on the
// default list that the host relays (slot 2, the avatar's wire type).
#pragma once

#include <string>
#include <vector>

#include "engine/world.h"
#include "net/knet_entity.h"
#include "net/oKVL_NetManager.h"
#include "net/oknet_entity.h"

// Applies in a world, also of copies destroyed right after.
struct TestApplies {
  int once = 0;
  int avatar = 0;
};

// u16 a, u8 N, N x u32 list, u32 b; sent once.
class oTestOnce : public oknet_entity {
  ENG_OBJECT(oTestOnce, oknet_entity)
 public:
  void EntityInit(EntityState& st) override { knet_entity_declare(st, type(), EntityState::kOnce); }
  void EntitySnapshot(EntityState& st) override {
    st.state_values = {a, static_cast<double>(list.size())};
    st.state_values.insert(st.state_values.end(), list.begin(), list.end());
    st.state_values.push_back(b);
    st.unchanged = quiet;
  }
  void EntityApply(const EntityState& st, double timestamp) override {
    ++world().Get<TestApplies>().once;
    const std::vector<double>& v = st.state_values;
    if (v.size() < 3) return;
    a = v[0];
    const std::size_t n = static_cast<std::size_t>(v[1]);
    if (v.size() < n + 3) return;
    list.assign(v.begin() + 2, v.begin() + 2 + static_cast<std::ptrdiff_t>(n));
    b = v[2 + n];
  }

  double a = 0, b = 0;
  std::vector<double> list;
  // Its snapshot says "unchanged".
  bool quiet = false;
};

// The default list, relayed by the host.
class oTestAvatar : public oknet_entity {
  ENG_OBJECT(oTestAvatar, oknet_entity)
 public:
  void EntityInit(EntityState& st) override {
    oknet_entity::EntityInit(st);
    knet_entity_proxied(*this, EV_ENTITY_INIT);
  }
  void EntityApply(const EntityState& st, double timestamp) override {
    ++world().Get<TestApplies>().avatar;
    oknet_entity::EntityApply(st, timestamp);
    knet_entity_proxied(*this, EV_ENTITY_APPLY);
  }
};

inline constexpr int kTestOnceSlot = 6;

// The test manager's table: the avatar in slot 2, the once-type in slot 6.
inline void UseTestEntities(eng::World& world) {
  eng::World::Scope s(world);
  oKVL_NetManager* m = knet_init();
  m->entity_array[KNET_AVATAR_ENTITY] = "oTestAvatar";
  m->entity_array[kTestOnceSlot] = "oTestOnce";
}

ENG_REGISTER(oTestOnce);
ENG_REGISTER(oTestAvatar);
[[maybe_unused]] static const bool test_once_list_registered = [] {
  knet_register_state_types("oTestOnce", {KNET_U16, KNET_U8, KNET_U32_LIST, KNET_U32});
  return true;
}();
