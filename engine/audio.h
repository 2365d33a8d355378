// Audio interface. The base class plays nothing.
#pragma once

#include "engine/backend.h"

namespace eng {

class Audio : public Backend {};

}  // namespace eng
