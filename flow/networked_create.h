// Networked creation for the flow's emitters and wave makers: an instance
// that every device of the game gets. On the host it is made and registered
// as an entity, on a device without network it is a plain instance, and on a
// client nothing is made (the host's copy arrives by replication).
#pragma once

#include <string_view>

#include "engine/instance.h"

eng::Instance* CreateNetworked(double x, double y, std::string_view layer,
                               const eng::TypeInfo& type);
