#include "flow/networked_create.h"

#include "engine/world.h"
#include "net/oKVL_GameClient.h"

eng::Instance* CreateNetworked(double x, double y, std::string_view layer,
                               const eng::TypeInfo& type) {
  // The host's registration comes with replication; until then the host and
  // a device without network make a plain instance.
  if (knet_is_client()) return nullptr;
  return eng::World::Current().CreateOnLayer(type, x, y, layer);
}
