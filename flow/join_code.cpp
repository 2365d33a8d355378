/*
 * Builds join codes and takes them apart again. The parser checks the scheme, splits the rest at
 * the team mark and judges the two halves separately, so one can be usable without the other.
 * Every number goes through the same strict digit reader.
 */
#include "flow/join_code.h"

#include <cstdint>

namespace {

// A whole decimal number without sign or blanks, at most `max`.
std::optional<std::int64_t> WholeNumber(std::string_view s, std::int64_t max) {
  // Ten digits reach at most 9999999999, which fits 64 bits, so the sum cannot overflow before it
  // is compared with max.
  if (s.empty() || s.size() > 10) return std::nullopt;
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v > max) return std::nullopt;
  return v;
}

}  // namespace

bool join_code_has_scheme(std::string_view text) {
  return text.substr(0, JOIN_CODE_SCHEME.size()) == JOIN_CODE_SCHEME;
}

bool is_ipv4_literal(std::string_view text) {
  int parts = 0;
  while (true) {
    const std::size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    // "0" passes but "01" does not. An empty part, as in "1..2.3", is refused by WholeNumber.
    if (part.size() > 3 || (part.size() > 1 && part[0] == '0')) return false;
    if (!WholeNumber(part, 255)) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return parts == 4;
}

JoinCode parse_join_code(std::string_view text, bool any_address) {
  JoinCode out;
  if (!join_code_has_scheme(text)) return out;
  text.remove_prefix(JOIN_CODE_SCHEME.size());
  const std::size_t team_at = text.find(JOIN_CODE_TEAM);
  if (team_at == std::string_view::npos) return out;
  const std::string_view address = text.substr(0, team_at);
  // An address that fails leaves only that field empty; the team is still read.
  if (is_ipv4_literal(address) && (any_address || address.substr(0, 4) == "127.")) {
    out.address = std::string(address);
  }
  std::string_view team = text.substr(team_at + JOIN_CODE_TEAM.size());
  std::vector<int> sprites;
  while (true) {
    const std::size_t comma = team.find(',');
    const auto n = WholeNumber(team.substr(0, comma), 65535);
    // One bad number or a fifth one drops the whole team but keeps the address: "3,,5" gives no
    // sprites, "3,12" gives both.
    if (!n || sprites.size() >= 4) return out;
    sprites.push_back(static_cast<int>(*n));
    if (comma == std::string_view::npos) break;
    team.remove_prefix(comma + 1);
  }
  out.sprites = std::move(sprites);
  return out;
}

std::string make_join_code(const std::string& ip, const std::vector<int>& sprites) {
  std::string code = std::string(JOIN_CODE_SCHEME) + ip + std::string(JOIN_CODE_TEAM);
  // An empty team leaves the code ending in "/team=", which parse_join_code reads as having no
  // sprites.
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    if (i) code += ',';
    code += std::to_string(sprites[i]);
  }
  return code;
}
