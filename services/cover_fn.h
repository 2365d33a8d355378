// The 24 cover stickers of the title screen (saved flags cover_data): enemy
// kinds 0-8, the title letters 9-13, the cover characters 14-23. Setting a
// letter or character sticker may complete the two collection achievements.
#pragma once

#include <array>

enum CoverKey : int {
  COVER_CLOUD_S = 0,
  COVER_CLOUD_M = 1,
  COVER_CLOUD_XL = 2,
  COVER_WIND_S = 3,
  COVER_WIND_M = 4,
  COVER_WIND_XL = 5,
  COVER_FIREBALL_S = 6,
  COVER_FIREBALL_M = 7,
  COVER_FIREBALL_XL = 8,
  COVER_LETTER_0 = 9,  // to COVER_LETTER_4 = 13
  COVER_CHAR_0 = 14,   // to COVER_CHAR_9 = 23
  COVER_NONE = 24,     // no sticker; never stored
};

// Character ids of the cover characters, in sticker order (keys 14 to 23).
inline constexpr std::array<int, 10> cover_char_ids{67, 24, 52, 32, 19, 28, 27, 20, 25, 39};
// Their sprites.
std::array<int, 10> cover_sprites();

// 1 when the sticker of the key (held to 0-23) is set; any non-zero flag is.
// 0 while the record has none.
int GetCoverData(int key);
// Stores the flag (keys 24 and above are ignored, below 0 taken as 0); does
// not write the file.
void SetCoverData(int key, int flag);
bool IsWordsAllCollected();
// 9 -> 0 ... 13 -> 4; any other key 4.
int CoverDataToWordIdx(int key);
// 14 + the sprite's place among the cover characters, or COVER_NONE.
int CoverDataFromCharSprite(int sprite);
// The sprite of the cover character of key - 14, the position clamped into 0..9.
int CoverDataToCharSprite(int key);
