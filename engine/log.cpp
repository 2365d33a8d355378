#include "engine/log.h"

#include <cstdio>

namespace eng {

void Log::Write(std::string_view line) {
  if (echo_)
    std::fprintf(stderr, "%s%.*s\n", prefix_.c_str(), static_cast<int>(line.size()), line.data());
  if (lines_.size() == kKeep) lines_.pop_front();
  lines_.emplace_back(line);
}

bool Log::Contains(std::string_view fragment) const {
  for (const auto& l : lines_) {
    if (l.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace eng
