// The art of the characters' surroundings (art_player.cpp): the player
// indicator, the invincibility look, the dash-charge icons, the knock-out
// splash and the dash button's handle. Numbers never change once given.
#pragma once

namespace art {

constexpr int kPlayerIndicator = 1900;  // tinted with the player colour
constexpr int kPlayerIndicatorBorder = 1901;
constexpr int kPlayerInvincible = 1902;
// Charge icons: frame 0 empty to the last frame full, origin at the left
// middle so that a row starts where it is drawn.
constexpr int kDashChargeIcon = 1903;     // over the avatar: grey, light grey, yellow
constexpr int kBtnDashChargeIcon = 1904;  // on the button: grey 0.455, white, yellow
constexpr int kPlayerSplash = 1905;       // one frame per circle
constexpr int kPlayerSplashBoss = 1906;
constexpr int kBtnDashDrag = 1907;
constexpr int kChargeFrames = 9;

void AddPlayerArt();

}  // namespace art
