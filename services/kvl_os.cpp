/*
 * Keeps one KvlOs value per world, behind a plain getter and setter.
 */
#include "services/kvl_os.h"

#include "engine/world.h"

namespace {
struct KvlOsSlot {
  KvlOs os = KvlOs::kLinux;
};
}  // namespace

KvlOs kvl_os_type() {
  return eng::World::Current().Get<KvlOsSlot>().os;
}

void kvl_set_os_type(KvlOs os) {
  eng::World::Current().Get<KvlOsSlot>().os = os;
}
