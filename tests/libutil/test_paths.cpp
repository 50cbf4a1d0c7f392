/*
 * Tests the path helpers: splitting a path into folder and name, finding the program's own folder,
 * and FileExists on files, folders and wildcard names. Both '/' and '\\' separate, except a
 * backslash that is the second byte of a two-byte character, as in Hyo.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "libutil/util.h"
#include "tests/libutil/test_folder.h"

namespace {

const std::string Hyo = "\x95\x5C";  // 表, whose second byte is a backslash

}  // namespace

TEST(Paths, SplitAtTheLastSeparatorThatIsNoSecondByte) {
  struct Case {
    std::string path, directory, name;
  };
  // Hyo's second byte is no separator, so "C:\\" + Hyo splits after "C:\\". Otherwise whichever
  // separator comes last decides. A trailing separator gives an empty name, and an empty path
  // gives two empty parts.
  const Case cases[] = {
      {"C:\\game\\a.png", "C:\\game\\", "a.png"},
      {"a.png", "", "a.png"},
      {"C:\\" + Hyo, "C:\\", Hyo},
      {"C:\\game\\", "C:\\game\\", ""},
      {"/usr/lib/x.so", "/usr/lib/", "x.so"},
      {"files/DAT\\TX_0000", "files/DAT\\", "TX_0000"},
      {"dir\\sub/f", "dir\\sub/", "f"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPathDirectory(c.path), c.directory) << c.path;
    EXPECT_EQ(GetFileNamePart(c.path), c.name) << c.path;
  }
}

TEST(Paths, ModuleDirectoryIsTheProgramsFolderWithItsSeparator) {
  const std::string directory = GetModuleDirectory();
  ASSERT_FALSE(directory.empty());
  EXPECT_EQ(directory.back(), '/');
  // Splitting a folder that already ends with its separator gives it back unchanged.
  EXPECT_EQ(GetPathDirectory(directory), directory);
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  // equivalent compares the folders themselves, so the check holds even when the two spellings
  // differ.
  EXPECT_TRUE(std::filesystem::equivalent(directory, exe.parent_path()));
}

TEST(Paths, FileExistsForFilesFoldersAndMatchingPatterns) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path.empty());
  folder.Write("files/DAT/TX_0000", "x");
  folder.Write("files/DAT/Rect", "x");
  folder.Write("a b; c.txt", "x");
  std::filesystem::create_directories(folder / "empty");

  struct Case {
    const char* path;  // below the folder
    bool exists;
  };
  // Plain paths may use '\\' and any case. '*' and '?' must match the whole last part, ignoring
  // case, so "*ec*" finds Rect, "TX_?" is too short for any name, and the empty folder matches no
  // pattern.
  const Case cases[] = {
      {"files/DAT/TX_0000", true},
      {"FILES\\dat\\tx_0000", true},  // a game path, resolved as the game's files are
      {"files\\DAT", true},
      {"files\\DAT\\", true},
      {"empty", true},
      {"a b; c.txt", true},
      {"files\\DAT\\TX_9999", false},
      {"nothing\\TX_0000", false},
      {"files\\DAT\\TX_*", true},
      {"files\\DAT\\tx_00?0", true},  // patterns ignore case as the file search does
      {"files\\DAT\\*ec*", true},
      {"files\\DAT\\*.png", false},
      {"files\\DAT\\TX_?", false},
      {"empty\\*.txt", false},
      {"*.txt", true},
      {"fil*\\DAT\\TX_0000", false},  // wildcards only in the last part
  };
  for (const Case& c : cases) EXPECT_EQ(FileExists(folder / c.path), c.exists) << c.path;
  // An empty path never exists.
  EXPECT_FALSE(FileExists(""));
}
