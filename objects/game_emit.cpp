/*
 * Picks the sender by network role, client first, so one call never takes both routes.
 */
#include "objects/game_emit.h"

#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"

void game_event_emit(int code, const KnetValues& values) {
  if (knet_is_client()) {
    knet_client_emit(KNET_EVENT, code, values);
  } else if (knet_is_host()) {
    knet_server_emit_team(KNET_ALL_PEERS, KNET_EVENT, code, values);
  }
}
