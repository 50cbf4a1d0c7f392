// The game ends as a desktop ends it. When its display goes away (the X server ends, the window's connection
// is killed as xkill does, or the Wayland compositor ends) the game ends on its own with one line that says
// so, leaving no process behind and its save file as it was; a standard error that takes nothing delays that
// end by a second at most. A log pipe whose reader has gone, or standard outputs closed at start, neither end
// the game nor carry its messages anywhere else. The real program runs under an X server of the test's own,
// and a Wayland compositor shown on it; without Xvfb or weston the tests that need them are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "game/core/savedata.h"
#include "game_process.h"
#include "tools/headless/headless.h"
#include "x_client.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

enum class Loss { ServerEnds, ConnectionKilled };
enum class Moment { Loading, Title };

struct LossCase {
  Loss Way;
  Moment When;
  int Run;  // a race: each case runs several times, a little later each time
};

// The game and whatever it started, killed should a check stop the test before they end.
struct GameProcess {
  pid_t Pid = -1;
  ~GameProcess() {
    if (Pid <= 0) return;
    kill(-Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
  }
};

// The game from a folder of its own (a copy of the program beside links to its resources, so that the save
// file it reads is the test's) under an X server of the test's own, its standard error kept in a file.
class GameUnderX : public XServerTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(XServerTest::SetUp());
    if (IsSkipped()) return;
    ASSERT_FALSE(Folder.GetPath().empty());
    std::error_code ec;
    fs::copy_file(GetProgramFolder() + "vurna", Folder.GetPath() + "vurna", ec);
    ASSERT_FALSE(ec) << ec.message();
    Log = OutputFile(Folder.GetPath());
    ASSERT_GE(Log, 0);
  }
  void TearDown() override {
    if (Log >= 0) close(Log);
  }

  // Standard error goes to the log unless `options` says otherwise; the game leads a process group.
  void Start(const std::vector<std::string>& variables = {}, SpawnOptions options = {}) {
    std::vector<std::string> environment;
    for (const std::string& variable : Environment()) {
      if (!variable.starts_with("SDL_VIDEODRIVER=") && !variable.starts_with("SDL_AUDIODRIVER=") &&
          !variable.starts_with("DISPLAY=") && !variable.starts_with("WAYLAND_DISPLAY=")) {
        environment.push_back(variable);
      }
    }
    const std::vector<std::string> display = DisplayVariables();
    environment.insert(environment.end(), display.begin(), display.end());
    bool soundAsked = false;
    for (const std::string& variable : variables) soundAsked |= variable.starts_with("SDL_AUDIODRIVER=");
    if (!soundAsked) environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.insert(environment.end(), variables.begin(), variables.end());
    if (options.Output < 0 && !options.CloseOutput) options.Output = Log;
    options.OwnGroup = true;
    Game.Pid = Spawn({Folder.GetPath() + "vurna"}, environment, options);
    ASSERT_GT(Game.Pid, 0);
  }

  // Where the game shows its window.
  virtual std::vector<std::string> DisplayVariables() const { return {"DISPLAY=" + Server->Display}; }
  // The window on the X server that shows the game's picture; 0 while there is none.
  virtual XClient::Window FindPicture(XClient& client) const {
    for (const XClient::Window shown : client.ShownWindows()) {
      if (client.OwnerPid(shown) == Game.Pid) return shown;
    }
    return 0;
  }

  // Waits for something of the running game; a loaded machine may take a while.
  template <typename Ready>
  void WaitWhileRunning(const char* what, Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + HangLimit();
    while (!ready()) {
      int status = 0;
      ASSERT_EQ(waitpid(Game.Pid, &status, WNOHANG), 0)
          << "the game ended before " << what << ": "
          << (WIFSIGNALED(status) ? std::string("SIG") + sigabbrev_np(WTERMSIG(status))
                                  : "status " + std::to_string(WEXITSTATUS(status)))
          << "\n" << Written();
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no " << what << "\n" << DescribeHangs(Game.Pid);
      std::this_thread::sleep_for(20ms);
    }
  }

  // The game's window, once shown.
  void WaitForWindow(XClient& client, XClient::Window* window) {
    WaitWhileRunning("its window showed", [&] { return (*window = FindPicture(client)) != 0; });
  }

  // Returns once the game has loaded and played its first frame: its loading screen showed, then the logo
  // began to fade in from black.
  void WaitForLoaded(XClient& client, XClient::Window* window) {
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(client, window));
    ASSERT_NO_FATAL_FAILURE(WaitWhileRunning("loading screen", [&] { return client.Brightest(*window) > 128; }));
    WaitWhileRunning("first frame", [&] {
      const int brightest = client.Brightest(*window);
      return brightest >= 0 && brightest < 32;
    });
  }

  // With its display gone since `lost`, the game ends on its own with status 1 and leaves no process behind.
  // It finds the loss at its next request to the display (a present, a look at its messages): seconds away
  // while it loads, more on a busy machine. How long it took is printed, for the record.
  void ExpectEndsOnItsOwn(std::chrono::steady_clock::time_point lost) {
    const std::optional<int> status = WaitForEnd(Game.Pid, HangLimit());
    ASSERT_TRUE(status) << "the game runs on\n" << DescribeHangs(Game.Pid);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - lost).count();
    RecordProperty("EndedAfterMs", static_cast<int>(took * 1000));
    std::printf("the game ended %.2f s after its display was lost\n", took);
    const pid_t group = Game.Pid;
    Game.Pid = -1;
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by SIG" << sigabbrev_np(WTERMSIG(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_EQ(RunningInGroup(group), std::vector<pid_t>{}) << "processes left";
  }

  // Asked to end (its window closed, SIGTERM), the game ends with status 0.
  void ExpectEndsAsAsked() {
    const std::optional<int> status = WaitForEnd(Game.Pid, HangLimit());
    ASSERT_TRUE(status) << "the game did not end\n" << DescribeHangs(Game.Pid);
    Game.Pid = -1;
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by SIG" << sigabbrev_np(WTERMSIG(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0) << Written();
  }

  // SIGTERM ends the game as its window's close box would.
  void ExpectEndsBySigterm() {
    ASSERT_EQ(kill(Game.Pid, SIGTERM), 0);
    ExpectEndsAsAsked();
  }

  // At the title: the logo fades in, shows and fades out in three seconds; the title fades in over the next.
  void WaitForTitle(XClient& client, XClient::Window* window, int run) {
    ASSERT_NO_FATAL_FAILURE(WaitForLoaded(client, window));
    std::this_thread::sleep_for(4000ms + run * 300ms);
  }

  // Takes the X display from the game as `loss` says: once its window shows (and loss.Run * 150 ms more), or
  // at the title. `lost` is when.
  void LoseDisplay(const LossCase& loss, std::chrono::steady_clock::time_point* lost) {
    {
      XClient client(Server->Display);
      ASSERT_TRUE(client.Connected());
      XClient::Window window = 0;
      if (loss.When == Moment::Loading) {
        ASSERT_NO_FATAL_FAILURE(WaitForWindow(client, &window));
        std::this_thread::sleep_for(loss.Run * 150ms);
      } else {
        ASSERT_NO_FATAL_FAILURE(WaitForTitle(client, &window, loss.Run));
      }
      if (loss.Way == Loss::ConnectionKilled) client.KillClientOf(window);
    }
    *lost = std::chrono::steady_clock::now();
    if (loss.Way == Loss::ServerEnds) Server->Stop();
  }

  std::string Written() const {
    return ReadOutput(Log, 1 << 16);
  }

  CGameFolder Folder;
  int Log = -1;
  GameProcess Game;  // stopped before the server
};

// ----- The normal end -----

using GameWindow = GameUnderX;

// Closing the window, as a window manager's close button does, ends the game with status 0 and nothing said.
TEST_F(GameWindow, ClosedByTheWindowManagerEndsTheGame) {
  ASSERT_NO_FATAL_FAILURE(Start());
  XClient client(Server->Display);
  ASSERT_TRUE(client.Connected());
  XClient::Window window = 0;
  ASSERT_NO_FATAL_FAILURE(WaitForLoaded(client, &window));
  client.Close(window);
  ASSERT_NO_FATAL_FAILURE(ExpectEndsAsAsked());
  EXPECT_EQ(Written(), "");
}

// ----- The display goes away -----

class DisplayLoss : public GameUnderX, public testing::WithParamInterface<LossCase> {};

TEST_P(DisplayLoss, EndsTheGameLeavingTheSaveAsItWas) {
  const LossCase loss = GetParam();
  {
    CSaveData save(Folder.GetPath());
    save.IncLives();
    save.SetBestScore(3, 123456);
    ASSERT_TRUE(save.Save());
  }
  const std::string saved = ReadText(Folder.GetPath() + "vurna.dat");
  ASSERT_NO_FATAL_FAILURE(Start());
  std::chrono::steady_clock::time_point lost;
  ASSERT_NO_FATAL_FAILURE(LoseDisplay(loss, &lost));

  ASSERT_NO_FATAL_FAILURE(ExpectEndsOnItsOwn(lost));
  EXPECT_EQ(Written(), "vurna: the display " + Server->Display + " was lost\n");

  EXPECT_EQ(ReadText(Folder.GetPath() + "vurna.dat"), saved);
  for (const auto& entry : fs::directory_iterator(Folder.GetPath())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("vurna.dat.")) << "left " << entry.path();
  }
  CSaveData reread(Folder.GetPath());
  EXPECT_EQ(reread.GetBestScore(3), 123456);
}

std::vector<LossCase> LossCases() {
  std::vector<LossCase> cases;
  for (const Loss way : {Loss::ServerEnds, Loss::ConnectionKilled}) {
    for (const Moment when : {Moment::Loading, Moment::Title}) {
      for (int run = 0; run < 3; ++run) cases.push_back({way, when, run});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Ways, DisplayLoss, testing::ValuesIn(LossCases()),
                         [](const testing::TestParamInfo<LossCase>& info) {
                           const LossCase& loss = info.param;
                           return std::string(loss.Way == Loss::ServerEnds ? "ServerEnds" : "ConnectionKilled") +
                                  (loss.When == Moment::Loading ? "WhileLoading" : "AtTheTitle") +
                                  std::to_string(loss.Run);
                         });

// Standard error is a pipe filled to the brim whose reader never reads, as a stalled log reader leaves it:
// the line of the lost display cannot be written, and the game ends without it, with the same status. The
// pipe's open file is the test's too: it stays blocking, as the game found it.
class StalledLog : public GameUnderX, public testing::WithParamInterface<LossCase> {};

TEST_P(StalledLog, KeepsNotTheGameWhoseDisplayIsLost) {
  const LossCase loss = GetParam();
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  const int blocking = fcntl(fds[1], F_GETFL);
  ASSERT_EQ(fcntl(fds[1], F_SETFL, blocking | O_NONBLOCK), 0);
  const std::string page(4096, '.');
  while (write(fds[1], page.data(), page.size()) > 0) {
  }
  while (write(fds[1], ".", 1) > 0) {
  }
  ASSERT_EQ(errno, EAGAIN);
  ASSERT_EQ(fcntl(fds[1], F_SETFL, blocking), 0);
  SpawnOptions options;
  options.Output = fds[1];
  ASSERT_NO_FATAL_FAILURE(Start({}, options));
  close(fds[1]);
  std::chrono::steady_clock::time_point lost;
  ASSERT_NO_FATAL_FAILURE(LoseDisplay(loss, &lost));

  ASSERT_NO_FATAL_FAILURE(ExpectEndsOnItsOwn(lost));
  close(fds[0]);
}

INSTANTIATE_TEST_SUITE_P(Ways, StalledLog,
                         testing::Values(LossCase{Loss::ServerEnds, Moment::Loading, 0},
                                         LossCase{Loss::ConnectionKilled, Moment::Title, 0}),
                         [](const testing::TestParamInfo<LossCase>& info) {
                           return std::string(info.param.Way == Loss::ServerEnds ? "ServerEndsWhileLoading"
                                                                                 : "ConnectionKilledAtTheTitle");
                         });

// The compositor ends under the game on Wayland, while it loads or at the title. The graphics driver can find
// the connection failed before SDL does.
class GameUnderWayland : public GameUnderX, public testing::WithParamInterface<LossCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(GameUnderX::SetUp());
    if (IsSkipped()) return;
    const std::string weston = FindOnPath("weston");
    if (weston.empty()) GTEST_SKIP() << "weston is not installed";
    // The compositor shows its output in a window of the X server, where its pictures can be read.
    Runtime = Folder.GetPath() + "run";
    ASSERT_TRUE(fs::create_directory(Runtime));
    fs::permissions(Runtime, fs::perms::owner_all);
    std::vector<std::string> environment = Environment();
    std::erase_if(environment, [](const std::string& variable) {
      return variable.starts_with("DISPLAY=") || variable.starts_with("WAYLAND_DISPLAY=") ||
             variable.starts_with("XDG_RUNTIME_DIR=");
    });
    environment.push_back("DISPLAY=" + Server->Display);
    environment.push_back("XDG_RUNTIME_DIR=" + Runtime);
    SpawnOptions options;
    options.OwnGroup = true;
    Compositor.Pid = Spawn({weston, "--backend=x11-backend.so", "--shell=kiosk-shell.so", "--use-pixman",
                            "--idle-time=0", "--socket=" + std::string(kSocket)},
                           environment, options);
    ASSERT_GT(Compositor.Pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + HangLimit();
    while (!fs::exists(Runtime + "/" + kSocket)) {
      ASSERT_EQ(waitpid(Compositor.Pid, nullptr, WNOHANG), 0) << "weston ended";
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "weston did not start";
      std::this_thread::sleep_for(20ms);
    }
  }

  std::vector<std::string> DisplayVariables() const override {
    return {"SDL_VIDEODRIVER=wayland", "WAYLAND_DISPLAY=" + std::string(kSocket), "XDG_RUNTIME_DIR=" + Runtime};
  }
  // The compositor's output: the game fills it.
  XClient::Window FindPicture(XClient& client) const override {
    const std::vector<XClient::Window> shown = client.ShownWindows();
    return shown.empty() ? 0 : shown.back();
  }

  static constexpr const char* kSocket = "vurna-test";
  std::string Runtime;
  GameProcess Compositor;  // ended before the game
};

TEST_P(GameUnderWayland, EndsWhenTheCompositorEnds) {
  ASSERT_NO_FATAL_FAILURE(Start());
  {
    XClient client(Server->Display);
    ASSERT_TRUE(client.Connected());
    XClient::Window output = 0;
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(client, &output));
    if (GetParam().When == Moment::Loading) {
      ASSERT_NO_FATAL_FAILURE(WaitWhileRunning("loading screen", [&] { return client.Brightest(output) > 128; }));
      std::this_thread::sleep_for(GetParam().Run * 300ms);
    } else {
      ASSERT_NO_FATAL_FAILURE(WaitForTitle(client, &output, GetParam().Run));
    }
  }
  const auto lost = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(Compositor.Pid, SIGTERM), 0);

  ASSERT_NO_FATAL_FAILURE(ExpectEndsOnItsOwn(lost));
  // Lines of the decoration library may come before.
  EXPECT_TRUE(Written().ends_with("\nvurna: the display " + std::string(kSocket) + " was lost\n")) << Written();
}

INSTANTIATE_TEST_SUITE_P(Moments, GameUnderWayland,
                         testing::Values(LossCase{Loss::ServerEnds, Moment::Loading, 0},
                                         LossCase{Loss::ServerEnds, Moment::Loading, 1},
                                         LossCase{Loss::ServerEnds, Moment::Title, 0},
                                         LossCase{Loss::ServerEnds, Moment::Title, 1}),
                         [](const testing::TestParamInfo<LossCase>& info) {
                           return std::string(info.param.When == Moment::Loading ? "WhileLoading" : "AtTheTitle") +
                                  std::to_string(info.param.Run);
                         });

// ----- Output that cannot be written -----

// What makes the game write a line by its first frame.
struct LineCase {
  const char* Name;
  const char* Variable;  // added to the environment, or null
  bool OptionsOutOfRange;  // a save file whose options cannot load
};

class UnwritableOutput : public GameUnderX, public testing::WithParamInterface<LineCase> {
 protected:
  void Prepare() {
    if (!GetParam().OptionsOutOfRange) return;
    std::string bytes(SAVE_FILE_SIZE, '\0');
    bytes[0] = '\xFF';
    std::ofstream(Folder.GetPath() + "vurna.dat", std::ios::binary) << bytes;
  }
  std::vector<std::string> Variables() const {
    return GetParam().Variable ? std::vector<std::string>{GetParam().Variable} : std::vector<std::string>{};
  }
};

// As `./vurna 2>&1 | head -c 1` once head has ended: the line cannot be written, and the game runs on.
TEST_P(UnwritableOutput, APipeWithNoReaderLosesTheLineNotTheGame) {
  Prepare();
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  close(fds[0]);
  SpawnOptions options;
  options.Output = fds[1];
  ASSERT_NO_FATAL_FAILURE(Start(Variables(), options));
  close(fds[1]);
  XClient client(Server->Display);
  XClient::Window window = 0;
  ASSERT_NO_FATAL_FAILURE(WaitForLoaded(client, &window));
  ExpectEndsBySigterm();
}

// As `./vurna >&- 2>&-`: the descriptors are opened on /dev/null before anything else can take them, so
// the game's lines never reach its connection to the display.
TEST_P(UnwritableOutput, ClosedOutputsAreOpenedOnNothing) {
  Prepare();
  SpawnOptions options;
  options.CloseOutput = true;
  ASSERT_NO_FATAL_FAILURE(Start(Variables(), options));
  XClient client(Server->Display);
  XClient::Window window = 0;
  ASSERT_NO_FATAL_FAILURE(WaitForLoaded(client, &window));
  for (const int fd : {1, 2}) {
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(Game.Pid) + "/fd/" + std::to_string(fd)), "/dev/null")
        << "descriptor " << fd;
  }
  ExpectEndsBySigterm();
}

INSTANTIATE_TEST_SUITE_P(Lines, UnwritableOutput,
                         testing::Values(LineCase{"NoSoundDevice", "SDL_AUDIODRIVER=none", false},
                                         LineCase{"OptionsOutOfRange", nullptr, true}),
                         [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.Name); });

}  // namespace
