// The card layouts and background painters, each a set of steps run on a
// card (oMsg_card_host). Layouts that build on another run its step first.
#pragma once

#include "widgets/oMsg_card_host.h"

// The free cards' sprite curve "ac_card_sprite": "x", "y" and "angle".
inline constexpr int kCurveCardSprite = 2300;

namespace card {

// Painters.
extern const CardLayout Layout_BG_Normal;
extern const CardLayout Layout_BG_Text;
extern const CardLayout Layout_BG_Shinny_Yellow;
extern const CardLayout Layout_BG_Shinny_Blue;

extern const CardLayout Layout_Basic;
// Lobby cards.
extern const CardLayout Layout_LB_Spr_T;
extern const CardLayout Layout_LB_Spr_T_S;
extern const CardLayout Layout_LB_Spr_S;
extern const CardLayout Layout_LB_Spr_Num_S;
extern const CardLayout Layout_LY_Spr_T_S;
extern const CardLayout Layout_LY_Spr_S;
extern const CardLayout Layout_LY_Spr_Num_S;
extern const CardLayout Layout_LY_Spr_T2_S;
extern const CardLayout Layout_L_Spr_T2;
extern const CardLayout Layout_L_T;
// Game-over cards.
extern const CardLayout Layout_GB_Spr_T;
extern const CardLayout Layout_GB_Spr_T_S;
extern const CardLayout Layout_GB_Spr_T_Num_S;
extern const CardLayout Layout_GY_Spr_T_S;
extern const CardLayout Layout_GY_Spr_T_Num_S;
extern const CardLayout Layout_GY_Spr_T2_S;
extern const CardLayout Layout_G_Spr_T2;
extern const CardLayout Layout_G_T;

// The lobby card's pieces fitted together: a text keeps its place unless it
// would run out of the card, and the main sprite keeps its own unless the
// text or the number line would cover it; then it is made smaller and
// centred in the room left between them. False when that left the sprite
// smaller than kFitPictureMin: the text should take less room.
inline constexpr double kFitPictureMin = 32;
// The lobby number line's bottom edge above the card's bottom.
inline constexpr double kLobbyNumberBottom = 16;
bool fit_lobby_card(oMsg_card_host& c);

}  // namespace card
