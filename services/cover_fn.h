// The cover stickers' flags in the saved record and the ten cover characters.
// (The setters, letters and achievements come with the progress services.)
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
  COVER_NONE = 24,
};

// Character ids of the cover characters, in sticker order (keys 14 to 23).
inline constexpr std::array<int, 10> cover_char_ids{67, 24, 52, 32, 19, 28, 27, 20, 25, 39};

// The saved flag of the key clamped into 0..23 (0 when the record has none).
int GetCoverData(int key);
// The sprite of the cover character of key - 14, the position clamped into 0..9.
int CoverDataToCharSprite(int key);
