// Files next to the program, named as the game names them: Windows paths such as "files\DAT\TX_0000".
#pragma once

#include <functional>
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

// Equal but for ASCII case.
bool SameIgnoringCase(const std::string& a, const char* b);

// Says on standard error, in one line, "<program>: <text>".
void ReportLine(const std::string& text);
// Says that a resource could not be loaded, once per file, in one line: "<program>: cannot load <path>:
// <reason>", with the path as resolved on this file system. Nothing else changes: the slot stays empty.
void ReportLoadFailure(const std::string& path, const std::string& reason);
// Why a file the game asked for cannot be read: missing, a folder, unreadable, or `otherwise` when it
// is there and readable (what the decoder found wrong).
std::string DescribeUnreadable(const std::string& path, const std::string& otherwise);
// Tests see the reported lines instead; empty: standard error.
void SetReportHook(std::function<void(const std::string& line)> hook);
