#include "flow/networked_create.h"

#include "net/knet_entity.h"

eng::Instance* CreateNetworked(double x, double y, std::string_view layer,
                               const eng::TypeInfo& type) {
  // Host and offline; a client gets the host's copy.
  return knet_instance_create_layer(x, y, layer, type, KNET_CREATE_OFFLINE | KNET_CREATE_HOST);
}
