// Timed input from a text file, so that a test drives the real game as a
// player would. One event a line, in window pixels:
//
//   FRAME tap X Y      down at FRAME, up on the frame after, at one point
//   FRAME down X Y     the pointer goes down
//   FRAME move X Y     the pointer moves (a drag while it is down)
//   FRAME up X Y       the pointer goes up
//   FRAME key NAME     the key goes down at FRAME and up on the frame after
//
// FRAME counts the world's frames from 0 and never goes down from one line
// to the next; X and Y lie inside the window. Blank lines and lines that
// start with '#' are skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ScriptedInputEvent {
  enum class Kind { kDown, kMove, kUp, kKeyDown, kKeyUp };
  std::uint64_t frame = 0;
  Kind kind = Kind::kDown;
  double x = 0;
  double y = 0;
  int key = -1;  // kKey* for the key kinds
  bool operator==(const ScriptedInputEvent&) const = default;
};
using InputScript = std::vector<ScriptedInputEvent>;

struct InputScriptError {
  int line = 0;  // from 1
  std::string message;
};

// The key code of a name in a script (back, backspace, escape, space, enter,
// left, up, right, down; case is ignored), or -1.
int ScriptKeyCode(std::string_view name);

// The events in the order they are fed; none and the first malformed line
// when the text has one.
std::optional<InputScript> ParseInputScript(std::string_view text, int width, int height,
                                            InputScriptError* error);

// Reads and parses a file; the error names the file and the line.
std::optional<InputScript> LoadInputScript(const std::filesystem::path& path, int width, int height,
                                           std::string* error);

}  // namespace eng
