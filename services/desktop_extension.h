// The extension of the desktop builds: sharing, the exit prompt and the
// locks are log lines, there is no consent form (status 0, type 0), the
// scanner hands over the --scan text once, and analytics go to
// "analytics.log" in the data folder, one compact JSON array per line, only
// while the latest start had consent (a start without it writes nothing):
//   ["init",1]                           a start with consent
//   ["event",name,[[key,value],...]]     an event sent
//   ["set",[[key,value]]]                a property set; null when cleared
// At 1 MiB the file becomes "analytics.log.1" (replacing an older one).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/value.h"
#include "services/kvl_extension.h"

namespace eng {
class World;
}

inline constexpr std::size_t kAnalyticsLogMaxBytes = 1u << 20;

class DesktopKvlExtension : public KvlExtension {
 public:
  explicit DesktopKvlExtension(eng::World& world) : world_(world) {}

  // The text a scan yields (the --scan test driver); none by default.
  void SetScanText(std::string text) { scan_text_ = std::move(text); }
  std::filesystem::path AnalyticsFile() const;

  void InitScan() override;
  void ShareText(const std::string& title, const std::string& text) override;
  void PromptExitGame() override;

  void GaInit(bool allowed) override;
  void GaEventBegin(const std::string& name) override;
  void GaEventAddString(const std::string& key, const std::string& text) override;
  void GaEventAddLong(const std::string& key, std::int64_t number) override;
  void GaEventAddArray(const std::string& key, const std::string& json) override;
  void GaEventClearString(const std::string& key) override;
  void GaEventEnd() override;
  void GaSetBegin() override;
  void GaSetEnd() override;

  void AcquireWifiLock() override;
  void ReleaseWifiLock() override;
  void MulticastAcquire() override;
  void MulticastRelease() override;

 private:
  void Add(const std::string& key, eng::Value value);
  void WriteLine(const eng::Value& entry);

  eng::World& world_;
  std::optional<std::string> scan_text_;
  // The event or set being filled: its name (none for a set) and parameters.
  bool open_ = false;
  std::optional<std::string> event_name_;
  eng::Value params_;
};
