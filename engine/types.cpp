/*
 * Keeps the process-wide list of object types, filled through Register and searched linearly by
 * name. A parent is registered before its children, since a child's depth is computed from it.
 */
#include "engine/types.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace eng {

namespace {
struct Registry {
  std::deque<TypeInfo> types;  // stable addresses
  std::vector<const TypeInfo*> list;
};
Registry& GetRegistry() {
  // Built on first use, so static initialisers in other files can register types in whatever order
  // they run.
  static Registry r;
  return r;
}
}  // namespace

const TypeInfo& TypeRegistry::Register(std::string name, const TypeInfo* parent,
                                       std::function<std::unique_ptr<Instance>()> factory) {
  Registry& r = GetRegistry();
  for (const TypeInfo* t : r.list) {
    if (t->name == name) {
      std::fprintf(stderr, "FATAL ERROR: object type %s registered twice\n", name.c_str());
      std::abort();
    }
  }
  TypeInfo& t = r.types.emplace_back();
  t.name = std::move(name);
  t.parent = parent;
  t.factory = std::move(factory);
  // Taken before the push, so index equals the type's position in All().
  t.index = static_cast<int>(r.list.size());
  t.depth = parent ? parent->depth + 1 : 0;
  r.list.push_back(&t);
  return t;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  for (const TypeInfo* t : GetRegistry().list) {
    if (t->name == name) return t;
  }
  return nullptr;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() {
  return GetRegistry().list;
}

}  // namespace eng
