// The game's art: every sprite is drawn by code at start-up into the engine's
// sprite table, under a fixed number and a name. Numbers travel on the wire
// (network sprite ids map to them, the join code carries character pictures)
// and into saves, so a number once given never changes; new art takes new
// numbers. The full list is the table in art.cpp.
#pragma once

namespace art {

// Numbers that the game picks sprites by.
constexpr int kAlertIconStage1 = 69;  // warning icon of the second stage
constexpr int kFireMinion = 75;       // magenta fireball of the heart boss's minions
constexpr int kBossAlertIcon = 86;    // the bosses' alert icon
constexpr int kMinionArm = 115;       // orbiting arm of the heart boss
constexpr int kEyePicture4 = 142;
constexpr int kFireball = 29;  // every fireball's default look
constexpr int kFireballMedium = 170;
constexpr int kAlertIconStage0 = 173;  // warning icon of the first stage
constexpr int kBullet = 184;           // the regular enemies' bullet
constexpr int kWarned = 232;           // warned bodies' default look (+ "_body", "_eye_*")
constexpr int kPickupBox = 262;        // box of clocks and hammers
constexpr int kBoxOpening = 272;
constexpr int kEyePicture2 = 278;
constexpr int kEyePicture3 = 280;
constexpr int kEnemy = 283;      // the enemy's default body (wire sprite 0)
constexpr int kAlertIcon = 285;  // icon at the tip of a warning line
constexpr int kCloudShot = 303;
constexpr int kGiftBox = 343;  // box of special pickups and themed hammers
constexpr int kHazardA = 379;
constexpr int kHazardB = 408;
constexpr int kWindGust = 429;
constexpr int kBulletLarge = 467;
constexpr int kEyePicture = 484;
constexpr int kFlightBox = 493;
// Message cards: icons, the two ad tags and the mission kinds' icons.
constexpr int kMsgGiftBox = 1700;
constexpr int kMsgGold = 1701;
constexpr int kMsgLottery = 1702;
constexpr int kMsgMoreGames = 1703;
constexpr int kMsgShare = 1704;
constexpr int kMsgReview = 1705;
constexpr int kMsgTagInterstitial = 1706;
constexpr int kMsgTagRewarded = 1707;
constexpr int kMissionHammer = 1708;
constexpr int kMissionClock = 1709;
constexpr int kMissionDash = 1710;
// The title letters R, U, Q, 4, 2 by letter position 0-4.
constexpr int kLetters[5] = {4, 339, 19, 290, 218};

// Characters: sprite "s_pNN" is character NN (0 = placeholder, 1-68 playable,
// 69 beyond the roster); its number is kCharacterBase + NN.
constexpr int kCharacterBase = 600;
constexpr int kCharacterCount = 70;

// Registers every sprite and font asset once; later calls do nothing. It runs
// at start-up by itself, so every program that links the game has the art.
bool InstallArt();

}  // namespace art
