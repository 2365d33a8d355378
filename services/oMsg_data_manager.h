// The message feed's data manager, as far as the data controller needs it: it
// takes the saved gift times from every merged record. The feed itself comes
// with the messages.
#pragma once

#include <vector>

#include "engine/instance.h"

class oMsg_data_manager : public eng::Instance {
  ENG_OBJECT(oMsg_data_manager, eng::Instance)
 public:
  void OnCreate() override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  // Two arrays of 14 calendar-second values; none stays none, and anything
  // that is not a number reads as none.
  void LoadGiftTimestamps(const eng::Value& gifts, const eng::Value& gift_caps);

  std::vector<double> _next_gift;   // calendar seconds per gift type, or none
  std::vector<double> _cap_window;  // start of each type's cap window, or none
};
