// Writing a whole file so that a crash, a full disk or a failed write never costs the old one.
#pragma once

#include <string>

// Writes bytes to a temporary file beside path and renames it over path only once every byte is on disk.
// False, with path as it was and no temporary file left, when anything fails. An existing file keeps its
// permissions; a new one gets the usual ones. path is a path of this system, not a game path.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);
