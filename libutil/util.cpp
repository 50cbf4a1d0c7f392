#include "libutil/util.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "libutil/sjis.h"
#include "platform/desktop_types.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/http.h"
#include "platform/system.h"

namespace {

// A slash is never the second byte of a two-byte character, so only the backslash needs the careful search.
int FindLastSeparator(const std::string& path) {
  return std::max(FindLastString(path, "\\"), FindLastString(path, "/"));
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// '*' matches any run of bytes and '?' any one byte, without regard to ASCII case, as the system's file
// search does.
bool MatchesWildcard(const std::string& pattern, const char* name) {
  size_t p = 0;
  size_t n = 0;
  const size_t length = std::strlen(name);
  size_t starP = std::string::npos;
  size_t starN = 0;
  while (n < length) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool AnyMatch(const std::string& folder, const std::string& pattern) {
  const std::string resolved = folder.empty() ? "." : ResolvePath(folder);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(resolved.c_str()), closedir);
  if (!dir) return false;
  while (const dirent* entry = readdir(dir.get())) {
    if (MatchesWildcard(pattern, entry->d_name)) return true;
  }
  return false;
}

// An extension names a type and files, so it keeps to characters that are safe in both.
bool IsTypeExtension(const std::string& extension) {
  return !extension.empty() && std::all_of(extension.begin(), extension.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
           c == '_' || c == '.';
  });
}

}  // namespace

double GetSeconds() {
  Clock& clock = GetClock();
  int64_t frequency = 0;
  int64_t counter = 0;
  if (clock.QueryPerformanceFrequency(&frequency) && frequency > 0 && clock.QueryPerformanceCounter(&counter)) {
    return static_cast<double>(counter) / static_cast<double>(frequency);
  }
  return clock.GetTickCount() / 1000.0;
}

void OpenWithShell(const std::string& path) { ShellExecuteOpen(path); }

std::string GetSpecialFolder(int folder) {
  std::string path;
  return SHGetSpecialFolderPath(folder, &path) ? path : std::string();
}

std::string GetDesktopFolder() { return GetSpecialFolder(CSIDL_DESKTOP); }

bool RegisterFileType(const std::string& extension, const std::string& description, const std::string& program,
                      bool overwrite) {
  // The desktop starts programs from a folder of its own: a relative path would name another file.
  const bool launchable = !program.empty() && (program[0] == '/' || program.find('/') == std::string::npos);
  const std::string dataHome = GetSpecialFolder(CSIDL_LOCAL_APPDATA);
  const std::string configHome = GetConfigHome();
  if (!IsTypeExtension(extension) || !launchable || dataHome.empty() || configHome.empty()) return false;
  // The desktop skips a package or an entry holding what it cannot carry, and the registration with it.
  if (!IsMimePackageText(description) || !IsDesktopEntryString(program)) return false;

  const std::string lower = ToLower(extension);
  const std::string typeName = lower + "_auto_file";
  const std::string type = "application/x-" + typeName;
  const std::string glob = "*." + lower;
  const std::string package = dataHome + "/mime/packages/" + typeName + ".xml";
  std::vector<std::string> types = FindMimeTypesByGlob(glob);
  struct stat info {};
  const bool known = ::lstat(package.c_str(), &info) == 0 || !types.empty();
  if (known && !overwrite) return false;
  // The entry also opens the types the extension has already; a second type alone would not win its files.
  types.erase(std::remove(types.begin(), types.end(), type), types.end());
  types.insert(types.begin(), type);

  const std::string entry = typeName + ".desktop";
  if (!WriteMimePackage(package, type, description, glob)) return false;
  const bool written = WriteOpenWithEntry(dataHome + "/applications/" + entry, description, program, types) &&
                       SetDefaultApplication(configHome + "/mimeapps.list", types, entry);
  UpdateDesktopDatabases(dataHome);
  return written;
}

std::string GetModuleDirectory() { return GetExeDirectory(); }

std::string GetPathDirectory(const std::string& path) {
  const int i = FindLastSeparator(path);
  return i < 0 ? std::string() : path.substr(0, static_cast<size_t>(i) + 1);
}

std::string GetFileNamePart(const std::string& path) {
  const int i = FindLastSeparator(path);
  return i < 0 ? path : path.substr(static_cast<size_t>(i) + 1);
}

bool FileExists(const std::string& path) {
  const std::string name = GetFileNamePart(path);
  if (name.find_first_of("*?") != std::string::npos) return AnyMatch(GetPathDirectory(path), name);
  struct stat info {};
  return !path.empty() && ::stat(ResolvePath(path).c_str(), &info) == 0;
}

size_t HttpGet(const std::string& address, char** out, const std::string& agent) {
  char* buffer = nullptr;
  size_t received = 0;
  const bool whole = HttpDownload(address, agent, [&](const char* data, size_t size) {
    char* grown = static_cast<char*>(std::realloc(buffer, received + size + 1));
    if (!grown) return false;
    buffer = grown;
    std::memcpy(buffer + received, data, size);
    received += size;
    return true;
  });
  // An empty document still gets its buffer for the zero byte.
  if (whole && !buffer) buffer = static_cast<char*>(std::malloc(1));
  if (!whole || !buffer) {
    std::free(buffer);
    *out = nullptr;
    return 0;
  }
  buffer[received] = '\0';
  *out = buffer;
  return received;
}
