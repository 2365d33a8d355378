#include "ui/UI_Game_Room_Ctrl.h"

#include <algorithm>
#include <string>

#include "core/rooms.h"
#include "flow/Game_Ctrl.h"
#include "flow/game_ctrl_calls.h"
#include "objects/Btn_Dash.h"
#include "objects/oPlayerSpawnPoint.h"
#include "objects/oVirtualStick.h"
#include "services/oMsg_Ctrl.h"
#include "services/oMsg_ui_loader.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"
#include "ui/screen_links.h"
#include "ui/ui_hud_fn.h"
#include "ui/ui_names.h"
#include "ui/ui_screen_fn.h"
#include "ui/ui_window_parts.h"
#include "widgets/Btn_Blue.h"
#include "widgets/Btn_Setting_Toggle.h"
#include "widgets/Btn_gameover.h"
#include "widgets/Btn_panels.h"
#include "widgets/Game_BG_Ctrl.h"
#include "widgets/generic_displays.h"
#include "widgets/oGold_display.h"
#include "widgets/oUI_BG_Color.h"
#include "widgets/oUI_Display_Collection.h"
#include "widgets/oUI_Display_Item.h"
#include "widgets/oUI_Display_Number_BestScore.h"
#include "widgets/oUI_Display_Number_Score.h"
#include "widgets/oUI_Display_Number_Time.h"
#include "widgets/oUI_Instruction.h"
#include "widgets/particles_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(UI_Game_Room_Ctrl);

namespace {

// Buttons and cards are placed by their top-left corner; the pages centre
// them on the canvas.
constexpr double kPageCx = DESIGN_WIDTH / 2;

// The dash button's centre, and how far left of it its tips' edge stands:
// clear of its 104 px circle.
constexpr double kDashButtonX = DESIGN_WIDTH - 72;
constexpr double kDashTipDx = 78;

// The game-over heading: the screens' dark blue, which reads on the field.
constexpr eng::Color kGameOverTitleColor = eng::MakeColor(0, 78, 144);

bool FullyShown(const oUI* u) {
  return u && u->visible && u->state == UI_STATE_ACTIVE;
}

void ClearGameParticles(eng::World& w) {
  const ParticlesFn& p = particles_fn();
  for (int system : {p.app_ps0, p.app_ps1})
    if (system != KVL_NONE) w.particles().Clear(system);
}

void Pause(eng::World& w, bool on) {
  if (const auto& fn = w.Get<ScreenLinks>().PauseGame) {
    fn(on);
  } else if (Game_Ctrl* gc = game_ctrl()) {
    gc->PauseGame(on);
  }
}

void Leave(eng::World& w) {
  if (const auto& fn = w.Get<ScreenLinks>().LeaveGame) {
    fn();
  } else if (Game_Ctrl* gc = game_ctrl()) {
    gc->LeaveGame();
  }
}

oUI_Instruction_Text* InstructionText(eng::World& w, const char* name, const char* key, double x,
                                      double y, int anchor) {
  auto* t = w.CreateOnLayer<oUI_Instruction_Text>(x, y, "UI_Page");
  t->set_text_key(std::string(key));
  t->_color = eng::kWhite;
  t->anchor = anchor;
  t->is_activate_independent = true;
  t->deactive_time_len = 1;
  t->display_only = true;
  w.NameInstance(name, t->id());
  return t;
}

// A page's title: large, centred across the page, its top at `y`.
void PageTitle(eng::World& w, const char* name, const char* key, double y, const char* layer,
               eng::Color color) {
  auto* t = w.CreateOnLayer<oUI_Text>(kPageCx, y, layer);
  t->text_key = key;
  t->_font_size = 2;
  t->_color = color;
  t->_text_width = DESIGN_WIDTH - 40;
  w.NameInstance(name, t->id());
}

void HandleHeadsUp(UI_Ctrl& ui) {
  eng::World& w = ui.world();
  const eng::InstanceId clicked = ui.clicked_element;
  const eng::InstanceId toggle = w.Named(kGameInstructionToggle);
  if (clicked != UI_CLICK_NOTHING && clicked != toggle) {
    if (auto* t = dynamic_cast<UiTogglePart*>(w.Find(toggle))) t->toggle(0);
  }
  const bool asked = w.input().BackReleased() ||
                     (clicked != UI_CLICK_NOTHING && (clicked == w.Named(kGamePauseButton) ||
                                                      clicked == w.Named(kGameTimeDisplay)));
  if (!asked) return;
  // Once the clock has gone at game over, nothing pauses any more.
  if (FullyShown(w.FindNamed<oUI>(kGamePauseButton)) ||
      FullyShown(w.FindNamed<oUI>(kGameTimeDisplay)))
    Pause(w, true);
}

// What the session controller pushes into this room's displays.
void LinkGameDisplays(eng::World& w) {
  GameCtrlCalls& calls = w.Get<GameCtrlCalls>();
  calls.show_score = [&w](double score) {
    w.ForEach<oUI_Display_Number_Score>([&](oUI_Display_Number_Score* s) {
      s->SetNumber(score);
      s->_number_text = eng::NumberToString(score);
    });
  };
  calls.show_time = [&w](int seconds) {
    w.ForEach<oUI_Display_Number_Time>([&](oUI_Display_Number_Time* t) {
      t->_time_number = std::max(seconds, 0);
      t->_number_text = std::to_string(t->_time_number);
    });
  };
  calls.time_display_off = [] { hide_timer_display(); };
  calls.set_game_player_num = [&w](int players) {
    w.ForEach<oUI_Display_Number_BestScore>(
        [&](oUI_Display_Number_BestScore* b) { b->set_game_player_num(players); });
  };
  calls.toggle_instructions = [&w](int open, bool enabled) {
    auto* box = w.FindNamed<Btn_Setting_Toggle_Intruction>(kGameInstructionToggle);
    if (!box) return;
    box->toggle(open);
    ui_element_toggle_active(*box, enabled);
  };
}

}  // namespace

void UI_Game_Room_Ctrl::init_room() {
  ui_layer_toggle_active("UI_Page");
  ui_toggle_every("oUI_Display_Number_Score", true);
  ui_toggle_every("oUI_Display_Number_BestScore", true);
  if (oUI* gold = world().FindNamed<oUI>(kGameGoldDisplay)) ui_element_toggle_active(*gold, true);
}

void game_over_relayout(int msg_total_num) {
  eng::World& w = eng::World::Current();
  const double shift = msg_total_num < 2 ? kGameOverSingleShift : 0;
  if (oUI* tile = w.FindNamed<oUI>(kGameOverTile0)) tile->SetUIOffset(tile->ui_offset_x, shift);
  if (oUI* button = w.FindNamed<oUI>(kGameOverContinue))
    button->SetUIOffset(button->ui_offset_x, -shift);
}

void build_room_Game(eng::World& w) {
  LinkGameDisplays(w);
  w.Create<Game_BG_Ctrl>();
  // Game_Ctrl moves them onto their arc at room start.
  for (int index : {0, 2, 1, 3})
    w.CreateOnLayer<oPlayerSpawnPoint>(0, 0, "Instances")->player_index = index;
  // The move stick first: it claims a touch both sticks could take.
  w.CreateOnLayer<oVS_Move>(0, 0, "Instances");
  w.CreateOnLayer<oVS_Attack>(0, 0, "Instances");
  auto* dash = w.CreateOnLayer<Btn_Dash>(kDashButtonX, DESIGN_HEIGHT - 72, "UI_Page");
  ui_element_toggle_active(*dash, true);
  w.CreateOnLayer<Btn_Dash_Drag>(kDashButtonX, DESIGN_HEIGHT - 72, "UI_Page");

  // --- Heads-up page.
  auto* gold = w.CreateOnLayer<oGold_display>(DESIGN_WIDTH - 22, 24, "UI_Page");
  gold->anchor = 2;
  gold->inactive_offset_type = 0;
  gold->is_activate_independent = true;
  w.NameInstance(kGameGoldDisplay, gold->id());

  // The score with the best and its record label under the checkbox, the
  // boosters taken along the bottom, the title letters of a boss fight.
  w.CreateOnLayer<oUI_Display_Number_Score>(12, 64, "UI_Page");
  w.CreateOnLayer<oUI_Display_Number_BestScore>(12, 98, "UI_Page");
  w.CreateOnLayer<oUI_Display_Text_NewRecord>(12, 64, "UI_Page");
  w.CreateOnLayer<oUI_Display_Item_List>(DESIGN_WIDTH / 2, DESIGN_HEIGHT - 40, "UI_Page");
  w.CreateOnLayer<oUI_Display_Collection>(DESIGN_WIDTH / 2, 70, "UI_Page");

  auto* time = w.CreateOnLayer<oUI_Display_Number_Time>(DESIGN_WIDTH / 2, 24, "UI_Page");
  time->anchor = 1;
  w.NameInstance(kGameTimeDisplay, time->id());

  auto* pause = w.CreateOnLayer<Btn_pause>(DESIGN_WIDTH / 2 + 60, 24, "UI_Page");
  pause->anchor = 1;
  w.NameInstance(kGamePauseButton, pause->id());

  auto* toggle = w.CreateOnLayer<Btn_Setting_Toggle_Intruction>(8, 8, "UI_Page");
  toggle->anchor = 0;
  w.NameInstance(kGameInstructionToggle, toggle->id());

  // --- The seven instruction widgets, switched together by the checkbox.
  auto* bg = w.CreateOnLayer<oUI_BG_Color>(0, 0, "UI_Page");
  bg->bg_color = eng::kBlack;
  bg->max_image_alpha = 0.8;
  bg->layer_depth_offset = 1;
  bg->is_activate_independent = true;
  bg->deactive_time_len = 1;
  w.NameInstance(kGameInstructions[0], bg->id());

  // The dash texts stand where the player dragged the dash button, beside
  // it, the drag text a line under the tap text and both above the row of
  // boosters.
  const auto [offx, offy] = read_dash_button_offsets();
  for (int k : {1, 2}) {
    auto* t = InstructionText(w, kGameInstructions[k],
                              k == 1 ? "instruction_dash" : "instruction_dash_drag",
                              kDashButtonX - kDashTipDx, DESIGN_HEIGHT - (k == 1 ? 120 : 90), 8);
    t->ui_offset_x = offx;
    t->ui_offset_y = offy;
    t->beside_dx = kDashTipDx;
    if (k == 2) t->spr_offset_y = 30;
    ui_relayout(*t);
  }
  auto* coin =
      InstructionText(w, kGameInstructions[3], "instruction_gold", DESIGN_WIDTH - 40, 50, 2);
  coin->_halign = UI_ALIGN_RIGHT;
  coin->spr_offset_x = -8;
  auto* score = InstructionText(w, kGameInstructions[4], "instruction_score", 40, 50, 0);
  score->_halign = UI_ALIGN_LEFT;
  score->spr_offset_x = 8;
  // Its foot where a Latin line's is, just above the score: a taller CJK
  // line grows upwards instead of onto the number.
  score->_valign = UI_ALIGN_BOTTOM;
  score->_text_offset_y = 16;
  // It picks the stick's side from the dash button when it shows.
  auto* move = w.CreateOnLayer<oUI_Instruction_Move>(0, 0, "UI_Page");
  move->is_activate_independent = true;
  w.NameInstance(kGameInstructions[5], move->id());
  // Anchored at the top left, the design point is the interface point.
  InstructionText(w, kGameInstructions[6], "instruction_hammer", kHammerInstructionX,
                  kHammerInstructionY, 0);

  // --- Pause page: the field dimmed under its title and two labelled
  // buttons.
  eng::Graphics& g = w.graphics();
  auto* dim = w.CreateOnLayer<oUI_BG_Color>(0, 0, "UI_GamePause");
  dim->bg_color = eng::kBlack;
  dim->max_image_alpha = kGamePauseDimAlpha;
  w.NameInstance(kGamePauseDim, dim->id());
  PageTitle(w, kGamePauseTitle, "game_paused", 110, "UI_GamePause", eng::kWhite);
  auto* resume = w.CreateOnLayer<Btn_Blue_200x48>(kPageCx - 100, 180, "UI_GamePause");
  resume->anchor = 4;
  resume->icon_spr = g.FindSprite("s_icon_confirm");
  resume->text_key = "game_resume";
  w.NameInstance(kGamePauseResume, resume->id());
  auto* leave = w.CreateOnLayer<Btn_Blue_200x48>(kPageCx - 100, 240, "UI_GamePause");
  leave->anchor = 4;
  leave->icon_spr = g.FindSprite("s_icon_home");
  leave->text_key = "game_leave";
  w.NameInstance(kGamePauseLeave, leave->id());

  // --- Game-over page: its heading over the tiles, which come with the
  // message feed, and the labelled way on. The field is the pale one of
  // normal play then (the clock stands still in a boss fight).
  PageTitle(w, kGameOverTitle, "game_over", 100, "UI_GameOverLayer", kGameOverTitleColor);
  auto* cont = w.CreateOnLayer<Btn_Blue_200x48>(kPageCx - 100, 330, "UI_GameOverLayer");
  cont->anchor = 4;
  cont->icon_spr = g.FindSprite("s_icon_confirm");
  cont->text_key = "game_continue";
  w.NameInstance(kGameOverContinue, cont->id());
  // The page's feed, then its two cards: position 0 above 1, so that a lone
  // first card moves down to the button.
  w.Create<oMsg_Ctrl_Gameover>();
  for (int idx : {1, 0}) {
    auto* card =
        w.CreateOnLayer<Btn_gameover>(kPageCx - 155, idx == 0 ? 150 : 240, "UI_GameOverLayer");
    w.NameInstance(idx == 0 ? kGameOverTile0 : kGameOverTile1, card->id());
    if (idx == 0) {
      card->AfterRefreshLayout = [](oMsg_card_host& tile) {
        if (const oMsg_ui_loader* loader = tile.loader()) game_over_relayout(loader->msg_total_num);
      };
    }
    card->create_msg_loader(idx);
  }

  w.Create<UI_Game_Room_Ctrl>();

  ui_set_screen_handling(Game, HandleHeadsUp);
  ui_set_window_handling("UI_GamePause", [](UI_Ctrl& ui) {
    eng::World& w = ui.world();
    if (ui.clicked_element != UI_CLICK_NOTHING && ui.clicked_element == w.Named(kGamePauseLeave)) {
      Leave(w);
      ClearGameParticles(w);
      return;
    }
    if (w.input().BackReleased() ||
        (ui.clicked_element != UI_CLICK_NOTHING && ui.clicked_element == w.Named(kGamePauseResume)))
      Pause(w, false);
  });
  ui_set_window_handling("UI_GameOverLayer", [](UI_Ctrl& ui) {
    eng::World& w = ui.world();
    if (ui.clicked_element == UI_CLICK_NOTHING || ui.clicked_element != w.Named(kGameOverContinue))
      return;
    ClearGameParticles(w);
    ui_room_goto(Lobby, true, 1);
  });
}
