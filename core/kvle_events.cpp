#include "core/kvle_events.h"

#include <algorithm>

#include "core/helper_fn.h"
ENG_REGISTER(oKVL_EventManager);

namespace {

struct KvleState {
  eng::InstanceId manager = KVL_NONE;
};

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
  auto* m = world.Find<oKVL_EventManager>(st.manager);
  if (!m && create) {
    m = world.Create<oKVL_EventManager>();
    st.manager = m->id();
  }
  return m;
}

void kvle_initEventParams(eng::Instance* inst) {
  if (!inst || inst->_kvlev_initialised) return;
  inst->_kvlev_initialised = true;
  inst->_kvlev_params = eng::Value();
  inst->_kvlev_has_stack = false;
  inst->_kvlev_params_stack.clear();
}

void kvle_uninitEventParams(eng::Instance* inst) {
  if (!inst || !inst->_kvlev_has_stack || !inst->_kvlev_params_stack.empty()) return;
  inst->_kvlev_has_stack = false;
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
  eng::Instance* self = eng::World::Current().self();
  if (!self || self->_kvlev_params.IsUndefined()) return;
  self->_kvlev_has_stack = true;
  self->_kvlev_params_stack.push_back(self->_kvlev_params);
}

void kvle_popEventParams() {
  eng::Instance* self = eng::World::Current().self();
  if (!self || !self->_kvlev_has_stack) return;
  if (self->_kvlev_params_stack.empty()) {
    self->_kvlev_params = eng::Value();
    return;
  }
  self->_kvlev_params = std::move(self->_kvlev_params_stack.back());
  self->_kvlev_params_stack.pop_back();
}

void kvle_dispatchEvent(double id, eng::Value params, const eng::TypeInfo* ns,
                        eng::Instance* sender) {
  eng::World& world = eng::World::Current();
  if (IsNoMap(params)) params = kvle_getEventParams();
  if (!sender) sender = world.self();
  if (!ns && sender) ns = &sender->type();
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
  for (std::size_t i = 0; i < list.size(); ++i) {
    eng::Instance* listener = world.Find(list[i]);
    if (!listener) continue;
    world.RunAs(listener, [&] {
      kvle_pushEventParams();
      listener->_kvlev_params = params;
      listener->OnNamespaceEvent(*ns, sender);
      listener->_kvlev_params = eng::Value();
      kvle_popEventParams();
    });
  }
}
