/*
 * Paints the lobby afresh each frame and lays touch elements under the same boxes, so one set of
 * constants places both what is seen and what is hit. MakePlainLobbyRooms hooks BuildLobby into
 * the room list, BuildLobby creates an oPlainLobby, and its OnCreate makes the buttons. From then
 * on OnUpdate runs the drivers and OnDraw paints from the controllers' current lists. Nothing of
 * the team or the hosts is kept here: Game_Ctrl and UI_Ctrl are looked up at each use, and either
 * may be null.
 */
#include "app/plain_lobby.h"

#include <string>

#include "core/init.h"
#include "core/l10n.h"
#include "core/rooms.h"
#include "engine/graphics.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_tables.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"
#include "ui/ui_names.h"
#include "ui/ui_screen_fn.h"
#include "ui/ui_element_fn.h"

namespace {

constexpr const char* kJoinWindow = "May_I_Join_U";
constexpr const char* kMsgWindow = "Win_msg";
// Bounds both the touch rows and the drawn rows, so a seventh host is neither shown nor clickable.
constexpr int kHostRows = 6;

struct Box {
  double x, y, w, h;
};
constexpr Box kSlot0{30, 50, 110, 110};
// Slots are 110 wide, which leaves a gap of 15: slot 1 starts at x 155, slot 2 at 280.
constexpr double kSlotStep = 125;
constexpr Box kHostRow0{30, 200, 300, 26};
constexpr Box kStart{380, 200, 140, 44};
// Spans x 126 to 426. The tick and the cross each keep 40 from its sides, and OK shares its centre
// at x 276, so moving the window means moving all three.
constexpr Box kWindow{126, 110, 300, 190};
constexpr Box kTick{166, 240, 90, 40};
constexpr Box kCross{296, 240, 90, 40};
constexpr Box kOk{231, 240, 90, 40};

// A key with no text, or with an empty one, is shown as itself, so a missing translation stays
// readable.
std::string Text(const std::string& key) {
  const eng::Value v = l10n_get_string(0, key);
  return v.IsText() && !v.AsText().empty() ? v.AsText() : key;
}

std::string RoomTitle(int room) {
  switch (room) {
    case Coop_wait:
      return "Joining a host ...";
    case Coop_qrcode:
      return "Scanning a join code";
    case Coop_join:
      return "Hosts nearby";
    default:
      return "Lobby";
  }
}

// The handler runs long after this returns, so it must capture by value and fetch controllers when
// clicked.
oUI* MakeButton(eng::World& w, const Box& b, const char* layer, std::function<void(oUI&)> click) {
  auto* u = w.CreateOnLayer<oUI>(b.x, b.y, layer);
  u->touch_area_w = b.w;
  u->touch_area_h = b.h;
  u->ClickHandler = std::move(click);
  return u;
}

// Draws the lobby and runs the test drivers.
class oPlainLobby : public eng::Instance {
  ENG_OBJECT(oPlainLobby, eng::Instance)
 public:
  void OnCreate() override {
    eng::World& w = world();
    // All six areas exist however many hosts are known. The handler checks its index against the
    // list at click time, because the list can change after creation. Row 2 lies at y 200 + 2 * 30
    // = 260.
    for (int i = 0; i < kHostRows; ++i) {
      Box row = kHostRow0;
      row.y += i * (row.h + 4);
      MakeButton(w, row, "UI_Page", [i](oUI&) {
        Game_Ctrl* gc = game_ctrl();
        if (gc && i < static_cast<int>(gc->server_candidates.size())) {
          gc->JoinServer(gc->server_candidates[static_cast<std::size_t>(i)].ip);
        }
      });
    }
    MakeButton(w, kStart, "UI_Page", [](oUI&) {
      if (Game_Ctrl* gc = game_ctrl()) gc->StartGameAction();
    });
    MakeButton(w, kTick, kJoinWindow, [](oUI&) {
      if (UI_Ctrl* ui = ui_ctrl()) ui->AnswerJoinRequest(true);
    });
    MakeButton(w, kCross, kJoinWindow, [](oUI&) {
      if (UI_Ctrl* ui = ui_ctrl()) ui->AnswerJoinRequest(false);
    });
    // This button gets no click action here; it is registered by name so that it can be found and
    // given one.
    w.NameInstance(kWinMsgButton, MakeButton(w, kOk, kMsgWindow, {})->id());
    // Holds the message's text_key, which DrawMessage looks up by name and paints itself.
    auto* text = w.CreateOnLayer<oUI>(kWindow.x, kWindow.y, kMsgWindow);
    text->display_only = true;
    w.NameInstance(kWinMsgText, text->id());
    alarm[0] = 1;
  }
  // Nothing here sets the alarm again, so an overlay that is up at this moment leaves the page
  // untouched for good as far as this class goes.
  void OnAlarm(int) override {
    // No room controller sets the page up here.
    if (!ui_overlay_is_active()) ui_layer_toggle_active("UI_Page");
  }
  void OnUpdate() override {
    eng::World& w = world();
    Game_Ctrl* gc = game_ctrl();
    UI_Ctrl* ui = ui_ctrl();
    LobbyDrivers& d = w.Get<LobbyDrivers>();
    if (!gc || !ui) return;
    if (d.accept_joins && ui->OverlayIsActive(kJoinWindow)) ui->AnswerJoinRequest(true);
    // With start_with 3, a team of two waits and a team of three or more starts. The started flag
    // lives in the world's LobbyDrivers, not in this instance, so a lobby built later does not
    // start again.
    if (d.start_with > 0 && !d.started && w.room() == Lobby &&
        static_cast<int>(gc->team_sprites.size()) >= d.start_with && !ui->WindowOpen()) {
      d.started = true;
      w.log().Write("Starting with a team of " + std::to_string(gc->team_sprites.size()));
      gc->StartGameAction();
    }
  }
  void OnDraw() override {
    eng::World& w = world();
    eng::Graphics& g = w.graphics();
    // Past this check the target is set, so any new early exit below must call ResetTarget first.
    if (ui_surface().size() < 2 || !g.SetTarget(ui_surface()[1])) return;
    // Has to precede every helper, as they all multiply by it. At scale 2 the start box runs from
    // 760, 400 to 1040, 488.
    s_ = w.Get<RuqGlobals>().display_scale;
    g.SetFont("s1_en");
    // Left and top are the resting alignment: helpers that centre a label put it back, since later
    // text relies on it.
    g.SetHAlign(eng::HAlign::kLeft);
    g.SetVAlign(eng::VAlign::kTop);
    g.SetColor(eng::kWhite);
    g.DrawText(30 * s_, 12 * s_, RoomTitle(w.room()));
    if (Game_Ctrl* gc = game_ctrl()) {
      DrawSlots(g, *gc);
      DrawHosts(g, *gc);
    }
    if (w.room() == Lobby) DrawButton(g, kStart, "START", eng::MakeColor(40, 160, 60));
    UI_Ctrl* ui = ui_ctrl();
    // The windows come after the page so that they cover it.
    if (ui && ui->OverlayIsActive(kJoinWindow)) DrawJoinWindow(g, *ui);
    if (ui && ui->OverlayIsActive(kMsgWindow)) DrawMessage(g);
    g.ResetTarget();
  }

 private:
  // Leaves the colour at c, so callers set white again before drawing text.
  void Rect(eng::Graphics& g, const Box& b, eng::Color c, bool outline = false) {
    g.SetColor(c);
    g.DrawRect(b.x * s_, b.y * s_, (b.x + b.w) * s_, (b.y + b.h) * s_, outline);
  }
  void DrawButton(eng::Graphics& g, const Box& b, const std::string& label, eng::Color c) {
    Rect(g, b, c);
    g.SetColor(eng::kWhite);
    g.SetHAlign(eng::HAlign::kCenter);
    g.SetVAlign(eng::VAlign::kMiddle);
    g.DrawText((b.x + b.w / 2) * s_, (b.y + b.h / 2) * s_, label);
    g.SetHAlign(eng::HAlign::kLeft);
    g.SetVAlign(eng::VAlign::kTop);
  }
  // A character picture, or the placeholder for a number that names none.
  void DrawCharacter(eng::Graphics& g, int sprite, double cx, double cy) {
    if (sprite > 0 && knet_player_spr_id(sprite) != 0) {
      g.DrawSprite(sprite, 0, cx * s_, cy * s_, s_, s_);
      return;
    }
    g.SetColor(eng::MakeColor(120, 120, 120));
    g.DrawCircle(cx * s_, cy * s_, 18 * s_);
    g.SetColor(eng::kWhite);
    g.SetHAlign(eng::HAlign::kCenter);
    g.SetVAlign(eng::VAlign::kMiddle);
    g.DrawText(cx * s_, cy * s_, "?");
    g.SetHAlign(eng::HAlign::kLeft);
    g.SetVAlign(eng::VAlign::kTop);
  }
  void DrawSlots(eng::Graphics& g, const Game_Ctrl& gc) {
    const auto& colors = world().Get<RuqGlobals>().player_colors;
    for (std::size_t i = 0; i < TEAM_SLOTS_MAX; ++i) {
      Box b = kSlot0;
      b.x += static_cast<double>(i) * kSlotStep;
      const bool used = i < gc.team_sprites.size();
      Rect(g, b, used ? eng::MakeColor(30, 40, 60) : eng::MakeColor(20, 20, 20));
      // An unused slot ends as a dark box; the index must not reach team_sprites beyond its size.
      if (!used) continue;
      const double cx = b.x + b.w / 2, cy = b.y + 44;
      g.SetColor(static_cast<eng::Color>(colors[i]));
      g.DrawCircle(cx * s_, cy * s_, 34 * s_);
      DrawCharacter(g, gc.team_sprites[i], cx, cy);
      g.SetColor(eng::kWhite);
      // The state list may be shorter than the sprite list; such a slot passes -1.
      const int state = i < gc.team_states.size() ? gc.team_states[i] : -1;
      g.DrawText((b.x + 8) * s_, (b.y + b.h - 26) * s_, Game_Ctrl::GetStateString(state));
      if (static_cast<int>(i) == gc.my_index) {
        Rect(g, b, eng::kWhite, true);
        // A second outline 2 units further in thickens the mark: for slot 0 it is 32, 52 with a
        // size of 106.
        Box inner{b.x + 2, b.y + 2, b.w - 4, b.h - 4};
        Rect(g, inner, eng::kWhite, true);
      }
    }
  }
  void DrawHosts(eng::Graphics& g, const Game_Ctrl& gc) {
    g.SetColor(eng::kWhite);
    g.DrawText(kHostRow0.x * s_, (kHostRow0.y - 22) * s_, "Hosts found:");
    for (std::size_t i = 0; i < gc.server_candidates.size() && i < kHostRows; ++i) {
      const ServerVO& h = gc.server_candidates[i];
      Box row = kHostRow0;
      // Must match the row step used in OnCreate, or clicks would join a different host than the
      // one painted.
      row.y += static_cast<double>(i) * (row.h + 4);
      Rect(g, row, eng::MakeColor(50, 70, 110));
      g.SetColor(eng::kWhite);
      g.DrawText((row.x + 6) * s_, (row.y + 4) * s_,
                 h.ip + "  (" + std::to_string(h.player_count) + " players)");
    }
  }
  void DrawJoinWindow(eng::Graphics& g, const UI_Ctrl& ui) {
    Rect(g, kWindow, eng::MakeColor(20, 30, 50));
    Rect(g, kWindow, eng::kWhite, true);
    g.SetColor(eng::kWhite);
    g.DrawText((kWindow.x + 16) * s_, (kWindow.y + 14) * s_, "A player asks to join");
    // The window can be up with no request to show, in which case the picture is left out.
    if (ui._join_shown) DrawCharacter(g, ui._join_shown->sprite, kWindow.x + kWindow.w / 2, 190);
    DrawButton(g, kTick, "YES", eng::MakeColor(40, 160, 60));
    DrawButton(g, kCross, "NO", eng::MakeColor(180, 50, 50));
  }
  void DrawMessage(eng::Graphics& g) {
    Rect(g, kWindow, eng::MakeColor(20, 30, 50));
    Rect(g, kWindow, eng::kWhite, true);
    std::string key;
    // A missing element or an unset key both give an empty key.
    if (oUI* text = world().FindNamed<oUI>(kWinMsgText)) key = text->text_key.value_or("");
    g.SetColor(eng::kWhite);
    g.DrawText((kWindow.x + 16) * s_, (kWindow.y + 14) * s_, Text(key));
    DrawButton(g, kOk, "OK", eng::MakeColor(40, 100, 180));
  }
  double s_ = 1;
};
ENG_REGISTER(oPlainLobby);

void BuildLobby(eng::World& w) { w.Create<oPlainLobby>(); }

}  // namespace

// Edits the list in place and leaves other rooms alone. The two window layers are needed because
// OnCreate places elements on them by name. Call it once per list, as a second call would append
// both layers again.
void MakePlainLobbyRooms(std::vector<eng::RoomDef>& rooms) {
  for (eng::RoomDef& r : rooms) {
    if (r.number != Lobby && r.number != Coop_wait && r.number != Coop_qrcode &&
        r.number != Coop_join) {
      continue;
    }
    r.layers.push_back({kJoinWindow, 100});
    r.layers.push_back({kMsgWindow, 100});
    r.build = BuildLobby;
  }
}
