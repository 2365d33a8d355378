/*
 * Runs a clock pickup until it is claimed or leaves the screen. OnLateUpdate hands on to the base
 * class while neither has happened; otherwise it stamps the time, acts on a claim and destroys the
 * instance. OnDestroy reads that stamp to time the next clock, so the stamp must be set before the
 * destroy.
 */
#include "objects/oClock.h"

#include "core/art.h"
#include "core/kvle_events.h"
#include "core/oGameEvents.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_protocol.h"
#include "net/oKVL_GameClient.h"
#include "objects/oClockVFX.h"
#include "objects/oMovePatterns.h"
#include "objects/scoreboard_calls.h"

ENG_REGISTER(oClock);

void oClock::OnCreate() {
  oObject::OnCreate();
  InitPattern(&oMoveAlongAngle::StaticType());
  InitPattern(&oPatrolOrthoAngle::StaticType());
  spr_idx_box = art::kPickupBox;
  spr_idx_item = world().graphics().FindSprite("s_clock");
  sprite_index = spr_idx_box;
  vfx_obj_idx = &oClockVFX::StaticType();
}

void oClock::OnLateUpdate() {
  const bool claimed = _collector_index != COLLECTOR_NONE;
  if (!claimed && point_in_screen_rect(x, y)) {
    oObject::OnLateUpdate();
    return;
  }
  if (_collection_timestamp == KVL_NONE) _collection_timestamp = GetCurrTimestamp();
  if (claimed) {
    const Game_Ctrl* gc = game_ctrl();
    // A claim by another player skips the event but still adds the time below.
    if (gc && _collector_index == gc->my_index) {
      kvle_dispatchEvent(EV_GAME_CLOCK, {}, oGameEvents::StaticType(), this);
    }
    // A client's own copy of the time goes up at once; the host's follows
    // the message.
    if (const auto& add = world().Get<ScoreboardCalls>().AddTime) {
      add(_time_amount, _collection_timestamp);
    }
    if (knet_is_client()) {
      knet_client_emit(KNET_EVENT, KNET_EVENT_CLOCK,
                       {_collection_timestamp, _obj_id, _collector_index, _time_amount});
    }
  }
  world().Destroy(this);
}

void oClock::OnDestroy() {
  // Position decides, not the claim: a clock that drifted off screen goes without an effect.
  if (vfx_obj_idx && point_in_screen_rect(x, y)) world().Create(*vfx_obj_idx, x, y, depth - 5);
  oObject::OnDestroy();
  // The next clock comes one interval after this one was taken or left.
  if (!knet_is_client() && _collection_timestamp != KVL_NONE) {
    // Adds no seconds, only hands over the stamp; a claimed clock has already added its 5 with the
    // same one.
    if (const auto& add = world().Get<ScoreboardCalls>().AddTime) add(0, _collection_timestamp);
  }
}

void oClock::OnDraw() {
  oObject::OnDraw();
  if (spr_idx_item >= 0) {
    world().graphics().DrawSprite(spr_idx_item, 0, x, y, image_xscale, image_yscale, 0, image_blend,
                                  image_alpha);
  }
}
