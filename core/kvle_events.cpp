/*
 * Delivers events at once, inside the raising call: subscribing puts an instance's id in the
 * manager's list for a type, and a dispatch walks that list and runs each living listener's
 * handler as the current instance. The manager's id and the listeners' own fields sit in the
 * world's KvleState, so worlds do not share a bus. Around a handler the listener's current map is
 * pushed and popped, which lets handlers raise further events.
 */
#include "core/kvle_events.h"

#include <algorithm>

#include "core/helper_fn.h"

ENG_REGISTER(oKVL_EventManager);

namespace {

struct KvleState {
  eng::InstanceId manager = KVL_NONE;
  std::unordered_map<eng::InstanceId, KvleListenerFields> fields;
  // Ids are never reused, so fields of destroyed listeners are only dropped
  // in a sweep, when the table has doubled since the last one.
  std::size_t sweep_at = 64;
};

KvleState& State() {
  return eng::World::Current().Get<KvleState>();
}

void SweepDestroyed(eng::World& world, KvleState& st) {
  // The size is tested before the new entry goes in. If 64 entries hold 40 living listeners, the
  // sweep keeps 40 and the next one waits for 80; with 10 left it waits for 64.
  if (st.fields.size() < st.sweep_at) return;
  std::erase_if(st.fields, [&](const auto& kv) { return !world.Exists(kv.first); });
  st.sweep_at = std::max<std::size_t>(64, 2 * st.fields.size());
}

bool IsNoMap(const eng::Value& v) {
  return v.IsUndefined() || (v.IsNumber() && v.AsNumber() == KVL_NONE);
}

}  // namespace

void oKVL_EventManager::OnCreate() {
  persistent = true;
}

oKVL_EventManager* kvle_manager(bool create) {
  eng::World& world = eng::World::Current();
  KvleState& st = world.Get<KvleState>();
  // The id is looked up each time, so a manager that is gone reads as missing and is made anew on
  // request.
  auto* m = world.Find<oKVL_EventManager>(st.manager);
  if (!m && create) {
    m = world.Create<oKVL_EventManager>();
    st.manager = m->id();
  }
  return m;
}

KvleListenerFields* kvle_listenerFields(const eng::Instance* inst) {
  if (!inst) return nullptr;
  KvleState& st = State();
  auto it = st.fields.find(inst->id());
  return it == st.fields.end() ? nullptr : &it->second;
}

void kvle_initEventParams(eng::Instance* inst) {
  if (!inst) return;
  eng::World& world = eng::World::Current();
  KvleState& st = world.Get<KvleState>();
  // A second subscription must keep the old entry, since the listener may be inside a handler with
  // maps on its stack.
  if (st.fields.count(inst->id())) return;
  SweepDestroyed(world, st);
  st.fields.emplace(inst->id(), KvleListenerFields{});
}

void kvle_uninitEventParams(eng::Instance* inst) {
  KvleListenerFields* f = kvle_listenerFields(inst);
  // Stacked maps mean a handler is still running, and its pop needs the flag to restore them.
  if (!f || !f->_kvlev_has_stack || !f->_kvlev_params_stack.empty()) return;
  f->_kvlev_has_stack = false;
}

void kvle_addEventListener(const eng::TypeInfo& ns, eng::Instance* inst) {
  if (!inst) return;
  kvle_initEventParams(inst);
  auto& list = kvle_manager(true)->_event_listeners[&ns];
  if (std::find(list.begin(), list.end(), inst->id()) == list.end()) list.push_back(inst->id());
}

void kvle_removeEventListener(const eng::TypeInfo& ns, eng::Instance* inst) {
  if (!inst) return;
  oKVL_EventManager* m = kvle_manager(false);
  if (!m) return;
  auto it = m->_event_listeners.find(&ns);
  if (it == m->_event_listeners.end()) return;
  auto& list = it->second;
  auto pos = std::find(list.begin(), list.end(), inst->id());
  if (pos == list.end()) return;
  kvle_uninitEventParams(inst);
  list.erase(pos);
}

void kvle_clearEventListeners(const eng::TypeInfo& ns) {
  oKVL_EventManager* m = kvle_manager(false);
  if (!m) return;
  auto it = m->_event_listeners.find(&ns);
  if (it == m->_event_listeners.end()) return;
  eng::World& world = m->world();
  for (eng::InstanceId id : it->second) kvle_uninitEventParams(world.Find(id));
  // A dispatch that is walking this list sees size 0 at its next step and ends.
  it->second.clear();
}

eng::Value kvle_getEventParams(const eng::Value& source) {
  kvle_manager(true);
  if (source.IsMap()) return eng::Value::NewMap(*source.AsMap());
  return eng::Value::NewMap();
}

void kvle_releaseEventParams(eng::Value& params) {
  params = eng::Value();
}

void kvle_pushEventParams() {
  KvleListenerFields* f = kvle_listenerFields(eng::World::Current().self());
  if (!f || f->_kvlev_params.IsUndefined()) return;
  f->_kvlev_has_stack = true;
  f->_kvlev_params_stack.push_back(f->_kvlev_params);
}

void kvle_popEventParams() {
  KvleListenerFields* f = kvle_listenerFields(eng::World::Current().self());
  if (!f || !f->_kvlev_has_stack) return;
  if (f->_kvlev_params_stack.empty()) {
    f->_kvlev_params = eng::Value();
    return;
  }
  f->_kvlev_params = std::move(f->_kvlev_params_stack.back());
  f->_kvlev_params_stack.pop_back();
}

void kvle_dispatchEvent(double id, eng::Value params, const eng::TypeInfo* ns,
                        eng::Instance* sender) {
  eng::World& world = eng::World::Current();
  if (IsNoMap(params)) params = kvle_getEventParams();
  if (!sender) sender = world.self();
  if (!ns && sender) ns = &sender->type();
  // Maps are shared, so the id also lands in the caller's map, over any "id" set there before.
  if (params.IsMap()) params.Set("id", id);
  if (!ns) return;

  oKVL_EventManager* m = kvle_manager(false);
  if (!m) return;
  auto it = m->_event_listeners.find(ns);
  if (it == m->_event_listeners.end()) return;
  // Node-based map: the list stays put while handlers add namespaces, and is
  // read again at every step, so (un)subscribing inside a handler takes effect
  // at once.
  const std::vector<eng::InstanceId>& list = it->second;
  // An index stays valid when a subscription inside a handler moves the vector's storage; that new
  // listener is last in the list and still gets this event.
  for (std::size_t i = 0; i < list.size(); ++i) {
    eng::Instance* listener = world.Find(list[i]);
    if (!listener) continue;
    // Fields are looked up again after the handler: a sweep inside it may
    // have dropped them, when the listener destroyed itself.
    world.RunAs(listener, [&] {
      kvle_pushEventParams();
      if (KvleListenerFields* f = kvle_listenerFields(listener)) f->_kvlev_params = params;
      listener->OnNamespaceEvent(*ns, sender, params);
      // Cleared before the pop, which leaves the field alone when nothing was ever stacked. If a
      // handler with map A raises an event it hears itself with map B, A is pushed, B is handled
      // and cleared, and the pop brings A back.
      if (KvleListenerFields* f = kvle_listenerFields(listener)) f->_kvlev_params = eng::Value();
      kvle_popEventParams();
    });
  }
}
