// Which system the device runs, as the service managers need it to pick
// their kind. Held per world so that a test can play any of them.
#pragma once

enum class KvlOs { kAndroid, kIos, kTvos, kWindows, kMacos, kLinux, kOther };

KvlOs kvl_os_type();             // the current world's system (Linux unless set)
void kvl_set_os_type(KvlOs os);  // for the current world
