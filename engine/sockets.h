// Socket interface. The base class opens nothing.
#pragma once

#include "engine/backend.h"

namespace eng {

class Sockets : public Backend {};

}  // namespace eng
