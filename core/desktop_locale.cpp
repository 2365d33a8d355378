/*
 * Finds the desktop's locale name through an environment reader and splits it into a lower-case
 * language and region. ReadDesktopLocale chooses the variable and ParseLocaleName does the
 * splitting.
 */
#include "core/desktop_locale.h"

#include <cstdlib>

namespace ruq {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // Only A to Z are folded, so the result does not depend on the process's C locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

EnvReader ProcessEnv() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

DeviceLocale ParseLocaleName(std::string_view name) {
  // Codeset and modifier carry no language.
  name = name.substr(0, name.find_first_of(".@"));
  DeviceLocale out;
  const std::size_t sep = name.find_first_of("_-");
  out.language = Lower(name.substr(0, sep));
  if (sep != std::string_view::npos) {
    std::string_view rest = name.substr(sep + 1);
    // "zh_Hant_TW": a script part may stand before the region.
    const std::size_t next = rest.find_first_of("_-");
    // For "zh_Hant_TW" the rest is "Hant_TW" with its separator at 4, so the script is dropped and
    // "TW" remains.
    if (next != std::string_view::npos && next == 4) rest = rest.substr(next + 1);
    out.region = Lower(rest.substr(0, rest.find_first_of("_-")));
  }
  return out;
}

DeviceLocale ReadDesktopLocale(const EnvReader& env) {
  // Calling an empty std::function would throw.
  if (!env) return {};
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = env(var);
    if (value != nullptr && value[0] != '\0') return ParseLocaleName(value);
  }
  return {};
}

}  // namespace ruq
