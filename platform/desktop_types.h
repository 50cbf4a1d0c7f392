// The desktop's file types, in place of the registry's classes root: MIME packages for the XDG shared MIME
// database, desktop entries, and the default applications of mimeapps.list. Paths are paths of this
// system. Each file is written whole through a temporary file, its missing folders made on the way.
#pragma once

#include <string>
#include <vector>

// The MIME types that a database of the desktop gives the glob pattern, compared without regard to ASCII
// case: the globs2 and globs files under mime/ in $XDG_DATA_HOME (else ~/.local/share) and in each folder
// of $XDG_DATA_DIRS (else /usr/local/share and /usr/share). Each type once, in the order found.
std::vector<std::string> FindMimeTypesByGlob(const std::string& pattern);

// Whether a MIME package can carry text and a desktop entry can carry it as a name: UTF-8 (shortest forms,
// no surrogates, nothing past U+10FFFF) of the characters XML 1.0 allows. Line breaks and tabs count, since
// they are written as references; other C0 controls, U+FFFE and U+FFFF do not.
bool IsMimePackageText(const std::string& text);

// Whether a desktop entry can carry text as a string value such as the program of Exec: UTF-8 without the
// ASCII control characters that the Desktop Entry rules forbid, but for the line breaks and tabs it escapes.
bool IsDesktopEntryString(const std::string& text);

// A MIME package declaring type, with comment as its description and one glob pattern.
bool WriteMimePackage(const std::string& path, const std::string& type, const std::string& comment,
                      const std::string& glob);

// A desktop entry, hidden from menus, that opens one file of any of types with program: Exec is program
// quoted as the Desktop Entry rules ask, then %f. program is one word: a path, or a name looked up on PATH.
bool WriteOpenWithEntry(const std::string& path, const std::string& name, const std::string& program,
                        const std::vector<std::string>& types);

// Makes the desktop entry named entry the default application of each of types in the mimeapps.list at
// path, keeping its other lines. False, writing nothing, when the file exists but cannot be read.
bool SetDefaultApplication(const std::string& path, const std::vector<std::string>& types,
                           const std::string& entry);

// Rebuilds the caches that the desktop reads under dataHome (the MIME database of mime/ and the MIME
// cache of applications/) with update-mime-database and update-desktop-database, each one that is on
// PATH. Waits for them; their output is discarded and their outcome not examined.
void UpdateDesktopDatabases(const std::string& dataHome);
