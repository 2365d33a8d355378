/*
 * Names the system the build targets, sorts systems into groups, and vets web addresses. A request
 * enters at OpenUrl and goes to Accept, which asks IsWebAddress for the verdict and logs it
 * through Write. The base class stops there and reports false even for an accepted address.
 */
#include "engine/platform.h"

#include <string>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace eng {

// The order of the tests matters. Android compilers also define __linux__, and TARGET_OS_IPHONE is
// also 1 on tvOS, so the narrower test has to come first in both cases.
OsType BuildOsType() {
#if defined(__ANDROID__)
  return OsType::kAndroid;
#elif defined(__APPLE__)
#if TARGET_OS_TV
  return OsType::kTvos;
#elif TARGET_OS_IPHONE
  return OsType::kIos;
#else
  return OsType::kMacos;
#endif
#elif defined(_WIN32)
  return OsType::kWindows;
#elif defined(__linux__)
  return OsType::kLinux;
#else
  return OsType::kOther;
#endif
}

std::string_view OsTypeName(OsType os) {
  switch (os) {
    case OsType::kAndroid:
      return "Android";
    case OsType::kIos:
      return "iOS";
    case OsType::kTvos:
      return "tvOS";
    case OsType::kWindows:
      return "Windows";
    case OsType::kMacos:
      return "macOS";
    case OsType::kLinux:
      return "Linux";
    case OsType::kOther:
      break;
  }
  return "other";
}

bool IsDesktop(OsType os) {
  return os == OsType::kWindows || os == OsType::kMacos || os == OsType::kLinux;
}

bool IsPhone(OsType os) {
  return os == OsType::kAndroid || os == OsType::kIos;
}

bool IsWebAddress(std::string_view url) {
  // Schemes ignore case.
  auto starts = [url](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      char c = url[i];
      // Only the address is lowered, so the schemes passed in must be lower case already.
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  std::string_view rest;
  if (starts("https://"))
    rest = url.substr(8);
  else if (starts("http://"))
    rest = url.substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/') return false;  // no host
  for (char c : rest) {
    // As a signed char, a byte of 0x80 or above would be negative and be refused as a control
    // character.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

void Platform::Write(std::string_view line) {
  // With a null log the line is dropped.
  if (log_) log_->Write(line);
}

bool Platform::Accept(std::string_view url) {
  if (!IsWebAddress(url)) {
    Write("open url: refused " + LogText(url));
    return false;
  }
  Write("open url: " + std::string(url));
  return true;
}

bool Platform::OpenUrl(std::string_view url) {
  Accept(url);
  return false;
}

}  // namespace eng
