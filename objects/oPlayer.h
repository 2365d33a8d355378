// The local player's avatar: at most one per device. It steers by the move
// stick and the arrow keys at 240 px/s, dashes by the dash button or space,
// claims pickups within 30 px, is knocked out by 50 ms of contact with an
// active hazard and then hands its respawn to its spawn point, tells the other
// devices and leaves a splash. Other devices show it as oPlayerNetworked; its
// state goes out every 80 ms. Times are game ms unless said otherwise.
#pragma once

#include <optional>
#include <vector>

#include "core/helper_fn.h"
#include "engine/graphics.h"
#include "engine/instance.h"
#include "net/knet_entity_state.h"
#include "objects/NetCoord.h"
#include "objects/oPlayerVFX.h"

// How often the avatar's state goes out, and what it holds.
inline constexpr double PLAYER_STATE_INTERVAL = 80;
inline const KnetTags& player_state_types() {
  static const KnetTags tags = {KNET_U16, KNET_U16, KNET_U16, KNET_U8, KNET_U32};
  return tags;
}

class oPlayer : public eng::Instance, public oPlayerVFX, public KnetEntity {
  ENG_OBJECT(oPlayer, eng::Instance)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnCleanUp() override;
  void OnPreDraw() override;
  void OnDraw() override;

  bool CanDash() const { return _speedup_count > 0; }
  // The charges as a real number: the fraction is the refill under way.
  double GetDashCount() const;
  // Claims every unclaimed instance of `type` (or a child type) whose box
  // meets the circle of `radius` around the avatar.
  void Collect(const eng::TypeInfo& type, double radius);
  void TakeDamage(double amount);
  void SetSpeedUpMax(double n);
  void SetSpeedUpTime(double ms) { _speedup_time = ms; }
  void SetSpeedUpCooldown(double seconds) { _speedup_refill_time = seconds; }
  // The warning look of the charge icons and the dash button is due.
  bool IsWarningDue() const { return _speedup_failed_timestamp != KVL_NONE; }

  // --- Entity events: [u16 x, u16 y (encoded), u16 sprite, u8 player index,
  // u32 network time] every 80 ms.
  void EntityInit(EntityState& st) override;
  void EntitySnapshot(EntityState& st) override;
  void EntityApply(const EntityState& st, double timestamp) override;

  // --- Handlers the puppet runs as its own.
  static void AvatarEntityInit(const eng::TypeInfo& type, EntityState& st);
  static void AvatarEntitySnapshot(const eng::Instance& self, int player_index, EntityState& st);
  // Takes the sprite when it is a character's and the index when it is 0-3
  // and `player_index` has none yet.
  static void AvatarEntityApply(eng::Instance& self, int& player_index, const EntityState& st);
  // The splash toward the player's spawn point, while the game goes on.
  static void PlayerRemoval(const eng::Instance& self, int player_index);
  // The sprite, and the invincibility look over it while invincible.
  static void DrawCharacter(const eng::Instance& self, bool invincible, int frame_elapsed,
                            double fps);
  // The sprite numbers of the character pictures.
  static bool IsCharacterSprite(int sprite);

  int player_index = KVL_NONE;
  double _health = 1;
  double _collision_radius = 16;
  double _collision_tolerance = 50;
  double _collision_timestamp = -1;  // 0 or less: no contact
  double _collection_radius = 30;
  double _invincible_time_respawn = 1000;
  double _invincible_time_damaged = 350;
  double _invincible_until_timestamp = 0;
  bool _invincible = true;
  double _speedup_max = 0;
  double _speedup_count = 0;
  double _speedup_timer = 0;        // seconds
  double _speedup_refill_time = 7;  // seconds per charge
  double _speedup_time = 2000;      // ms per dash
  double _speedup_until = 0;
  double _attack_timestamp = 0;
  double _attack_cooldown = 0;
  double _speedup_failed_timestamp = KVL_NONE;
  double _speedup_failed_indication_time = 400;
  bool up = false, down = false, left = false, right = false, attack = false;
  bool ui_attack = false;  // set by the dash button
  double player_dir = -1;
  NetCoord _netcoord;
  std::vector<NetCoord> _netcoord_delta;  // oldest first
  int _netcoord_delta_max = 20;
  int frame_elapsed = 0;
  eng::Color indicator_color = eng::MakeColor(255, 0, 255);

 private:
  // Step 1 of the update: the position from the base and the moves.
  void RebuildPosition();
  // True when nothing holds the game for the avatar.
  bool GameRunsForAvatar() const;
  void ReadInput();
  void RefillAndDash(double now);
  void Move(double now);
  void HazardTest(double now);
  void DrawChargeIcons();
  void DrawIndicator();

  std::optional<double> _stick_dir;  // the last stick direction
  std::optional<double> axis_dir_;   // this update's
  double fps_ = 60;
  std::vector<eng::Instance*> hits_;
};

// The first avatar, or null.
oPlayer* local_avatar();
