// Opening a document: the desktop's handler starts, the game does not wait for it, and nothing of it
// lingers once it ends.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "game_process.h"
#include "platform/system.h"

namespace fs = std::filesystem;

namespace {

// Children of this process still in the process table, ended or not.
int CountChildren() { return static_cast<int>(ProcessesOf(getpid()).size()); }

TEST(Shell, HandlerStartsAndLeavesNoZombie) {
  std::string pattern = (fs::temp_directory_path() / "shellXXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern + "/";
  // A stand-in handler on PATH that notes its argument and ends at once.
  {
    std::ofstream script(dir + "xdg-open");
    script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << dir << "opened\"\n";
  }
  fs::permissions(dir + "xdg-open", fs::perms::owner_all);
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (dir + ":" + path).c_str(), 1);
  const int before = CountChildren();

  const bool started = ShellExecuteOpen("-help.html");
  setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(started);
  const auto deadline = std::chrono::steady_clock::now() + HangLimit();
  while ((!fs::exists(dir + "opened") || CountChildren() > before) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream opened(dir + "opened");
  std::string argument;
  std::getline(opened, argument);
  // A name that starts like an option is passed as a path.
  EXPECT_EQ(argument, "./-help.html");
  EXPECT_EQ(CountChildren(), before);
  fs::remove_all(dir);
}

}  // namespace
