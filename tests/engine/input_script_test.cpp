/*
 * Checks input scripts from text to effect. ParseInputScript turns lines into events in frame
 * order or names the first bad line, and LoadInputScript adds the file's name to such an error.
 * The later tests give the events to a World's input and call RunFrame, after which the input
 * answers for the frame just run. Scripted, injected and device events all meet in that one input,
 * so the device has to be set before SetScript or Inject is called on it.
 */
#include "engine/input_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/scripted_input.h"
#include "engine/input.h"
#include "engine/world.h"
#include "support/temp_dir.h"

namespace {

using Kind = eng::ScriptedInputEvent::Kind;
using Events = std::vector<eng::ScriptedInputEvent>;

// The limits for coordinates are exclusive: X 749.9 is accepted below, while X 750 and Y 414 are
// refused.
constexpr int kW = 750, kH = 414;

TEST(InputScript, LinesBecomeEventsInFrameOrder) {
  struct Case {
    const char* name;
    const char* text;
    Events want;
  };
  // An event is a frame, a kind, a position and a key; touches carry key -1 and keys carry
  // position 0, 0. One tap or key line makes two events, the second a frame later, and that one
  // must be sorted in among the events of later lines. So two keys on frame 1 give both downs
  // first, then both ups on frame 2.
  const Case cases[] = {
      {"empty", "", {}},
      {"comments and blanks", "# a script\n\n   \n\t# indented comment\n", {}},
      {"tap is down, then up on the next frame",
       "3 tap 10 20",
       {{3, Kind::kDown, 10, 20, -1}, {4, Kind::kUp, 10, 20, -1}}},
      {"a drag by hand",
       "0 down 0 0\n2 move 100.5 1e2\n2 move 749.9 413.9\n5 up 749 413\n",
       {{0, Kind::kDown, 0, 0, -1},
        {2, Kind::kMove, 100.5, 100, -1},
        {2, Kind::kMove, 749.9, 413.9, -1},
        {5, Kind::kUp, 749, 413, -1}}},
      {"keys by name, any case",
       "1 key back\n1 key ESCAPE\n9 key Space",
       {{1, Kind::kKeyDown, 0, 0, eng::kKeyBackspace},
        {1, Kind::kKeyDown, 0, 0, eng::kKeyEscape},
        {2, Kind::kKeyUp, 0, 0, eng::kKeyBackspace},
        {2, Kind::kKeyUp, 0, 0, eng::kKeyEscape},
        {9, Kind::kKeyDown, 0, 0, eng::kKeySpace},
        {10, Kind::kKeyUp, 0, 0, eng::kKeySpace}}},
      {"a tap's up goes before what the next line gives that frame",
       "0 tap 5 5\n1 down 6 6",
       {{0, Kind::kDown, 5, 5, -1}, {1, Kind::kUp, 5, 5, -1}, {1, Kind::kDown, 6, 6, -1}}},
      {"windows line ends and spare spaces",
       "  7\tTAP   1 2  \r\n8 key left\r\n",
       {{7, Kind::kDown, 1, 2, -1},
        {8, Kind::kUp, 1, 2, -1},
        {8, Kind::kKeyDown, 0, 0, eng::kKeyLeft},
        {9, Kind::kKeyUp, 0, 0, eng::kKeyLeft}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::InputScriptError e;
    auto got = eng::ParseInputScript(c.text, kW, kH, &e);
    ASSERT_TRUE(got) << "line " << e.line << ": " << e.message;
    EXPECT_EQ(*got, c.want);
  }
}

TEST(InputScript, AMalformedLineIsNamedByItsNumber) {
  struct Case {
    const char* text;
    int line;
    const char* message;  // a part of it
  };
  const Case cases[] = {
      {"0 tap 1 1\nx tap 1 1", 2, "the frame \"x\""},
      {"-1 tap 1 1", 1, "the frame \"-1\""},
      {"+1 tap 1 1", 1, "the frame \"+1\""},
      {"1.5 tap 1 1", 1, "the frame \"1.5\""},
      {"1000000000 tap 1 1", 1, "the frame \"1000000000\""},
      {"5 tap 1 1\n\n4 tap 1 1", 3, "frame 4 is earlier than frame 5 above it"},
      {"# only a frame\n3", 2, "no action"},
      {"3 jump 1 1", 1, "unknown action \"jump\""},
      {"3 tap 1", 1, "tap takes X and Y"},
      {"3 down 1 2 3", 1, "down takes X and Y"},
      {"3 move 750 0", 1, "X \"750\""},
      {"3 up 0 414", 1, "Y \"414\""},
      {"3 tap -1 0", 1, "X \"-1\""},
      {"3 tap nan 0", 1, "X \"nan\""},
      {"3 tap 1 inf", 1, "Y \"inf\""},
      {"3 tap 1x 0", 1, "X \"1x\""},
      {"3 key", 1, "key takes one key name"},
      {"3 key space now", 1, "key takes one key name"},
      {"3 key f1", 1, "unknown key \"f1\""},
      {"3 key \x1b[2J", 1, "unknown key \"\\x1B[2J\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    eng::InputScriptError e;
    EXPECT_FALSE(eng::ParseInputScript(c.text, kW, kH, &e));
    EXPECT_EQ(e.line, c.line);
    // Only a part has to match, so the wording around it may change.
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
  }
}

TEST(InputScript, AFileErrorNamesTheFileAndTheLine) {
  TempDir dir;
  const auto path = dir.path() / "in.txt";
  std::ofstream(path) << "0 tap 1 1\n1 tapp 1 1\n";
  std::string error;
  EXPECT_FALSE(eng::LoadInputScript(path, kW, kH, &error));
  // Position 0 means the message starts with the path and the line. A file that cannot be read has
  // no line to name, and its message is compared whole.
  EXPECT_EQ(error.find(path.string() + " line 2: unknown action \"tapp\""), 0u) << error;
  EXPECT_FALSE(eng::LoadInputScript(dir.path() / "missing.txt", kW, kH, &error));
  EXPECT_EQ(error, "cannot read the input file " + (dir.path() / "missing.txt").string());
}

TEST(InputScript, ReplayArrivesAsTheDevicesOwnInput) {
  eng::World w;
  auto owned = std::make_unique<eng::ScriptedInput>();
  // The world takes ownership below and leaves owned empty, so this plain pointer is the way to
  // reach the device later; it is good only as long as the world keeps that device.
  eng::ScriptedInput* device = owned.get();
  w.set_input(std::move(owned));
  w.input().SetScript(*eng::ParseInputScript(
      "1 tap 100 50\n3 down 10 10\n4 move 40 10\n5 up 40 10\n6 key space\n", kW, kH, nullptr));
  const eng::Input& in = w.input();
  struct Frame {
    bool pressed, held, released;
    double x;
    std::size_t drags;
    bool space_held, space_released;
  };
  // Pressed and released each last one frame, while X keeps its last value after the finger lifts:
  // 100 in frame 2, 40 in frames 6 and 7. The tap does not move, so it gives no drags; going from
  // 10 to 40 in frame 4 gives two at once.
  const Frame frames[] = {
      {false, false, false, 0, 0, false, false},   // 0
      {true, true, false, 100, 0, false, false},   // 1: the tap goes down
      {false, false, true, 100, 0, false, false},  // 2: and up
      {true, true, false, 10, 0, false, false},    // 3
      {false, true, false, 40, 2, false, false},   // 4: drag start and move
      {false, false, true, 40, 1, false, false},   // 5: drag end
      {false, false, false, 40, 0, true, false},   // 6
      {false, false, false, 40, 0, false, true},   // 7
  };
  for (std::size_t f = 0; f < std::size(frames); ++f) {
    SCOPED_TRACE(f);
    // The world counts frames from 0 as the table does, so each run delivers the events of row f.
    w.RunFrame();
    const Frame& want = frames[f];
    EXPECT_EQ(in.TouchPressed(0), want.pressed);
    EXPECT_EQ(in.TouchHeld(0), want.held);
    EXPECT_EQ(in.TouchReleased(0), want.released);
    EXPECT_DOUBLE_EQ(in.TouchX(0), want.x);
    EXPECT_EQ(in.drags().size(), want.drags);
    EXPECT_EQ(in.KeyHeld(eng::kKeySpace), want.space_held);
    EXPECT_EQ(in.KeyReleased(eng::kKeySpace), want.space_released);
  }
  // The device's own events still come beside the script's.
  device->Press(1, 5, 5);
  w.RunFrame();
  EXPECT_TRUE(in.TouchPressed(1));
}

TEST(InputScript, EventsOfFramesAlreadyRunComeAtTheNextFrame) {
  eng::World w;
  w.set_input(std::make_unique<eng::ScriptedInput>());
  // Frames 0 to 4 have passed, so an event for frame 2 is late; it must be delivered at the next
  // frame, not dropped.
  for (int i = 0; i < 5; ++i) w.RunFrame();
  w.input().SetScript(*eng::ParseInputScript("2 down 7 8", kW, kH, nullptr));
  w.RunFrame();
  EXPECT_TRUE(w.input().TouchPressed(0));
  EXPECT_DOUBLE_EQ(w.input().TouchY(0), 8);
}

}  // namespace

TEST(InputScript, InjectedEventsComeInOrderBesideTheScript) {
  eng::World w;
  w.set_input(std::make_unique<eng::ScriptedInput>());
  using Kind = eng::ScriptedInputEvent::Kind;
  w.input().SetScript(*eng::ParseInputScript("1 key space\n", kW, kH, nullptr));
  // A frame already run, then the two frames after it.
  w.RunFrame();
  // After one run this is 1, the number of the frame about to run. The event for frame 0 is
  // therefore late and arrives in that frame, together with the script's key, and the one for now
  // + 1 arrives a frame later, together with the key's release.
  const std::uint64_t now = w.frame();
  w.input().Inject({0, Kind::kDown, 30, 40});
  w.input().Inject({now + 1, Kind::kUp, 30, 40});
  const eng::Input& in = w.input();
  w.RunFrame();
  EXPECT_TRUE(in.TouchPressed(0));
  EXPECT_TRUE(in.KeyPressed(eng::kKeySpace));
  EXPECT_DOUBLE_EQ(in.TouchX(0), 30);
  w.RunFrame();
  EXPECT_TRUE(in.TouchReleased(0));
  EXPECT_TRUE(in.KeyReleased(eng::kKeySpace));
  // With no events left, the release must not last into a second frame.
  w.RunFrame();
  EXPECT_FALSE(in.TouchHeld(0) || in.TouchReleased(0));
}
