// The dash button and its drag handle: the click, the burst, the looks, the
// icons, the drag with its clamps, and the offsets kept in the settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/art_player.h"
#include "engine/ini.h"
#include "objects/oCam.h"
#include "services/item_fn.h"
#include "support/play_world.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_hud_fn.h"
#include "widgets/particles_fn.h"

namespace {

constexpr double kFrameMs = 10;

// With the camera: the interface surfaces exist and widgets are laid out on
// the desktop's 750 x 414 (the button's base at 72 px from the corner).
struct Dash : PlayWorld {
  explicit Dash(Setup s = Setup().DashButton()) : PlayWorld(std::move(s)) {
    world.Create<oCam>();
    Run(3, kFrameMs);
  }
  Btn_Dash_Drag& handle() { return *world.First<Btn_Dash_Drag>(); }
  std::string Settings() const {
    std::ifstream in(dir.path() / "settings.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Frames of icons drawn in the last frame, left to right.
  std::vector<int> IconFrames(const std::string& sprite) {
    gfx->pieces.clear();
    Run(1, kFrameMs);
    std::vector<int> frames;
    for (const DrawnPiece& d : gfx->pieces) {
      if (d.sprite == sprite) frames.push_back(d.frame);
    }
    return frames;
  }
  // A drag of the handle by the given steps, then let go.
  void Drag(const std::vector<std::pair<double, double>>& steps) {
    double px = handle().x, py = handle().y;
    input->Press(0, px, py);
    Run(1, kFrameMs);
    for (const auto& [dx, dy] : steps) {
      px += dx;
      py += dy;
      input->Move(0, px, py);
      Run(1, kFrameMs);
    }
    input->Release(0);
    Run(1, kFrameMs);
  }
};

Dash::Setup WithFile(const std::string& text) {
  return Dash::Setup().DashButton().Before(
      [text](eng::World& w) { std::ofstream(w.data_dir() / "settings.ini") << text; });
}

TEST(DashButton, AClickDashesAtOnceAndBurstsOnTheInterface) {
  Dash w;
  Btn_Dash& b = *w.button();
  w.input->Press(0, b.x + 30, b.y + 30);  // inside the 104 px circle
  w.Run(1, kFrameMs);
  EXPECT_EQ(w.avatar()->_speedup_count, 0);
  EXPECT_EQ(w.world.particles().Count(particles_fn().ui_ps), 30);
  // Outside the circle, in its box's corner, nothing.
  Dash o;
  o.input->Press(0, o.button()->x + 45, o.button()->y + 45);
  o.Run(1, kFrameMs);
  EXPECT_EQ(o.avatar()->_speedup_count, 1);
}

TEST(DashButton, LooksDisabledAndPressedWhileNoDashCanBeMade) {
  Dash w;
  Btn_Dash& b = *w.button();
  EXPECT_FALSE(b.is_disabled);
  EXPECT_EQ(b.y, b.active_pos[1]);
  w.avatar()->ui_attack = true;
  w.Run(1, kFrameMs);  // the last charge used: the warning until it is back
  EXPECT_TRUE(b.is_disabled);
  EXPECT_EQ(w.world.graphics().SpriteName(b.sprite_index), "s_btn_dash_disabled");
  EXPECT_EQ(b.y, b.active_pos[1] + 4);
  // Without an avatar: disabled, no charges shown.
  w.world.Destroy(w.avatar());
  w.Run(1, kFrameMs);
  EXPECT_TRUE(b.is_disabled);
  EXPECT_EQ(b.curr_count, 0);
}

TEST(DashButton, ThreeIconsWithTheBoosterAndThePartlyFilledOneDuringARefill) {
  Dash w(Dash::Setup().DashButton().Before([](eng::World& world) {
    world.First<Game_Ctrl>()->SetPlayerItems(0, {ITEM_DASH_COUNT, 1});
  }));
  EXPECT_EQ(w.button()->dash_count, 3);
  ASSERT_EQ(w.avatar()->_speedup_max, 3);
  w.avatar()->ui_attack = true;
  w.Run(1, kFrameMs);
  w.avatar()->_speedup_timer = 3.6;  // half of the 7 s refill, and a little
  EXPECT_NEAR(w.avatar()->GetDashCount(), 2.51, 0.01);
  const int full = art::kChargeFrames - 1;
  EXPECT_EQ(w.IconFrames("s_btn_dash_charge"), (std::vector<int>{full, full, full / 2}));
  EXPECT_EQ(w.IconFrames("s_icon_dash_charge"), (std::vector<int>{full, full, full / 2}));
}

TEST(DashButton, DragStopsAtTheEdgePaddings) {
  struct Case {
    const char* name;
    double dx, dy;
    double x, y;  // where the button's centre ends; -1 for unchanged
  };
  const double gw = 750, gh = 414;
  const Case cases[] = {
      {"top", 0, -600, -1, 100},
      {"right", 600, 0, gw - 30, -1},
      {"bottom", 0, 600, -1, gh - 30},
      {"left", -900, 0, 30, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dash w;
    Btn_Dash& b = *w.button();
    const double x0 = b.active_pos[0], y0 = b.active_pos[1];
    w.Drag({{c.dx / 2, c.dy / 2}, {c.dx / 2, c.dy / 2}});
    EXPECT_EQ(b.active_pos[0], c.x < 0 ? x0 : c.x);
    EXPECT_EQ(b.active_pos[1], c.y < 0 ? y0 : c.y);
    // The handle stands at the same offsets.
    EXPECT_EQ(w.handle().ui_offset_x, b.ui_offset_x);
    EXPECT_EQ(w.handle().ui_offset_y, b.ui_offset_y);
    const eng::IniFile saved = eng::IniFile::Load(w.dir.path() / "settings.ini");
    EXPECT_EQ(saved.ReadReal("ui", "action_offx", 1e9), b.ui_offset_x);
    EXPECT_EQ(saved.ReadReal("ui", "action_offy", 1e9), b.ui_offset_y);
  }
}

TEST(DashButton, ADragThatEndsWhereItBeganStillWritesTheOffsets) {
  Dash w;
  w.Drag({{20, 0}, {-20, 0}});
  EXPECT_EQ(w.button()->ui_offset_x, 0);
  EXPECT_EQ(w.Settings(), "[ui]\naction_offx=0\naction_offy=0\n");
}

TEST(DashButton, TheAvatarStandsStillAndCannotDashWhileTheHandleIsDragged) {
  Dash w;
  oPlayer& me = *w.avatar();
  w.input->KeyDown(eng::kKeyRight);
  w.Run(1, kFrameMs);
  const double x0 = me.x;
  w.handle().is_drag = true;
  w.input->KeyDown(eng::kKeySpace);
  w.Run(3, kFrameMs);
  EXPECT_EQ(me.x, x0);
  EXPECT_EQ(me._speedup_count, 1);
  w.handle().is_drag = false;
  w.Run(1, kFrameMs);
  EXPECT_GT(me.x, x0);
}

TEST(DashButton, KeepsItsPlaceAcrossRestartsAndHoldsDamagedOffsetsToTheRange) {
  struct Case {
    const char* name;
    std::string file;
    double x, y;  // offsets once laid out
  };
  const Case cases[] = {
      {"no file", "", 0, 0},
      {"a dragged place", "[ui]\naction_offx=-120.5\naction_offy=-40\n", -120.5, -40},
      {"another section beside", "[sound]\nx=1\n[ui]\naction_offy=-3\n", 0, -3},
      {"not numbers", "[ui]\naction_offx=left\naction_offy=nan\n", 0, 0},
      {"infinite", "[ui]\naction_offx=inf\naction_offy=-1e999\n", 0, 0},
      {"lines that do not parse", "garbage\n[ui\n=5\n[ui]\naction_offx\naction_offy=-7\n", 0, -7},
      // Off-screen from another display, or damaged: back where a finger reaches.
      {"far off-screen", "[ui]\naction_offx=90000\naction_offy=-90000\n", 72 - 30, 100 - 342},
      {"binary junk", std::string("\0\xff\xfe[ui]\x01", 8), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dash w(WithFile(c.file));
    ui_element_update_positions();  // the camera's layout
    EXPECT_EQ(w.button()->ui_offset_x, c.x);
    EXPECT_EQ(w.button()->ui_offset_y, c.y);
    EXPECT_EQ(w.handle().ui_offset_x, c.x);
    EXPECT_EQ(w.handle().ui_offset_y, c.y);
  }
}

TEST(DashButton, AFileTooLargeReadsAsNone) {
  std::string big = "[ui]\naction_offx=-10\n" + std::string(100 * 1024, '#') + "\n";
  Dash w(WithFile(big));
  EXPECT_EQ(w.button()->ui_offset_x, 0);
}

TEST(DashButton, HidingTheHandleAtTheFirstWaveLeavesTheButton) {
  Dash w;
  hide_btn_dash_drag();
  EXPECT_EQ(w.world.First<Btn_Dash_Drag>(), nullptr);
  EXPECT_NE(w.button(), nullptr);
  w.input->KeyDown(eng::kKeyRight);
  const double x0 = w.avatar()->x;
  w.Run(2, kFrameMs);
  EXPECT_GT(w.avatar()->x, x0);
}

}  // namespace
