/*
 * Turns a text script of timed pointer and key actions into a list of events sorted by frame.
 * LoadInputScript reads the file and hands the text to ParseInputScript, which cuts each line into
 * fields and checks the frame, then the action, then its arguments. The first bad line ends the
 * parse, so a caller gets a whole script or none. A tap or a key press yields two events one frame
 * apart, and a final stable sort puts the second halves in their place.
 */
#include "engine/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/files.h"
#include "engine/keys.h"
#include "engine/log.h"

namespace eng {

namespace {

// Far beyond any run, and small enough that the frame after never overflows.
constexpr std::uint64_t kMaxFrame = 999'999'999;

// Splits at runs of spaces and tabs, so no field is empty. The fields are views, so the text
// behind the line must outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > at) out.push_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

// The limit of 9 digits comes first, so the number cannot overflow. The end check refuses trailing
// characters: "12x" fails though 12 was read. A minus sign fails too, since the type is unsigned.
bool ParseFrame(std::string_view text, std::uint64_t& out) {
  if (text.empty() || text.size() > 9) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out <= kMaxFrame;
}

// from_chars also accepts "inf" and "nan", hence the isfinite test. The limit itself lies outside:
// with a width of 640, 639.5 passes and 640 does not.
bool ParseCoordinate(std::string_view text, int limit, double& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out) && out >= 0 &&
         out < limit;
}

// A field of the line as the message shows it.
std::string Quoted(std::string_view field) {
  return "\"" + LogText(field, 40) + "\"";
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

int ScriptKeyCode(std::string_view name) {
  struct Name {
    const char* name;
    int code;
  };
  // "back" is the phone's back button, which the desktop reads as Backspace.
  static constexpr Name kNames[] = {
      {"back", kKeyBackspace}, {"backspace", kKeyBackspace}, {"escape", kKeyEscape},
      {"space", kKeySpace},    {"enter", kKeyEnter},         {"left", kKeyLeft},
      {"up", kKeyUp},          {"right", kKeyRight},         {"down", kKeyDown},
  };
  const std::string lower = Lower(name);
  for (const Name& n : kNames) {
    if (lower == n.name) return n.code;
  }
  return -1;
}

std::optional<InputScript> ParseInputScript(std::string_view text, int width, int height,
                                            InputScriptError* error) {
  using Kind = ScriptedInputEvent::Kind;
  InputScript events;
  std::uint64_t last_frame = 0;
  int line_number = 0;
  // Captures line_number by reference, so the error carries the line being read at the time of the
  // call.
  auto fail = [&](std::string message) -> std::optional<InputScript> {
    if (error) *error = {line_number, std::move(message)};
    return std::nullopt;
  };
  std::size_t at = 0;
  // The <= makes an empty text, or the end after a last newline, count as one blank line, which is
  // skipped. An empty text thus gives an empty script, not a failure.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++line_number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::vector<std::string_view> f = Fields(line);
    // A '#' further along is an ordinary field, so a remark after an action's arguments changes
    // the field count and the line is refused.
    if (f.empty() || f[0].starts_with('#')) continue;

    std::uint64_t frame = 0;
    if (!ParseFrame(f[0], frame)) {
      return fail("the frame " + Quoted(f[0]) + " is not a whole number from 0 to " +
                  std::to_string(kMaxFrame));
    }
    if (frame < last_frame) {
      return fail("frame " + std::to_string(frame) + " is earlier than frame " +
                  std::to_string(last_frame) + " above it");
    }
    // Holds the frame written on the line, not the one after it, so a line below "5 tap 10 10" may
    // still name frame 5.
    last_frame = frame;
    if (f.size() < 2) return fail("no action after the frame");
    const std::string action = Lower(f[1]);
    if (action == "key") {
      if (f.size() != 3) return fail("key takes one key name");
      const int code = ScriptKeyCode(f[2]);
      if (code < 0) {
        return fail("unknown key " + Quoted(f[2]) +
                    " (back, backspace, escape, space, enter, left, up, right, down)");
      }
      events.push_back({frame, Kind::kKeyDown, 0, 0, code});
      events.push_back({frame + 1, Kind::kKeyUp, 0, 0, code});
      continue;
    }
    const bool tap = action == "tap";
    Kind kind;
    if (tap || action == "down")
      kind = Kind::kDown;
    else if (action == "move")
      kind = Kind::kMove;
    else if (action == "up")
      kind = Kind::kUp;
    else
      return fail("unknown action " + Quoted(f[1]) + " (tap, down, move, up or key)");
    if (f.size() != 4) return fail(action + " takes X and Y");
    double x = 0, y = 0;
    if (!ParseCoordinate(f[2], width, x)) {
      return fail("X " + Quoted(f[2]) + " is not a number from 0 to below " +
                  std::to_string(width));
    }
    if (!ParseCoordinate(f[3], height, y)) {
      return fail("Y " + Quoted(f[3]) + " is not a number from 0 to below " +
                  std::to_string(height));
    }
    events.push_back({frame, kind, x, y, -1});
    if (tap) events.push_back({frame + 1, Kind::kUp, x, y, -1});
  }
  // The second halves of taps and keys go to their frame, after what the
  // lines before gave that frame.
  std::stable_sort(
      events.begin(), events.end(),
      [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
  return events;
}

std::optional<InputScript> LoadInputScript(const std::filesystem::path& path, int width, int height,
                                           std::string* error) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    if (error) *error = "cannot read the input file " + path.string();
    return std::nullopt;
  }
  InputScriptError e;
  // An empty script is still a value; only a malformed line leaves script without one and fills e.
  auto script = ParseInputScript(text, width, height, &e);
  if (!script && error)
    *error = path.string() + " line " + std::to_string(e.line) + ": " + e.message;
  return script;
}

}  // namespace eng
