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
// Makes the desktop open files ending in "." + extension (ASCII letters, digits, '+', '-', '_' and '.';
// case does not count) with program, an absolute path or a name on PATH: the MIME type
// application/x-<extension>_auto_file in a package under $XDG_DATA_HOME/mime/packages, a desktop entry
// under $XDG_DATA_HOME/applications, and the entry made the type's default in $XDG_CONFIG_HOME/mimeapps.list.
// The program's icon has no counterpart there. True when all three files were written. False, writing
// nothing, for an unusable extension or program, for a description or program that the files cannot carry
// (not UTF-8, say, or holding an escape character: see IsMimePackageText and IsDesktopEntryString), and
// when the extension has a type on the desktop already and overwrite is false; with overwrite the entry
// also takes the files of that type. Otherwise it stops at the first file that cannot be written, keeping
// the ones before, and rebuilds the desktop's caches after writing anything.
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
