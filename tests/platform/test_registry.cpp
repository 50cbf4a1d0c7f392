/*
 * Tests the registry store behind HKEY_CLASSES_ROOT: keys are made together with their parents and
 * found again under any letter case, a key holds one default string value, bad names and values
 * are refused, and damaged lines in the store file do not lose what it holds. Each test gets a
 * fresh temporary folder with XDG_CONFIG_HOME pointed at its config subfolder, so the store lives
 * at config/vurna/classes.reg inside it and no test sees another's keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "tests/libutil/test_folder.h"

namespace {

class KeyStore : public testing::Test {
 protected:
  // Stops the test at once if the temporary folder could not be made.
  void SetUp() override { ASSERT_FALSE(Folder.Path.empty()); }

  // Creates or opens a key below the classes root; the disposition, or 0 on failure.
  static uint32_t Create(const std::string& name, UniqueHKEY* key = nullptr) {
    HKEY raw = nullptr;
    uint32_t disposition = 0;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, name, &raw, &disposition) != ERROR_SUCCESS) return 0;
    // Taking ownership here closes the key on return whenever the caller passed no holder for it.
    UniqueHKEY owned(raw);
    if (key) *key = std::move(owned);
    return disposition;
  }

  static long Open(const std::string& name) {
    HKEY raw = nullptr;
    const long result = RegOpenKeyEx(HKEY_CLASSES_ROOT, name, &raw);
    // The handle is owned only on success, so it is closed before returning; callers need only the
    // result code.
    const UniqueHKEY key(result == ERROR_SUCCESS ? raw : nullptr);
    return result;
  }

  // Folder must be declared before Config: members are built in order, so the folder exists before
  // XDG_CONFIG_HOME names it and is removed only after the variable is restored.
  TempFolder Folder;
  ScopedEnv Config{"XDG_CONFIG_HOME", (Folder / "config").c_str()};
};

}  // namespace

TEST_F(KeyStore, KeysAreCreatedOnceWithTheKeysAboveThem) {
  EXPECT_EQ(Open(".rpy"), ERROR_FILE_NOT_FOUND);
  // Creating a three-level path makes every missing key above it, so "type" and "TYPE\\Shell"
  // already exist afterwards.
  EXPECT_EQ(Create("type\\shell\\open"), REG_CREATED_NEW_KEY);
  EXPECT_EQ(Create("type\\shell\\open"), REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(Create("TYPE\\Shell"), REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(Open("type"), ERROR_SUCCESS);

  UniqueHKEY type;
  ASSERT_EQ(Create("type", &type), REG_OPENED_EXISTING_KEY);
  HKEY raw = nullptr;
  uint32_t disposition = 0;
  // A subkey created under an opened handle rather than the root is found again from the root by a
  // lower-case path.
  ASSERT_EQ(RegCreateKeyEx(type.get(), "DefaultIcon", &raw, &disposition), ERROR_SUCCESS);
  RegCloseKey(raw);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(Open("type\\defaulticon"), ERROR_SUCCESS);

  // Each of these is refused: an empty name, a leading or trailing separator, an empty part
  // between two separators, and a line feed or carriage return inside the name.
  for (const char* bad : {"", "\\a", "a\\", "a\\\\b", "a\nb", "a\rb"}) {
    EXPECT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, bad, &raw, nullptr), ERROR_INVALID_PARAMETER) << bad;
  }
  EXPECT_EQ(RegCreateKeyEx(nullptr, "a", &raw, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(KeyStore, DefaultValuesSurviveAnyBytesAndDamagedLines) {
  UniqueHKEY key;
  ASSERT_EQ(Create("k", &key), REG_CREATED_NEW_KEY);
  std::string value;
  EXPECT_EQ(RegQueryValueEx(key.get(), "", &value), ERROR_FILE_NOT_FOUND);
  // Quotes, backslashes, a real line break, a carriage return, a literal backslash-n and a
  // bracketed header-like "[x]" must all come back byte for byte.
  const std::string tricky = "\"C:\\a b\\p.exe\" \"%1\"\nline two\r\\n]\n[x]";
  ASSERT_EQ(RegSetValueEx(key.get(), "", REG_SZ, tricky), ERROR_SUCCESS);
  // Only the default value, only of type REG_SZ, and only on a created key is accepted; the root
  // itself takes no value.
  EXPECT_EQ(RegSetValueEx(key.get(), "named", REG_SZ, "v"), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(key.get(), "", REG_SZ + 1, "v"), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(HKEY_CLASSES_ROOT, "", REG_SZ, "v"), ERROR_INVALID_PARAMETER);
  key.reset();

  // Reopening as "K" finds the key made as "k" and reads the value written through the closed
  // handle.
  ASSERT_EQ(Create("K", &key), REG_OPENED_EXISTING_KEY);
  ASSERT_EQ(RegQueryValueEx(key.get(), "", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, tricky);
  EXPECT_EQ(Open("x"), ERROR_FILE_NOT_FOUND) << "a value never reads as a key";

  // A line the store cannot read costs only itself.
  const std::string store = Folder.Read("config/vurna/classes.reg");
  // An unreadable line and a value line with no key before it are put first, and an unclosed
  // header last.
  Folder.Write("config/vurna/classes.reg", "garbage\n@=\"orphan\"\n" + store + "[unfinished\n");
  ASSERT_EQ(RegQueryValueEx(key.get(), "", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, tricky);
  // A later create must not lose the value either.
  EXPECT_EQ(Create("other"), REG_CREATED_NEW_KEY);
  ASSERT_EQ(RegQueryValueEx(key.get(), "", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, tricky);
}

TEST_F(KeyStore, NoConfigFolderNoKeys) {
  ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
  ScopedEnv noHome("HOME", nullptr);
  HKEY raw = nullptr;
  // With neither XDG_CONFIG_HOME nor HOME set, both creating and opening fail with
  // ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, "a", &raw, nullptr), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "a", &raw), ERROR_PATH_NOT_FOUND);
}
