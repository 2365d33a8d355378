// The desktop build itself, started as separate processes on loopback.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "e2e/game_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using e2e::Clock;
using e2e::GameProcess;
using e2e::Ms;

// Frames for a copy that must outlast its test; the test kills it sooner.
constexpr long kOutlastTest = 60 * 60;
// Start-up under the sanitizers on a busy machine can take seconds.
constexpr Ms kStartUp(20000);

// Every run of the suite on this machine shares the broadcast port, so each
// run takes loopback addresses of its own (from its process id); what one run
// checks is then never confused by another's copies.
std::string Address(int n) {
  // The two low bytes of the process id become the middle parts of the address: 4660 is 0x1234,
  // which gives 18 and 52. The caller's n is the last part, so copies that run at the same time
  // need different values of n.
  const auto pid = static_cast<unsigned>(getpid());
  return "127." + std::to_string((pid >> 8) & 255) + "." + std::to_string(pid & 255) + "." +
         std::to_string(n);
}

// Whether a line of the log starts with `head` and ends with `tail`.
bool HasLine(const std::string& log, const std::string& head, const std::string& tail) {
  std::size_t at = 0;
  while (at < log.size()) {
    std::size_t end = log.find('\n', at);
    // The log may be read while the copy is still writing, so a last line without its newline
    // counts as a line too.
    if (end == std::string::npos) end = log.size();
    const std::string_view line(log.data() + at, end - at);
    // The length check keeps head and tail from sharing characters. Found and Lost pass a head
    // that ends in a space and a tail that starts with one; without the check, a line with a
    // single space there and no device name between would match.
    if (line.starts_with(head) && line.ends_with(tail) && line.size() >= head.size() + tail.size())
      return true;
    at = end + 1;
  }
  return false;
}

// The device name between head and tail is left open. Since the address must end the line, one
// ending in 7 is not mistaken for one ending in 73. The log file is read afresh on each call, so
// polling this sees new lines.
bool Found(const GameProcess& p, const std::string& ip) {
  return HasLine(p.Log(), "discovery: found device ", " at " + ip);
}
bool Lost(const GameProcess& p, const std::string& ip) {
  return HasLine(p.Log(), "discovery: lost device ", " at " + ip);
}

// Starts a copy without --scene, so it goes through the normal start-up. Its data directory and
// its log are both named after the copy, which lets several copies share one TempDir without
// mixing their files. The caller owns the process, and destroying the pointer kills it.
std::unique_ptr<GameProcess> StartCopy(const TempDir& dir, const std::string& name,
                                       const std::string& ip, long frames) {
  const fs::path data = dir.path() / name;
  fs::create_directories(data);
  return std::make_unique<GameProcess>(
      std::vector<std::string>{"--headless", "--frames", std::to_string(frames), "--data",
                               data.string(), "--addr", ip},
      dir.path() / (name + ".log"));
}

bool HasSave(const TempDir& dir, const std::string& name) {
  std::error_code ec;
  // On failure file_size returns the largest value of its type, which is above 0, so the error
  // code has to be checked as well. It is read after the call has set it, as && runs from left to
  // right.
  return fs::file_size(dir.path() / name / "DefaultSave.dat", ec) > 0 && !ec;
}

// Two copies run throughout, while a third joins them and leaves. The test follows the two in
// their logs as they find the third, then report it lost, and keep each other all the while.
TEST(Desktop, CopiesFindEachOtherAndNoticeOneThatStops) {
  TempDir dir;
  const std::string a_ip = Address(72), b_ip = Address(73), c_ip = Address(74);
  auto a = StartCopy(dir, "a", a_ip, kOutlastTest);
  auto b = StartCopy(dir, "b", b_ip, kOutlastTest);
  // This tells only that the fork worked. A program that could not be run shows up in the waits
  // for log lines that follow.
  ASSERT_TRUE(a->started() && b->started());
  // A copy hears its own first advert once its discovery socket is open.
  ASSERT_TRUE(a->WaitForLog("My IP is ::: " + a_ip, kStartUp)) << a->Log();
  ASSERT_TRUE(b->WaitForLog("My IP is ::: " + b_ip, kStartUp)) << b->Log();

  // The third advertises on its first frame and 2 s later, then stops.
  auto c = StartCopy(dir, "c", c_ip, 150);
  // The exit code has to be 0, so a crash or a kill by signal, which gives no code, ends the test
  // here with the log printed.
  ASSERT_EQ(c->WaitExit(Ms(30000)), 0) << c->Log();
  // WaitExit polls every 50 ms, so this moment can lie slightly after the real end. The minimum
  // silence checked below leaves ample room for that.
  const auto c_ended = Clock::now();

  EXPECT_TRUE(e2e::WaitFor([&] { return Found(*a, b_ip) && Found(*b, a_ip); }, Ms(15000)))
      << "a:\n"
      << a->Log() << "b:\n"
      << b->Log();
  // No further waiting for the third copy: it has already ended, so its adverts are long sent.
  EXPECT_TRUE(Found(*a, c_ip)) << a->Log();
  EXPECT_TRUE(Found(*b, c_ip)) << b->Log();
  // Either of the two is enough, as the third runs for a short time and may hear just one of them.
  EXPECT_TRUE(Found(*c, a_ip) || Found(*c, b_ip)) << c->Log();

  // Dropped after 6 s without an advert, checked once a second: a little
  // over 5 s after the third ended, its last advert being half a second older.
  std::optional<Clock::time_point> a_lost, b_lost;
  // The lambda notes when it first sees each loss in the log, and an optional already set is not
  // overwritten. The times are therefore those of the poll, up to about 50 ms after the line
  // appeared, and the two copies may differ.
  EXPECT_TRUE(e2e::WaitFor(
      [&] {
        if (!a_lost && Lost(*a, c_ip)) a_lost = Clock::now();
        if (!b_lost && Lost(*b, c_ip)) b_lost = Clock::now();
        return a_lost && b_lost;
      },
      Ms(15000)))
      << "a:\n"
      << a->Log() << "b:\n"
      << b->Log();
  for (const auto& lost : {a_lost, b_lost}) {
    // A loss that was never seen has already failed the wait above, so there is no time to
    // compare.
    if (lost) {
      EXPECT_GE(*lost - c_ended, Ms(3000)) << "dropped before its silence was long enough";
    }
  }
  // Those that keep advertising keep each other.
  EXPECT_FALSE(Lost(*a, b_ip)) << a->Log();
  EXPECT_FALSE(Lost(*b, a_ip)) << b->Log();
  // Checked after the two lines above, because a copy that had died would also log no loss.
  EXPECT_TRUE(a->running() && b->running());

  // Copies a and b are still running here, so their saves must have been written before any exit.
  for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(HasSave(dir, name)) << name;
}

// Colour counts of a PNG (0xAARRGGBB), with its size.
struct Picture {
  int w = 0, h = 0;
  // The key includes the alpha byte, so an opaque colour has to be looked up with FF in front.
  std::unordered_map<std::uint32_t, long> colours;
  // Returns the pixel count of the most frequent colour, not the colour itself, and 0 for a
  // picture without pixels.
  long Commonest() const {
    long most = 0;
    for (const auto& [colour, n] : colours) most = std::max(most, n);
    return most;
  }
};

// Gives no value when the file cannot be read or converted; the tests then print IMG_GetError to
// tell why.
std::optional<Picture> LoadPicture(const fs::path& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return std::nullopt;
  // PNGs come in several pixel formats. After the conversion each pixel is one 32-bit value in a
  // known order, which the loop below relies on. The result is a surface of its own, so the loaded
  // one can be freed before the check.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return std::nullopt;
  Picture pic;
  pic.w = s->w;
  pic.h = s->h;
  for (int y = 0; y < s->h; ++y) {
    // Rows are pitch bytes apart, which can be more than w * 4, so the row address is worked out
    // in bytes before the cast to pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) ++pic.colours[row[x]];
  }
  SDL_FreeSurface(s);
  return pic;
}

TEST(Desktop, HeadlessRunWritesANonBlankScreenshotAndExitsCleanly) {
  TempDir dir;
  const fs::path shot = dir.path() / "shot.png";
  GameProcess p({"--headless", "--frames", "30", "--screenshot", shot.string(), "--data",
                 (dir.path() / "data").string(), "--addr", Address(75), "--scene", "effects"},
                dir.path() / "ruq.log");
  ASSERT_TRUE(p.started());
  ASSERT_EQ(p.WaitExit(Ms(60000)), 0) << p.Log();
  EXPECT_TRUE(HasSave(dir, "data")) << p.Log();
  // The game services' imitation took the record as its cloud copy.
  const std::string cloud = e2e::ReadText(dir.path() / "data" / "DummyCloud.sav");
  // Both the beginning and the closing brace with its newline are checked, so a file cut short
  // fails.
  EXPECT_TRUE(cloud.starts_with("{\"achievement_steps\":") && cloud.ends_with("}\n")) << cloud;

  // The picture is read after the process has exited, so the file is complete.
  const std::optional<Picture> pic = LoadPicture(shot);
  ASSERT_TRUE(pic) << IMG_GetError();
  EXPECT_EQ(pic->w, 750);
  EXPECT_EQ(pic->h, 414);
  const long total = static_cast<long>(pic->w) * pic->h;
  // The effects scene fills the frame with a backdrop, decorations and particles.
  EXPECT_GE(pic->colours.size(), 16u);
  // 750 by 414 is 310500 pixels, so no single colour may reach 279450. A blank frame, being one
  // colour throughout, fails here and on the count of 16 colours.
  EXPECT_LT(pic->Commonest(), total * 9 / 10);
}

TEST(Desktop, ThePlaySceneIsRoomGameWithTheAvatarAndTheDashButton) {
  TempDir dir;
  const fs::path shot = dir.path() / "p.png";
  GameProcess p({"--headless", "--scene", "play", "--frames", "60", "--screenshot", shot.string(),
                 "--data", (dir.path() / "data").string(), "--addr", Address(76)},
                dir.path() / "ruq.log");
  ASSERT_TRUE(p.started());
  ASSERT_EQ(p.WaitExit(Ms(60000)), 0) << p.Log();
  EXPECT_NE(p.Log().find("GAME START: :: team is ready"), std::string::npos) << p.Log();
  const std::optional<Picture> pic = LoadPicture(shot);
  ASSERT_TRUE(pic) << IMG_GetError();
  const long total = static_cast<long>(pic->w) * pic->h;
  // The field, mostly its one colour, under the avatar, its indicator and the
  // dash button, each in colours of its own.
  EXPECT_GE(pic->colours.size(), 16u);
  // The limit is looser than in the effects scene because the field is mostly one colour: up to
  // 298079 of 310500 pixels may share it, which leaves at least 12421 for the rest.
  EXPECT_LT(pic->Commonest(), total * 96 / 100);
  struct Look {
    const char* what;
    std::uint32_t argb;
  };
  const Look looks[] = {
      {"the dash button", 0xFF3A8AE0},
      {"player 0's indicator", 0xFF0084FF},
      {"the head of the start gate's hammer", 0xFFE05A3A},
  };
  for (const Look& l : looks) {
    SCOPED_TRACE(l.what);
    // at() throws for a colour that is absent, so count() is asked first. A missing colour then
    // counts as 0 and fails with the trace naming what was looked for.
    EXPECT_GT(pic->colours.count(l.argb) ? pic->colours.at(l.argb) : 0, 20);
  }
}

// 900 frames in: the heart boss on its first phase's circle, its eyes, and
// its minions sweeping about it.
TEST(Desktop, TheBossSceneShowsTheHeartBossWithItsMinions) {
  TempDir dir;
  const fs::path shot = dir.path() / "boss.png";
  GameProcess p({"--headless", "--frames", "900", "--scene", "boss", "--screenshot", shot.string(),
                 "--data", (dir.path() / "data").string(), "--addr", Address(77)},
                dir.path() / "ruq.log");
  ASSERT_TRUE(p.started());
  ASSERT_EQ(p.WaitExit(Ms(60000)), 0) << p.Log();
  // The log has to name this movement too, since the colours alone would not tell which one the
  // boss is on.
  EXPECT_NE(p.Log().find("oBossMove_F_01_2"), std::string::npos) << p.Log();
  const std::optional<Picture> pic = LoadPicture(shot);
  ASSERT_TRUE(pic) << IMG_GetError();
  EXPECT_GE(pic->colours.size(), 16u);
  struct Look {
    const char* what;
    std::uint32_t argb;
    // The comparison is strict, so the count must exceed this number. Each limit suits the size of
    // its object: the body needs over 2000 pixels, the eyes over 50.
    long at_least;
  };
  const Look looks[] = {
      {"the boss's body", 0xFFFF6A8A, 2000},
      {"its eyes", 0xFFD01010, 50},
      {"the minions, recoloured", 0xFFFF00FF, 150},
  };
  for (const Look& l : looks) {
    SCOPED_TRACE(l.what);
    EXPECT_GT(pic->colours.count(l.argb) ? pic->colours.at(l.argb) : 0, l.at_least);
  }
}

TEST(Desktop, EachSceneShowsInAHeadlessScreenshot) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool title_colour_commonest;  // the menu backdrop fills the frame
    // The default of 0 makes the check on path pixels pass by itself in the rows that set nothing.
    long path_dots = 0;           // at least this many pixels of the path colour
  };
  // The first two rows show one scene at two moments: at frame 120 the menu backdrop fills the
  // picture, and by frame 310 it must be almost gone.
  const Case cases[] = {
      {"menu scene", {"--scene", "effects", "--frames", "120"}, true},
      {"game scene", {"--scene", "effects", "--frames", "310"}, false},
      {"the demo room", {"--scene", "demo", "--frames", "30"}, false},
      // Dotted paths and rings among enemies and bullets.
      {"the wave preview", {"--scene", "waves", "--frames", "600"}, false, 500},
  };
  const std::uint32_t path_colour = 0xFF88BEC8;  // rgb 136, 190, 200
  const std::uint32_t title = 0xFF82F5FF;        // rgb 130, 245, 255
  TempDir dir;
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path shot = dir.path() / ("scene" + std::to_string(k) + ".png");
    // k gives each row its own screenshot and address, from 80 to 83, so a row cannot pass on an
    // earlier picture. The data directory is shared, so later rows start with what the earlier
    // ones left in it.
    std::vector<std::string> args{
        "--headless", "--screenshot", shot.string(), "--data", (dir.path() / "data").string(),
        "--addr",     Address(80 + k)};
    ++k;
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The log path is the same for all rows, but GameProcess empties the file on start, so p.Log()
    // holds this run alone.
    GameProcess p(args, dir.path() / "ruq.log");
    ASSERT_TRUE(p.started());
    ASSERT_EQ(p.WaitExit(Ms(60000)), 0) << p.Log();
    const std::optional<Picture> pic = LoadPicture(shot);
    ASSERT_TRUE(pic) << IMG_GetError();
    const long total = static_cast<long>(pic->w) * pic->h;
    const long of_title = pic->colours.count(title) ? pic->colours.at(title) : 0;
    EXPECT_GE(pic->colours.size(), 16u);
    const long of_path = pic->colours.count(path_colour) ? pic->colours.at(path_colour) : 0;
    EXPECT_GE(of_path, c.path_dots);
    if (c.title_colour_commonest) {
      // A picture without the title colour gives 0 here and fails, because the commonest colour in
      // it counts at least one pixel.
      EXPECT_EQ(of_title, pic->Commonest());
    } else {
      // At 310500 pixels this allows fewer than 15525 of the title colour, enough for small
      // remains of it but not for a backdrop.
      EXPECT_LT(of_title, total / 20);
      EXPECT_LT(pic->Commonest(), total * 9 / 10);
    }
  }
}

TEST(Desktop, BadOptionsStopBeforeAnythingStarts) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // after --data DIR
  };
  // Each row has one thing wrong among otherwise usable options. "30x" starts with a valid number,
  // so reading just the leading digits would wrongly accept it.
  const Case cases[] = {
      {"unknown option", {"--headless", "--frames", "30", "--bogus"}},
      {"address off loopback without --lan",
       {"--headless", "--frames", "30", "--addr", "10.0.0.1"}},
      {"address that is no address", {"--headless", "--addr", "127.0.0"}},
      {"frames not a number", {"--headless", "--frames", "30x"}},
      {"option without its value", {"--headless", "--addr"}},
      {"a scene that does not exist", {"--headless", "--frames", "30", "--scene", "title"}},
      {"scan without its text", {"--headless", "--scan"}},
      {"a test driver with a scene", {"--headless", "--scene", "play", "--start-with", "1"}},
  };
  TempDir dir;
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test does not create this directory, and k++ gives each row a new one, so finding it
    // afterwards means that this run made it.
    const fs::path data = dir.path() / ("data" + std::to_string(k++));
    std::vector<std::string> args{"--data", data.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    GameProcess p(args, dir.path() / "ruq.log");
    ASSERT_TRUE(p.started());
    const auto code = p.WaitExit(Ms(30000));
    // A copy that hangs or dies by a signal has no exit code and fails here, rather than passing
    // for a refusal.
    ASSERT_TRUE(code.has_value()) << p.Log();
    EXPECT_NE(*code, 0);
    const std::string log = p.Log();
    // GameProcess also exits with 127, which is not 0, when the program cannot be run. The usage
    // text proves that the program itself refused.
    EXPECT_NE(log.find("usage: ruq"), std::string::npos) << log;
    // Refused before the device started: no renderer, no save, no socket.
    EXPECT_EQ(log.find("renderer:"), std::string::npos) << log;
    EXPECT_EQ(log.find("My IP is"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(data));
  }
}

TEST(Desktop, ScriptedInputReachesTheGameAsAPlayersWould) {
  TempDir dir;
  const fs::path input = dir.path() / "input.txt";
  // The temporary stream is closed at the end of this statement, so the whole script is on disk
  // before the copy starts.
  std::ofstream(input) << "# a tap in the middle, a drag, then the back key and space\n"
                          "2 tap 375 207\n"
                          "5 down 100 100\n"
                          "7 move 160 100\n"
                          "9 up 160 100\n"
                          "11 key back\n"
                          "12 key space\n";
  // The last key is released at frame 13, so 20 frames leave time for the whole script.
  GameProcess p({"--headless", "--frames", "20", "--input", input.string(), "--data",
                 (dir.path() / "data").string(), "--addr", Address(76)},
                dir.path() / "ruq.log");
  ASSERT_TRUE(p.started());
  ASSERT_EQ(p.WaitExit(Ms(60000)), 0) << p.Log();
  const std::string log = p.Log();
  // A tap takes two frames, down on 2 and up on 3, and a key pressed on 11 is released on 12.
  // Moves are reported as differences: from 100 to 160 gives 60,0. The drag end comes without a
  // distance, as the pointer did not move between frames 7 and 9.
  for (const char* line : {
           "input: frame 2 down at 375,207 (interface 375,207)",
           "input: frame 3 up at 375,207 (interface 375,207)",
           "input: frame 5 down at 100,100 (interface 100,100)",
           "input: frame 7 drag start by 0,0",
           "input: frame 7 drag move by 60,0",
           "input: frame 9 drag end by 0,0",
           "input: frame 9 up at 160,100 (interface 160,100)",
           "input: frame 12 key back released",
           "input: frame 13 key space released",
       }) {
    // With an empty tail the line has only to start with this text. Each search begins at the top
    // of the log, so the order of the events is not checked.
    EXPECT_TRUE(HasLine(log, line, "")) << line << "\n" << log;
  }
}

TEST(Desktop, ABadInputFileStopsBeforeAnythingStarts) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    const char* message;
  };
  const Case cases[] = {
      {"tap outside the window", "0 tap 10 10\n\n3 tap 750 10\n",
       "input.txt line 3: X \"750\" is not a number from 0 to below 750"},
      {"unknown key", "4 key f1\n", "input.txt line 1: unknown key \"f1\""},
      {"no such file", nullptr, "cannot read the input file"},
  };
  TempDir dir;
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path input = dir.path() / "input.txt";
    // Rows share this path, so the file of the row before has to go. Otherwise the row with no
    // text would find one and never reach the message about a file that cannot be read.
    fs::remove(input);
    if (c.text) std::ofstream(input) << c.text;
    const fs::path data = dir.path() / ("data" + std::to_string(k++));
    GameProcess p({"--headless", "--frames", "30", "--input", input.string(), "--data",
                   data.string(), "--addr", Address(77)},
                  dir.path() / "ruq.log");
    ASSERT_TRUE(p.started());
    const auto code = p.WaitExit(Ms(30000));
    ASSERT_TRUE(code.has_value()) << p.Log();
    EXPECT_NE(*code, 0);
    const std::string log = p.Log();
    // The message tells a refusal of the script from any other failure that also gives a nonzero
    // exit code.
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    EXPECT_EQ(log.find("renderer:"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(data));
  }
}

}  // namespace

// Without --scene the copy starts as a phone does: Init, the shared windows,
// the splash; a player's run stops at the age question, the drivers' go on
// to the lobby.
TEST(Desktop, TheStartUpShowsTheSplashTheAgeQuestionAndTheLobby) {
  struct Look {
    std::uint32_t argb;
    long at_least;
  };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // Rooms started before or between the listed ones are allowed; the second row leaves out Init
    // and Overlays, for example.
    std::vector<std::string> rooms;  // started, in this order, and no other after
    bool title_colour_commonest;     // the menu backdrop fills the frame
    std::vector<Look> looks;
  };
  // The same start-up is stopped at different moments. In the splash row over 250000 of the 310500
  // pixels must be black, about four fifths. The third row adds --accept-joins, and with it the
  // copy passes Privacy and reaches the lobby in fewer frames than the second row runs.
  const Case cases[] = {
      {"the splash",
       {"--frames", "75"},
       {"Init", "Overlays", "Kavel"},
       false,
       {{0xFF000000, 250000}, {0xFFFFB000, 500}}},
      {"the age question",
       {"--frames", "600"},
       {"Kavel", "Privacy"},
       true,
       {{0xFF3A8AE0, 100}}},  // the slider's knob
      {"the lobby the drivers reach",
       {"--frames", "480", "--accept-joins"},
       {"Kavel", "Privacy", "Cover", "Lobby"},
       false,
       {{0xFF0084FF, 2000},    // player 0's slot
        {0xFF3AC060, 2000}}},  // the start button
  };
  const std::uint32_t title = 0xFF82F5FF;  // rgb 130, 245, 255
  TempDir dir;
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path shot = dir.path() / ("start" + std::to_string(k) + ".png");
    // Unlike the scene screenshots above, each row gets a fresh data directory, so no run starts
    // from what an earlier one saved.
    std::vector<std::string> args{"--headless",
                                  "--screenshot",
                                  shot.string(),
                                  "--data",
                                  (dir.path() / ("data" + std::to_string(k))).string(),
                                  "--addr",
                                  Address(100 + k)};
    ++k;
    args.insert(args.end(), c.args.begin(), c.args.end());
    GameProcess p(args, dir.path() / "ruq.log");
    ASSERT_TRUE(p.started());
    ASSERT_EQ(p.WaitExit(Ms(60000)), 0) << p.Log();
    const std::string log = p.Log();
    std::size_t at = 0;
    for (const std::string& room : c.rooms) {
      // Searching on from the last match enforces the order, and the newline in the text keeps a
      // longer room name from matching.
      at = log.find("Room start: " + room + "\n", at);
      ASSERT_NE(at, std::string::npos) << room << "\n" << log;
      ++at;
    }
    // at now lies just past the start of the last match, so this search cannot find that line
    // again and any hit is a later room.
    EXPECT_EQ(log.find("Room start: ", at), std::string::npos) << log;
    const std::optional<Picture> pic = LoadPicture(shot);
    ASSERT_TRUE(pic) << IMG_GetError();
    const long of_title = pic->colours.count(title) ? pic->colours.at(title) : 0;
    // Compares two truths, so it works both ways: the title colour must be the commonest where the
    // row says so, and must not be elsewhere.
    EXPECT_EQ(of_title == pic->Commonest(), c.title_colour_commonest);
    for (const Look& l : c.looks) {
      // The trace prints the colour in decimal, so 0xFF000000 appears as 4278190080.
      SCOPED_TRACE(l.argb);
      EXPECT_GT(pic->colours.count(l.argb) ? pic->colours.at(l.argb) : 0, l.at_least);
    }
  }
}
