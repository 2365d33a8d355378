// The join-code block of the co-op screens: this device's join code as a QR
// picture in a framed block, built once when the block is made.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/oUI.h"

inline constexpr const char* QR_SCHEME = "kvl-ruq://";
inline constexpr const char* QR_TEAM_MARKER = "/team=";
inline constexpr const char* QR_FILE_NAME = "temp_qrcode.png";

// The own address for the join code, per world: the discoverer's unless a
// test gives another. The host's address and the team come from the game
// controller (coop_links.h).
struct JoinCodeSource {
  std::function<std::string()> own_ip;
  // Where a code points when no address is known: a page of ours, without
  // the scheme, so a reader ignores it.
  std::string fallback_address = "https://kavel.example/ruq";
};

// The text: scheme, the host's address (our own when we host), the team
// marker and the team's character numbers in slot order.
std::string qr_join_code_text(const std::string& own_ip, const std::string& host_ip,
                              const std::vector<int>& team_sprites,
                              const std::string& fallback_address);

class Display_Block_qrcode : public oUI {
  ENG_OBJECT(Display_Block_qrcode, oUI)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  void OnUserEvent(int number) override;

  std::string qr_text;       // empty on the platforms that show the placeholder
  int qr_sprite = KVL_NONE;  // the loaded picture, else none (the placeholder)
  double qr_width = 112, qr_height = 112;

 private:
  void BuildCode();
  void DrawBlock();
};
