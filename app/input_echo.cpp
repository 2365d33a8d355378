/*
 * Writes a log line for each press, drag step and release of the first pointer and for each
 * release of a watched key. It only reads the input, so it changes nothing for the game's own
 * objects.
 */
#include "app/input_echo.h"

#include <string>

#include "engine/input.h"
#include "engine/value.h"
#include "engine/world.h"

ENG_REGISTER(oInputEcho);

namespace {

// Gives the point as it was read and again as ToGui converts it, so one line also shows the
// conversion.
std::string At(const eng::Input& in, double x, double y) {
  const eng::GuiPoint g = in.ToGui(x, y);
  return eng::NumberToString(x) + "," + eng::NumberToString(y) + " (interface " +
         eng::NumberToString(g.x) + "," + eng::NumberToString(g.y) + ")";
}

}  // namespace

void oInputEcho::OnEarlyUpdate() {
  const eng::Input& in = world().input();
  const std::string head = "input: frame " + std::to_string(world().frame()) + " ";
  eng::Log& log = world().log();
  // Press comes before the drags and release after them, so a tap that fits in one frame still
  // reads as down, then up.
  if (in.TouchPressed(0)) log.Write(head + "down at " + At(in, in.TouchX(0), in.TouchY(0)));
  for (const eng::DragEvent& d : in.drags()) {
    // Other fingers are skipped, matching the press and release checks, which also read touch 0.
    if (d.touch != 0) continue;
    const char* phase = d.phase == eng::DragPhase::kStart  ? "drag start"
                        : d.phase == eng::DragPhase::kMove ? "drag move"
                                                           : "drag end";
    log.Write(head + phase + " by " + eng::NumberToString(d.diff_x) + "," +
              eng::NumberToString(d.diff_y));
  }
  if (in.TouchReleased(0)) log.Write(head + "up at " + At(in, in.TouchX(0), in.TouchY(0)));
  struct Key {
    int code;
    const char* name;
  };
  static constexpr Key kKeys[] = {
      {eng::kKeyBackspace, "back"}, {eng::kKeyEscape, "escape"}, {eng::kKeySpace, "space"},
      {eng::kKeyEnter, "enter"},    {eng::kKeyLeft, "left"},     {eng::kKeyUp, "up"},
      {eng::kKeyRight, "right"},    {eng::kKeyDown, "down"},
  };
  for (const Key& k : kKeys) {
    if (in.KeyReleased(k.code)) log.Write(head + "key " + k.name + " released");
  }
}
