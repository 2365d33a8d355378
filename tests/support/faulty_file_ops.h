// File operations that fail, or "crash", at a chosen step. A crash models the
// process dying: the step that crashes and every later one do nothing (a
// crashing write gets half its bytes out first), so what is on disk is what a
// real crash would leave. Read-only fails every step, as a folder that cannot
// be written does (tests often run as root, who could write it anyway).
#pragma once

#include <string>
#include <vector>

#include "engine/files.h"

class FaultyFileOps : public eng::FileOps {
 public:
  enum class Mode { kNone, kFail, kCrash, kReadOnly };

  FaultyFileOps(Mode mode = Mode::kNone, int at_step = -1) : mode_(mode), at_(at_step) {}

  // Names of the steps taken so far, in order.
  const std::vector<std::string>& steps() const { return steps_; }
  bool crashed() const { return dead_; }

  int OpenForWrite(const std::filesystem::path& p) override {
    if (Hit("open")) return -1;
    return eng::FileOps::OpenForWrite(p);
  }
  long Write(int fd, const void* d, std::size_t n) override {
    if (mode_ == Mode::kCrash && Step() == at_ && !dead_) {
      steps_.push_back("write");
      eng::FileOps::Write(fd, d, n / 2);
      dead_ = true;
      return -1;
    }
    if (Hit("write")) return -1;
    return eng::FileOps::Write(fd, d, n);
  }
  int Sync(int fd) override { return Hit("sync") ? -1 : eng::FileOps::Sync(fd); }
  int Close(int fd) override {
    // Even a failed close releases the descriptor; a dead process frees them all.
    bool hit = Hit("close");
    eng::FileOps::Close(fd);
    return hit ? -1 : 0;
  }
  int Rename(const std::filesystem::path& a, const std::filesystem::path& b) override {
    return Hit("rename") ? -1 : eng::FileOps::Rename(a, b);
  }
  int Remove(const std::filesystem::path& p) override {
    return Hit("remove") ? -1 : eng::FileOps::Remove(p);
  }
  int SyncDir(const std::filesystem::path& d) override {
    return Hit("syncdir") ? -1 : eng::FileOps::SyncDir(d);
  }
  bool MakeDirs(const std::filesystem::path& d) override {
    return Hit("mkdir") ? false : eng::FileOps::MakeDirs(d);
  }

 private:
  int Step() const { return static_cast<int>(steps_.size()); }
  // Records the step; true when it must not take place.
  bool Hit(const char* name) {
    if (dead_) return true;
    if (mode_ == Mode::kReadOnly) {
      steps_.push_back(name);
      return true;
    }
    bool hit = mode_ != Mode::kNone && Step() == at_;
    steps_.push_back(name);
    if (hit && mode_ == Mode::kCrash) dead_ = true;
    return hit;
  }

  Mode mode_;
  int at_;
  bool dead_ = false;
  std::vector<std::string> steps_;
};
