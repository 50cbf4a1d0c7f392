/*
 * Tests path resolution, the program folder setting and writing files through symbolic links.
 * ResolvePathTest builds a temporary tree holding names that differ only in case, then maps
 * Windows-style paths onto it; TearDown removes the tree. The ExeDirectory test changes what
 * GetExeDirectory returns and sets the original value back last. The ReplaceFile test writes
 * through several kinds of link, then checks the contents, the permissions, the links and that no
 * temporary file is left.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/replace_file.h"
#include "tests/libutil/test_folder.h"

namespace fs = std::filesystem;

class ResolvePathTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the six X's in place, so it needs the string's own writable buffer.
    std::string pattern = (fs::temp_directory_path() / "resolveXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The trailing slash lets each case append its path directly, as the game appends to the
    // program's folder.
    root = pattern + "/";
    // TX_0000 and tx_0000 both exist, so a case-insensitive match has two candidates and the
    // exact-name rule decides.
    for (const char* file : {"files/DAT/TX_0000", "files/DAT/tx_0000", "files/DAT/Rect", "files/FONT/fontnumber.png",
                             "Vurna.dat"}) {
      fs::create_directories(fs::path(root + file).parent_path());
      // The temporary stream is closed at the end of the statement, so each file exists before the
      // tests run.
      std::ofstream(root + file) << "x";
    }
  }
  void TearDown() override { fs::remove_all(root); }

  std::string root;
};

TEST_F(ResolvePathTest, MapsWindowsPathsNextToTheProgram) {
  struct Case {
    const char* path;    // appended to the program's folder, as the game builds its paths
    const char* result;  // relative to that folder
  };
  const Case cases[] = {
      {"files\\DAT\\Rect", "files/DAT/Rect"},
      {"FILES\\dat\\RECT", "files/DAT/Rect"},
      {"files\\\\DAT\\Rect", "files/DAT/Rect"},
      {"files/DAT\\Rect", "files/DAT/Rect"},
      {"\\vurna.dat", "Vurna.dat"},  // folder with its '/' and the file with a leading backslash
      {"files\\FONT\\..\\DAT\\.\\Rect", "files/DAT/Rect"},
      {"files\\font\\FontNumber.PNG", "files/FONT/fontnumber.png"},
      // The exact name wins over a case-insensitive one; among those, the smallest name.
      {"files\\DAT\\tx_0000", "files/DAT/tx_0000"},
      {"files\\DAT\\TX_0000", "files/DAT/TX_0000"},
      {"files\\DAT\\Tx_0000", "files/DAT/TX_0000"},
      // Missing: the folders found so far, the rest as given.
      {"files\\DAT\\TX_9999", "files/DAT/TX_9999"},
      {"FILES\\nothing\\Tx_0000", "files/nothing/Tx_0000"},
      {"files\\dat\\", "files/DAT/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolvePath(root + c.path), root + c.result) << c.path;
}

TEST_F(ResolvePathTest, ParentOfTheProgramFolderAndRoot) {
  // Dropping the trailing slash gives the folder's own name, for example "resolveAb12Cd", so that
  // ".." out of it and back in can be tested.
  const std::string name = fs::path(root.substr(0, root.size() - 1)).filename().string();
  EXPECT_EQ(ResolvePath(root + "..\\" + name + "\\files\\dat\\rect"), root + "files/DAT/Rect");
  EXPECT_EQ(ResolvePath("\\"), "/");
  // ".." above the root stays at the root.
  EXPECT_EQ(ResolvePath("/..\\.."), "/");
  EXPECT_EQ(ResolvePath(""), "");
}

TEST(ExeDirectory, IsTheProgramFolderWithATrailingSlashAndCanBeMoved) {
  const std::string own = GetExeDirectory();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own.back(), '/');
  // The folder must hold the running executable, whose name comes from the /proc/self/exe link.
  EXPECT_TRUE(fs::exists(own + fs::path(fs::read_symlink("/proc/self/exe")).filename().string()));

  SetExeDirectory("/somewhere/else");
  EXPECT_EQ(GetExeDirectory(), "/somewhere/else/");
  // An empty folder gives "./" and not "/".
  SetExeDirectory("");
  EXPECT_EQ(GetExeDirectory(), "./") << "the current folder, not the root";
  SetExeDirectory(own);
  EXPECT_EQ(GetExeDirectory(), own);
}

TEST(ReplaceFile, WritesThroughLinksToTheFileTheyNameAndKeepsTheLinks) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path.empty());
  folder.Write("dots/relative", "old");
  folder.Write("dots/absolute", "old");
  folder.Write("dots/sub/chained", "old");
  fs::create_directories(folder / "home");
  fs::permissions(folder / "dots/relative", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  struct Link {
    std::string Name;
    std::string Target;
  };
  // Links from home into dots; the second link of the chain counts from its own folder, dots.
  const Link links[] = {
      {"home/relative", "../dots/relative"}, {"home/absolute", folder / "dots/absolute"},
      {"home/chained", "../dots/link"},      {"dots/link", "sub/chained"},
      {"home/dangling", "../dots/dangling"}, {"home/loop", "loop2"},
      {"home/loop2", "loop"},
  };
  // create_symlink takes the target first, and a relative target counts from the link's own
  // folder.
  for (const Link& link : links) fs::create_symlink(link.Target, folder / link.Name);
  // Counts a folder's entries, so the test can see that no temporary file is left.
  const auto entries = [&](const char* name) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder / name)) ++count;
    return count;
  };

  const std::pair<const char*, const char*> written[] = {
      {"home/relative", "dots/relative"},
      {"home/absolute", "dots/absolute"},
      {"home/chained", "dots/sub/chained"},
      {"home/dangling", "dots/dangling"},
  };
  for (const auto& [link, file] : written) {
    EXPECT_TRUE(WriteFileReplacing(folder / link, std::string("new ") + link)) << link;
    EXPECT_EQ(folder.Read(file), std::string("new ") + link) << link;
  }
  EXPECT_EQ(fs::status(folder / "dots/relative").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A loop of links names no file, so the write fails.
  EXPECT_FALSE(WriteFileReplacing(folder / "home/loop", "new"));

  for (const Link& link : links) {
    ASSERT_TRUE(fs::is_symlink(folder / link.Name)) << link.Name;
    EXPECT_EQ(fs::read_symlink(folder / link.Name).string(), link.Target) << link.Name;
  }
  // Nothing but the links and their files: no temporary file left anywhere.
  EXPECT_EQ(entries("home"), 6u);
  // These are relative, absolute, link, sub and dangling, the last made by the write through its
  // link. dots/sub holds only chained.
  EXPECT_EQ(entries("dots"), 5u);
  EXPECT_EQ(entries("dots/sub"), 1u);
}
