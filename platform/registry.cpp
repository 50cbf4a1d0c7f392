/*
 * Keeps registry keys in one text file, and no key state between calls: each call loads and parses
 * the whole store into a map keyed by full path without regard to ASCII case, changes it, and
 * saves it whole through WriteFileReplacing. A handle is a heap RegistryKey that holds only its
 * path. The classes root is a static key whose path is empty, which RegCloseKey never deletes.
 * Load tells a missing file (an empty store) from an unreadable one (a failure), so no write
 * replaces a store it could not read.
 */
#include "platform/registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <optional>

#include "platform/folders.h"
#include "platform/replace_file.h"

struct RegistryKey {
  std::string Path;  // backslash-separated below the root; empty for the root itself
};

namespace {

RegistryKey ClassesRoot;

// Lowers ASCII letters only and compares bytes as unsigned, a shorter prefix sorting first, so
// "Foo" and "fOO" are one key.
struct Caseless {
  static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
  bool operator()(const std::string& a, const std::string& b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      const unsigned char x = static_cast<unsigned char>(Lower(a[i]));
      const unsigned char y = static_cast<unsigned char>(Lower(b[i]));
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

// The map matches names without case, so Name keeps the spelling that came first. An absent Value
// differs from an empty string: only the first makes a query fail.
struct StoredKey {
  std::string Name;  // as first created
  std::optional<std::string> Value;
};
using Store = std::map<std::string, StoredKey, Caseless>;

// The store's text: "[key]" lines, each followed by '@="value"' when the key has a value.
std::string Escape(const std::string& value) {
  // Escaping line breaks keeps each value on its single '@="..."' line.
  std::string result;
  for (char c : value) {
    switch (c) {
      case '\\': result += "\\\\"; break;
      case '"': result += "\\\""; break;
      case '\n': result += "\\n"; break;
      case '\r': result += "\\r"; break;
      default: result += c;
    }
  }
  return result;
}

std::string Unescape(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A backslash takes the next character as it is, except n and r. For example, a\"b reads back
    // as a"b. A lone trailing backslash stays.
    if (c == '\\' && i + 1 < text.size()) {
      c = text[++i];
      if (c == 'n') c = '\n';
      if (c == 'r') c = '\r';
    }
    result += c;
  }
  return result;
}

// Lines the store does not know are skipped, so that a damaged line costs only itself.
Store Parse(std::istream& in) {
  Store store;
  StoredKey* current = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string name = line.substr(1, line.size() - 2);
      // try_emplace keeps the first entry of a repeated section, so later value lines for that key
      // go to it. Value lines before any section are ignored while current is null.
      current = &store.try_emplace(name, StoredKey{name, std::nullopt}).first->second;
    } else if (current && line.size() >= 3 && line.compare(0, 3, "@=\"") == 0 && line.back() == '"') {
      // Drops the three-character '@="' prefix and the closing quote: '@="x"' has size 5, giving
      // substr(3, 1), which is "x".
      current->Value = Unescape(line.substr(3, line.size() - 4));
    }
  }
  return store;
}

std::optional<Store> Load() {
  const std::string path = GetKeyStorePath();
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    struct stat info {};
    // A store that exists but cannot be read must not be written over as if it were empty.
    if (::stat(path.c_str(), &info) == 0) return std::nullopt;
    return Store();
  }
  return Parse(file);
}

bool MakeFolders(const std::string& path) {
  // The search starts at index 1, so a leading '/' makes no empty folder. Only the parts before
  // each '/' are made, never the file itself. Folders that already exist are fine.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    if (::mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool Save(const Store& store) {
  std::string text = "; File types registered by the game, as the registry's classes root holds them.\n";
  // The map's caseless order decides the order of keys in the file.
  for (const auto& [path, key] : store) {
    text += "[" + key.Name + "]\n";
    if (key.Value) text += "@=\"" + Escape(*key.Value) + "\"\n";
  }
  const std::string path = GetKeyStorePath();
  return MakeFolders(path) && WriteFileReplacing(path, text);
}

// Adds the key and every missing key above it.
void AddKey(Store& store, const std::string& path) {
  // For a\b\c this adds a, a\b and a\b\c. Keys already present keep their spelling and value.
  for (size_t end = path.find('\\'); ; end = path.find('\\', end + 1)) {
    const std::string name = path.substr(0, end);
    store.try_emplace(name, StoredKey{name, std::nullopt});
    if (end == std::string::npos) break;
  }
}

// The full path of subKey below parent; empty when a name is unusable.
std::string KeyPath(HKEY parent, const std::string& subKey) {
  if (!parent) return {};
  // An empty subKey names the parent itself. For the root that is the empty path, which callers
  // reject.
  if (subKey.empty()) return parent->Path;
  if (subKey.find_first_of("\r\n") != std::string::npos) return {};
  // Rejects empty parts: a leading, trailing or doubled backslash.
  if (subKey.front() == '\\' || subKey.back() == '\\' || subKey.find("\\\\") != std::string::npos) return {};
  return parent->Path.empty() ? subKey : parent->Path + "\\" + subKey;
}

}  // namespace

const HKEY HKEY_CLASSES_ROOT = &ClassesRoot;

std::string GetKeyStorePath() {
  const std::string config = GetConfigHome();
  return config.empty() ? std::string() : config + "/vurna/classes.reg";
}

long RegCreateKeyEx(HKEY parent, const std::string& subKey, HKEY* result, uint32_t* disposition) {
  const std::string path = KeyPath(parent, subKey);
  if (path.empty() || !result) return ERROR_INVALID_PARAMETER;
  if (GetKeyStorePath().empty()) return ERROR_PATH_NOT_FOUND;
  std::optional<Store> store = Load();
  if (!store) return ERROR_ACCESS_DENIED;
  // The store is rewritten only when the key is new. An existing key is opened without a write.
  const bool existed = store->count(path) > 0;
  if (!existed) {
    AddKey(*store, path);
    if (!Save(*store)) return ERROR_WRITE_FAULT;
  }
  *result = new RegistryKey{path};
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  return ERROR_SUCCESS;
}

long RegOpenKeyEx(HKEY parent, const std::string& subKey, HKEY* result) {
  const std::string path = KeyPath(parent, subKey);
  if (path.empty() || !result) return ERROR_INVALID_PARAMETER;
  if (GetKeyStorePath().empty()) return ERROR_PATH_NOT_FOUND;
  const std::optional<Store> store = Load();
  if (!store) return ERROR_ACCESS_DENIED;
  if (store->count(path) == 0) return ERROR_FILE_NOT_FOUND;
  *result = new RegistryKey{path};
  return ERROR_SUCCESS;
}

long RegSetValueEx(HKEY key, const std::string& name, uint32_t type, const std::string& data) {
  // The root's empty path is refused, so the root never holds a value.
  if (!key || key->Path.empty() || !name.empty() || type != REG_SZ) return ERROR_INVALID_PARAMETER;
  std::optional<Store> store = Load();
  if (!store) return ERROR_ACCESS_DENIED;
  // A key removed from the file behind an open handle comes back.
  AddKey(*store, key->Path);
  // AddKey has just ensured the path exists, so find succeeds.
  store->find(key->Path)->second.Value = data;
  return Save(*store) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

long RegQueryValueEx(HKEY key, const std::string& name, std::string* data) {
  if (!key || key->Path.empty() || !name.empty() || !data) return ERROR_INVALID_PARAMETER;
  const std::optional<Store> store = Load();
  if (!store) return ERROR_ACCESS_DENIED;
  const auto found = store->find(key->Path);
  // A missing key and a key without a value both give ERROR_FILE_NOT_FOUND.
  if (found == store->end() || !found->second.Value) return ERROR_FILE_NOT_FOUND;
  *data = *found->second.Value;
  return ERROR_SUCCESS;
}

long RegCloseKey(HKEY key) {
  if (!key) return ERROR_INVALID_PARAMETER;
  if (key != HKEY_CLASSES_ROOT) delete key;
  return ERROR_SUCCESS;
}
