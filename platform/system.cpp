#include "platform/system.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <utility>

extern char** environ;

namespace {

std::vector<std::string>& CommandLine() {
  static std::vector<std::string> arguments;
  return arguments;
}

std::function<int(const std::string&, const std::string&)>& MessageBoxHook() {
  static std::function<int(const std::string&, const std::string&)> hook;
  return hook;
}

std::function<bool(const std::string&)>& ShellHook() {
  static std::function<bool(const std::string&)> hook;
  return hook;
}

Clock MachineClock() {
  Clock clock;
  clock.QueryPerformanceCounter = [](int64_t* counter) {
    *counter = static_cast<int64_t>(SDL_GetPerformanceCounter());
    return true;
  };
  clock.QueryPerformanceFrequency = [](int64_t* frequency) {
    *frequency = static_cast<int64_t>(SDL_GetPerformanceFrequency());
    return *frequency != 0;
  };
  clock.GetTickCount = [] { return static_cast<uint32_t>(SDL_GetTicks64()); };
  clock.Sleep = [](uint32_t ms) { SDL_Delay(ms); };
  // A plain delay: some video drivers (offscreen among them) can only wait for events by polling.
  clock.Idle = [](uint32_t ms) { SDL_Delay(ms); };
  return clock;
}

// The signals that end the game; a message box watches for them while it is up.
constexpr int EndingSignals[] = {SIGTERM, SIGINT};

sigset_t EndSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int end : EndingSignals) sigaddset(&signals, end);
  return signals;
}

// The end signals a box watches for: one the game was started ignoring (SIGINT in a shell's background job)
// is left ignored.
sigset_t WatchedSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int end : EndingSignals) {
    struct sigaction action {};
    if (sigaction(end, nullptr, &action) != 0 || action.sa_handler != SIG_IGN) sigaddset(&signals, end);
  }
  return signals;
}

// Starts the handler straight from the game. A thread of its own reaps it when it ends, so that the game
// never waits for the handler and no zombie stays behind.
bool SpawnDetached(std::string argument) {
  char program[] = "xdg-open";
  char* argv[] = {program, argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
  // Like SDL's threads, the thread blocks the signals that end the game, so that a box watching for them
  // gets them.
  const sigset_t signals = EndSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &signals, &previous);
  std::thread([child] {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return true;
}

int ShowBox(const SDL_MessageBoxData& data, bool okCancel) {
  int answer = -1;
  if (SDL_ShowMessageBox(&data, &answer) < 0) return IDOK;
  // Closing the box without a button is Cancel where there is one.
  if (answer < 0) return okCancel ? IDCANCEL : IDOK;
  return answer;
}

// The game's process id while a box is up, else 0.
std::atomic<pid_t> BoxOwner = 0;

// In every process forked while a box is up: SDL shows the box from one (and, should it fail, tries again
// from another), and none may outlive the game on the screen.
void EndWithGame() {
  const pid_t game = BoxOwner;
  if (game == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != game) _exit(1);  // the game ended before the tie was made
}

// Ends the game as the signal's default action would.
[[noreturn]] void EndBySignal(int caught) {
  signal(caught, SIG_DFL);
  raise(caught);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, caught);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  _exit(128 + caught);  // the shell's code for it, should the default action not end the process
}

// SDL waits for a box with SIGTERM and SIGINT only posting a quit event that nobody reads, so a thread of
// our own takes them (blocked everywhere, none is lost) and ends the game with the box.
int ShowBoxWatched(const SDL_MessageBoxData& data, bool okCancel) {
  [[maybe_unused]] static const int tied = pthread_atfork(nullptr, nullptr, EndWithGame);
  const sigset_t signals = WatchedSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &signals, &previous);
  BoxOwner = getpid();
  std::atomic<bool> answered = false;
  std::thread watch([&] {
    const timespec tick{0, 20'000'000};
    while (!answered) {
      const int caught = sigtimedwait(&signals, nullptr, &tick);
      if (caught > 0) EndBySignal(caught);
    }
  });
  const int answer = ShowBox(data, okCancel);
  // A signal taken meanwhile ends the game during the join.
  answered = true;
  watch.join();
  BoxOwner = 0;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return answer;
}

// Nothing to do: the write that raised the signal fails with EPIPE.
void TakePipeSignal(int) {}

}  // namespace

void ProtectStandardStreams() {
  // Descriptors are opened lowest first, so each closed one is opened in turn.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDWR) != fd) break;
  }
  // Caught rather than ignored, so that the programs the game starts get the default action back.
  struct sigaction action {};
  action.sa_handler = TakePipeSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

void SetCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  SetCommandLine(std::move(arguments));
}

void SetCommandLine(std::vector<std::string> arguments) { CommandLine() = std::move(arguments); }

const std::vector<std::string>& GetCommandLineArguments() { return CommandLine(); }

int MessageBox(HWND owner, const std::string& text, const std::string& caption, unsigned type) {
  if (MessageBoxHook()) return MessageBoxHook()(text, caption);
  const bool okCancel = (type & 0xF) == MB_OKCANCEL;
  // Escape answers Cancel where there is one, OK otherwise.
  const Uint32 okFlags = okCancel ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT
                                  : SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  const SDL_MessageBoxButtonData buttons[] = {
      {okFlags, IDOK, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"},
  };
  SDL_MessageBoxData data{};
  data.flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  data.window = owner ? GetSdlWindow(owner) : nullptr;
  data.title = caption.c_str();
  data.message = text.c_str();
  data.numbuttons = okCancel ? 2 : 1;
  data.buttons = buttons;
  return ShowBoxWatched(data, okCancel);
}

void SetMessageBoxHook(std::function<int(const std::string& text, const std::string& caption)> hook) {
  MessageBoxHook() = std::move(hook);
}

Clock& GetClock() {
  static Clock clock = MachineClock();
  return clock;
}

void ResetClock() { GetClock() = MachineClock(); }

int ShowCursor(bool show) {
  static int counter = 0;
  counter += show ? 1 : -1;
  SDL_ShowCursor(counter >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return counter;
}

bool ShellExecuteOpen(const std::string& path) {
  if (ShellHook()) return ShellHook()(path);
  if (path.empty()) return false;
  // A path that looks like an option would be read as one by the handler.
  return SpawnDetached(path[0] == '-' ? "./" + path : path);
}

void SetShellHook(std::function<bool(const std::string& path)> hook) { ShellHook() = std::move(hook); }
