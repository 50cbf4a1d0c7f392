// SIGTERM and SIGINT end the game while its fatal start-up box is up, as their default actions would, and
// take the box with it; one the game was started ignoring stays ignored. The real program runs under an X
// server of the test's own (the box needs X core fonts); without Xvfb the tests are skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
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
// SIGTERM and SIGINT start at their default actions, but `ignored`, which starts ignored as a shell's
// background job starts with SIGINT.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int fd = -1,
            int ignored = 0) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    // Only calls that are safe after a fork until the exec.
    dup2(null, 1);
    dup2(null, 2);
    if (fd == 3) {
      fcntl(fd, F_SETFD, 0);
    } else if (fd >= 0) {
      dup2(fd, 3);
    }
    for (const int end : {SIGTERM, SIGINT}) sigaction(end, end == ignored ? &ignore : &byDefault, nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(null);
  return pid;
}

// SigIgn in the process's status: the ignored signals as a hex mask, bit n - 1 for signal n.
bool Ignores(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigIgn:")) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  }
  return false;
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

// The game under an X server of the test's own, started with a window the system refuses: it shows its
// fatal box.
class GameWithBox : public testing::Test {
 protected:
  void SetUp() override {
    const std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    Server = std::make_unique<XServer>(xvfb);
    ASSERT_FALSE(Server->Display.empty()) << "Xvfb did not start";
  }

  // Returns once the box is up.
  void StartWithBox(int ignored = 0) {
    const std::string program = GetProgramFolder() + "vurna";
    ASSERT_TRUE(fs::exists(program));
    std::vector<std::string> environment;
    for (const std::string& variable : Environment()) {
      if (!variable.starts_with("SDL_VIDEODRIVER=") && !variable.starts_with("DISPLAY=")) {
        environment.push_back(variable);
      }
    }
    environment.push_back("DISPLAY=" + Server->Display);
    Processes.Game = Spawn({program, "-w", "999999"}, environment, -1, ignored);
    ASSERT_GT(Processes.Game, 0);

    // The box is up once SDL's process that shows it runs: a fork of the game (a start-up helper would run
    // a program of its own) that lasts.
    const auto startDeadline = std::chrono::steady_clock::now() + 60s;
    auto seen = startDeadline;
    int status = 0;
    for (;;) {
      ASSERT_EQ(waitpid(Processes.Game, &status, WNOHANG), 0) << "the game ended before its box showed";
      const std::vector<pid_t> children = ProcessesOf(Processes.Game);
      const auto now = std::chrono::steady_clock::now();
      if (children.size() == 1 && Command(children[0]) == "vurna") {
        if (children[0] != Processes.Box) {
          Processes.Box = children[0];
          seen = now;
        } else if (now - seen > 300ms) {
          break;
        }
      }
      ASSERT_LT(now, startDeadline) << "no box showed";
      std::this_thread::sleep_for(20ms);
    }
  }

  // Sends `signal` and expects it to end the game, by that signal, and the box with it.
  void ExpectEndedBy(int signal) {
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(Processes.Game, signal), 0);
    // Ended: the game reaped, the box gone or a zombie its new parent has yet to reap.
    pid_t ended = 0;
    int status = 0;
    ProcessInfo box;
    auto boxRuns = [&] { return ReadProcess(Processes.Box, &box) && box.State != 'Z'; };
    while ((ended == 0 || boxRuns()) && std::chrono::steady_clock::now() < sent + 10s) {
      if (ended == 0) ended = waitpid(Processes.Game, &status, WNOHANG);
      std::this_thread::sleep_for(5ms);
    }
    const auto took = std::chrono::steady_clock::now() - sent;
    ASSERT_EQ(ended, Processes.Game) << "the game did not end";
    Processes.Game = -1;
    EXPECT_FALSE(boxRuns()) << "the box is left";
    // It ends within tens of milliseconds; the margin is for a machine busy with other tests (1.6 s seen
    // with the whole suite running beside it). Before, it did not end at all.
    EXPECT_LT(took, 5s);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal) << "ended by SIG" << sigabbrev_np(WTERMSIG(status));
  }

  std::unique_ptr<XServer> Server;
  GameProcesses Processes;  // stopped before the server
};

class MessageBoxSignals : public GameWithBox, public testing::WithParamInterface<int> {};

TEST_P(MessageBoxSignals, EndTheGameAndItsBox) {
  ASSERT_NO_FATAL_FAILURE(StartWithBox());
  ExpectEndedBy(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, MessageBoxSignals, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// A background job of a shell runs with SIGINT ignored: the box leaves it so, and SIGTERM still ends the game.
using MessageBoxIgnoredSignals = GameWithBox;

TEST_F(MessageBoxIgnoredSignals, SigintLeftIgnoredWhileSigtermEnds) {
  ASSERT_NO_FATAL_FAILURE(StartWithBox(SIGINT));
  ASSERT_TRUE(Ignores(Processes.Game, SIGINT));
  ASSERT_EQ(kill(Processes.Game, SIGINT), 0);
  // Had the box taken it, the game would end by it: pending together with SIGTERM, SIGINT is taken first.
  ExpectEndedBy(SIGTERM);
}

}  // namespace
