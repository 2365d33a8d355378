// A copy of the desktop build running beside the test, its standard output and
// error in one log file. It never outlives the test: the destructor kills it,
// and the kernel kills it should the test itself die first.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

using Ms = std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Polls until done() holds or the time is up; the last look decides.
template <typename F>
bool WaitFor(F done, Ms timeout) {
  const auto until = Clock::now() + timeout;
  while (Clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(Ms(50));
  }
  return done();
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class GameProcess {
 public:
  GameProcess(const std::vector<std::string>& args, std::filesystem::path log)
      : log_(std::move(log)) {
    // No display or sound device is needed, nor wanted, by a copy under test.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::string> argv_text{RUQ_BINARY};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls until exec.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (out >= 0) close(out);
  }
  ~GameProcess() { Kill(); }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid_ > 0; }
  bool running() {
    Reap(WNOHANG);
    return pid_ > 0 && !status_;
  }
  // The exit code once it has ended by itself within the time; none while it
  // still runs or when a signal ended it.
  std::optional<int> WaitExit(Ms timeout) {
    WaitFor([&] { return !running(); }, timeout);
    if (!status_ || !WIFEXITED(*status_)) return std::nullopt;
    return WEXITSTATUS(*status_);
  }
  // Sends a signal, as a terminal's Ctrl-C or a system shutting down does.
  void Signal(int sig) {
    if (pid_ > 0 && !status_) kill(pid_, sig);
  }
  void Kill() {
    if (pid_ <= 0 || status_) return;
    kill(pid_, SIGKILL);
    Reap(0);
  }

  std::string Log() const { return ReadText(log_); }
  bool LogHas(const std::string& fragment) const {
    return Log().find(fragment) != std::string::npos;
  }
  bool WaitForLog(const std::string& fragment, Ms timeout) {
    return WaitFor([&] { return LogHas(fragment); }, timeout);
  }

 private:
  void Reap(int flags) {
    if (pid_ <= 0 || status_) return;
    int st = 0;
    if (waitpid(pid_, &st, flags) == pid_) status_ = st;
  }

  std::filesystem::path log_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace e2e
