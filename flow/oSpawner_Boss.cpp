/*
 * Registers the boss spawner type with the engine and does nothing more.
 */
#include "flow/oSpawner_Boss.h"

ENG_REGISTER(oSpawner_Boss);
