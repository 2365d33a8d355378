// The default entity, entity type 0: its position as f32 x and y and four
// u8 that are always 0, every 100 ms. A type that is not in the entity table
// travels as this one, so receivers understand it only when it uses this
// list too.
#pragma once

#include "engine/instance.h"
#include "net/knet_entity_state.h"

class oknet_entity : public eng::Instance, public KnetEntity {
  ENG_OBJECT(oknet_entity, eng::Instance)
 public:
  void EntityInit(EntityState& st) override;
  void EntitySnapshot(EntityState& st) override;
  void EntityApply(const EntityState& st, double timestamp) override;
};
