/*
 * Builds the title screen and keeps it on a loading sign until the game may go on, then swaps in
 * the start image. OnUpdate counts the wait and writes the readiness cookie; update_ui_layout
 * copies the cookie into is_ready and shows one of the two images. The input handler reads the
 * cookie too, so picture and input agree. The sticker wall is laid out by small formulas, with a
 * key on each sticker.
 */
#include "ui/UI_Cover_Ctrl.h"

#include <cstdio>
#include <string>

#include "core/art.h"
#include "core/art_effects.h"
#include "core/audio_fn.h"
#include "core/rooms.h"
#include "engine/keys.h"
#include "engine/platform.h"
#include "services/cover_fn.h"
#include "services/kvl_extension.h"
#include "services/kvl_gs_fn.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"
#include "ui/ui_screen_fn.h"
#include "widgets/generic_displays.h"
#include "widgets/oCoverRainbow.h"
#include "widgets/oCoverSticker.h"
#include "widgets/oLoading_display.h"
#include "widgets/oUI_ParticleCtrl.h"
#include "widgets/particle_types.h"
#include "widgets/particles_fn.h"

ENG_REGISTER(UI_Cover_Ctrl);

namespace {

// A cookie that was never set counts as not ready.
bool DataReady() {
  return get_ui_cookie("data_ready", eng::Value(false)).AsBool();
}

}  // namespace

void UI_Cover_Ctrl::OnCreate() {
  UI_Room_Ctrl::OnCreate();
  wait_for_ready();
  // With a wait of 0 the first update already passes, since the timer starts at 0 and the test is
  // >=. On phones it takes five seconds of updates unless the cloud is in sync sooner.
  time_to_next = eng::IsPhone(world().os_type()) ? 5 : 0;
  timer = 0;
  // On a later visit the cookie is already true, so OnUpdate has nothing to do.
  is_ready = DataReady();
}

void UI_Cover_Ctrl::OnUpdate() {
  if (is_ready) return;
  wait_for_ready();
  if (timer >= time_to_next || cloud_ready) {
    // Must be set before update_ui_layout, which reads it back into is_ready; otherwise this
    // branch would run again on every update.
    set_ui_cookie("data_ready", eng::Value(true));
    update_ui_layout();
  } else {
    // The step time is in microseconds and the timer in seconds: a step of 20000 adds 0.02.
    timer += world().delta_time_us() / 1e6;
  }
}

void UI_Cover_Ctrl::wait_for_ready() {
  cloud_ready = kvl_cloud_is_sync();
}

void UI_Cover_Ctrl::update_ui_layout() {
  is_ready = DataReady();
  eng::World& w = world();
  if (oUI* start = w.FindNamed<oUI>(kCoverStartImage)) {
    // Starts the image from its first frame. The two toggles take opposite values, so the start
    // and loading images are never both switched on.
    start->image_index = 0;
    ui_element_toggle_active(*start, is_ready);
  }
  if (oUI* loading = w.FindNamed<oUI>(kCoverLoading)) {
    loading->image_index = 0;
    ui_element_toggle_active(*loading, !is_ready);
  }
}

void UI_Cover_Ctrl::init_room() {
  ui_layer_toggle_active("UI_Page");
  // Needed besides the layer toggle, which skips elements marked is_activate_independent, as both
  // of these images are.
  update_ui_layout();
  if (IsWordsAllCollected()) start_all_collected_anim();
}

void UI_Cover_Ctrl::start_all_collected_anim() {
  world().ForEach<oCoverRainbow>([](oCoverRainbow* r) { r->is_anim_active = true; });
  // The celebration is independent of the page as well, so nothing shows it until this call.
  if (oUI* party = world().FindNamed<oUI>(kCoverCelebration))
    ui_element_toggle_active(*party, true);
}

void build_room_Cover(eng::World& w) {
  eng::Graphics& g = w.graphics();
  constexpr double cx = DESIGN_WIDTH / 2;

  static const char kWord[5] = {'R', 'U', 'Q', '4', '2'};
  // Letters sit 64 apart around the centre, at offsets -128 to 128. Each letter's uncollected
  // image is found by name, "s_letter_off_R" for the first.
  for (int i = 0; i < 5; ++i) {
    auto* s = w.CreateOnLayer<oCoverStickWord>(cx + (i - 2) * 64, 118, "UI_Page");
    s->ref = COVER_LETTER_0 + i;
    s->sprite_index = art::kLetters[i];
    s->uncollected_sprite_index = g.FindSprite(std::string("s_letter_off_") + kWord[i]);
    s->image_xscale = s->image_yscale = 1.3;
    s->anchor = 4;
  }

  auto* version = w.CreateOnLayer<oUI_Text>(DESIGN_WIDTH - 8, 8, "UI_Page");
  version->_text = kCoverVersion;
  version->_lang = 0;
  version->_font_size = 0;
  version->_halign = UI_ALIGN_RIGHT;
  version->anchor = 2;
  version->inactive_offset_type = 1;

  // Segment images in the order 1, 2, 3, 2, 1, 3.
  static const int kSegments[6] = {0, 1, 2, 1, 0, 2};
  for (int k = 0; k < 6; ++k) {
    // Offsets run from -230 to 230 in steps of 92, and every second segment sits at 214 instead of
    // 196.
    auto* r = w.CreateOnLayer<oCoverRainbow>(cx + (k - 2.5) * 92, 196 + (k % 2) * 18, "UI_Page");
    r->sprite_index = art::kRainbowFirst + kSegments[k];
    r->anchor = 4;
    r->inactive_offset_type = 0;
  }

  static const char* kEnemies[9] = {"s_cloud_s",    "s_cloud_m",    "s_cloud_xl",
                                    "s_wind_s",     "s_wind_m",     "s_wind_xl",
                                    "s_fireball_s", "s_fireball_m", "s_fireball_xl"};
  for (int k = 0; k < 9; ++k) {
    // Five stickers go down the left side and four down the right. For k = 6 the row is 1, so it
    // lands at x 508, y 132.
    const bool left = k < 5;
    auto* s =
        w.CreateOnLayer<oCoverSticker>(left ? 44 : 508, 70 + (left ? k : k - 5) * 62, "UI_Page");
    s->ref = k;
    s->sprite_index = g.FindSprite(kEnemies[k]);
    // Every third name in the list is an xl image, which is drawn at a smaller scale.
    s->image_xscale = s->image_yscale = k % 3 == 2 ? 0.45 : 0.8;
    s->anchor = left ? 3 : 5;
  }

  // Small blocks around each enemy sticker, bound to its key.
  static const int kBlocks[9] = {5, 2, 2, 4, 4, 3, 7, 2, 2};
  int block = 0;
  for (int k = 0; k < 9; ++k) {
    const bool left = k < 5;
    const double ex = left ? 44 : 508, ey = 70 + (left ? k : k - 5) * 62;
    // Blocks stand in rows of four on the inner side of their sticker. For k = 0 and b = 5 that is
    // column 1, row 1: x 44 + 30 + 9 = 83, y 70 - 14 + 14 + 6 = 76. The block counter runs on
    // across stickers, so the images keep cycling.
    for (int b = 0; b < kBlocks[k]; ++b, ++block) {
      const double bx = ex + (left ? 30 : -30) + (b % 4) * (left ? 9 : -9);
      const double by = ey - 14 + (b / 4) * 14 + (b % 2) * 6;
      auto* s = w.CreateOnLayer<oCoverSticker>(bx, by, "UI_Page");
      s->ref = k;
      s->sprite_index = art::kBlockFirst + block % art::kBlockCount;
      s->image_xscale = s->image_yscale = 0.5;
      s->anchor = left ? 3 : 5;
    }
  }

  static const int kCharKeys[10] = {19, 20, 18, 17, 16, 21, 15, 14, 22, 23};
  // The keys are in display order, left to right, 46 apart and centred.
  for (int k = 0; k < 10; ++k) {
    auto* s = w.CreateOnLayer<oCoverSticker2>(cx + (k - 4.5) * 46, 352, "UI_Page");
    s->SetCharRef(kCharKeys[k]);
    s->anchor = 7;
  }

  auto* party = w.CreateOnLayer<oUI_ParticleCtrl>(cx, DESIGN_HEIGHT / 2, "UI_Page");
  // Keeps the page's toggle from starting the celebration before all words are collected.
  party->is_activate_independent = true;
  party->CreateCustomParticleObjs = [](oPartEffectInterface& host) {
    host.create_particle_object(particles_fn().ui_ps,
                                {PT_CELEBRATION_PINK, PT_CELEBRATION_YELLOW, PT_CELEBRATION_BLUE,
                                 PT_CELEBRATION2_PINK, PT_CELEBRATION2_NAVY},
                                5, 99999999, 1, 800, 300, 0, 0);
  };
  w.NameInstance(kCoverCelebration, party->id());

  // Shown and hidden by the readiness alone.
  auto* start = w.CreateOnLayer<oImg_start>(cx, 290, "UI_Page");
  start->is_activate_independent = true;
  w.NameInstance(kCoverStartImage, start->id());
  auto* loading = w.CreateOnLayer<oLoading_display>(cx, 290, "UI_Page");
  loading->is_activate_independent = true;
  loading->anchor = 4;
  w.NameInstance(kCoverLoading, loading->id());

  w.Create<UI_Cover_Ctrl>();

  ui_set_screen_handling(Cover, [](UI_Ctrl& ui) {
    eng::Input& in = ui.world().input();
    // Comes before the readiness test, so the player can leave while the page is still loading.
    if (ui.world().os_type() == eng::OsType::kAndroid && in.BackReleased()) {
      kvl_prompt_exit_game();
      return;
    }
    if (!DataReady()) return;
    // Either input is enough: a tap that hit no element, or Space. The start image is only a sign,
    // and a click on an element does not go on.
    if (ui.clicked_element != UI_CLICK_MISSED && !in.KeyReleased(eng::kKeySpace)) return;
    try_play_sfx(SFX_CLICK);
    ui_room_goto(Lobby);
  });
}
