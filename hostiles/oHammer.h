// Hammers: the players' only weapon. A hammer is a pickup aimed at one target
// (an enemy, a boss or the start gate); the device whose own character takes
// it tells everyone, and every device's copy then goes and leaves a flight
// that carries the item from where it was taken to the target.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/helper_fn.h"
#include "hostiles/hammer_box.h"
#include "objects/collector.h"
#include "objects/oObject.h"

class oHammer : public oObject, public Claimable {
  ENG_OBJECT(oHammer, oObject)
 public:
  void OnCreate() override;
  // Collection and hit; a hammer neither expires nor leaves the field.
  void OnLateUpdate() override;
  // The flight, when it was collected.
  void OnDestroy() override;
  void OnDraw() override;
  // A hit heard before this copy came counts as soon as it is here.
  void EntityApply(const EntityState& st, double timestamp) override;

  void SetTargetId(double id) { SetPatternConfig(CFG_TARGET_ID, id); }
  // None (-4) while unset.
  double GetTargetId() const { return GetPatternConfig(CFG_TARGET_ID, KVL_NONE); }

  double destroy_timestamp = KVL_NONE;  // game time of the collection
  double vfx_anim_time_min = 300;
  double vfx_anim_time = 500;
  const eng::TypeInfo* vfx_object_idx = nullptr;  // oHammerVFX
  double vfx_type_idx = KVL_NONE;
  int vfx_spr_idx_box = 272;
  int spr_idx_item = -1;
  int spr_idx_box = 262;
  const eng::TypeInfo* end_extra_vfx = nullptr;
  std::optional<BoxColors> item_box_color;
};

// The themed hammers' common part: trail, box, hit effect, 5 points.
class ThemedHammer : public oHammer {
 public:
  void OnDestroy() override;
  eng::InstanceId part_obj = KVL_NONE;

 protected:
  struct Trail {
    int every;
    std::vector<int> pts;
    double w, h, y_offset;
  };
  void SetUpTheme(const char* item_sprite, const BoxColors& box, const Trail& trail,
                  const eng::TypeInfo& hit_effect);
  void MakeTrail(const Trail& trail);
};

class oHammer_Kiss : public ThemedHammer {
  ENG_OBJECT(oHammer_Kiss, ThemedHammer)
 public:
  void OnCreate() override;
};

class oHammer_Icecream : public ThemedHammer {
  ENG_OBJECT(oHammer_Icecream, ThemedHammer)
 public:
  void OnCreate() override;
};

class oHammer_lollipop : public ThemedHammer {
  ENG_OBJECT(oHammer_lollipop, ThemedHammer)
 public:
  void OnCreate() override;
};

// The letter hammer of the wave after a beaten boss.
class oHammer_BossOutro : public oHammer {
  ENG_OBJECT(oHammer_BossOutro, oHammer)
 public:
  void OnCreate() override;
  // The hammer's destruction, the trail, then the letter's sticker: the letter
  // is stored however the hammer goes.
  void OnDestroy() override;

  static constexpr std::array<int, 5> word_spr_idx{4, 339, 19, 290, 218};
  static constexpr std::array<int, 5> word_cover_key{9, 10, 11, 12, 13};
  static const std::array<std::optional<BoxColors>, 5>& word_box_color();
  eng::InstanceId part_obj = KVL_NONE;
};
