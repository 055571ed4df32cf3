/*
 * Reads, writes and renames whole files through std::filesystem and POSIX calls, and keeps the
 * root folder of the assets. Failed reads and writes throw FileError, while Exists and MoveAside
 * take an error code and answer through their return value. WriteAllTextAtomic notifies
 * StorageSync only after the new file has taken the target's name.
 */
#include "platform/storage/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/storage/storage_sync.h"

namespace fs = std::filesystem;

namespace Files {
std::string DefaultDataFolder(const std::string& appName) {
  // A relative path is skipped as well as an empty one, since its meaning would change with the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return (fs::path(xdg) / appName).string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / appName).string();
  return (fs::temp_directory_path() / appName).string();
}

// An absolute name replaces the folder entirely, as the path operator / defines it.
std::string Combine(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string ReadAllText(const std::string& path, size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("Could not open " + path + ": " + std::strerror(errno));
  std::string text;
  char buf[65536];
  // The last, short read fails the stream yet still delivers bytes, so gcount keeps them: 70000
  // bytes arrive as 65536 and then 4464.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    const auto n = static_cast<size_t>(in.gcount());
    // text never grows past maxBytes, so the subtraction cannot wrap, whereas adding n to the size
    // could overflow near SIZE_MAX.
    if (n > maxBytes - text.size()) throw FileError(path + " is larger than " + std::to_string(maxBytes) + " bytes");
    text.append(buf, n);
  }
  if (in.bad()) throw FileError("Could not read " + path);
  return text;
}

void WriteAllTextAtomic(const std::string& path, const std::string& text) {
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw FileError("Could not write " + tmp + ": " + std::strerror(errno));
  size_t done = 0;
  while (done < text.size()) {
    // write may take fewer bytes than asked, so done moves on by what was taken; an interrupted
    // call is repeated from the same position.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first because close and unlink may overwrite errno.
      const int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      throw FileError("Could not write " + tmp + ": " + std::strerror(err));
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    throw FileError("Could not write " + tmp + ": " + std::strerror(err));
  }
  // The content is synced before this point; renaming earlier could leave the target name on
  // incomplete data after a power loss.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    throw FileError("Could not replace " + path + ": " + std::strerror(err));
  }
  // The rename itself must reach the disk too.
  const std::string dir = fs::path(path).parent_path().string();
  // A bare file name has no parent path and means the current folder. The new content is already
  // in place, so a failure here is not reported.
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  StorageSync::Written();
}

std::string MoveAside(const std::string& path, const std::string& suffix) {
  std::string target = path + "." + suffix;
  for (int n = 1; Exists(target); ++n) target = path + "." + suffix + "." + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  return ec ? std::string() : target;
}
}  // namespace Files

namespace Assets {
namespace {
// A static inside a function is built on first use, so the root is ready even for a caller that
// runs during static initialisation.
std::string& RootRef() {
#ifdef MG_DEFAULT_ASSETS_DIR
  static std::string root = MG_DEFAULT_ASSETS_DIR;
#else
  static std::string root = "data";
#endif
  return root;
}
}  // namespace
void SetRoot(const std::string& folder) { RootRef() = folder; }
const std::string& Root() { return RootRef(); }
std::string Path(const std::string& name) { return (fs::path(RootRef()) / name).string(); }
}  // namespace Assets
