// Reading message records in tests: a short name per card kind.
#pragma once

#include <string>
#include <vector>

#include "core/kvl_array_map.h"
#include "engine/json.h"
#include "services/msg_fn.h"
#include "widgets/msg_layouts.h"

// "box0", "box1_ad", "gold2", "item3_ad", "lottery", "msg_lottery_t",
// "mission", "mission_done", "char", "moregame", "share", "review".
inline std::string Kind(const eng::Value& msg) {
  // An empty record gives "", which the gate tables use for "no message", so a withheld gift and
  // an unrecognised card ("?") stay apart.
  if (MsgIsEmpty(msg)) return "";
  const int layout = static_cast<int>(msg_get(msg, MSG_KEY_LAYOUT).AsNumber(-1));
  // A record without an action key reads as 9, the number of the character page. The layout checks
  // below must therefore come before the "char" test: a plain text card has no action, and in the
  // other order it would come out as "char" instead of as its own text.
  const int action = static_cast<int>(msg_get(msg, MSG_KEY_ACTION, 9).AsNumber(-1));
  // The mere presence of the tag key adds "_ad", whichever tag sprite it holds.
  const bool ad = !msg_get(msg, MSG_KEY_TAG_SPRITE).IsUndefined();
  const std::string tag = ad ? "_ad" : "";
  const std::string gift = msg_get(msg, MSG_KEY_GIFT_TYPE).ToString();
  switch (action) {
    case MSG_ACTION_GIFT_BOX:
      return "box" + gift + tag;
    case MSG_ACTION_GOLD_GIFT:
      return "gold" + gift + tag;
    case MSG_ACTION_ITEM_GIFT:
      return "item" + msg_get(msg, MSG_KEY_ITEM).ToString() + tag;
    case MSG_ACTION_LOTTERY:
      return "lottery";
    case MSG_ACTION_MISSION_REWARD:
      return "mission_done";
    case MSG_ACTION_MORE_GAMES:
      return "moregame";
    case MSG_ACTION_SHARE:
      return "share";
    case MSG_ACTION_REVIEW:
      return "review";
    default:
      break;
  }
  if (layout == MSG_LAYOUT_MISSION_PROGRESS) return "mission";
  if (layout == MSG_LAYOUT_TEXT) return msg_get(msg, MSG_KEY_TEXT).AsText();
  if (action == MSG_ACTION_CHARACTER_PAGE) return "char";
  return "?";
}

inline std::vector<std::string> Kinds(const eng::Value& list) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.Size(); ++i) out.push_back(Kind(list.At(i)));
  return out;
}

inline std::string Json(const eng::Value& v) {
  return eng::JsonWrite(v);
}
