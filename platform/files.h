// Files next to the program, named as the game names them: Windows paths such as "files\DAT\TX_0000".
#pragma once

#include <string>

// The program's folder with a trailing '/'.
std::string GetExeDirectory();
// Tests and tools may point the game at another folder.
void SetExeDirectory(const std::string& directory);

// Maps a game path to this file system: backslashes become slashes, doubled separators collapse, and each
// component is matched case-insensitively when the exact name is missing. Returns the path of the existing
// file or folder; when a component is missing, the folders found so far followed by the rest as given
// (where a new file would be written).
std::string ResolvePath(const std::string& path);
