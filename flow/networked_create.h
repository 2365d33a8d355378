// Networked creation for the flow's emitters and wave makers: an instance
// that every device of the game gets. On a client nothing is made (the host's
// copy arrives by replication); on the host and on a device without network
// the instance is made on the layer.
#pragma once

#include <string_view>

#include "engine/instance.h"

eng::Instance* CreateNetworked(double x, double y, std::string_view layer,
                               const eng::TypeInfo& type);
