// SIGTERM and SIGINT end the game while its fatal start-up box is up, as their default actions would, and
// take the box with it. The real program runs under an X server of the test's own (the box needs X core
// fonts); without Xvfb the test is skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/headless/headless.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string FindOnPath(const std::string& program) {
  std::istringstream path(getenv("PATH") ? getenv("PATH") : "");
  for (std::string dir; std::getline(path, dir, ':');) {
    const fs::path candidate = fs::path(dir) / program;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

struct ProcessInfo {
  char State = 0;
  pid_t Parent = 0;
};

// pid (comm) state ppid ...: comm may hold spaces, so read after its closing parenthesis.
bool ReadProcess(pid_t pid, ProcessInfo* info) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(line.substr(close + 1));
  return static_cast<bool>(rest >> info->State >> info->Parent);
}

std::string Command(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// Every process in the table, ended or not, whose parent is `pid`.
std::vector<pid_t> ProcessesOf(pid_t pid) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    ProcessInfo info;
    if (ReadProcess(std::stoi(name), &info) && info.Parent == pid) {
      found.push_back(std::stoi(name));
    }
  }
  return found;
}

// Starts a program with stdout and stderr on /dev/null, and, when `fd` is given, `fd` as its descriptor 3.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int fd = -1) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (fd >= 0) posix_spawn_file_actions_adddup2(&actions, fd, 3);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

std::vector<std::string> Environment() {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  return environment;
}

// An X server of the test's own on a display it chooses itself, stopped again with this object.
class XServer {
 public:
  explicit XServer(const std::string& program) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    Pid = Spawn({program, "-displayfd", "3", "-nolisten", "tcp"}, Environment(), fds[1]);
    close(fds[1]);
    // The server writes its display number once it accepts clients; a loaded machine may take a while.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (Pid > 0 && poll(&ready, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (c == '\n' && !number.empty()) Display = ":" + number;
  }
  ~XServer() {
    if (Pid <= 0) return;
    kill(Pid, SIGTERM);
    while (waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  std::string Display;  // empty when the server did not start

 private:
  pid_t Pid = -1;
};

// The game and its box, killed should a check stop the test before they end.
struct GameProcesses {
  pid_t Game = -1;
  pid_t Box = -1;
  ~GameProcesses() {
    if (Game <= 0) return;
    if (Box > 0) kill(Box, SIGKILL);
    kill(Game, SIGKILL);
    waitpid(Game, nullptr, 0);
  }
};

class MessageBoxSignals : public testing::TestWithParam<int> {};

TEST_P(MessageBoxSignals, EndTheGameAndItsBox) {
  const std::string xvfb = FindOnPath("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  const std::string program = GetProgramFolder() + "vurna";
  ASSERT_TRUE(fs::exists(program));
  XServer server(xvfb);
  ASSERT_FALSE(server.Display.empty()) << "Xvfb did not start";

  std::vector<std::string> environment;
  for (const std::string& variable : Environment()) {
    if (!variable.starts_with("SDL_VIDEODRIVER=") && !variable.starts_with("DISPLAY=")) environment.push_back(variable);
  }
  environment.push_back("DISPLAY=" + server.Display);
  GameProcesses processes;
  // A window the system refuses: the game shows its fatal box.
  processes.Game = Spawn({program, "-w", "999999"}, environment);
  ASSERT_GT(processes.Game, 0);

  // The box is up once SDL's process that shows it runs: a fork of the game (a start-up helper would run a
  // program of its own) that lasts.
  const auto startDeadline = std::chrono::steady_clock::now() + 60s;
  auto seen = startDeadline;
  int status = 0;
  for (;;) {
    ASSERT_EQ(waitpid(processes.Game, &status, WNOHANG), 0) << "the game ended before its box showed";
    const std::vector<pid_t> children = ProcessesOf(processes.Game);
    const auto now = std::chrono::steady_clock::now();
    if (children.size() == 1 && Command(children[0]) == "vurna") {
      if (children[0] != processes.Box) {
        processes.Box = children[0];
        seen = now;
      } else if (now - seen > 300ms) {
        break;
      }
    }
    ASSERT_LT(now, startDeadline) << "no box showed";
    std::this_thread::sleep_for(20ms);
  }

  const int which = GetParam();
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(processes.Game, which), 0);
  // Ended: the game reaped, the box gone or a zombie its new parent has yet to reap.
  pid_t ended = 0;
  ProcessInfo box;
  auto boxRuns = [&] { return ReadProcess(processes.Box, &box) && box.State != 'Z'; };
  while ((ended == 0 || boxRuns()) && std::chrono::steady_clock::now() < sent + 10s) {
    if (ended == 0) ended = waitpid(processes.Game, &status, WNOHANG);
    std::this_thread::sleep_for(5ms);
  }
  const auto took = std::chrono::steady_clock::now() - sent;
  ASSERT_EQ(ended, processes.Game) << "the game did not end";
  processes.Game = -1;
  EXPECT_FALSE(boxRuns()) << "the box is left";
  // It ends within tens of milliseconds; the margin is for a machine busy with other tests (1.6 s seen with
  // the whole suite running beside it). Before, it did not end at all.
  EXPECT_LT(took, 5s);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), which);
}

INSTANTIATE_TEST_SUITE_P(Signals, MessageBoxSignals, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
