// The user's special folders, from the XDG base and user folders, in place of the shell's folder query.
#pragma once

#include <string>

// The folder numbers the game library asks for.
constexpr int CSIDL_DESKTOP = 0x00;
constexpr int CSIDL_PERSONAL = 0x05;  // documents
constexpr int CSIDL_MYMUSIC = 0x0D;
constexpr int CSIDL_MYVIDEO = 0x0E;
constexpr int CSIDL_TEMPLATES = 0x15;
constexpr int CSIDL_APPDATA = 0x1A;        // $XDG_CONFIG_HOME
constexpr int CSIDL_LOCAL_APPDATA = 0x1C;  // $XDG_DATA_HOME
constexpr int CSIDL_MYPICTURES = 0x27;
constexpr int CSIDL_PROFILE = 0x28;  // the home folder

// The folder's path without a trailing '/'. The user folders come from user-dirs.dirs in the config
// folder, else from their usual names under the home folder. False for any other number, and when the
// folder depends on an unknown home folder. The folder need not exist.
bool SHGetSpecialFolderPath(int folder, std::string* path);

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config; empty when neither is known.
std::string GetConfigHome();
