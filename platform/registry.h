// The registry's classes root, kept in a key store of our own: one text file in the user's config folder
// ($XDG_CONFIG_HOME, else ~/.config) under vurna/. Every change rewrites the file whole through a
// temporary file, so the store is never left half written. Key names are compared without regard to ASCII
// case, as the registry does; each key holds at most its default (unnamed) string value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct RegistryKey;
using HKEY = RegistryKey*;
extern const HKEY HKEY_CLASSES_ROOT;

constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_PATH_NOT_FOUND = 3;  // no config folder to keep the store in
constexpr long ERROR_ACCESS_DENIED = 5;    // the store cannot be read
constexpr long ERROR_WRITE_FAULT = 29;
constexpr long ERROR_INVALID_PARAMETER = 87;

constexpr uint32_t REG_CREATED_NEW_KEY = 1;
constexpr uint32_t REG_OPENED_EXISTING_KEY = 2;
constexpr uint32_t REG_SZ = 1;

// Creates the key subKey below parent with every missing key on the way, or opens it when it exists;
// disposition tells which. subKey is backslash-separated, with no empty part and no line break.
long RegCreateKeyEx(HKEY parent, const std::string& subKey, HKEY* result, uint32_t* disposition);
// Opens an existing key.
long RegOpenKeyEx(HKEY parent, const std::string& subKey, HKEY* result);
// Only the default value (an empty name) of type REG_SZ is kept.
long RegSetValueEx(HKEY key, const std::string& name, uint32_t type, const std::string& data);
long RegQueryValueEx(HKEY key, const std::string& name, std::string* data);
long RegCloseKey(HKEY key);

struct RegKeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using UniqueHKEY = std::unique_ptr<RegistryKey, RegKeyCloser>;

// Where the store lies; empty when there is no config folder.
std::string GetKeyStorePath();
