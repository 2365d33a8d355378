// The links' door to the event bus: subscribe, unsubscribe and raise on a
// namespace. Kept in one place so the links do not care how the bus is built.
#pragma once

#include "engine/instance.h"
#include "engine/types.h"
#include "engine/value.h"

void knet_listen(const eng::TypeInfo& ns, eng::Instance* inst);
void knet_unlisten(const eng::TypeInfo& ns, eng::Instance* inst);
// Raises `id` on the namespace with the map (a map holding only "id" when
// none is given); the handlers run before this returns.
void knet_raise(int id, const eng::TypeInfo& ns, eng::Value params = {});
