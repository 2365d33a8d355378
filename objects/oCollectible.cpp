#include "objects/oCollectible.h"

#include "core/art.h"
#include "engine/world.h"
#include "net/knet_entity.h"
#include "net/knet_protocol.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "objects/scoreboard_calls.h"
#include "widgets/oBossKeyVFX.h"
#include "widgets/oWaveClearExplosionVFX.h"

ENG_REGISTER(oCollectible);
ENG_REGISTER(oCollectible_BossKey);
ENG_REGISTER(oCollectible_WaveClear);

namespace {
constexpr int kClaimed = 0;     // user event: on the device that processes the claim
constexpr int kAuthorised = 1;  // user event: on the host, or alone
}  // namespace

void oCollectible::OnCreate() {
  oObject::OnCreate();
  spr_idx_box = art::kGiftBox;
  sprite_index = spr_idx_box;
}

void oCollectible::StampCollection() {
  if (_collection_timestamp == KVL_NONE) _collection_timestamp = GetCurrTimestamp();
}

void oCollectible::OnLateUpdate() {
  const bool claimed = _collector_index != COLLECTOR_NONE;
  if (!claimed && point_in_screen_rect(x, y)) {
    oObject::OnLateUpdate();
    return;
  }
  StampCollection();
  if (claimed) {
    world().RunUserEvent(this, kClaimed);
    if (knet_is_client()) {
      knet_client_emit(KNET_EVENT, KNET_EVENT_COLLECTIBLE,
                       {_collection_timestamp, _obj_id, _collector_index, _collectible_id,
                        _col_arg0, _col_arg1});
    } else {
      world().RunUserEvent(this, kAuthorised);
    }
  }
  // What the claim set off (a wave clear) may have taken the pickup already.
  if (alive()) world().Destroy(this);
}

void oCollectible::OnDestroy() {
  if (_destroyed) return;
  StampCollection();
  const double now = GetCurrTimestamp();
  const bool alive_still = now < init_timestamp + GetPatternConfig(CFG_LIFETIME, CFG_FOREVER);
  if (_collection_vfx && alive_still && point_in_screen_rect(x, y)) {
    if (eng::Instance* fx = world().Create(*_collection_vfx, x, y, depth)) {
      _collection_vfx_inst = fx->id();
    }
  }
  oObject::OnDestroy();
}

void oCollectible::OnUserEvent(int number) {
  if (number == kAuthorised) {
    world().log().Write(GetDebugName() + " collected by player " +
                        eng::NumberToString(_collector_index));
  }
}

void oCollectible::OnDraw() {
  oObject::OnDraw();
  if (spr_idx_item >= 0) {
    world().graphics().DrawSprite(spr_idx_item, 0, x, y, image_xscale, image_yscale, 0, image_blend,
                                  image_alpha);
  }
}

// --- The boss key.

void oCollectible_BossKey::OnCreate() {
  oCollectible::OnCreate();
  spr_idx_item = world().graphics().FindSprite("s_boss_key");
  _collection_vfx = &oBossKeyVFX::StaticType();
}

void oCollectible_BossKey::OnUserEvent(int number) {
  if (number != kClaimed) {
    oCollectible::OnUserEvent(number);
    return;
  }
  const auto& sb = world().Get<ScoreboardCalls>();
  if (sb.IsInBossMode && sb.IsInBossMode()) return;
  // A client honours only a key that the host put on the field in this
  // room (this game), as the host does; any other changes nothing here.
  if (knet_is_client() && knet_entity_owner_of(*this) != 0u) {
    world().log().Write("Boss key " + eng::NumberToString(_obj_id) + " is none of the host's");
    _collection_vfx = nullptr;
    return;
  }
  // Entering boss mode clears the wave, which takes this key without its
  // effect: the effect shows here, on the device that took it.
  if (sb.ToggleBossMode) sb.ToggleBossMode(true, true);
  // Once, here: a client's key outlives the toggle, whose clear waits for the host.
  _collection_vfx = nullptr;
  world().Create<oBossKeyVFX>(x, y, depth);
}

// --- The wave clear.

void oCollectible_WaveClear::OnCreate() {
  oCollectible::OnCreate();
  spr_idx_item = world().graphics().FindSprite("s_wave_clear");
  _collection_vfx = &oWaveClearExplosionVFX::StaticType();
}

void oCollectible_WaveClear::OnUserEvent(int number) {
  if (number != kAuthorised) {
    oCollectible::OnUserEvent(number);
    return;
  }
  StampCollection();
  // The team clears as the host does, at the same time: a client never runs
  // the claim's effect itself (its own claim included), and what the host
  // removes here, bullets above all, no peer could learn of otherwise. It
  // goes out before the clear, so ahead of the next wave's entities.
  if (knet_is_host()) {
    knet_server_emit_team(KNET_ALL_PEERS, KNET_EVENT, KNET_EVENT_COLLECTIBLE,
                          {_collection_timestamp, _obj_id, _collector_index, _collectible_id,
                           _col_arg0, _col_arg1});
  }
  const auto& sb = world().Get<ScoreboardCalls>();
  if (sb.ClearWave) sb.ClearWave(_collector_index, _collection_timestamp);
  // The clear takes every special pickup without its effect, this one too.
  world().Create<oWaveClearExplosionVFX>(x, y, depth);
}
