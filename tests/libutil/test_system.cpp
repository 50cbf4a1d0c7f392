#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "libutil/util.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "tests/libutil/test_folder.h"

namespace fs = std::filesystem;

TEST(Seconds, FollowTheCounterOrElseTheTicks) {
  const double start = GetSeconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const double later = GetSeconds();
  EXPECT_GE(later - start, 0.015);
  EXPECT_LT(later - start, 5.0);

  Clock& clock = GetClock();
  int64_t counter = 3000;
  clock.QueryPerformanceFrequency = [](int64_t* frequency) {
    *frequency = 1000;
    return true;
  };
  clock.QueryPerformanceCounter = [&](int64_t* value) {
    *value = counter;
    return true;
  };
  EXPECT_DOUBLE_EQ(GetSeconds(), 3.0);
  counter = 3001;
  EXPECT_DOUBLE_EQ(GetSeconds(), 3.001);

  // Without a counter, the tick count in its steps.
  uint32_t ticks = 1000;
  clock.QueryPerformanceFrequency = [](int64_t*) { return false; };
  clock.GetTickCount = [&] { return ticks; };
  EXPECT_DOUBLE_EQ(GetSeconds(), 1.0);
  EXPECT_DOUBLE_EQ(GetSeconds(), 1.0);
  ticks += 16;
  EXPECT_DOUBLE_EQ(GetSeconds(), 1.016);
  ticks = 0xFFFFFFFFu;
  EXPECT_DOUBLE_EQ(GetSeconds(), 4294967.295);
  ResetClock();
}

TEST(Shell, OpensWithTheDesktopHandlerTakingThePathAsOneArgument) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path.empty());
  const std::string record = folder / "record";
  // The stand-in handler writes its argument count and each argument in brackets.
  folder.Write("bin/xdg-open", "#!/bin/sh\n"
                               "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > '" + record + ".tmp'\n"
                               "mv '" + record + ".tmp' '" + record + "'\n");
  fs::permissions(folder / "bin/xdg-open", fs::perms::owner_all);
  const std::string path = std::string(getenv("PATH") ? getenv("PATH") : "");
  ScopedEnv firstOnPath("PATH", (folder / "bin:" + path).c_str());
  SetShellHook({});

  const auto opened = [&](const std::string& document) {
    fs::remove(record);
    OpenWithShell(document);
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return folder.Read("record");
  };
  const std::string tricky = folder / "a b 'c' \"d\" $(touch x); touch " + folder.Path + "/ran";
  EXPECT_EQ(opened(tricky), "1\n[" + tricky + "]\n");
  EXPECT_FALSE(fs::exists(folder / "ran"));
  EXPECT_FALSE(fs::exists("x"));
  EXPECT_EQ(opened("http://127.0.0.1/a?b=c&d"), "1\n[http://127.0.0.1/a?b=c&d]\n");
  // A name that looks like an option is not taken for one.
  EXPECT_EQ(opened("-x"), "1\n[./-x]\n");
}

class SpecialFolders : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(Folder.Path.empty()); }
  TempFolder Folder;
  ScopedEnv Home{"HOME", (Folder / "home").c_str()};
  ScopedEnv Config{"XDG_CONFIG_HOME", (Folder / "config").c_str()};
  ScopedEnv Data{"XDG_DATA_HOME", nullptr};
};

TEST_F(SpecialFolders, DefaultsUnderTheHomeFolder) {
  const std::string home = Folder / "home";
  const std::pair<int, std::string> folders[] = {
      {0, home + "/Desktop"},    {5, home + "/Documents"},         {13, home + "/Music"},
      {14, home + "/Videos"},    {0x27, home + "/Pictures"},       {0x15, home + "/Templates"},
      {0x1A, Folder / "config"}, {0x1C, home + "/.local/share"},   {0x28, home},
      {1, ""},                   {0x26, ""},                       {-1, ""},
  };
  for (const auto& [number, path] : folders) EXPECT_EQ(GetSpecialFolder(number), path) << number;
  EXPECT_EQ(GetDesktopFolder(), home + "/Desktop");

  {
    ScopedEnv relative("XDG_CONFIG_HOME", "config");  // only absolute paths count
    ScopedEnv data("XDG_DATA_HOME", (Folder / "data/").c_str());
    EXPECT_EQ(GetSpecialFolder(0x1A), home + "/.config");
    EXPECT_EQ(GetSpecialFolder(0x1C), Folder / "data");
  }
  ScopedEnv noHome("HOME", nullptr);
  for (int number : {0, 5, 0x1C, 0x28}) EXPECT_EQ(GetSpecialFolder(number), "") << number;
  EXPECT_EQ(GetSpecialFolder(0x1A), Folder / "config");
}

TEST_F(SpecialFolders, UserFoldersFromTheirFile) {
  Folder.Write("config/user-dirs.dirs",
               "# written by the desktop\n"
               "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
               "XDG_DOCUMENTS_DIR=\"/data/docs/\"\n"
               "XDG_MUSIC_DIR=\"$HOME/\"\n"
               "XDG_VIDEOS_DIR=relative\n"
               "  XDG_PICTURES_DIR = \"$HOME/My \\\"Pics\\\"\"\n"
               "XDG_TEMPLATES_DIR=\"$HOME/T1\"\n"
               "XDG_TEMPLATES_DIR=\"$HOME/T2\"\n"
               "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
               "#XDG_DESKTOP_DIR=\"$HOME/commented\"\n");
  const std::string home = Folder / "home";
  const std::pair<int, std::string> folders[] = {
      {0, home + "/Schreibtisch"}, {5, "/data/docs"},    {13, home},
      {14, home + "/Videos"},      {0x27, home + "/My \"Pics\""}, {0x15, home + "/T2"},
  };
  for (const auto& [number, path] : folders) EXPECT_EQ(GetSpecialFolder(number), path) << number;
}

class FileTypes : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(Folder.Path.empty()); }

  // The default value of a key below the classes root; "(none)" when the key or its value is missing.
  static std::string Value(const std::string& name) {
    HKEY raw = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, name, &raw) != ERROR_SUCCESS) return "(none)";
    const UniqueHKEY key(raw);
    std::string value;
    return RegQueryValueEx(key.get(), "", &value) == ERROR_SUCCESS ? value : "(none)";
  }

  TempFolder Folder;
  ScopedEnv Config{"XDG_CONFIG_HOME", (Folder / "config").c_str()};
};

TEST_F(FileTypes, RegistrationWritesFourKeysOnceUnlessOverwritten) {
  const std::string program = "C:\\game\\play.exe";
  ASSERT_TRUE(RegisterFileType("rpy", "Replay", program, false));
  EXPECT_EQ(Value(".rpy"), "rpy_auto_file");
  EXPECT_EQ(Value("rpy_auto_file"), "Replay");
  EXPECT_EQ(Value("rpy_auto_file\\shell\\open\\command"), "\"C:\\game\\play.exe\" \"%1\"");
  EXPECT_EQ(Value("rpy_auto_file\\DefaultIcon"), "C:\\game\\play.exe,0");
  const std::string store = GetKeyStorePath();
  ASSERT_EQ(store, Folder / "config/vurna/classes.reg");
  const std::string before = Folder.Read("config/vurna/classes.reg");

  EXPECT_FALSE(RegisterFileType("rpy", "Other", "/usr/bin/other", false));
  EXPECT_FALSE(RegisterFileType("RPY", "Other", "/usr/bin/other", false));  // key names ignore case
  EXPECT_EQ(Folder.Read("config/vurna/classes.reg"), before);

  ASSERT_TRUE(RegisterFileType("rpy", "Other", "/usr/bin/other", true));
  EXPECT_EQ(Value(".rpy"), "rpy_auto_file");
  EXPECT_EQ(Value("rpy_auto_file"), "Other");
  EXPECT_EQ(Value("rpy_auto_file\\shell\\open\\command"), "\"/usr/bin/other\" \"%1\"");
  EXPECT_EQ(Value("rpy_auto_file\\DefaultIcon"), "/usr/bin/other,0");

  ASSERT_TRUE(RegisterFileType("sav", "Save", program, false));
  EXPECT_EQ(Value("rpy_auto_file"), "Other");
  EXPECT_EQ(Value("sav_auto_file"), "Save");
  // Only the store itself lies in its folder: every write went through a temporary file renamed over it.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Folder / "config/vurna")) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST_F(FileTypes, NoStoreNoRegistration) {
  Folder.Write("config", "a file where the folder should be");
  EXPECT_FALSE(RegisterFileType("rpy", "Replay", "/usr/bin/play", false));
  ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_EQ(GetKeyStorePath(), "");
  EXPECT_FALSE(RegisterFileType("rpy", "Replay", "/usr/bin/play", false));
  // A line break cannot be part of a key name.
  ScopedEnv config("XDG_CONFIG_HOME", (Folder / "other").c_str());
  EXPECT_FALSE(RegisterFileType("r\npy", "Replay", "/usr/bin/play", false));
  EXPECT_TRUE(RegisterFileType("rpy", "Replay", "/usr/bin/play", false));
}
