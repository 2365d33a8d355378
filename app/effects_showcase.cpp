/*
 * Plays a timed loop of visual effects across two rooms, driven by one persistent object. Its
 * frame counter, taken modulo 600, chooses the menu or the game part and fires effects at fixed
 * frames; the last frame of each part asks for the other room. The build functions supply the
 * standing widgets, and the timed code adds effects or looks up what was built. Counter and rooms
 * agree only when the run begins in the menu room.
 */
#include "app/effects_showcase.h"

#include <string>

#include "core/art_effects.h"
#include "core/twerp.h"
#include "objects/oCam.h"
#include "objects/oClockVFX.h"
#include "objects/oCoinVFX.h"
#include "objects/oEnemyExplosionVFX.h"
#include "services/cover_fn.h"
#include "widgets/Game_BG_Ctrl.h"
#include "widgets/oBG_Inst01.h"
#include "widgets/oBossKeyVFX.h"
#include "widgets/oCoverRainbow.h"
#include "widgets/oCoverSticker.h"
#include "widgets/oGold_display.h"
#include "widgets/oUI_BG_Color.h"
#include "widgets/oUI_Display_Number_Time.h"
#include "widgets/oUI_ParticleCtrl.h"
#include "widgets/oWaveClearExplosionVFX.h"
#include "widgets/particles_fn.h"

namespace {

constexpr int kLoop = 600;
constexpr int kGameStart = 300;

// The start gate's burst colours.
const std::vector<int> kGateBurst = {PT_BURST_LIGHT_PINK, PT_BURST_WHITE,  PT_BURST_LIME,
                                     PT_BURST_GREY,       PT_BURST_YELLOW, PT_BURST_BLUE,
                                     PT_BURST_PINK,       PT_BURST_PURPLE};

// Makes a widget and sets its anchor before switching it on, so that activation already finds the
// right anchor. The pointer is returned for further settings; callers here never free it.
template <class T>
T* Shown(eng::World& w, double x, double y, double depth, int anchor) {
  T* widget = w.Create<T>(x, y, depth);
  widget->anchor = anchor;
  ui_element_toggle_active(*widget, true);
  return widget;
}

void BuildMenu(eng::World& w) {
  Shown<oUI_BG_With_Block>(w, 0, 0, 100, 0);
  static const char kWord[5] = {'R', 'U', 'Q', '4', '2'};
  for (int i = 0; i < 5; ++i) {
    // The letters are centred on x = 276, 64 apart: i = 0 lands at 148 and i = 4 at 404.
    auto* s = Shown<oCoverStickWord>(w, 276 + (i - 2) * 64, 118, 0, 4);
    s->ref = COVER_LETTER_0 + i;
    // kWord has no terminating zero, so it is read one character at a time; i = 3 looks up
    // s_letter_4.
    s->sprite_index = w.graphics().FindSprite(std::string("s_letter_") + kWord[i]);
    s->image_xscale = s->image_yscale = 1.3;
  }
  // Segments in the title's order 1, 2, 3, 2, 1, 3, under the letters.
  static const int kSegments[6] = {0, 1, 2, 1, 0, 2};
  for (int k = 0; k < 6; ++k) {
    // Subtracting 2.5 centres an even number of segments: x runs from 46 to 506. Odd ones sit 18
    // lower.
    auto* r = w.Create<oCoverRainbow>(276 + (k - 2.5) * 92, 196 + (k % 2) * 18, 5);
    r->sprite_index = art::kRainbowFirst + kSegments[k];
    r->is_anim_active = true;
    ui_element_toggle_active(*r, true);
  }
  static const char* kEnemies[9] = {"s_cloud_s",    "s_cloud_m",    "s_cloud_xl",
                                    "s_wind_s",     "s_wind_m",     "s_wind_xl",
                                    "s_fireball_s", "s_fireball_m", "s_fireball_xl"};
  for (int k = 0; k < 9; ++k) {
    // The first five go down the left side, y from 70 to 318, and the other four down the right
    // side, y from 70 to 256.
    const bool left = k < 5;
    auto* s =
        Shown<oCoverSticker>(w, left ? 44 : 508, 70 + (left ? k : k - 5) * 62, 2, left ? 3 : 5);
    s->ref = k;
    s->sprite_index = w.graphics().FindSprite(kEnemies[k]);
    // The xl sprites are at k = 2, 5 and 8 and get the smaller scale.
    s->image_xscale = s->image_yscale = k % 3 == 2 ? 0.45 : 0.8;
  }
  static const int kCharKeys[10] = {19, 20, 18, 17, 16, 21, 15, 14, 22, 23};
  for (int k = 0; k < 10; ++k) {
    auto* s = Shown<oCoverSticker2>(w, 276 + (k - 4.5) * 46, 352, 1, 7);
    s->SetCharRef(kCharKeys[k]);
  }
  auto* party = w.Create<oUI_ParticleCtrl>(276, 207, 0);
  party->is_activate_independent = true;
  // The callback captures nothing, so it can still be called after this function has returned. It
  // is assigned before the activation below, in case that already calls it.
  party->CreateCustomParticleObjs = [](oPartEffectInterface& host) {
    host.create_particle_object(particles_fn().ui_ps,
                                {PT_CELEBRATION_PINK, PT_CELEBRATION_YELLOW, PT_CELEBRATION_BLUE,
                                 PT_CELEBRATION2_PINK, PT_CELEBRATION2_NAVY},
                                5, 99999999, 1, 800, 300, 0, 0);
  };
  ui_element_toggle_active(*party, true);
}

void BuildGame(eng::World& w) {
  w.Create<Game_BG_Ctrl>();
  const double spots[6][2] = {{120, 110}, {300, 420}, {470, 160},
                              {640, 390}, {790, 120}, {210, 260}};
  for (const auto& s : spots) {
    auto* d = w.CreateOnLayer<oBG_Inst01>(s[0], s[1], "Instances");
    // Puts the decoration between the background layer at 1000 and the displays at -10.
    d->depth = 500;
    d->image_xscale = d->image_yscale = 1.5;
  }
  Shown<oGold_display>(w, 530, 24, -10, 2);
  Shown<oUI_Display_Number_Time>(w, 276, 24, -10, 1);
}

class oShowcase : public eng::Instance {
  ENG_OBJECT(oShowcase, eng::Instance)
 public:
  // Without this a room change would remove the object, and the loop's counter with it.
  void OnCreate() override { persistent = true; }

  void OnEarlyUpdate() override {
    // The counter is read before it is raised, so the first update has f = 0 and the 601st starts
    // over at 0.
    const int f = static_cast<int>(frame_++ % kLoop);
    if (f < kGameStart) {
      Menu(f);
    } else {
      Game(f - kGameStart);
    }
    // Asked for one frame ahead, because Game(0) on the next frame looks for the background
    // controller that the game room builds.
    if (f == kGameStart - 1) world().RoomGoto(kShowcaseGameRoom);
    if (f == kLoop - 1) world().RoomGoto(kShowcaseMenuRoom);
  }

 private:
  void Menu(int f) {
    if (f == 0) {
      // As with every letter won.
      world().ForEach<oCoverStickWord>([](oCoverStickWord* s) { s->is_collected = 1; });
      kvlp_confetti_burst();
    }
    if (f == 120) kvlp_gold_burst();
  }

  void Game(int f) {
    // Half the display size serves when there is no camera. Otherwise the effects are placed
    // around the middle of the current view, in room coordinates.
    double cx = DESKTOP_DISPLAY_WIDTH / 2.0, cy = DESKTOP_DISPLAY_HEIGHT / 2.0;
    if (const oCam* cam = world().First<oCam>()) {
      cx = cam->view_x + cam->current_width / 2;
      cy = cam->view_y + cam->current_height / 2;
    }
    // Looked up afresh each frame instead of being kept, since it belongs to the game room and
    // this object outlives that room.
    Game_BG_Ctrl* bg = world().First<Game_BG_Ctrl>();
    if (f == 0 && bg) bg->Game_BG_transition(2, 2.5, EASE_OUT_CIRC);
    if (f == 150 && bg) bg->Game_BG_transition(0, 1, EASE_LINEAR);
    if (f == 0 || f == 120 || f == 240) {
      create_effect_with_types(oEnemyExplosionVFX::StaticType(), cx, cy, -50, kGateBurst);
    }
    if (f == 60) world().Create<oBossKeyVFX>(cx - 180, cy + 60);
    if (f == 180) world().Create<oWaveClearExplosionVFX>(cx + 180, cy + 40);
    if (f % 60 == 0) {
      // Runs at f = 0, 60, 120, 180 and 240, so the coins step right from cx - 260 to cx - 20
      // while the clocks step left from cx + 200 to cx + 80.
      world().Create<oCoinVFX>(cx - 260 + f, cy + 120);
      world().Create<oClockVFX>(cx + 200 - f / 2.0, cy - 90, -5);
    }
  }

  std::uint64_t frame_ = 0;
};
ENG_REGISTER(oShowcase);

}  // namespace

std::vector<eng::RoomDef> MakeShowcaseRooms() {
  // Neither room sets a width or height, so both keep the defaults of RoomDef.
  eng::RoomDef menu;
  menu.number = kShowcaseMenuRoom;
  menu.name = "Showcase_Menu";
  menu.layers = {{"Instances", 0}};
  menu.build = BuildMenu;
  eng::RoomDef game;
  game.number = kShowcaseGameRoom;
  game.name = "Showcase_Game";
  // The game background: the pale cyan of theme entry 0.
  game.layers = {{GAME_BG_LAYER, 1000, true, eng::MakeColor(204, 255, 255), 1}, {"Instances", 0}};
  game.build = BuildGame;
  return {menu, game};
}

void StartShowcase(eng::World& world) {
  // A second call would add a second persistent counter, doubling the effects and the room
  // changes.
  world.Create<oShowcase>();
}
