// Writing a whole file so that a crash, a full disk or a failed write never costs the old one.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

// Writes bytes to a temporary file beside path and renames it over path only once every byte is on disk.
// False, with path as it was and no temporary file left, when anything fails. An existing file keeps its
// permissions; a new one gets the usual ones. path is a path of this system, not a game path.
// A symbolic link stays a link: the file at the end of its chain is written instead (made when the last
// link names nothing yet), with the temporary file beside it. A loop of links writes nothing.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

// Tests stand in for write(2) here to see short writes and a full disk; null restores the real call.
using ReplaceWriteFunction = std::function<ssize_t(int fd, const void* data, size_t size)>;
void SetReplaceWriteHook(ReplaceWriteFunction hook);
