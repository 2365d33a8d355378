// The short-lived particle emitter: from the frame after its creation it gives
// off `_part_total` particles every `frame_interval` frames, each of a type
// picked from `_pts`, in a rectangle around its position (or the instance it
// follows), and ends once its frame count passes `frame_max`. A creator sets
// its fields right after creating it.
#pragma once

#include <vector>

#include "core/helper_fn.h"
#include "engine/instance.h"
#include "widgets/particles_fn.h"

class oPartEmitter : public eng::Instance {
  ENG_OBJECT(oPartEmitter, eng::Instance)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  // Its own handle in the particle system goes with it, however it ends.
  void OnCleanUp() override;

  // One particle of the type (a handle of `pts`) in the emission rectangle.
  void part_burst(int type);

  int frame_elapsed = 0;
  int frame_interval = 5;  // below 1 counts as 1
  int frame_max = 5;
  int _part_sys = KVL_NONE;              // app_ps1 at creation
  std::vector<int> _pts{PT_BURST_LIME};  // indices into pts; one may repeat
  int _pe = KVL_NONE;                    // made at the first burst
  int _part_total = 20;
  double _pe_w = 60, _pe_h = 20;
  double _pe_offset_x = 0, _pe_offset_y = 0;
  eng::InstanceId _snap_obj_id = eng::kNoInstance;
};

// Creates an effect by type and, only when that type is an emitter, hands it
// the type list. Null when the type cannot be made.
eng::Instance* create_effect_with_types(const eng::TypeInfo& type, double x, double y, double depth,
                                        const std::vector<int>& pts);
