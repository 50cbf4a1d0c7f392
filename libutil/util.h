// The system around the game library: a clock, the shell, special folders, file-type registration,
// paths, files and HTTP download. Paths split at the last backslash or slash, so that they serve both the
// game's Windows paths and this system's.
#pragma once

#include <cstddef>
#include <string>

// Seconds on a monotonic clock; only differences mean anything.
double GetSeconds();

// Opens a document or an address with the desktop's handler; the outcome is not examined.
void OpenWithShell(const std::string& path);
// The folder of a CSIDL number (see platform/folders.h); empty when this system has no such folder.
std::string GetSpecialFolder(int folder);
std::string GetDesktopFolder();
// Makes the shell open files ending in "." + extension with program. True when all four keys were
// written; false, writing nothing, when the extension is registered already and overwrite is false.
bool RegisterFileType(const std::string& extension, const std::string& description, const std::string& program,
                      bool overwrite);

// The running program's folder, ending with a separator.
std::string GetModuleDirectory();
// path up to and including its last separator; empty when it has none.
std::string GetPathDirectory(const std::string& path);
// The part of path after its last separator; all of it when it has none.
std::string GetFileNamePart(const std::string& path);
// True when a file or folder of that name exists, or, for a name with '*' or '?' in its last part, when
// anything in its folder matches. Game paths are resolved as the game's files are.
bool FileExists(const std::string& path);

// Downloads a document into a buffer from malloc, with a zero byte behind the bytes received, which the
// caller releases with free. Returns the number of bytes; an empty document gives 0 and a buffer holding
// only the zero byte. Any failure, an error status or a transfer cut short included, gives 0 and a null
// buffer.
size_t HttpGet(const std::string& address, char** out, const std::string& agent);
