/*
 * Stands in for the phone extension on a desktop by writing to files and the log. An analytics
 * message is built in memory: a begin call opens it and drops what was unfinished, Add collects
 * pairs, and the matching end call writes one line through WriteLine. Events and property sets
 * share that one buffer, told apart by whether event_name_ holds a name. A scan answers through
 * the world's asynchronous social results instead of a return value.
 */
#include "services/desktop_extension.h"

#include <fstream>
#include <system_error>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/world.h"

namespace fs = std::filesystem;

fs::path DesktopKvlExtension::AnalyticsFile() const {
  // Without a data folder (most tests) nothing is kept.
  const fs::path& dir = world_.data_dir();
  return dir.empty() ? fs::path() : dir / "analytics.log";
}

void DesktopKvlExtension::InitScan() {
  // Once: a code that leads nowhere must not bring the scanner back for ever.
  if (!scan_text_) return;
  eng::Value r = eng::Value::NewMap();
  r.Set("type", "kvl_qr_scan");
  r.Set("result", *scan_text_);
  // Emptied before the post, so a later call finds no text and returns early.
  scan_text_.reset();
  world_.PostAsync(eng::AsyncKind::kSocial, r);
}

void DesktopKvlExtension::ShareText(const std::string& title, const std::string& text) {
  world_.log().Write("kvl_share_text ::: " + eng::LogText(title) + " ::: " + eng::LogText(text));
}

void DesktopKvlExtension::PromptExitGame() {
  world_.log().Write("kvl_prompt_exit_game ::: no prompt on the desktop");
}

void DesktopKvlExtension::GaInit(bool allowed) {
  // Without consent nothing about the player is written, not even the start.
  if (allowed) WriteLine(eng::Value::NewArray({"init", 1}));
}

// A phone keeps the radio awake and lets broadcasts in; a desktop needs neither.
void DesktopKvlExtension::AcquireWifiLock() {
  world_.log().Write("kvl_acquire_wifi_lock ::: no lock on the desktop");
}
void DesktopKvlExtension::ReleaseWifiLock() {
  world_.log().Write("kvl_release_wifi_lock ::: no lock on the desktop");
}
void DesktopKvlExtension::MulticastAcquire() {
  world_.log().Write("kvl_multicast_acquire ::: no lock on the desktop");
}
void DesktopKvlExtension::MulticastRelease() {
  world_.log().Write("kvl_multicast_release ::: no lock on the desktop");
}

void DesktopKvlExtension::GaEventBegin(const std::string& name) {
  open_ = true;
  event_name_ = name;
  params_ = eng::Value::NewArray();
}

void DesktopKvlExtension::GaSetBegin() {
  open_ = true;
  event_name_.reset();
  params_ = eng::Value::NewArray();
}

void DesktopKvlExtension::Add(const std::string& key, eng::Value value) {
  // Pairs that arrive with no message open are dropped. An array keeps their order and lets a key
  // occur twice.
  if (open_) params_.Push(eng::Value::NewArray({key, std::move(value)}));
}

void DesktopKvlExtension::GaEventAddString(const std::string& key, const std::string& text) {
  Add(key, text);
}
void DesktopKvlExtension::GaEventAddLong(const std::string& key, std::int64_t number) {
  // A double holds whole numbers exactly up to 2^53; larger ones may be rounded.
  Add(key, static_cast<double>(number));
}
void DesktopKvlExtension::GaEventAddArray(const std::string& key, const std::string& json) {
  // The JSON is kept as text, so the log shows it as a quoted string and not as a nested array.
  Add(key, json);
}
void DesktopKvlExtension::GaEventClearString(const std::string& key) {
  // An empty value marks the property as cleared and is written as null.
  Add(key, eng::Value());
}

void DesktopKvlExtension::GaEventEnd() {
  // The name check keeps an open property set from being written as an event. Either way the
  // message is closed, so a mismatched end call discards it.
  if (open_ && event_name_) WriteLine(eng::Value::NewArray({"event", *event_name_, params_}));
  open_ = false;
}

void DesktopKvlExtension::GaSetEnd() {
  if (open_ && !event_name_) WriteLine(eng::Value::NewArray({"set", params_}));
  open_ = false;
}

void DesktopKvlExtension::WriteLine(const eng::Value& entry) {
  const fs::path path = AnalyticsFile();
  if (path.empty()) return;
  const std::string line = eng::JsonWrite(entry) + "\n";
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // A file that does not exist yet sets ec and skips the rename. The limit counts the new line:
  // 1048570 bytes plus 10 would pass 1048576, so the old file moves away first. An empty file is
  // never moved, so a single line above the limit is still written.
  if (!ec && size > 0 && size + line.size() > kAnalyticsLogMaxBytes) {
    fs::path old = path;
    old += ".1";
    eng::FileOpsOf(world_).Rename(path, old);
  }
  // Binary mode keeps the line break at one byte, so the size counted above matches what is
  // written.
  std::ofstream(path, std::ios::binary | std::ios::app) << line;
}
