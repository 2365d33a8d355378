// Card layout ids: the value a message record names under MSG_KEY_LAYOUT.
// Each card host maps every id to a layout of its own; any other id leaves
// the card hidden.
#pragma once

inline constexpr int MSG_LAYOUT_FREE_CARD = 5;          // free gift box, lottery hint
inline constexpr int MSG_LAYOUT_FREE_GOLD = 6;          // free gold gift
inline constexpr int MSG_LAYOUT_FREE_ITEM = 7;          // free booster gift with a count
inline constexpr int MSG_LAYOUT_MISSION_DONE = 8;       // finished mission (number line)
inline constexpr int MSG_LAYOUT_AD_CARD = 9;            // gift box for an ad
inline constexpr int MSG_LAYOUT_AD_GOLD = 10;           // gold gift for an ad
inline constexpr int MSG_LAYOUT_AD_ITEM = 11;           // booster gift for an ad, with a count
inline constexpr int MSG_LAYOUT_LINK = 12;              // character page, more games, share, review
inline constexpr int MSG_LAYOUT_TEXT = 13;              // text only, display only
inline constexpr int MSG_LAYOUT_MISSION_PROGRESS = 14;  // mission in progress, display only
