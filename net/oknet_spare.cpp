/*
 * Registers the type, which adds no behaviour to its base.
 */
#include "net/oknet_spare.h"

ENG_REGISTER(oknet_spare);
