/*
 * Registers with the engine the type that names the game events' channel.
 */
#include "core/oGameEvents.h"

ENG_REGISTER(oGameEvents);
