/*
 * Animates a test picture from one time value: each update advances t_, places the avatar and
 * steers the camera, and each draw works out positions, sprite frames and angles from t_. The
 * field is drawn first and the avatar last, so later items cover earlier ones. The interface part
 * then fills two separate surfaces, shapes in the first and text in the second, and is left out
 * when there is no camera, because it needs the camera's size.
 */
#include "app/demo_room.h"

#include <cmath>
#include <string>

#include "core/art.h"
#include "core/draw_fn.h"
#include "core/helper_fn.h"
#include "core/init.h"
#include "objects/oCam.h"
#include "ui/ui_element_fn.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class oDemoShow : public eng::Instance {
  ENG_OBJECT(oDemoShow, eng::Instance)
 public:
  void OnUpdate() override {
    // A fixed step per update, not measured time, so the animation slows down when updates come
    // more slowly.
    t_ += 1.0 / 60;
    // The avatar walks a figure of eight over the field; the camera follows.
    hero_x_ = 450 + 330 * std::sin(t_ * 0.5);
    // x swings at half the rate of y, which makes the eight; it closes after 4 pi, about 12.6 s of
    // t_. x stays within 120 to 780 and y within 90 to 430.
    hero_y_ = 260 + 170 * std::sin(t_);
    if (oCam* cam = world().First<oCam>()) {
      cam->_follow_x = hero_x_;
      cam->_follow_y = hero_y_;
      // t_ * 60 turns the time back into a count of updates, and the remainder picks about one in
      // 240: a shake some 2 s after the start, then about every 4 s.
      if (static_cast<long>(t_ * 60) % 240 == 120) cam->DoShake();
    }
  }

  void OnDraw() override {
    eng::Graphics& g = world().graphics();
    // The field.
    g.SetColor(eng::MakeColor(38, 52, 84));
    g.DrawRect(0, 0, PLAY_FIELD_WIDTH, PLAY_FIELD_HEIGHT);
    g.SetColor(eng::MakeColor(48, 66, 104));
    for (int x = 0; x <= PLAY_FIELD_WIDTH; x += 60) g.DrawLine(x, 0, x, PLAY_FIELD_HEIGHT);
    for (int y = 0; y <= PLAY_FIELD_HEIGHT; y += 60) g.DrawLine(0, y, PLAY_FIELD_WIDTH, y);
    g.SetColor(eng::kWhite);
    draw_line_dotted(80, 440, 820, 90);
    draw_line_dotted(80, 90, 820, 440, 12);

    // Grows by 12 a second without wrapping. The slower strips below divide it: frame / 3 advances
    // 4 a second, frame / 8 advances 1.5.
    const double frame = t_ * 12;
    // Enemies: their own look, and the "_body" look recoloured as a boss phase would.
    for (int i = 0; i < 5; ++i) {
      // Odd places get kEnemy, even ones kWarned. Adding i to the sine's argument below makes the
      // five bob out of step.
      const int spr = i % 2 ? art::kEnemy : art::kWarned;
      g.DrawSprite(spr, 0, 150 + i * 150, 120 + 20 * std::sin(t_ * 2 + i));
    }
    const int body = g.FindSprite("s_warned_body");
    const int eyes = g.FindSprite("s_warned_eye_attack");
    // The replacement stays in force until it is reset, so it is set just before the body and
    // lifted before the eyes, which are drawn on the same spot in their own colours.
    g.SetReplaceColors({{0xFFFFFF, 1, eng::MakeColor(255, 120, 60), 1},
                        {0xCCCCCC, 1, eng::MakeColor(200, 70, 30), 1},
                        {0x000000, 1, eng::MakeColor(90, 20, 10), 1}});
    g.DrawSprite(body, 0, 450, 300, 1.5, 1.5);
    g.ResetReplaceColors();
    g.DrawSprite(eyes, 0, 450, 300, 1.5, 1.5);
    // Bullets turning around it.
    for (int i = 0; i < 8; ++i) {
      // Eight bullets 45 degrees apart fill the circle, turning 60 degrees a second. At t_ = 0, i
      // = 2 gives a = 90, so x is 450 and y is 300 - 90 = 210, above the centre because y grows
      // downward.
      const double a = t_ * 60 + i * 45;
      g.DrawSprite(art::kBullet, 0, 450 + 90 * std::cos(a * kPi / 180),
                   300 - 90 * std::sin(a * kPi / 180), 1, 1, a);
    }
    // Pickups.
    const int coin = g.FindSprite("s_coin");
    for (int i = 0; i < 6; ++i) g.DrawSprite(coin, frame + i, 120 + i * 40, 470);
    g.DrawSprite(art::kPickupBox, 0, 700, 460);
    g.DrawSprite(g.FindSprite("s_hammer"), 0, 760, 455, 1, 1, 20 * std::sin(t_ * 3));
    g.DrawSprite(art::kAlertIcon, frame / 3, 820, 300);
    for (int i = 0; i < 5; ++i) g.DrawSprite(art::kLetters[i], 0, 330 + i * 52, 40, 0.8, 0.8);
    // Characters, the avatar last.
    for (int i = 1; i <= 8; ++i) {
      g.DrawSprite(art::kCharacterBase + i, frame / 8, 90 + i * 85, 380, 1, 1, 0, eng::kWhite, 0.9);
    }
    g.DrawSprite(art::kCharacterBase + 1, frame / 8, hero_x_, hero_y_, 1.4, 1.4);

    DrawInterface(g);
  }

 private:
  void DrawInterface(eng::Graphics& g) {
    oCam* cam = world().First<oCam>();
    if (!cam) return;
    const double w = cam->current_width, h = cam->current_height;
    // Surfaces can be lost while the game runs, so each is confirmed on every draw before it
    // becomes the target. If SetTarget fails, that surface's part is skipped, and so is its
    // ResetTarget.
    confirm_ui_surface0();
    if (g.SetTarget(ui_surface()[0])) {
      draw_9slice(g.FindSprite("s_panel"), 12, 12, 300, 176, eng::kWhite, 0.92);
      draw_3slice(g.FindSprite("s_btn_blue"), 24, 186, 180);
      draw_3slice(g.FindSprite("s_btn_green"), 192, 186, 300);
      g.DrawSprite(g.FindSprite("s_icon_item_3_m_gold"), 0, w - 40, 40);
      g.DrawSprite(g.FindSprite("s_icon_gold_s"), 0, w - 90, 40);
      g.ResetTarget();
    }
    confirm_ui_surface1();
    if (g.SetTarget(ui_surface()[1])) {
      // Positions in this surface are multiplied by the scale, while those in surface 0 are used
      // as they stand. The label positions below are therefore the buttons' own coordinates times
      // s.
      const double s = world().Get<RuqGlobals>().display_scale;
      struct Line {
        const char* font;
        const char* text;
        eng::Color color;
      };
      static const Line lines[] = {
          {"s2_en", "Hello, team!", eng::MakeColor(255, 255, 255)},
          {"s2_en", "Привет, команда!", eng::MakeColor(255, 230, 120)},
          {"s2_cn", "你好，队友！", eng::MakeColor(160, 230, 255)},
          {"s2_jp", "こんにちは、チーム！", eng::MakeColor(255, 170, 200)},
          {"s2_ko", "안녕하세요, 팀!", eng::MakeColor(170, 255, 170)},
      };
      g.SetHAlign(eng::HAlign::kLeft);
      g.SetVAlign(eng::VAlign::kTop);
      double y = 24;
      for (const Line& l : lines) {
        g.SetFont(l.font);
        g.SetColor(l.color);
        g.DrawText(28 * s, y * s, l.text);
        y += 29;
      }
      g.SetFont("s1_en");
      g.SetColor(eng::kWhite);
      g.SetHAlign(eng::HAlign::kCenter);
      g.SetVAlign(eng::VAlign::kMiddle);
      // The labels are centred between the buttons' left and right edges: (24 + 180) / 2 = 102 for
      // the blue one and (192 + 300) / 2 = 246 for the green one.
      g.DrawText(102 * s, 210 * s, "PLAY");
      g.DrawText(246 * s, 210 * s, "OK");
      g.SetHAlign(eng::HAlign::kRight);
      g.SetVAlign(eng::VAlign::kBottom);
      g.SetFont("s0_en");
      g.DrawText((w - 8) * s, (h - 6) * s, "ruq");
      // Alignment is drawing state, so it goes back to left and top; otherwise later text could
      // inherit the right and bottom setting.
      g.SetHAlign(eng::HAlign::kLeft);
      g.SetVAlign(eng::VAlign::kTop);
      g.ResetTarget();
    }
  }

  double t_ = 0;
  // The middle of the eight, where both sines are 0, so a draw before the first update already has
  // a valid place.
  double hero_x_ = 450, hero_y_ = 260;
};
ENG_REGISTER(oDemoShow);

}  // namespace

eng::RoomDef MakeDemoRoom() {
  eng::RoomDef r;
  r.number = kDemoRoom;
  r.name = "Demo";
  r.width = PLAY_FIELD_WIDTH;
  r.height = PLAY_FIELD_HEIGHT;
  r.layers = {{"Instances", 0}};
  r.build = [](eng::World& w) { w.CreateOnLayer<oDemoShow>(0, 0, "Instances"); };
  return r;
}
