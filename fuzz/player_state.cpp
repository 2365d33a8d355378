// Arbitrary received avatar states for a puppet: each value is a
// little-endian u32 of the input, as the entity decoder hands them over, one
// state per five values; the puppet then plays them back and is relayed.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/init.h"
#include "engine/world.h"
#include "net/oknet_game.h"
#include "objects/oPlayerNetworked.h"
#include "objects/oPlayerSpawnPoint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::World world;
  eng::World::Scope scope(world);
  init_globals();
  world.Create<oknet_game>()->ToggleTimeline(true, true);
  for (int i = 0; i < 4; ++i) world.Create<oPlayerSpawnPoint>()->player_index = i;
  auto* puppet = world.Create<oPlayerNetworked>();
  EntityState st;
  puppet->EntityInit(st);
  for (std::size_t i = 0; i + 20 <= size; i += 20) {
    st.state_values.clear();
    for (std::size_t k = 0; k < 5; ++k) {
      std::uint32_t v = 0;
      std::memcpy(&v, data + i + 4 * k, 4);
      st.state_values.push_back(v);
    }
    puppet->EntityApply(st, 0);
    world.RunFrame(0.05);
    puppet->EntitySnapshot(st);
  }
  for (int i = 0; i < 3; ++i) world.RunFrame(0.5);
  return 0;
}
