#include "hostiles/oHammer.h"

#include "core/kvle_events.h"
#include "core/oGameEvents.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_protocol.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "net/oknet_game.h"
#include "objects/scoreboard_calls.h"

ENG_REGISTER(oHammer);
ENG_REGISTER(oHammer_Kiss);
ENG_REGISTER(oHammer_Icecream);
ENG_REGISTER(oHammer_lollipop);
ENG_REGISTER(oHammer_BossOutro);

void oHammer::OnCreate() {
  oObject::OnCreate();
  sprite_index = mask_index = world().graphics().FindSprite("s_hammer");
  // A device without network hands out identifiers here; the host's
  // registration gives the one that travels.
  const auto& ids = world().Get<ObjectIdSource>();
  if (_obj_id <= 0 && ids.NewObjectId) _obj_id = ids.NewObjectId();
}

void oHammer::OnLateUpdate() {
  if (_collector_index == COLLECTOR_NONE) return;
  const Game_Ctrl* gc = game_ctrl();
  const int me = gc ? gc->my_index : 0;
  if (_collector_index == me) {
    const double t = knet_game_time(world(), 0);
    kvle_dispatchEvent(EV_GAME_HAMMER, {}, oGameEvents::StaticType());
    destroy_timestamp = t;
    if (const auto& enqueue = world().Get<ScoreboardCalls>().EnqueueProgress) {
      enqueue(_obj_id, 1, t, _collector_index);
    }
    const KnetValues hit{t, _obj_id, _collector_index, 1};
    if (knet_is_client()) {
      knet_client_emit(KNET_EVENT, KNET_EVENT_HAMMER_HIT, hit);
    } else {
      knet_server_emit(KNET_ALL_PEERS, KNET_EVENT, KNET_EVENT_HAMMER_HIT, hit);
    }
  }
  world().Destroy(this);
}

void oHammer_Kiss::OnCreate() {
  oHammer::OnCreate();
  sprite_index = mask_index = world().graphics().FindSprite("s_hammer_kiss");
}

void oHammer_Icecream::OnCreate() {
  oHammer::OnCreate();
  sprite_index = mask_index = world().graphics().FindSprite("s_hammer_icecream");
}

void oHammer_lollipop::OnCreate() {
  oHammer::OnCreate();
  sprite_index = mask_index = world().graphics().FindSprite("s_hammer_lollipop");
}

void oHammer_BossOutro::OnCreate() {
  oHammer::OnCreate();
  sprite_index = mask_index = world().graphics().FindSprite("s_hammer_boss");
  vfx_anim_time_min = 500;
  vfx_anim_time = 2000;
}
