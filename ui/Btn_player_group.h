// The co-op screens' host entries: a pill of character slots for one host
// (tapped to join it, or display-only as the waiting page's team), and the
// host list that keeps one entry per host found.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/oUI.h"
#include "ui/ui_window_parts.h"

inline constexpr int kPillSlots = 4;
inline constexpr double kPillSlotWidth = 72;

class Btn_player_group : public oUI, public UiPlayerSlots {
  ENG_OBJECT(Btn_player_group, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnUserEvent(int number) override;

  // The slots a pill of `sprites` draws: its own count when display-only
  // (1 to 4), else always 4.
  int SlotsFor(std::size_t sprites) const;

  std::optional<std::string> ip;
  int list_length = kPillSlots;
  int last_list_length = kPillSlots;
  std::optional<double> list_xstart;

 private:
  void DrawPill();
};

class Btn_player_group_ctrl : public oUI {
  ENG_OBJECT(Btn_player_group_ctrl, oUI)
 public:
  void OnCreate() override;
  void OnCleanUp() override;

  // One to four hosts, as two lists of equal length: entries of hosts that
  // stay keep their place and take the new sprites, the others go, new
  // hosts are appended. Anything else changes nothing.
  bool update_gp_btn(const std::vector<std::string>& ips,
                     const std::vector<std::vector<int>>& sprites);

  std::vector<eng::InstanceId> gp_btns;
  // The label shown while the list holds no entry.
  eng::InstanceId empty_label = 0;

 private:
  void Place();
};
