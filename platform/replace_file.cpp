#include "platform/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : Fd(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() {
    if (Fd >= 0) ::close(Fd);
  }
  int Get() const { return Fd; }
  bool Close() {
    const int fd = Fd;
    Fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int Fd;
};

ReplaceWriteFunction& WriteHook() {
  static ReplaceWriteFunction hook;
  return hook;
}

bool WriteAll(int fd, const char* data, size_t size) {
  const ReplaceWriteFunction& hook = WriteHook();
  while (size > 0) {
    const ssize_t written = hook ? hook(fd, data, size) : ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// The folder part of path with its last '/', or nothing for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows path through every link to the file it names: a link kept elsewhere on purpose (a dotfile, say)
// stays a link, and its file gets the bytes. A link to nothing yet names the file to make. False on a loop
// of links, or a chain longer than the kernel itself would follow.
bool FollowLinks(std::string* path) {
  constexpr int MaxLinks = 40;
  for (int followed = 0;; ++followed) {
    struct stat info {};
    if (::lstat(path->c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISLNK(info.st_mode)) return true;
    if (followed == MaxLinks) {
      errno = ELOOP;
      return false;
    }
    char target[PATH_MAX];
    const ssize_t size = ::readlink(path->c_str(), target, sizeof target);
    if (size <= 0 || static_cast<size_t>(size) == sizeof target) return false;
    // A relative target counts from the folder that holds the link.
    *path = (target[0] == '/' ? std::string() : FolderOf(*path)) + std::string(target, static_cast<size_t>(size));
  }
}

mode_t ModeFor(const std::string& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void SetReplaceWriteHook(ReplaceWriteFunction hook) { WriteHook() = std::move(hook); }

bool WriteFileReplacing(const std::string& path, const std::string& bytes) {
  // The temporary file goes beside the file itself, so that the rename stays within one folder.
  std::string file = path;
  if (file.empty() || !FollowLinks(&file)) return false;
  const mode_t mode = ModeFor(file);
  std::string temp = file + ".XXXXXX";
  UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.Get() < 0) return false;
  const bool written = ::fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), bytes.data(), bytes.size()) &&
                       ::fsync(fd.Get()) == 0 && fd.Close() && ::rename(temp.c_str(), file.c_str()) == 0;
  if (!written) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const std::string folder = FolderOf(file);
  UniqueFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
  return true;
}
