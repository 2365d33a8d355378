// Arbitrary received states for an enemy: each value is a little-endian u32
// of the input, as the entity decoder hands them over; the enemy then runs a
// few frames from its queue and body settings, taking a hit on the way.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/world.h"
#include "net/oknet_game.h"
#include "objects/oEnemy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::World world;
  eng::World::Scope scope(world);
  world.Create<oknet_game>()->ToggleTimeline(true, true);
  EntityState st;
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    std::uint32_t v = 0;
    std::memcpy(&v, data + i, 4);
    st.state_values.push_back(v);
  }
  auto* enemy = world.Create<oEnemy>(-30, -30);
  for (int round = 0; round < 2; ++round) enemy->EntityApply(st, 0);
  const eng::InstanceId id = enemy->id();
  for (int i = 0; i < 4; ++i) {
    if (auto* e = world.Find<oEnemy>(id); e && i == 1) {
      e->DoHitAnimation(500);
      e->TryTakeDamage(1, 0);
    }
    world.RunFrame(0.5);
  }
  return 0;
}
