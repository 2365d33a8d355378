#include "services/oMsg_data_manager.h"

#include "core/Data_Ctrl.h"
#include "core/RUQ_GameData.h"
#include "core/helper_fn.h"
#include "core/kvle_events.h"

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

void oMsg_data_manager::OnCreate() {
  eng::Instance::OnCreate();
  kvle_addEventListener(Data_Ctrl::StaticType(), this);
}

void oMsg_data_manager::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                         const eng::Value& params) {
  if (&ns != &Data_Ctrl::StaticType() || params.Get("id").AsNumber(-1) != EV_RECORD_MERGED) return;
  const eng::Value& rec = params.Get("record");
  LoadGiftTimestamps(rec.Get("gifts"), rec.Get("gift_caps"));
}

void oMsg_data_manager::LoadGiftTimestamps(const eng::Value& gifts, const eng::Value& gift_caps) {
  _next_gift = Times(gifts);
  _cap_window = Times(gift_caps);
}
