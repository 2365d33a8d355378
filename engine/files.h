// The device's data folder and safe writes of small text files. File
// operations go through FileOps so that a test can fail or "crash" any step.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class World;

// The data folder of the app named `app`: "$XDG_DATA_HOME/<app>" when that is
// an absolute path, else "$HOME/.local/share/<app>", else "<app>-data" in the
// working folder.
std::filesystem::path DefaultDataDir(std::string_view app, const char* xdg_data_home,
                                     const char* home);
std::filesystem::path DefaultDataDir(std::string_view app);  // from the environment

// The steps of a file write, each as thin as the system call behind it.
// Results follow POSIX: -1 on failure.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int OpenForWrite(const std::filesystem::path& path);  // create or truncate
  virtual long Write(int fd, const void* data, std::size_t n);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  virtual int Remove(const std::filesystem::path& path);
  virtual int SyncDir(const std::filesystem::path& dir);
  virtual bool MakeDirs(const std::filesystem::path& dir);
};

// The world's file operations (the real ones unless a test swapped them).
FileOps& FileOpsOf(World& world);
void SetFileOps(World& world, std::shared_ptr<FileOps> ops);

struct WriteResult {
  int fd = -1;  // the handle the text went through; -1 when nothing was written
  std::string error;
  bool ok() const { return fd >= 0; }
};

// Writes "<name>.tmp" in the same folder, syncs it, renames it over `path` and
// syncs the folder: after a crash at any step `path` holds the old text or
// the new one, whole. On a failure the old file stays and the temporary goes.
WriteResult WriteFileAtomic(FileOps& ops, const std::filesystem::path& path, std::string_view text);

// Whole file, or false when it is missing, unreadable or larger than max_bytes.
bool ReadTextFile(const std::filesystem::path& path, std::string& out,
                  std::size_t max_bytes = 16u << 20);

// Moves a file aside to a free name "<name>.bad", "<name>.bad1", ... and
// returns that name (empty when it could not be moved).
std::filesystem::path MoveAside(FileOps& ops, const std::filesystem::path& path);
// Writes a copy of the file under the first free one of those names and
// returns it (empty when it could not be copied); the file itself stays.
std::filesystem::path CopyAside(FileOps& ops, const std::filesystem::path& path);
// Writes the text under the first free one of those names and returns it
// (empty when it could not be written).
std::filesystem::path WriteAside(FileOps& ops, const std::filesystem::path& path,
                                 std::string_view text);

}  // namespace eng
