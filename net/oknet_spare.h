// The spare entry of the entity type table: a type of ours that holds its
// wire number so that the entries after it keep theirs. Nothing networks it.
#pragma once

#include "engine/instance.h"
#include "engine/types.h"

class oknet_spare : public eng::Instance {
  ENG_OBJECT(oknet_spare, eng::Instance)
};
