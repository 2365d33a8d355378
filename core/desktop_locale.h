// The device's language and region on a desktop: taken from the locale
// variables the way the C library picks the message language (LC_ALL, then
// LC_MESSAGES, then LANG; the first one that is set and not empty wins).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ruq {

struct DeviceLocale {
  std::string language;  // lower case, e.g. "zh"; empty when unknown
  std::string region;    // lower case, e.g. "tw"; empty when none
};

// Reads one environment variable; null when it is not set. Tests pass their own.
using EnvReader = std::function<const char*(const char* name)>;

// The process environment.
EnvReader ProcessEnv();

// "zh_TW.UTF-8@euro" -> {"zh", "tw"}; "pt-BR" -> {"pt", "br"}; "C" -> {"c", ""}.
DeviceLocale ParseLocaleName(std::string_view name);

DeviceLocale ReadDesktopLocale(const EnvReader& env);

}  // namespace ruq
