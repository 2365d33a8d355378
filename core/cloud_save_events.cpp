/*
 * Registers the cloud-save event class with the engine's object system.
 */
#include "core/cloud_save_events.h"

ENG_REGISTER(oKVL_GSEvents_CloudSave);
