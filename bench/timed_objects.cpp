// One frame of 1,000 timed objects with two patterns each (an endless orbit
// and a wobble, so none leaves the field), without and with drawing; divide
// by 1,000 for the cost per object.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/backend/headless/headless_graphics.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "net/knet_tables.h"
#include "net/oknet_game.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"

namespace {

// With `drawn`, the frame also draws each object's sprite through the
// headless renderer.
void RunTimedObjects(benchmark::State& state, bool drawn) {
  const int count = static_cast<int>(state.range(0));
  eng::WorldOptions o;
  auto clock = std::make_unique<eng::ManualClock>();
  clock->AdvanceMs(1000);
  o.clock = std::move(clock);
  eng::World world(std::move(o));
  eng::World::Scope scope(world);
  if (drawn) {
    std::string error;
    auto g = eng::MakeHeadlessGraphics(750, 414, &error);
    if (!g) {
      state.SkipWithError(error.c_str());
      return;
    }
    world.set_graphics(std::move(g));
    knet_set_sprite_resolver(world, [](std::string_view name) {
      const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
      return s ? s->number : -1;
    });
  }
  world.Create<oknet_game>()->ToggleTimeline(true, true);
  for (int i = 0; i < count; ++i) {
    auto* obj = world.Create<oObject>(446, 224);
    obj->InitPattern(&oMoveAround::StaticType());
    obj->InitPattern(&oPatrolOrthoAngle::StaticType());
    obj->SetPatternConfig(CFG_ANGLE_FROM, i % 360);
    obj->SetPatternConfig(CFG_RADIUS, 20 + i % 150);
    if (drawn) obj->SetPatternConfig(CFG_SPRITE, 0);
  }
  world.RunFrame();
  for (auto _ : state) world.RunFrame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * count);
}
void BM_TimedObjectsFrame(benchmark::State& state) {
  RunTimedObjects(state, false);
}
void BM_TimedObjectsFrameDrawn(benchmark::State& state) {
  RunTimedObjects(state, true);
}
BENCHMARK(BM_TimedObjectsFrame)->Arg(1000);
BENCHMARK(BM_TimedObjectsFrameDrawn)->Arg(1000);

}  // namespace
