// The clock pickup (see oCollectible.h for the claim rule every pickup follows).
#pragma once

#include "core/helper_fn.h"
#include "objects/collector.h"
#include "objects/oObject.h"

// Five more seconds of play, crossing the field.
class oClock : public oObject, public Claimable {
  ENG_OBJECT(oClock, oObject)
 public:
  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;
  void OnDraw() override;

  double _collection_timestamp = KVL_NONE;
  double _time_amount = 5;  // seconds
  int spr_idx_item = -1;
  int spr_idx_box = -1;
  const eng::TypeInfo* vfx_obj_idx = nullptr;  // null: no effect
};
