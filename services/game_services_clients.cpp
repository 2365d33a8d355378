/*
 * Gives access to the one set of clients kept per world.
 */
#include "services/game_services_clients.h"

#include "engine/world.h"

GameServicesClients& GameServicesClientsOf(eng::World& world) {
  return world.Get<GameServicesClients>();
}
