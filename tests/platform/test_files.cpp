#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"

namespace fs = std::filesystem;

class ResolvePathTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "resolveXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern + "/";
    for (const char* file : {"files/DAT/TX_0000", "files/DAT/tx_0000", "files/DAT/Rect", "files/FONT/fontnumber.png",
                             "Vurna.dat"}) {
      fs::create_directories(fs::path(root + file).parent_path());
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
  const std::string name = fs::path(root.substr(0, root.size() - 1)).filename().string();
  EXPECT_EQ(ResolvePath(root + "..\\" + name + "\\files\\dat\\rect"), root + "files/DAT/Rect");
  EXPECT_EQ(ResolvePath("\\"), "/");
  EXPECT_EQ(ResolvePath("/..\\.."), "/");
  EXPECT_EQ(ResolvePath(""), "");
}

TEST(ExeDirectory, IsTheProgramFolderWithATrailingSlashAndCanBeMoved) {
  const std::string own = GetExeDirectory();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own.back(), '/');
  EXPECT_TRUE(fs::exists(own + fs::path(fs::read_symlink("/proc/self/exe")).filename().string()));

  SetExeDirectory("/somewhere/else");
  EXPECT_EQ(GetExeDirectory(), "/somewhere/else/");
  SetExeDirectory("");
  EXPECT_EQ(GetExeDirectory(), "./") << "the current folder, not the root";
  SetExeDirectory(own);
  EXPECT_EQ(GetExeDirectory(), own);
}
