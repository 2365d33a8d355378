/*
 * Writes small text files by way of a temporary that is renamed into place, reads them back up to
 * a size limit, and keeps copies under spare names. The writing steps go through the FileOps
 * object held in a world's slot, while reading and the search for a spare name use the file system
 * directly. WriteFileAtomic is the core: WriteAside gives it a spare name as the target, and
 * CopyAside reads the file and hands the text to WriteAside. The order write, sync, close, rename
 * must stay, since the rename publishes whatever the temporary holds.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/world.h"

namespace eng {

namespace fs = std::filesystem;

fs::path DefaultDataDir(std::string_view app, const char* xdg_data_home, const char* home) {
  // A relative XDG path is to be ignored, as the base-directory rules say.
  if (xdg_data_home && xdg_data_home[0] == '/') return fs::path(xdg_data_home) / app;
  if (home && home[0]) return fs::path(home) / ".local" / "share" / app;
  return fs::path(std::string(app) + "-data");
}

fs::path DefaultDataDir(std::string_view app) {
  return DefaultDataDir(app, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

int FileOps::OpenForWrite(const fs::path& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// May take fewer than `n` bytes, as the system call does, so the caller has to loop. Only an
// interruption by a signal is retried here.
long FileOps::Write(int fd, const void* data, std::size_t n) {
  ssize_t r;
  do {
    r = ::write(fd, data, n);
  } while (r < 0 && errno == EINTR);
  return static_cast<long>(r);
}

int FileOps::Sync(int fd) {
  return ::fsync(fd);
}
int FileOps::Close(int fd) {
  return ::close(fd);
}

int FileOps::Rename(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str());
}

int FileOps::Remove(const fs::path& path) {
  return ::unlink(path.c_str());
}

int FileOps::SyncDir(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  int r = ::fsync(fd);
  ::close(fd);
  return r;
}

bool FileOps::MakeDirs(const fs::path& dir) {
  if (dir.empty()) return true;
  std::error_code ec;
  fs::create_directories(dir, ec);
  // create_directories returns false for a folder that already exists, so the answer comes from
  // looking at the path afterwards.
  return fs::is_directory(dir, ec);
}

namespace {
struct FileOpsSlot {
  std::shared_ptr<FileOps> ops = std::make_shared<FileOps>();
};
}  // namespace

FileOps& FileOpsOf(World& world) {
  return *world.Get<FileOpsSlot>().ops;
}

// A null `ops` puts the real operations back, so the slot never holds null and FileOpsOf can
// dereference it.
void SetFileOps(World& world, std::shared_ptr<FileOps> ops) {
  world.Get<FileOpsSlot>().ops = ops ? std::move(ops) : std::make_shared<FileOps>();
}

WriteResult WriteFileAtomic(FileOps& ops, const fs::path& path, std::string_view text) {
  WriteResult r;
  const fs::path dir = path.parent_path();
  if (!ops.MakeDirs(dir)) {
    r.error = "cannot create folder " + dir.string();
    return r;
  }
  fs::path tmp = path;
  tmp += ".tmp";
  int fd = ops.OpenForWrite(tmp);
  if (fd < 0) {
    r.error = "cannot open " + tmp.string() + ": " + std::strerror(errno);
    return r;
  }
  auto fail = [&](std::string what) {
    ops.Remove(tmp);
    r.error = std::move(what) + " " + tmp.string();
    return r;
  };
  std::size_t done = 0;
  // A short write continues where it stopped: of 10 bytes with 4 taken, the next call offers 6
  // from offset 4. A result of 0 counts as a failure, or the loop could spin forever.
  while (done < text.size()) {
    long n = ops.Write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ops.Close(fd);
      return fail("cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  if (ops.Sync(fd) != 0) {
    ops.Close(fd);
    return fail("cannot flush");
  }
  if (ops.Close(fd) != 0) return fail("cannot close");
  if (ops.Rename(tmp, path) != 0) return fail("cannot rename to " + path.string() + ":");
  // The rename itself lasts only once the folder is on disk; the new text is
  // in place either way, so a failure here is not a failed write.
  ops.SyncDir(dir);
  // Already closed: the number only marks success for ok() and must not be used for I/O.
  r.fd = fd;
  return r;
}

bool ReadTextFile(const fs::path& path, std::string& out, std::size_t max_bytes) {
  out.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char buf[8192];
  while (in) {
    in.read(buf, sizeof buf);
    // The last read is usually short and sets the fail bit, yet gcount still tells how many bytes
    // arrived. That is why the end tests bad() alone.
    out.append(buf, static_cast<std::size_t>(in.gcount()));
    if (out.size() > max_bytes) {
      out.clear();
      return false;
    }
  }
  return !in.bad();
}

namespace {
// "<name>.bad", "<name>.bad1", ...: the first that does not exist yet, so a
// file kept aside earlier is never overwritten.
fs::path FreeAsideName(const fs::path& path) {
  std::error_code ec;
  for (int n = 0; n < 1000; ++n) {
    fs::path to = path;
    to += n == 0 ? std::string(".bad") : ".bad" + std::to_string(n);
    if (!fs::exists(to, ec)) return to;
  }
  // All names up to ".bad999" are taken; callers treat the empty path as a failure.
  return {};
}
}  // namespace

fs::path MoveAside(FileOps& ops, const fs::path& path) {
  const fs::path to = FreeAsideName(path);
  if (to.empty() || ops.Rename(path, to) != 0) return {};
  ops.SyncDir(path.parent_path());
  return to;
}

fs::path CopyAside(FileOps& ops, const fs::path& path) {
  std::string text;
  if (!ReadTextFile(path, text)) return {};
  return WriteAside(ops, path, text);
}

fs::path WriteAside(FileOps& ops, const fs::path& path, std::string_view text) {
  const fs::path to = FreeAsideName(path);
  if (to.empty() || !WriteFileAtomic(ops, to, text).ok()) return {};
  return to;
}

}  // namespace eng
