/*
 * Registers file types with a freedesktop desktop. It finds the MIME types the shared MIME
 * database gives a glob, writes MIME package XML and hidden desktop entries, rewrites the [Default
 * Applications] group of a mimeapps.list, and runs the tools that rebuild the desktop's caches.
 * The two validators tell callers which text the writers can carry. The escapers then turn tabs
 * and line breaks into references or escapes, so each value stays on its own line. Every writer
 * goes through WriteWhole, which makes missing parent folders before the file is written.
 */
#include "platform/desktop_types.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/replace_file.h"

// The game's environment, handed unchanged to each spawned tool.
extern char** environ;

namespace {

// Every separator splits, so n separators give n+1 parts and empty fields survive: "a::b" gives
// "a", "", "b", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The base folders count only when they hold an absolute path.
std::vector<std::string> DataFolders() {
  std::vector<std::string> folders;
  std::string home;
  // XDG_DATA_HOME (else ~/.local/share) comes first, so its types are found before the system's;
  // it is left out when neither gives a path.
  if (SHGetSpecialFolderPath(CSIDL_LOCAL_APPDATA, &home)) folders.push_back(home);
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  // An unset or empty XDG_DATA_DIRS falls back to the usual default. A folder listed twice is read
  // twice, but AddTypesByGlob keeps each type once.
  for (const std::string& dir : Split(dirs && *dirs ? dirs : "/usr/local/share:/usr/share", ':')) {
    if (!dir.empty() && dir[0] == '/') folders.push_back(dir);
  }
  return folders;
}

// Lines of globs2 are "weight:type:glob[:flags]", those of globs "type:glob".
void AddTypesByGlob(const std::string& file, size_t typeField, const std::string& pattern,
                    std::vector<std::string>* types) {
  // A file that cannot be opened reads as no lines.
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = Split(line, ':');
    // The glob field must follow the type field. "50:text/plain:*.txt" splits into three fields,
    // with the type at 1 and the glob at 2; lines with fewer fields or an empty type are skipped.
    if (fields.size() <= typeField + 1 || fields[typeField].empty()) continue;
    const std::string& type = fields[typeField];
    // The glob is compared as text, not matched as a pattern: "*.SAV" in the file answers the
    // pattern "*.sav", but "*" does not.
    if (SameIgnoringCase(fields[typeField + 1], pattern.c_str()) &&
        std::find(types->begin(), types->end(), type) == types->end()) {
      types->push_back(type);
    }
  }
}

bool MakeParentFolders(const std::string& path) {
  // Starts after the first character so that an absolute path does not try to make "/". For
  // "/a/b/f.xml" it makes "/a" and then "/a/b", never the file's own name.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    // An existing folder passes. New folders get mode 0700, owner only.
    if (::mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool WriteWhole(const std::string& path, const std::string& text) {
  // The && stops before writing when a folder cannot be made.
  return MakeParentFolders(path) && WriteFileReplacing(path, text);
}

// A missing file reads as empty; any other failure, a folder or a loop of links among them, as false.
bool ReadIfThere(const std::string& path, std::string* text) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Only a missing file counts as success here, and text is left as the caller passed it.
  if (fd < 0) return errno == ENOENT;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
    // A read interrupted by a signal is retried; any other error leaves got negative, so the
    // result is false.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text->append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return got == 0;
}

// Whether text is UTF-8 of code points that allowed accepts; overlong forms, surrogates and code points
// past U+10FFFF are not UTF-8.
template <typename Allowed>
bool IsUtf8Of(const std::string& text, Allowed allowed) {
  // The least code point each length may carry; anything smaller is an overlong form, e.g. C0 80
  // decodes to 0, below 0x80.
  static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // Continuation bytes 0x80 to 0xBF, and 0xF8 to 0xFF, cannot lead a sequence and give length 0.
    const size_t length = lead < 0x80            ? 1
                          : (lead & 0xE0) == 0xC0 ? 2
                          : (lead & 0xF0) == 0xE0 ? 3
                          : (lead & 0xF8) == 0xF0 ? 4
                                                  : 0;
    // A sequence cut off by the end of the text fails too.
    if (length == 0 || text.size() - i < length) return false;
    // Keeps the lead's payload bits: 0x7F >> 2 is 0x1F for two bytes, 0x0F for three and 0x07 for
    // four.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = point << 6 | (next & 0x3F);
    }
    // F4 90 80 80 decodes to 0x110000 and fails the upper bound, as every sequence led by F5 to F7
    // does.
    if (point < Least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF) || !allowed(point)) {
      return false;
    }
    i += length;
  }
  return true;
}

// The three controls that the escapers below rewrite, which is why the validators let them
// through.
bool IsEscapedControl(char32_t c) { return c == '\t' || c == '\n' || c == '\r'; }

// Character references keep line breaks and tabs out of the package's lines.
std::string EscapeXml(const std::string& text) {
  std::string result;
  for (char c : text) {
    switch (c) {
      case '&': result += "&amp;"; break;
      case '<': result += "&lt;"; break;
      case '>': result += "&gt;"; break;
      // Quotes are escaped because type and glob land inside attribute values.
      case '"': result += "&quot;"; break;
      case '\'': result += "&apos;"; break;
      // A character reference also survives XML attribute normalization, which would turn a
      // literal line break or tab into a space.
      case '\n': result += "&#10;"; break;
      case '\r': result += "&#13;"; break;
      case '\t': result += "&#9;"; break;
      default: result += c;
    }
  }
  return result;
}

// The string escapes of a desktop entry value, so that nothing in it can end its line.
std::string EscapeEntryValue(const std::string& value) {
  std::string result;
  for (size_t i = 0; i < value.size(); ++i) {
    switch (value[i]) {
      case '\\': result += "\\\\"; break;
      case '\n': result += "\\n"; break;
      case '\t': result += "\\t"; break;
      case '\r': result += "\\r"; break;
      // A leading space would be lost as the blank after '=', so only the first character becomes
      // \s: " a b" is written "\sa b".
      case ' ': result += i == 0 ? "\\s" : " "; break;
      default: result += value[i];
    }
  }
  return result;
}

// One argument of Exec: in double quotes when it holds a reserved character, with '"', '`', '$' and '\'
// escaped inside them; a literal '%' doubled everywhere.
std::string ExecArgument(const std::string& argument) {
  // The reserved characters of the Desktop Entry Exec key.
  const bool quoted = argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
  std::string result = quoted ? "\"" : "";
  for (char c : argument) {
    // Percent is doubled whether or not the argument is quoted: "50%" becomes "50%%".
    if (c == '%') {
      result += '%';
    } else if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) {
      result += '\\';
    }
    result += c;
  }
  // For example, "/opt/my game/run" holds a space and comes out as "\"/opt/my game/run\"".
  return quoted ? result + "\"" : result;
}

// Spaces around '=' do not count.
std::string KeyOf(const std::string& line) {
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return {};
  const std::string key = line.substr(0, equals);
  // Trailing blanks of the key are trimmed, so "text/plain = a.desktop" gives "text/plain". Blanks
  // before the key are kept, and a line without '=' gives an empty key.
  return key.substr(0, key.find_last_not_of(" \t") + 1);
}

void RunAndWait(const char* program, const std::string& argument) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return;
  // The tool reads nothing and writes to /dev/null; descriptor 2 is made a copy of 1, so its
  // errors go there too.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::string name = program;
  std::string copy = argument;
  // posix_spawnp takes writable char* arguments, hence the local copies.
  char* argv[] = {name.data(), copy.data(), nullptr};
  pid_t child = 0;
  // spawnp looks the program up on PATH. When it is not found or cannot start, nothing is waited
  // for.
  if (posix_spawnp(&child, program, &actions, nullptr, argv, environ) == 0) {
    // Retries a wait that a signal interrupted, so the tool has ended before the caller goes on.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

bool IsMimePackageText(const std::string& text) {
  // The characters of XML 1.0: tab, line feed, carriage return, and everything from U+0020 on
  // except U+FFFE and U+FFFF. IsUtf8Of has already refused surrogates.
  return IsUtf8Of(text,
                  [](char32_t c) { return IsEscapedControl(c) || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF); });
}

bool IsDesktopEntryString(const std::string& text) {
  // Unlike the package check, this one refuses DEL and lets U+FFFE and U+FFFF pass.
  return IsUtf8Of(text, [](char32_t c) { return IsEscapedControl(c) || (c >= 0x20 && c != 0x7F); });
}

std::vector<std::string> FindMimeTypesByGlob(const std::string& pattern) {
  std::vector<std::string> types;
  for (const std::string& folder : DataFolders()) {
    // In each folder globs2 is read before globs. The type is field 1 in globs2, after the weight,
    // and field 0 in globs.
    AddTypesByGlob(folder + "/mime/globs2", 1, pattern, &types);
    AddTypesByGlob(folder + "/mime/globs", 0, pattern, &types);
  }
  return types;
}

bool WriteMimePackage(const std::string& path, const std::string& type, const std::string& comment,
                      const std::string& glob) {
  // Every value is escaped, so quotes or '<' in it cannot end an attribute or an element.
  return WriteWhole(path,
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                    "  <mime-type type=\"" + EscapeXml(type) + "\">\n"
                    "    <comment>" + EscapeXml(comment) + "</comment>\n"
                    "    <glob pattern=\"" + EscapeXml(glob) + "\"/>\n"
                    "  </mime-type>\n"
                    "</mime-info>\n");
}

bool WriteOpenWithEntry(const std::string& path, const std::string& name, const std::string& program,
                        const std::vector<std::string>& types) {
  std::string mimeTypes;
  // Each type is followed by ';', as Desktop Entry lists are written: {"a/b","c/d"} gives
  // "a/b;c/d;".
  for (const std::string& type : types) mimeTypes += type + ";";
  return WriteWhole(path,
                    "[Desktop Entry]\n"
                    "Type=Application\n"
                    "Name=" + EscapeEntryValue(name) + "\n"
                    "Exec=" + EscapeEntryValue(ExecArgument(program) + " %f") + "\n"
                    "MimeType=" + EscapeEntryValue(mimeTypes) + "\n"
                    "NoDisplay=true\n");
}

bool SetDefaultApplication(const std::string& path, const std::vector<std::string>& types,
                           const std::string& entry) {
  std::string text;
  // Nothing is written when an existing file cannot be read, so its contents are never replaced by
  // a fresh list.
  if (!ReadIfThere(path, &text)) return false;
  // A missing or empty file gives no lines. The empty part after a final newline is dropped, so a
  // rewrite does not add a blank line each time.
  std::vector<std::string> lines = text.empty() ? std::vector<std::string>() : Split(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();

  const std::string group = "[Default Applications]";
  std::vector<bool> set(types.size(), false);
  int groupsSeen = 0;
  bool inGroup = false;
  size_t insertAt = std::string::npos;  // after the last line of the first such group that is not blank
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] == '[') {
      // Any header ends the previous group. A group of the same name met again is entered again,
      // so its keys are replaced too.
      inGroup = lines[i] == group;
      // Only the first such group receives the added keys.
      if (inGroup && ++groupsSeen == 1) insertAt = i + 1;
      continue;
    }
    if (!inGroup) continue;
    const std::string key = KeyOf(lines[i]);
    for (size_t t = 0; t < types.size(); ++t) {
      // Every line whose key equals a type is rewritten, duplicates included.
      if (key == types[t]) {
        lines[i] = types[t] + "=" + entry;
        set[t] = true;
      }
    }
    // Blank lines after the first group's last key are not counted, so added keys go before the
    // gap that divides it from the next group. With [Default Applications], a=x, blank, [Other],
    // insertAt is 2.
    if (groupsSeen == 1 && !lines[i].empty()) insertAt = i + 1;
  }

  std::vector<std::string> added;
  for (size_t t = 0; t < types.size(); ++t) {
    if (!set[t]) added.push_back(types[t] + "=" + entry);
  }
  // Without such a group, a new one is appended at the end, after a blank line unless the file
  // already ends in one, and the added keys follow its header.
  if (insertAt == std::string::npos) {
    if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
    lines.push_back(group);
    insertAt = lines.size();
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(), added.end());

  std::string result;
  // Every line ends in a newline, the last one included.
  for (const std::string& line : lines) result += line + "\n";
  return WriteWhole(path, result);
}

void UpdateDesktopDatabases(const std::string& dataHome) {
  // The MIME database is rebuilt first and the applications cache second; each is waited for, so
  // they run one after the other.
  RunAndWait("update-mime-database", dataHome + "/mime");
  RunAndWait("update-desktop-database", dataHome + "/applications");
}
