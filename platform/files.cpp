#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

std::string& ExeDirectory() {
  static std::string directory;
  return directory;
}

// An empty folder is the current one, not the root.
std::string WithTrailingSlash(std::string directory) {
  if (directory.empty()) return "./";
  if (directory.back() != '/') directory += '/';
  return directory;
}

std::string ReadExeDirectory() {
  std::vector<char> buffer(4096);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return "./";
  const std::string exe(buffer.data(), static_cast<size_t>(length));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `name` but for ASCII case; the smallest such name when several
// do, so that the choice does not depend on the order the folder lists them in. Empty when none does.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
  if (!dir) return {};
  std::string found;
  while (const dirent* entry = readdir(dir.get())) {
    if (SameIgnoringCase(name, entry->d_name) && (found.empty() || found > entry->d_name)) found = entry->d_name;
  }
  return found;
}

}  // namespace

bool SameIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == '\0') return false;
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return b[i] == '\0';
}

std::string GetExeDirectory() {
  std::string& directory = ExeDirectory();
  if (directory.empty()) directory = ReadExeDirectory();
  return directory;
}

void SetExeDirectory(const std::string& directory) { ExeDirectory() = WithTrailingSlash(directory); }

std::string ResolvePath(const std::string& path) {
  if (path.empty()) return path;
  const bool absolute = path[0] == '/' || path[0] == '\\';
  const char last = path.back();
  const bool trailing = last == '/' || last == '\\';

  // Split on either separator; empty components (doubled separators) and "." vanish, ".." takes back the
  // component before it as Windows does, or stays when there is none to take back.
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    start = end + 1;
  }

  // Match each component against what lies on disk; once one is missing, the rest is kept as given.
  std::string result = absolute ? "/" : "";
  bool matching = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string name = parts[i];
    if (matching && name != ".." && !Exists(result + name)) {
      std::string found = FindIgnoringCase(result, name);
      if (found.empty()) {
        matching = false;
      } else {
        name = std::move(found);
      }
    }
    result += name;
    if (i + 1 < parts.size()) result += '/';
  }
  if (trailing && !parts.empty()) result += '/';
  // An absolute path keeps at least its "/"; a relative one that comes to nothing is the current folder.
  if (result.empty()) return ".";
  return result;
}

namespace {

std::function<void(const std::string&)>& ReportHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

}  // namespace

void ReportLine(const std::string& text) {
  const std::string line = std::string(program_invocation_short_name) + ": " + text;
  if (ReportHook()) {
    ReportHook()(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void ReportLoadFailure(const std::string& path, const std::string& reason) {
  // A track asked for again and again is named once.
  static std::set<std::string> reported;
  const std::string resolved = ResolvePath(path);
  if (reported.insert(resolved).second) ReportLine("cannot load " + resolved + ": " + reason);
}

std::string DescribeUnreadable(const std::string& path, const std::string& otherwise) {
  const std::string resolved = ResolvePath(path);
  struct stat info {};
  if (stat(resolved.c_str(), &info) != 0) return std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  if (access(resolved.c_str(), R_OK) != 0) return std::strerror(errno);
  return otherwise;
}

void SetReportHook(std::function<void(const std::string& line)> hook) { ReportHook() = std::move(hook); }
