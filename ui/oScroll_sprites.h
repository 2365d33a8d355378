// A horizontal carousel of images, one of them current: dragged anywhere on
// the screen, flicked (it coasts, then eases one entry on), or tapped on a
// side entry. Each change of the current entry is raised at once on this
// type's namespace, with the scroll sound.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "ui/oUI.h"

// Parameters: "sprite_index" (the new current image), "curr_index".
inline constexpr int EV_SCROLL_CHANGED = 0;

class oScroll_sprites : public oUI {
  ENG_OBJECT(oScroll_sprites, oUI)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnUserEvent(int number) override;

  int get_index_by_scroll_x(double offset) const;
  double get_scroll_x_by_index(int index) const;
  void set_scroll_x(double v);
  // No transition (or 0): at once. 1: an eased move of 0.5 s; any other
  // number: an eased move of that many seconds.
  void set_curr_index(int index, std::optional<double> transition = std::nullopt);
  // None: the default character's image alone.
  void set_sprite_list(std::optional<std::vector<int>> list, int index = 0);
  int get_curr_sprite_index() const;
  // Draws one entry centred on (x, y); screens replace it with their own.
  std::function<void(oScroll_sprites& self, int sprite, int index, double x, double y)>
      renderSprite;
  void render_sprite_default(int sprite, int index, double px, double py);

  std::vector<int> sprite_list;
  int sprite_list_len = 0;
  int curr_index = 0;
  int last_index = KVL_NONE;
  double scroll_x = 0;
  double sprite_sep_x = 80;
  double sprite_touch_half_wh = 35;
  double scroll_half_w = 200;
  int draw_sprite_idx_min = 0, draw_sprite_idx_max = 0;
  double flick_vel_x = 0;
  bool is_in_scroll_transition = false;
  double scroll_start_x = 0, scroll_end_x = 0;
  double scroll_timer = 0;
  double scroll_time_len = 0.5;
  bool is_drag = false;
  bool is_init = false;

 private:
  void DrawEntries();
};
