// The join code a host's co-op screen shows: "kvl-ruq://", the host's
// address, "/team=" and the team's character sprite numbers separated by
// commas. A scanned text comes from outside, so it is read strictly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view JOIN_CODE_SCHEME = "kvl-ruq://";
inline constexpr std::string_view JOIN_CODE_TEAM = "/team=";

struct JoinCode {
  // The host's address; none when the code names no usable one.
  std::optional<std::string> address;
  // The team's sprites; none when the team part could not be read.
  std::optional<std::vector<int>> sprites;
};

// Whether the text begins with the scheme.
bool join_code_has_scheme(std::string_view text);
// An IPv4 literal: four decimal numbers 0-255 without leading zeros, dots
// between, nothing else.
bool is_ipv4_literal(std::string_view text);
// Reads a code that begins with the scheme. The address must be an IPv4
// literal, and in 127.0.0.0/8 unless `any_address`; without "/team=" there is
// none. The team is at most 4 whole decimal numbers.
JoinCode parse_join_code(std::string_view text, bool any_address);
// The code of a host at `ip` with that team.
std::string make_join_code(const std::string& ip, const std::vector<int>& sprites);
