// The flight of a collected hammer and the effects it leaves. The flight runs
// on the game clock from the collection's time, so every device shows it at
// the same place however late the message came; the hit effects and the
// letter flight are cosmetic and run on the device's own clock.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/helper_fn.h"
#include "engine/instance.h"
#include "hostiles/hammer_box.h"

class oHammerVFX : public eng::Instance {
  ENG_OBJECT(oHammerVFX, eng::Instance)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  // Ends at the target (after the minimum time) or off the field.
  void OnLateUpdate() override;
  void OnDestroy() override;
  void OnDraw() override;

  double init_timestamp = 0;
  double anim_time = 500;
  double anim_time_min = 300;
  eng::InstanceId dst_inst = KVL_NONE;
  double dst_x = 0, dst_y = 0;
  bool dst_destroyed = false;
  double move_dir = 0, move_dist = 0;
  int spr_idx_item = -1;
  int spr_idx_box = 272;
  double vfx_type_idx = KVL_NONE;
  const eng::TypeInfo* end_extra_vfx = nullptr;
  std::optional<BoxColors> item_box_color;

 protected:
  void DrawBox();
};

// The won letter's flight into the letter display, in interface coordinates.
class oHammer_BossOutroVFX : public oHammerVFX {
  ENG_OBJECT(oHammer_BossOutroVFX, oHammerVFX)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnLateUpdate() override {}
  void OnDraw() override;
  void OnDrawGui() override;

  double org_x = 0, org_y = 0;
  double target_x = 0, target_y = 0;
  double letter_x = 0, letter_y = 0;
  bool _init = false;
};

// What the letter flight asks of the letter display; the display fills it
// per world while it exists (world.Get<LetterDisplayCalls>()).
struct LetterDisplayCalls {
  // The slot of letter `idx` in interface coordinates.
  std::function<std::array<double, 2>(int idx)> SlotPosition;
  std::function<void(int idx)> SetColletionEnabled;
};

// The themed hammers' hit effects.
class HammerHitVFX : public eng::Instance {
 public:
  void OnEarlyUpdate() override;
  void OnDestroy() override;

  double init_timestamp = 0;
  double anim_time = 500;
  double time_elapsed = 0;
  double total_time = 2000;
  eng::InstanceId part_obj = KVL_NONE;

 protected:
  struct Look {
    int sfx;
    int every;
    std::vector<int> pts;
    double w, h, y_offset;
  };
  void Start(const Look& look);

 private:
  const Look* look_ = nullptr;
};

class oHammer_Kiss_VFX2 : public HammerHitVFX {
  ENG_OBJECT(oHammer_Kiss_VFX2, HammerHitVFX)
 public:
  void OnCreate() override;
};
class oHammer_Icecream_VFX2 : public HammerHitVFX {
  ENG_OBJECT(oHammer_Icecream_VFX2, HammerHitVFX)
 public:
  void OnCreate() override;
};
class oHammer_lollipop_VFX2 : public HammerHitVFX {
  ENG_OBJECT(oHammer_lollipop_VFX2, HammerHitVFX)
 public:
  void OnCreate() override;
};
