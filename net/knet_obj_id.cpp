/*
 * Translates between instances and their wire identifiers through a process-wide list of reader
 * functions, each tied to a type name. Registration has to come before the lookups, which see an
 * unregistered type as having no identifier. Going from instance to number picks a reader by
 * ancestry; going back walks the instances of the searched types in the current world.
 */
#include "net/knet_obj_id.h"

#include <string>
#include <vector>

#include "core/helper_fn.h"
#include "engine/types.h"
#include "engine/world.h"

namespace {

struct Reader {
  std::string type_name;
  KnetObjIdReader read;
  bool searched;
};

// Filled at start-up by the types themselves and read-only afterwards, like
// the type registry: descriptions, not state.
std::vector<Reader>& Readers() {
  static std::vector<Reader> readers;
  return readers;
}

// The reader for the instance's type, or null.
KnetObjIdReader ReaderFor(const eng::Instance& inst) {
  for (const Reader& r : Readers()) {
    // The type is looked up by name at each call, so a reader may be registered before its type.
    // When an instance descends from two registered types, the one registered first wins.
    const eng::TypeInfo* type = eng::TypeRegistry::Find(r.type_name);
    if (type && inst.IsA(*type)) return r.read;
  }
  return nullptr;
}

}  // namespace

void knet_register_obj_id_reader(std::string_view type_name, KnetObjIdReader reader,
                                 bool searched) {
  for (Reader& r : Readers()) {
    if (r.type_name == type_name) {
      // Registering a name again replaces its row in place, so the search order stays as it was.
      r.read = reader;
      r.searched = searched;
      return;
    }
  }
  Readers().push_back({std::string(type_name), reader, searched});
}

double find_ruq_obj_id(eng::InstanceId id) {
  const eng::Instance* inst = eng::World::Current().Find(id);
  if (!inst) return 0;
  const KnetObjIdReader read = ReaderFor(*inst);
  return read ? clamp_or_low(read(*inst), 0, 65535) : 0;
}

eng::InstanceId find_ruq_inst(double obj_id) {
  // Objects without an identifier also read as 0, so searching for it would return an arbitrary
  // one of them.
  if (obj_id == 0) return eng::kNoInstance;
  for (const Reader& r : Readers()) {
    if (!r.searched) continue;
    const eng::TypeInfo* type = eng::TypeRegistry::Find(r.type_name);
    if (!type) continue;
    eng::InstanceId found = eng::kNoInstance;
    eng::World::Current().ForEach(*type, [&](eng::Instance* inst) {
      // The callback cannot end the walk, so the test on `found` is what keeps the first match.
      if (found == eng::kNoInstance && r.read(*inst) == obj_id) found = inst->id();
    });
    if (found != eng::kNoInstance) return found;
  }
  return eng::kNoInstance;
}
