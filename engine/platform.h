// The system the game runs on: which one it is, and the calls into it beyond
// drawing, sound, input and sockets.
#pragma once

#include <string_view>

#include "engine/backend.h"
#include "engine/log.h"

namespace eng {

enum class OsType { kAndroid, kIos, kTvos, kWindows, kMacos, kLinux, kOther };

// The system this program was built for.
OsType BuildOsType();
std::string_view OsTypeName(OsType os);
// Windows, macOS and Linux: the builds with imitation platform services.
bool IsDesktop(OsType os);
// Android and iOS: several touches at once.
bool IsPhone(OsType os);

// Only an http or https address without spaces or control characters goes
// to the browser: the address comes from a setting, and any other scheme
// would hand a file or a program to the system instead of a page.
bool IsWebAddress(std::string_view url);

class Platform : public Backend {
 public:
  // Requests and failures go to the device's log.
  explicit Platform(Log* log) : log_(log) {}

  // Opens the address in the system browser. The base opens nothing and
  // logs the address, which is what headless runs and tests see. False when
  // the address is refused or the system could not open it.
  virtual bool OpenUrl(std::string_view url);

 protected:
  // Logs the request; false (with a log line) for an address that is refused.
  bool Accept(std::string_view url);
  void Write(std::string_view line);

 private:
  Log* log_;
};

}  // namespace eng
