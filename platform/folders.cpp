/*
 * Answers the folder questions of the Windows shell API on an XDG desktop. SHGetSpecialFolderPath
 * maps CSIDL numbers for application data, local data, the profile and the user folders to XDG
 * folders. Base folders come from absolute XDG variables, else from folders under HOME. User
 * folders come from the last matching line of user-dirs.dirs in the config folder, else from a
 * default name under HOME. Trailing slashes are cut from every result, and an empty result means
 * failure, leaving the caller's path untouched.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <fstream>
#include <utility>

namespace {

// Ties a CSIDL number to its user-dirs.dirs key and to the folder used when the file names none.
struct UserFolder {
  int Folder;
  const char* Key;      // XDG_<Key>_DIR in user-dirs.dirs
  const char* Default;  // under the home folder
};

constexpr UserFolder UserFolders[] = {
    {CSIDL_DESKTOP, "DESKTOP", "Desktop"},       {CSIDL_PERSONAL, "DOCUMENTS", "Documents"},
    {CSIDL_MYMUSIC, "MUSIC", "Music"},           {CSIDL_MYVIDEO, "VIDEOS", "Videos"},
    {CSIDL_MYPICTURES, "PICTURES", "Pictures"}, {CSIDL_TEMPLATES, "TEMPLATES", "Templates"},
};

// Keeps a lone "/": "/home/a//" gives "/home/a", and "/" stays "/".
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Home() {
  const char* home = std::getenv("HOME");
  // An unset HOME gives empty, and then no folder under it is found.
  return home ? WithoutTrailingSlashes(home) : std::string();
}

std::string UnderHome(const std::string& home, const std::string& rest) {
  // A home of "/" gives "/Music", not "//Music".
  return WithoutTrailingSlashes(home == "/" ? "/" + rest : home + "/" + rest);
}

// The XDG variables count only when they hold an absolute path.
std::string BaseFolder(const char* variable, const char* underHome) {
  // Otherwise the folder under HOME; empty when HOME is unset or empty.
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return WithoutTrailingSlashes(value);
  const std::string home = Home();
  return home.empty() ? std::string() : UnderHome(home, underHome);
}

// One line of user-dirs.dirs: XDG_<key>_DIR="$HOME/..." or an absolute path in double quotes, with
// backslash escapes as the shell reads them. Empty when the line sets another folder or is malformed.
std::string ReadUserFolderLine(const std::string& line, const std::string& key, const std::string& home) {
  size_t i = line.find_first_not_of(" \t");
  const std::string name = "XDG_" + key + "_DIR";
  if (i == std::string::npos || line.compare(i, name.size(), name) != 0) return {};
  i = line.find_first_not_of(" \t", i + name.size());
  if (i == std::string::npos || line[i] != '=') return {};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line[i] != '"') return {};
  ++i;

  std::string path;
  // $HOME counts only when a slash or the closing quote follows, so "$HOMEX" is refused. With HOME
  // /home/a, "$HOME/My Music" gives "/home/a/My Music".
  if (line.compare(i, 5, "$HOME") == 0 && (line[i + 5] == '/' || line[i + 5] == '"')) {
    path = home;
    i += 5;
  } else if (line[i] != '/') {
    return {};
  }
  for (; i < line.size() && line[i] != '"'; ++i) {
    // A backslash takes the next character as it is, so \" does not end the path.
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    path += line[i];
  }
  // A line whose quote never closes gives nothing.
  if (i >= line.size()) return {};
  return WithoutTrailingSlashes(path);
}

std::string UserFolderPath(const UserFolder& folder, const std::string& home) {
  // Without a config folder, or without the file, the default folder under home is used.
  const std::string config = GetConfigHome();
  std::ifstream file(config + "/user-dirs.dirs");
  std::string found;
  std::string line;
  // The shell reads the file top to bottom, so the last line for a folder wins.
  while (!config.empty() && file && std::getline(file, line)) {
    std::string path = ReadUserFolderLine(line, folder.Key, home);
    if (!path.empty()) found = std::move(path);
  }
  return found.empty() ? UnderHome(home, folder.Default) : found;
}

}  // namespace

bool SHGetSpecialFolderPath(int folder, std::string* path) {
  const std::string home = Home();
  std::string result;
  switch (folder) {
    case CSIDL_APPDATA:
      result = GetConfigHome();
      break;
    case CSIDL_LOCAL_APPDATA:
      result = BaseFolder("XDG_DATA_HOME", ".local/share");
      break;
    case CSIDL_PROFILE:
      result = home;
      break;
    default:
      for (const UserFolder& user : UserFolders) {
        // User folders need a home. An unknown CSIDL number leaves the result empty, so the call
        // returns false.
        if (user.Folder == folder && !home.empty()) result = UserFolderPath(user, home);
      }
      break;
  }
  if (result.empty()) return false;
  *path = std::move(result);
  return true;
}

// XDG_CONFIG_HOME when it is absolute, else ~/.config; empty when neither is known.
std::string GetConfigHome() { return BaseFolder("XDG_CONFIG_HOME", ".config"); }
