// Object identifiers on the wire: 16 bits, 0 meaning none. Timed objects
// (oObject) and enemies (oEnemy) carry one in `_obj_id`; their types tell this
// module how to read it, once at start-up, next to their registration.
#pragma once

#include <string_view>

#include "engine/value.h"

namespace eng {
class Instance;
}

using KnetObjIdReader = double (*)(const eng::Instance& inst);
// `type_name` is "oObject" or "oEnemy"; instances of it and of its
// descendants are read with `reader`. `searched` marks the type whose
// instances find_ruq_inst walks (oObject, not oEnemy).
void knet_register_obj_id_reader(std::string_view type_name, KnetObjIdReader reader, bool searched);

// The instance's identifier clamped to 0..65535 when it exists and derives
// from oObject or oEnemy; 0 otherwise.
double find_ruq_obj_id(eng::InstanceId inst);
// The first oObject (or descendant), in instance order, with that identifier;
// none (kNoInstance) for 0 or when there is none. Enemies are not searched:
// an enemy's body carries the enemy's identifier.
eng::InstanceId find_ruq_inst(double obj_id);
