#include "services/oMsg_data_manager.h"

#include "core/RUQ_GameData.h"
#include "core/helper_fn.h"

ENG_REGISTER(oMsg_data_manager);

namespace {
std::vector<double> Times(const eng::Value& a) {
  std::vector<double> out(kGiftTypes, KVL_NONE);
  for (int i = 0; i < kGiftTypes; ++i) {
    const eng::Value& v = a.At(static_cast<std::size_t>(i));
    if (v.IsNumber() && v.AsNumber() >= 0) out[i] = v.AsNumber();
  }
  return out;
}
}  // namespace

void oMsg_data_manager::LoadGiftTimestamps(const eng::Value& gifts, const eng::Value& gift_caps) {
  _next_gift = Times(gifts);
  _cap_window = Times(gift_caps);
}
