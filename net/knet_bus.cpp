/*
 * Delivers namespace events to listeners in the order they subscribed. The registry belongs to the
 * current World and holds instance ids instead of pointers, so a listener that no longer exists is
 * skipped when knet_raise looks it up.
 */
#include "net/knet_bus.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/world.h"

// Stand-in listener registry until the shared event bus is merged: the same
// order, re-entrancy and skip rules, but private to the links.
namespace {

struct KnetBusRegistry {
  std::unordered_map<const eng::TypeInfo*, std::vector<eng::InstanceId>> lists;
};

}  // namespace

void knet_listen(const eng::TypeInfo& ns, eng::Instance* inst) {
  if (!inst) return;
  auto& list = eng::World::Current().Get<KnetBusRegistry>().lists[&ns];
  // Subscribing twice keeps one entry, so one raise calls the handler once.
  if (std::find(list.begin(), list.end(), inst->id()) == list.end()) list.push_back(inst->id());
}

void knet_unlisten(const eng::TypeInfo& ns, eng::Instance* inst) {
  if (!inst) return;
  auto& lists = eng::World::Current().Get<KnetBusRegistry>().lists;
  auto it = lists.find(&ns);
  if (it == lists.end()) return;
  std::erase(it->second, inst->id());
}

void knet_raise(int id, const eng::TypeInfo& ns, eng::Value params) {
  eng::World& w = eng::World::Current();
  if (!params.IsMap()) params = eng::Value::NewMap();
  params.Set("id", id);
  eng::Instance* sender = w.self();
  auto& lists = w.Get<KnetBusRegistry>().lists;
  // The list is looked up afresh each round because a handler may subscribe or unsubscribe, which
  // can move it in memory. Listeners added meanwhile are reached too.
  for (std::size_t i = 0;; ++i) {
    auto it = lists.find(&ns);
    if (it == lists.end() || i >= it->second.size()) break;
    eng::Instance* inst = w.Find(it->second[i]);
    if (!inst) continue;
    // Restored afterwards, so a nested raise doesn't leave its parameters with an outer handler.
    eng::Value outer = inst->_kvlev_params;
    inst->_kvlev_params = params;
    w.RunAs(inst, [&] { inst->OnNamespaceEvent(ns, sender); });
    inst->_kvlev_params = outer;
  }
}
