/*
 * Tests the system layer: the seconds clock and its replaceable time sources, opening a document
 * or address through the desktop handler, the special folders taken from the environment and
 * user-dirs.dirs, and RegisterFileType. RegisterFileType writes a MIME package, a desktop entry
 * and a default in mimeapps.list, and the caches built from them are checked when the update tools
 * are present. Each test points HOME or the XDG variables into a TempFolder through ScopedEnv, so
 * everything checked lands under it. The file-type tests inspect the results through Files and
 * Lines, and some of them set PATH to an empty folder so the update tools cannot be found.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "libutil/util.h"
#include "platform/system.h"
#include "tests/libutil/test_folder.h"

namespace fs = std::filesystem;

TEST(Seconds, FollowTheCounterOrElseTheTicks) {
  const double start = GetSeconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const double later = GetSeconds();
  // The real clock must advance about as much as the sleep; the upper bound only catches a wildly
  // wrong scale.
  EXPECT_GE(later - start, 0.015);
  EXPECT_LT(later - start, 5.0);

  Clock& clock = GetClock();
  int64_t counter = 3000;
  // With a frequency of 1000 per second, a counter of 3000 reads as 3.0 seconds and 3001 as 3.001.
  clock.QueryPerformanceFrequency = [](int64_t* frequency) {
    *frequency = 1000;
    return true;
  };
  // counter is captured by reference, so changing it later changes what the next GetSeconds reads.
  clock.QueryPerformanceCounter = [&](int64_t* value) {
    *value = counter;
    return true;
  };
  EXPECT_DOUBLE_EQ(GetSeconds(), 3.0);
  counter = 3001;
  EXPECT_DOUBLE_EQ(GetSeconds(), 3.001);

  // Without a counter, the tick count in its steps.
  uint32_t ticks = 1000;
  // A failing frequency query makes GetSeconds fall back to GetTickCount, read as milliseconds.
  clock.QueryPerformanceFrequency = [](int64_t*) { return false; };
  clock.GetTickCount = [&] { return ticks; };
  EXPECT_DOUBLE_EQ(GetSeconds(), 1.0);
  // Two calls with no tick in between give the same value.
  EXPECT_DOUBLE_EQ(GetSeconds(), 1.0);
  ticks += 16;
  EXPECT_DOUBLE_EQ(GetSeconds(), 1.016);
  ticks = 0xFFFFFFFFu;
  // The largest tick count reads as 4294967.295 seconds, so it is taken as unsigned and does not
  // turn negative.
  EXPECT_DOUBLE_EQ(GetSeconds(), 4294967.295);
  ResetClock();
}

TEST(Shell, OpensWithTheDesktopHandlerTakingThePathAsOneArgument) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path.empty());
  // The script writes to record.tmp first and then renames it, so the test never reads a
  // half-written record.
  const std::string record = folder / "record";
  // The stand-in handler writes its argument count and each argument in brackets.
  folder.Write("bin/xdg-open", "#!/bin/sh\n"
                               "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > '" + record + ".tmp'\n"
                               "mv '" + record + ".tmp' '" + record + "'\n");
  // owner_all makes the script executable, so it can be run from PATH.
  fs::permissions(folder / "bin/xdg-open", fs::perms::owner_all);
  const std::string path = std::string(getenv("PATH") ? getenv("PATH") : "");
  // The script's folder comes first on PATH, so it is found before any other xdg-open.
  ScopedEnv firstOnPath("PATH", (folder / "bin:" + path).c_str());
  SetShellHook({});

  const auto opened = [&](const std::string& document) {
    // A record left by the previous call must not pass for this one.
    fs::remove(record);
    OpenWithShell(document);
    // The handler runs in a process of its own: a busy machine may start it late, a broken one never.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After the deadline the record is read whether or not it appeared.
    return folder.Read("record");
  };
  // The name holds spaces, both kinds of quote, a command substitution and a semicolon followed by
  // a second command. It must arrive as one unchanged argument, and none of the commands may run.
  const std::string tricky = folder / "a b 'c' \"d\" $(touch x); touch " + folder.Path + "/ran";
  EXPECT_EQ(opened(tricky), "1\n[" + tricky + "]\n");
  EXPECT_FALSE(fs::exists(folder / "ran"));
  // x would appear in the current directory if the substitution had run.
  EXPECT_FALSE(fs::exists("x"));
  // The '?' and '&' of an address must pass through unchanged too.
  EXPECT_EQ(opened("http://127.0.0.1/a?b=c&d"), "1\n[http://127.0.0.1/a?b=c&d]\n");
  // A name that looks like an option is not taken for one.
  EXPECT_EQ(opened("-x"), "1\n[./-x]\n");
}

class SpecialFolders : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(Folder.Path.empty()); }
  TempFolder Folder;
  // HOME and XDG_CONFIG_HOME point into the folder and XDG_DATA_HOME is removed, so the data
  // folder has to come from HOME.
  ScopedEnv Home{"HOME", (Folder / "home").c_str()};
  ScopedEnv Config{"XDG_CONFIG_HOME", (Folder / "config").c_str()};
  ScopedEnv Data{"XDG_DATA_HOME", nullptr};
};

TEST_F(SpecialFolders, DefaultsUnderTheHomeFolder) {
  const std::string home = Folder / "home";
  // By default each number maps to a folder under HOME, 0x1A to XDG_CONFIG_HOME, 0x1C to
  // .local/share and 0x28 to HOME itself. Numbers without a mapping, such as 1, 0x26 and -1, give
  // an empty string.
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
    // A relative XDG_CONFIG_HOME is ignored and the default under HOME is used, and XDG_DATA_HOME
    // loses its trailing slash.
    EXPECT_EQ(GetSpecialFolder(0x1A), home + "/.config");
    EXPECT_EQ(GetSpecialFolder(0x1C), Folder / "data");
  }
  ScopedEnv noHome("HOME", nullptr);
  // Without HOME the folders derived from it are empty, while 0x1A still comes from
  // XDG_CONFIG_HOME.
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
  // $HOME is expanded and a trailing slash is dropped, so "$HOME/" gives home itself. The unquoted
  // relative value is ignored, leaving the default Videos. Blanks around the line and the '=' are
  // allowed, and escaped quotes are unescaped. The later of two lines for one folder wins, and
  // commented lines count for nothing.
  const std::pair<int, std::string> folders[] = {
      {0, home + "/Schreibtisch"}, {5, "/data/docs"},    {13, home},
      {14, home + "/Videos"},      {0x27, home + "/My \"Pics\""}, {0x15, home + "/T2"},
  };
  for (const auto& [number, path] : folders) EXPECT_EQ(GetSpecialFolder(number), path) << number;
}

class FileTypes : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(Folder.Path.empty()); }

  // Splits PATH at ':' and looks for an executable with that name in each non-empty folder.
  static bool OnPath(const std::string& program) {
    const char* path = getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
      if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
  }
  static bool HaveTools() { return OnPath("update-mime-database") && OnPath("update-desktop-database"); }

  // Every file below the folder with its bytes (a link with its target), to see what a call wrote.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    // Only links and regular files are recorded, so folders, even empty ones, do not show.
    for (const auto& entry : fs::recursive_directory_iterator(Folder.Path)) {
      const std::string name = fs::relative(entry.path(), Folder.Path).string();
      // A link is recorded by its target and not followed, so a changed target shows as a
      // difference.
      if (entry.is_symlink()) {
        files[name] = "-> " + fs::read_symlink(entry.path()).string();
      } else if (entry.is_regular_file()) {
        files[name] = Folder.Read(name);
      }
    }
    return files;
  }

  // The lines of a file that begin with prefix.
  std::vector<std::string> Lines(const std::string& name, const std::string& prefix) const {
    std::stringstream text(Folder.Read(name));
    std::vector<std::string> found;
    std::string line;
    while (std::getline(text, line)) {
      // compare over prefix.size() characters is a starts-with test; a shorter line fails it.
      if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    }
    return found;
  }

  TempFolder Folder;
  ScopedEnv Data{"XDG_DATA_HOME", (Folder / "data").c_str()};
  ScopedEnv Config{"XDG_CONFIG_HOME", (Folder / "config").c_str()};
  ScopedEnv DataDirs{"XDG_DATA_DIRS", (Folder / "system").c_str()};
};

// RegisterFileType names its files after the lower-cased extension followed by "_auto_file".
const std::string RpyPackage = "data/mime/packages/rpy_auto_file.xml";
const std::string RpyEntry = "data/applications/rpy_auto_file.desktop";

TEST_F(FileTypes, RegistersWithTheDesktopOnceUnlessOverwritten) {
  if (!HaveTools()) GTEST_SKIP() << "update-mime-database or update-desktop-database is missing";
  ASSERT_TRUE(RegisterFileType("rpy", "Replay", "/opt/game/play", false));
  EXPECT_EQ(Folder.Read(RpyPackage),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"application/x-rpy_auto_file\">\n"
            "    <comment>Replay</comment>\n"
            "    <glob pattern=\"*.rpy\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n");
  EXPECT_EQ(Folder.Read(RpyEntry),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Replay\n"
            "Exec=/opt/game/play %f\n"
            "MimeType=application/x-rpy_auto_file;\n"
            "NoDisplay=true\n");
  // The new type becomes its own default in mimeapps.list.
  EXPECT_EQ(Folder.Read("config/mimeapps.list"),
            "[Default Applications]\napplication/x-rpy_auto_file=rpy_auto_file.desktop\n");
  // The desktop's caches were rebuilt before the call returned.
  EXPECT_EQ(Lines("data/mime/globs2", "50:application/x-rpy_auto_file:"),
            std::vector<std::string>{"50:application/x-rpy_auto_file:*.rpy"});
  EXPECT_EQ(Lines("data/applications/mimeinfo.cache", "application/x-rpy_auto_file="),
            std::vector<std::string>{"application/x-rpy_auto_file=rpy_auto_file.desktop;"});

  const auto before = Files();
  // Once registered, the extension is known, so without overwrite both spellings fail and every
  // file stays as it was.
  EXPECT_FALSE(RegisterFileType("rpy", "Other", "/usr/bin/other", false));
  EXPECT_FALSE(RegisterFileType("RPY", "Other", "/usr/bin/other", false));
  EXPECT_EQ(Files(), before);

  // With overwrite the same files are rewritten: the XML comment, Name and Exec change while
  // mimeapps.list stays, and the unchanged file count shows that "RPY" reused the lower-case
  // names.
  ASSERT_TRUE(RegisterFileType("RPY", "Other", "/usr/bin/other", true));
  EXPECT_EQ(Lines(RpyPackage, "    <"),
            (std::vector<std::string>{"    <comment>Other</comment>", "    <glob pattern=\"*.rpy\"/>"}));
  EXPECT_EQ(Lines(RpyEntry, "Name="), std::vector<std::string>{"Name=Other"});
  EXPECT_EQ(Lines(RpyEntry, "Exec="), std::vector<std::string>{"Exec=/usr/bin/other %f"});
  EXPECT_EQ(Folder.Read("config/mimeapps.list"), before.at("config/mimeapps.list"));
  EXPECT_EQ(Files().size(), before.size()) << "one registration, whatever the case of the extension";
}

TEST_F(FileTypes, AnExtensionTheDesktopKnowsIsTakenOverOnlyWhenOverwriting) {
  if (!HaveTools()) GTEST_SKIP() << "update-mime-database or update-desktop-database is missing";
  // A system package claims *.Rpy for another type, and update-mime-database builds that folder's
  // database so the lookup sees the claim.
  Folder.Write("system/mime/packages/replay.xml",
               "<?xml version=\"1.0\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"text/x-replay\"><glob pattern=\"*.Rpy\"/></mime-type>\n"
               "</mime-info>\n");
  ASSERT_EQ(std::system(("update-mime-database " + (Folder / "system/mime") + " >/dev/null 2>&1").c_str()), 0);
  // The user's mimeapps.list already names a default for that type, with blanks around '='.
  Folder.Write("config/mimeapps.list",
               "[Added Associations]\n"
               "text/x-replay=viewer.desktop;\n"
               "\n"
               "[Default Applications]\n"
               "# chosen by hand\n"
               "text/plain=editor.desktop\n"
               "text/x-replay = viewer.desktop\n"
               "\n"
               "[Removed Associations]\n");
  const auto before = Files();
  // The extension belongs to another type, so without overwrite the call refuses and writes
  // nothing.
  EXPECT_FALSE(RegisterFileType("rpy", "Replay", "/opt/game/play", false));
  EXPECT_EQ(Files(), before);

  ASSERT_TRUE(RegisterFileType("rpy", "Replay", "/opt/game/play", true));
  // Overwriting adds the other type to the entry's MimeType list.
  EXPECT_EQ(Lines(RpyEntry, "MimeType="),
            std::vector<std::string>{"MimeType=application/x-rpy_auto_file;text/x-replay;"});
  // The existing default is rewritten in place without the blanks, the new type goes at the end of
  // its section before the blank line, and the comment and the other sections are kept.
  EXPECT_EQ(Folder.Read("config/mimeapps.list"),
            "[Added Associations]\n"
            "text/x-replay=viewer.desktop;\n"
            "\n"
            "[Default Applications]\n"
            "# chosen by hand\n"
            "text/plain=editor.desktop\n"
            "text/x-replay=rpy_auto_file.desktop\n"
            "application/x-rpy_auto_file=rpy_auto_file.desktop\n"
            "\n"
            "[Removed Associations]\n");
  EXPECT_EQ(Lines("data/applications/mimeinfo.cache", "text/x-replay="),
            std::vector<std::string>{"text/x-replay=rpy_auto_file.desktop;"});
}

TEST_F(FileTypes, AnyDatabaseOrOwnPackageMakesTheExtensionKnown) {
  // Each source alone makes the extension known, whatever the case of its glob: a system globs2
  // line even with a flag after it, a globs line, the user's own globs2, or this registration's
  // own package file with any content.
  const std::pair<std::string, std::string> known[] = {
      {"system/mime/globs2", "# glob v2\n50:text/plain:*.txt\n50:text/x-replay:*.RPY:cs\n"},
      {"system/mime/globs", "text/x-replay:*.rPy\n"},
      {"data/mime/globs2", "80:text/x-replay:*.rpy\n"},
      {"data/mime/packages/rpy_auto_file.xml", "left by an earlier registration"},
  };
  for (const auto& [name, text] : known) {
    TempFolder folder;
    ScopedEnv data("XDG_DATA_HOME", (folder / "data").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", (folder / "config").c_str());
    ScopedEnv dirs("XDG_DATA_DIRS", (folder / "system").c_str());
    // With PATH on an empty folder the update tools are not found.
    ScopedEnv noTools("PATH", (folder / "bin").c_str());
    folder.Write(name, text);
    EXPECT_FALSE(RegisterFileType("rpy", "Replay", "/opt/game/play", false)) << name;
    EXPECT_FALSE(fs::exists(folder / "config/mimeapps.list")) << name;
    ASSERT_TRUE(RegisterFileType("rpy", "Replay", "/opt/game/play", true)) << name;
    // Only a glob of another type adds a default for that type; the own package adds none.
    const bool other = name.find("packages") == std::string::npos;
    EXPECT_EQ(folder.Read("config/mimeapps.list"),
              "[Default Applications]\napplication/x-rpy_auto_file=rpy_auto_file.desktop\n" +
                  std::string(other ? "text/x-replay=rpy_auto_file.desktop\n" : ""))
        << name;
  }
  // Another extension's glob, or a glob that merely ends the same way, is no claim on this one.
  Folder.Write("system/mime/globs2", "50:text/x-other:*.rpyx\n50:text/x-other:*.x.rpy\n50:text/x-other:rpy\n");
  // This call runs in the fixture's folder and with the fixture's PATH.
  EXPECT_TRUE(RegisterFileType("rpy", "Replay", "/opt/game/play", false));
}

TEST_F(FileTypes, UnusableNamesWriteNothing) {
  // Refused are an empty extension, blanks, separators, line breaks, wildcards, non-ASCII bytes,
  // an empty program, and a relative program path that contains a folder.
  const std::pair<std::string, std::string> refused[] = {
      {"", "/opt/game/play"},       {"r py", "/opt/game/play"}, {"r/py", "/opt/game/play"},
      {"r\npy", "/opt/game/play"},  {"*", "/opt/game/play"},    {"rp?", "/opt/game/play"},
      {"r\xc3\xa9", "/opt/game/play"}, {"rpy", ""},             {"rpy", "bin/play"},
  };
  for (const auto& [extension, program] : refused) {
    EXPECT_FALSE(RegisterFileType(extension, "Replay", program, true)) << extension << " " << program;
  }
  {
    ScopedEnv noData("XDG_DATA_HOME", nullptr);
    ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
    ScopedEnv noHome("HOME", nullptr);
    // With no data, config or home folder there is nowhere to write.
    EXPECT_FALSE(RegisterFileType("rpy", "Replay", "/opt/game/play", true));
  }
  // None of the refused calls left a file.
  EXPECT_TRUE(Files().empty());
  // A name without a folder is looked up on PATH; the rest of the allowed characters make names too.
  ScopedEnv noTools("PATH", (Folder / "bin").c_str());
  // Dots, dashes, underscores and plus signs are allowed in the extension, which the file names
  // use in lower case; a bare program name goes into Exec as it is.
  EXPECT_TRUE(RegisterFileType("Tar.Gz-x_1+", "Replay", "play", false));
  EXPECT_EQ(Lines("data/applications/tar.gz-x_1+_auto_file.desktop", "Exec="),
            std::vector<std::string>{"Exec=play %f"});
  EXPECT_TRUE(fs::exists(Folder / "data/mime/packages/tar.gz-x_1+_auto_file.xml"));
}

TEST_F(FileTypes, DescriptionAndProgramCannotAddLines) {
  ScopedEnv noTools("PATH", (Folder / "bin").c_str());
  // The description tries to end its line and add a key, and the program tries to add a section;
  // both also carry characters the formats must escape.
  const std::string description = " Re\nNoDisplay=false\r<&> \"'\t\\";
  const std::string program = "/opt/my game/$HOME/`x`/100%/a\"b\\c\n[Default Applications]";
  ASSERT_TRUE(RegisterFileType("rpy", description, program, false));
  // In Name a leading blank becomes \s and the newline, CR, tab and backslash are escaped, so the
  // text stays on one line. Exec is quoted: '$', '`', '"' and '\\' get a backslash, every
  // backslash is then doubled, and '%' becomes "%%".
  EXPECT_EQ(Folder.Read(RpyEntry),
            "[Desktop Entry]\n"
            "Type=Application\n"
            R"(Name=\sRe\nNoDisplay=false\r<&> "'\t\\)" "\n"
            R"(Exec="/opt/my game/\\$HOME/\\`x\\`/100%%/a\\"b\\\\c\n[Default Applications]" %f)" "\n"
            "MimeType=application/x-rpy_auto_file;\n"
            "NoDisplay=true\n");
  // The XML comment writes markup characters as entities and the newline, CR and tab as character
  // references, while the backslash and the blanks stay.
  EXPECT_EQ(Lines(RpyPackage, "    <comment>"),
            std::vector<std::string>{"    <comment> Re&#10;NoDisplay=false&#13;&lt;&amp;&gt; &quot;&apos;&#9;\\"
                                     "</comment>"});
  EXPECT_EQ(Folder.Read("config/mimeapps.list"),
            "[Default Applications]\napplication/x-rpy_auto_file=rpy_auto_file.desktop\n");
}

TEST_F(FileTypes, TextTheDesktopCannotReadIsRefusedWritingNothing) {
  {
    ScopedEnv noTools("PATH", (Folder / "bin").c_str());
    // Not UTF-8 (Shift_JIS, a lone byte, overlong forms, a surrogate, past U+10FFFF, cut short), or a
    // control character that neither XML 1.0 nor the Desktop Entry rules allow.
    const std::string neither[] = {
        "\x83\x51\x81\x5B\x83\x80", "a\x82", "\xC0\xAF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF", "\xED\xA0\x80",
        "\xF4\x90\x80\x80", "\xE2\x82", "\x80", "\xC3(", "a\x01", "\x1B[31m", std::string("a\0b", 3),
    };
    // Each text is tried both as the description and inside the program path, with overwrite, and
    // is refused each time.
    for (const std::string& text : neither) {
      EXPECT_FALSE(RegisterFileType("rpy", text, "/opt/game/play", true)) << testing::PrintToString(text);
      EXPECT_FALSE(RegisterFileType("rpy", "Replay", "/opt/" + text, true)) << testing::PrintToString(text);
    }
    // A description goes into the package, which cannot hold U+FFFE or U+FFFF; the program into Exec, a
    // string value, which cannot hold DEL.
    EXPECT_FALSE(RegisterFileType("rpy", "a\xEF\xBF\xBE", "/opt/game/play", true));
    EXPECT_FALSE(RegisterFileType("rpy", "a\xEF\xBF\xBF", "/opt/game/play", true));
    EXPECT_FALSE(RegisterFileType("rpy", "Replay", "/opt/a\x7F", true));
    // No refused call left a file behind.
    EXPECT_TRUE(Files().empty());
  }

  // What each file can carry goes through as it is, and the desktop takes it.
  const std::string description = "Caf\xC3\xA9 \xF0\x9F\x98\x80 \xC2\x85\x7F \xEF\xBF\xBD \xF4\x8F\xBF\xBF";
  // The program carries the two sequences refused above for a description, which Exec can hold.
  const std::string program = "/opt/\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0/\xC2\x85\xEF\xBF\xBE\xEF\xBF\xBF";
  ASSERT_TRUE(RegisterFileType("rpy", description, program, false));
  EXPECT_EQ(Lines(RpyPackage, "    <comment>"), std::vector<std::string>{"    <comment>" + description + "</comment>"});
  EXPECT_EQ(Lines(RpyEntry, "Name="), std::vector<std::string>{"Name=" + description});
  EXPECT_EQ(Lines(RpyEntry, "Exec="), std::vector<std::string>{"Exec=" + program + " %f"});
  // When the tools are present, the MIME cache must have been built from these files.
  if (HaveTools()) {
    EXPECT_EQ(Lines("data/mime/globs2", "50:application/x-rpy_auto_file:"),
              std::vector<std::string>{"50:application/x-rpy_auto_file:*.rpy"});
  }
}

TEST_F(FileTypes, AMimeappsListKeptAsALinkStaysOneAndItsFileGetsTheDefault) {
  ScopedEnv noTools("PATH", (Folder / "bin").c_str());
  Folder.Write("dotfiles/mimeapps.list", "[Default Applications]\ntext/plain=editor.desktop\n");
  fs::create_directories(Folder / "config");
  // The relative target leads from config to the dotfiles folder.
  fs::create_symlink("../dotfiles/mimeapps.list", Folder / "config/mimeapps.list");
  ASSERT_TRUE(RegisterFileType("rpy", "Replay", "/opt/game/play", false));
  ASSERT_TRUE(fs::is_symlink(Folder / "config/mimeapps.list"));
  EXPECT_EQ(fs::read_symlink(Folder / "config/mimeapps.list"), "../dotfiles/mimeapps.list");
  // The default goes into the link's target file, and the link itself stays a link.
  EXPECT_EQ(Folder.Read("dotfiles/mimeapps.list"),
            "[Default Applications]\ntext/plain=editor.desktop\n"
            "application/x-rpy_auto_file=rpy_auto_file.desktop\n");
  // A single file in dotfiles means nothing temporary was left next to the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder / "dotfiles"), fs::directory_iterator()), 1);
}

TEST_F(FileTypes, StopsAtTheFirstFileItCannotWriteAndStillRebuildsTheCaches) {
  if (!HaveTools()) GTEST_SKIP() << "update-mime-database or update-desktop-database is missing";
  // A plain file where the applications folder belongs makes the desktop entry impossible to
  // write.
  Folder.Write("data/applications", "a file where the folder should be");
  EXPECT_FALSE(RegisterFileType("rpy", "Replay", "/opt/game/play", false));
  // The package is written before the entry, and mimeapps.list, which comes after the entry, is
  // never reached.
  EXPECT_TRUE(fs::exists(Folder / RpyPackage));
  EXPECT_FALSE(fs::exists(Folder / "config/mimeapps.list"));
  // The MIME cache is rebuilt even though the call failed.
  EXPECT_EQ(Lines("data/mime/globs2", "50:application/x-rpy_auto_file:"),
            std::vector<std::string>{"50:application/x-rpy_auto_file:*.rpy"});

  // A mimeapps.list that cannot be read is not written over as if it were empty.
  fs::remove(Folder / "data/applications");
  fs::create_directories(Folder / "config");
  // A link to itself cannot be read, which must fail the call rather than be taken for an empty
  // file.
  fs::create_symlink("mimeapps.list", Folder / "config/mimeapps.list");
  EXPECT_FALSE(RegisterFileType("rpy", "Replay", "/opt/game/play", true));
  EXPECT_TRUE(fs::exists(Folder / RpyEntry));
  EXPECT_TRUE(fs::is_symlink(Folder / "config/mimeapps.list"));
  // The desktop cache is still rebuilt after this failure.
  EXPECT_EQ(Lines("data/applications/mimeinfo.cache", "application/x-rpy_auto_file="),
            std::vector<std::string>{"application/x-rpy_auto_file=rpy_auto_file.desktop;"});
}
