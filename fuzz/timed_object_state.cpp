// Arbitrary received states for a timed object and a tween: each value is a
// little-endian u32 of the input, as the entity decoder hands them over; the
// objects then run a few frames from them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "objects/oTween.h"
#include "engine/world.h"
#include "net/oknet_game.h"
#include "objects/oObject.h"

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
  auto* obj = world.Create<oObject>();
  auto* tween = world.Create<oTween>();
  for (int round = 0; round < 2; ++round) {
    obj->EntityApply(st, 0);
    tween->EntityApply(st, 0);
  }
  for (int i = 0; i < 3; ++i) world.RunFrame(0.5);
  return 0;
}
