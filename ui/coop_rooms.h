// The co-op screens' creation code: the first-time notice, the start page,
// the host list, the join code with the camera, the invite page and the
// waiting page.
#pragma once

#include "engine/world.h"

// Names the screens give the widgets their handling finds.
inline constexpr const char* kCoopBack = "coop_back";
inline constexpr const char* kCoopNoticeConfirm = "coop_notice_confirm";
inline constexpr const char* kCoopStartFound = "coop_start_found";
inline constexpr const char* kCoopStartCode = "coop_start_code";
inline constexpr const char* kCoopHostList = "coop_host_list";
inline constexpr const char* kCoopHelp = "coop_help";
inline constexpr const char* kCoopQrBlock = "coop_qr_block";
inline constexpr const char* kCoopCamera = "coop_camera";
inline constexpr const char* kCoopWaitPill = "coop_wait_pill";

void build_room_Coop_notice(eng::World& w);
void build_room_Coop_start(eng::World& w);
void build_room_Coop_join(eng::World& w);
void build_room_Coop_qrcode(eng::World& w);
void build_room_Coop_invite(eng::World& w);
void build_room_Coop_wait(eng::World& w);
