/*
 * Turns the join text into a picture file once, at creation, loads it as a sprite and draws it
 * inside a frame until clean-up deletes it. Android's encoder returns the file's path, while on
 * desktop the picture is written to a known path and then looked for. When a step fails, or on
 * another platform, qr_sprite stays KVL_NONE and drawing falls back to a plain panel of the
 * default size.
 */
#include "ui/Display_Block_qrcode.h"

#include <cmath>
#include <filesystem>

#include "engine/world.h"
#include "net/oKVL_PeerDiscoverer.h"
#include "services/kvl_extension.h"
#include "services/kvl_qr_writer.h"
#include "ui/coop_links.h"
#include "ui/ui_element_fn.h"

ENG_REGISTER(Display_Block_qrcode);

namespace {

constexpr double kFramePad = 8;

// The first discoverer with a non-empty address wins; with none the result is empty, and the join
// text may need its fallback.
std::string DefaultOwnIp() {
  auto& w = eng::World::Current();
  for (oKVL_PeerDiscoverer* d : w.All<oKVL_PeerDiscoverer>())
    if (!d->device_ip.empty()) return d->device_ip;
  return {};
}

}  // namespace

std::string qr_join_code_text(const std::string& own_ip, const std::string& host_ip,
                              const std::vector<int>& team_sprites,
                              const std::string& fallback_address) {
  std::string team;
  for (std::size_t i = 0; i < team_sprites.size(); ++i) {
    // The comma goes before every number but the first: {3, 7} gives "3,7", and an empty team
    // leaves nothing after the marker.
    if (i) team += ',';
    team += std::to_string(team_sprites[i]);
  }
  // A host names itself; a client names the host it joined.
  const bool hosting = host_ip.empty() || host_ip == own_ip;
  const std::string address = hosting ? own_ip : host_ip;
  // The address is empty only when both own_ip and host_ip are, since a non-empty host address
  // that differs from ours is used as it stands.
  if (address.empty()) return fallback_address + QR_TEAM_MARKER + team;
  return std::string(QR_SCHEME) + address + QR_TEAM_MARKER + team;
}

void Display_Block_qrcode::OnCreate() {
  oUI::OnCreate();
  display_only = true;
  width = 200;
  // Fits the default picture: 112 plus 8 of padding above and below.
  height = 128;
  anchor = 4;
  BuildCode();
  Layout();
}

void Display_Block_qrcode::BuildCode() {
  eng::World& w = world();
  const eng::OsType os = w.os_type();
  const bool android = os == eng::OsType::kAndroid;
  if (!android && !eng::IsDesktop(os)) return;  // the placeholder stays

  JoinCodeSource& src = w.Get<JoinCodeSource>();
  const std::string own = src.own_ip ? src.own_ip() : DefaultOwnIp();
  qr_text = qr_join_code_text(own, coop_host_ip(), coop_team_sprites(), src.fallback_address);

  std::filesystem::path path;
  if (android) {
    path = kvl_qr_encode(qr_text);
  } else {
    path = w.data_dir().empty() ? std::filesystem::path(QR_FILE_NAME) : w.data_dir() / QR_FILE_NAME;
    std::error_code ec;
    std::filesystem::remove(path, ec);  // an old picture must not stand in for this one
    const int result = kvl_qr_write_png(eng::FileOpsOf(w), qr_text, path);
    if (!std::filesystem::exists(path, ec)) {
      const char* sep = os == eng::OsType::kWindows ? " oo " : " -- ";
      w.log().Write("NAH failed " + std::to_string(result) + sep + path.string());
      return;
    }
  }
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  const int spr = w.graphics().SpriteFromFile(path.string());
  if (spr == eng::kNoSprite) return;
  // Sprite and size change only after a successful load, so the placeholder keeps its 112 by 112.
  qr_sprite = spr;
  qr_width = w.graphics().SpriteWidth(spr);
  qr_height = w.graphics().SpriteHeight(spr);
  w.log().Write("Got QR Code :: " + std::to_string(static_cast<int>(qr_width)) + "x" +
                std::to_string(static_cast<int>(qr_height)));
}

void Display_Block_qrcode::OnCleanUp() {
  // The block owns the loaded sprite; clearing the field keeps a second clean-up from deleting it
  // again.
  if (qr_sprite != KVL_NONE) world().graphics().DeleteSprite(qr_sprite);
  qr_sprite = KVL_NONE;
  oUI::OnCleanUp();
}

void Display_Block_qrcode::OnUserEvent(int number) {
  if (number == UI_USER_DRAW_SPRITE) {
    DrawBlock();
    return;
  }
  oUI::OnUserEvent(number);
}

void Display_Block_qrcode::DrawBlock() {
  eng::Graphics& g = world().graphics();
  const double x0 = std::round(x + spr_offset_x), y0 = std::round(y + spr_offset_y);
  draw_9slice(g.FindSprite("s_card_bg"), x0, y0, x0 + qr_width + 2 * kFramePad,
              y0 + qr_height + 2 * kFramePad);
  const double ix = x0 + kFramePad, iy = y0 + kFramePad;
  if (qr_sprite == KVL_NONE) {
    draw_9slice(g.FindSprite("s_card_text_bg"), ix, iy, ix + qr_width, iy + qr_height);
    return;
  }
  // Modules must stay crisp squares for a camera.
  const bool filter = g.filter();
  g.SetFilter(false);
  g.DrawSprite(qr_sprite, 0, ix, iy, 1, 1, 0, image_blend, image_alpha);
  // The filter setting is shared by all drawing, so the value found is put back.
  g.SetFilter(filter);
}
