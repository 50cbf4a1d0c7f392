// SIGTERM and SIGINT end the game while its fatal start-up box is up, as their default actions would, and
// take the box with it; one the game was started ignoring stays ignored. The box's process, a fork of the
// game, ends alone when its own connection is killed or its window destroyed. The real program runs under an
// X server of the test's own (the box needs X core fonts); without Xvfb the tests are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "game_process.h"
#include "tools/headless/headless.h"
#include "x_client.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// SigIgn in the process's status: the ignored signals as a hex mask, bit n - 1 for signal n.
bool Ignores(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigIgn:")) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  }
  return false;
}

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

// The game under an X server of the test's own, started with a window the system refuses, or with a window
// whose graphics device it refuses: it shows its fatal box.
class GameWithBox : public XServerTest {
 protected:
  // Returns once the box is up.
  void StartWithBox(const SpawnOptions& options = {}, bool withWindow = false) {
    const std::string program = GetProgramFolder() + "vurna";
    ASSERT_TRUE(fs::exists(program));
    std::vector<std::string> environment;
    for (const std::string& variable : Environment()) {
      if (!variable.starts_with("SDL_VIDEODRIVER=") && !variable.starts_with("DISPLAY=")) {
        environment.push_back(variable);
      }
    }
    environment.push_back("DISPLAY=" + Server->Display);
    std::vector<std::string> arguments = {program, "-w", "999999"};
    if (withWindow) {
      // The window opens, but no OpenGL 3.3 context can be made for it.
      environment.push_back("MESA_GL_VERSION_OVERRIDE=2.1");
      arguments.resize(1);
    }
    Processes.Game = Spawn(arguments, environment, options);
    ASSERT_GT(Processes.Game, 0);

    // The box is up once SDL's process that shows it runs: a fork of the game (a start-up helper would run
    // a program of its own) that lasts.
    const auto startDeadline = std::chrono::steady_clock::now() + HangLimit();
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
      ASSERT_LT(now, startDeadline) << "no box showed\n" << DescribeHang(Processes.Game);
      std::this_thread::sleep_for(20ms);
    }
  }

  // Sends `signal` and expects it to end the game, by that signal, and the box with it. It ends within tens
  // of milliseconds, seconds on a busy machine (printed); before, it did not end at all.
  void ExpectEndedBy(int signal) {
    const auto sent = std::chrono::steady_clock::now();
    const auto deadline = sent + HangLimit();
    ASSERT_EQ(kill(Processes.Game, signal), 0);
    // Ended: the game reaped, the box gone or a zombie its new parent has yet to reap.
    pid_t ended = 0;
    int status = 0;
    ProcessInfo box;
    auto boxRuns = [&] { return ReadProcess(Processes.Box, &box) && box.State != 'Z'; };
    while ((ended == 0 || boxRuns()) && std::chrono::steady_clock::now() < deadline) {
      if (ended == 0) ended = waitpid(Processes.Game, &status, WNOHANG);
      std::this_thread::sleep_for(5ms);
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    ASSERT_EQ(ended, Processes.Game) << "the game did not end\n" << DescribeHang(Processes.Game);
    Processes.Game = -1;
    EXPECT_FALSE(boxRuns()) << "the box is left\n" << DescribeHang(Processes.Box);
    RecordProperty("EndedAfterMs", static_cast<int>(took * 1000));
    std::printf("the game and its box ended %.2f s after SIG%s\n", took, sigabbrev_np(signal));
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal) << "ended by SIG" << sigabbrev_np(WTERMSIG(status));
  }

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
  SpawnOptions options;
  options.Ignored = SIGINT;
  ASSERT_NO_FATAL_FAILURE(StartWithBox(options));
  ASSERT_TRUE(Ignores(Processes.Game, SIGINT));
  ASSERT_EQ(kill(Processes.Game, SIGINT), 0);
  // Had the box taken it, the game would end by it: pending together with SIGTERM, SIGINT is taken first.
  ExpectEndedBy(SIGTERM);
}

// The box's process shares the game's connection to the display. When the box's own connection is killed
// (xkill on the box) or its window is destroyed under it, that process ends alone: it runs none of the game's
// exit handlers, which would close the game's window over the shared connection and leave the game to die of
// a broken one, and says nothing. The game takes it as a box closed without an answer and ends with its one
// line.
class MessageBoxProcess : public GameWithBox, public testing::WithParamInterface<bool> {};

TEST_P(MessageBoxProcess, EndsAloneWhenItsWindowGoes) {
  const int log = OutputFile(fs::temp_directory_path());
  ASSERT_GE(log, 0);
  SpawnOptions options;
  options.Output = log;
  ASSERT_NO_FATAL_FAILURE(StartWithBox(options, true));

  XClient client(Server->Display);
  ASSERT_TRUE(client.Connected());
  // The box's process may still be opening its window.
  XClient::Window box = 0;
  for (const auto deadline = std::chrono::steady_clock::now() + HangLimit(); box == 0;) {
    for (const XClient::Window window : client.ShownWindows()) {
      if (client.OwnerPid(window) != Processes.Game) box = window;
    }
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the box's window is not shown";
    std::this_thread::sleep_for(20ms);
  }
  if (GetParam()) {
    client.KillClientOf(box);
  } else {
    client.Destroy(box);
  }

  const std::optional<int> status = WaitForEnd(Processes.Game, HangLimit());
  ASSERT_TRUE(status) << "the game did not end\n" << DescribeHang(Processes.Game) << DescribeHang(Processes.Box);
  Processes.Game = -1;
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by SIG" << sigabbrev_np(WTERMSIG(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  const std::string written = ReadOutput(log, 4096);
  close(log);
  EXPECT_TRUE(written.starts_with("vurna: cannot create the graphics device")) << written;
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
}

INSTANTIATE_TEST_SUITE_P(Ways, MessageBoxProcess, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ConnectionKilled" : "WindowDestroyed");
                         });

}  // namespace
