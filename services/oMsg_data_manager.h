// The message feed's data: the fourteen gift timers with their caps, the
// current mission, lottery and gift-box messages, and the two list rules
// (lobby and game over). It keeps no list: every request builds a fresh one
// from the saved record, the mission manager, the boosters, the roster, the
// ad client and the cookie "ad_enabled". One for the whole run, made before
// the start-up merge so that the saved gift times reach it.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "core/RUQ_GameData.h"
#include "engine/instance.h"

class oMsg_data_manager : public eng::Instance {
  ENG_OBJECT(oMsg_data_manager, eng::Instance)
 public:
  void OnCreate() override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  // The saved gifts and gift_caps (calendar seconds, none -4) into the
  // timers; a time further ahead than a claim can put it is pulled in.
  void LoadGiftTimestamps(const eng::Value& gifts, const eng::Value& gift_caps);
  // Records one claim of the type (held to 0-13).
  void IncreaseGiftTimestamp(int type);
  // Both timer arrays into the record (not the file).
  void SaveGiftTimestamps();
  // The type's message when it is offered at `now` (default: now), else -4.
  eng::Value GetGiftMsg(int type, double now = eng::kNone);
  eng::Value GetGiftPool(const std::vector<int>& excluded = {});
  eng::Value GetCurrMissionMsg();
  eng::Value GetCurrLotteryMsg();
  eng::Value GetCurrGiftBoxMsg();
  eng::Value GetSinkPool();
  // The game-over controller's kind (or a descendant) gets the game-over
  // list; every other kind the lobby list.
  eng::Value get_message_list(const eng::TypeInfo* controller_kind = nullptr);
  eng::Value lobby_msg_list();
  eng::Value game_msg_list();
  // [lobby sample, game-over sample] for checking the card layouts.
  eng::Value get_test_msg_list();

  // Removes and returns a uniformly drawn element, -4 from an empty pool.
  eng::Value DrawFromPool(eng::Value pool);
  static bool PushIfNonEmpty(const eng::Value& msg, eng::Value list);
  // -1 for no message; 1 into list when test holds, else 0 into hints; -2
  // when the chosen bin is no array.
  static int PushToBin(const eng::Value& msg, const std::function<bool(const eng::Value&)>& test,
                       eng::Value list, eng::Value hints);
  static bool MsgHasAction(const eng::Value& msg);
  static bool IsMissionStart(const eng::Value& msg);

  // When the type is next offered at the latest: its next time, or its cap
  // window's end while its count has reached the cap; none when neither holds it.
  double GiftReadyTime(int type) const;

  bool gift_test = false;
  std::array<double, kGiftTypes> gift_intervals{};      // minutes
  std::array<int, kGiftTypes> gift_caps{};              // claims per cap window
  std::array<double, kGiftTypes> gift_cap_intervals{};  // minutes
  std::array<double, kGiftTypes> gift_timestamps{};     // local date-times, or none
  std::array<double, kGiftTypes> gift_cap_timestamps{};
};

// Fills the gift intervals, caps and cap windows with the live or the quick
// table and sets gift_test to the opposite of live.
void set_gift_intervals(oMsg_data_manager& manager, bool live);
