// The real program run as a desktop runs it, for the tests that end it from outside: programs started with
// the standard descriptors and signals a launcher gives them, read back from /proc, and X servers of the
// test's own.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

inline std::string FindOnPath(const std::string& program) {
  std::istringstream path(getenv("PATH") ? getenv("PATH") : "");
  for (std::string dir; std::getline(path, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / program;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

struct ProcessInfo {
  char State = 0;
  pid_t Parent = 0;
  pid_t Group = 0;
};

// pid (comm) state ppid pgrp ...: comm may hold spaces, so read after its closing parenthesis.
inline bool ReadProcess(pid_t pid, ProcessInfo* info) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(line.substr(close + 1));
  return static_cast<bool>(rest >> info->State >> info->Parent >> info->Group);
}

inline std::string Command(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// Every process in the table, ended or not, that `belongs` to.
template <typename Predicate>
std::vector<pid_t> FindProcesses(Predicate belongs) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    ProcessInfo info;
    if (ReadProcess(std::stoi(name), &info) && belongs(info)) found.push_back(std::stoi(name));
  }
  return found;
}

inline std::vector<pid_t> ProcessesOf(pid_t parent) {
  return FindProcesses([parent](const ProcessInfo& info) { return info.Parent == parent; });
}

// The processes of a group that have not ended.
inline std::vector<pid_t> RunningInGroup(pid_t group) {
  return FindProcesses([group](const ProcessInfo& info) { return info.Group == group && info.State != 'Z'; });
}

inline std::vector<std::string> Environment() {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  return environment;
}

// What a started program begins with. Its standard input is /dev/null.
struct SpawnOptions {
  int Descriptor3 = -1;      // given to it as its descriptor 3
  int Ignored = 0;           // a signal that starts ignored, as SIGINT does in a shell's background job
  int Output = -1;           // its stdout and stderr; -1: /dev/null
  bool CloseOutput = false;  // stdout and stderr closed instead
  bool OwnGroup = false;     // leads a process group of its own
};

// SIGTERM and SIGINT start at their default actions, but `Ignored`.
inline pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const SpawnOptions& options = {}) {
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
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return -1;
  const int output = options.Output >= 0 ? options.Output : null;
  const pid_t pid = fork();
  if (pid == 0) {
    // Only calls that are safe after a fork until the exec.
    if (options.OwnGroup) setpgid(0, 0);
    dup2(null, 0);
    if (options.Descriptor3 == 3) {
      fcntl(3, F_SETFD, 0);
    } else if (options.Descriptor3 >= 0) {
      dup2(options.Descriptor3, 3);
    }
    if (options.CloseOutput) {
      close(1);
      close(2);
    } else {
      dup2(output, 1);
      dup2(output, 2);
    }
    for (const int end : {SIGTERM, SIGINT, SIGPIPE}) {
      sigaction(end, end == options.Ignored ? &ignore : &byDefault, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(null);
  return pid;
}

// How long a wait for the game or a child may last before the test calls it a hang. The faults these tests
// guard against never end, while a machine busy with other work only makes a run slower, so the limit is
// minutes, longer for the sanitized game; VURNA_HANG_SECONDS sets another (a slower host, or a quick look
// at a fault known to hang).
inline std::chrono::seconds HangLimit() {
  const char* set = getenv("VURNA_HANG_SECONDS");
  const long seconds = set ? std::strtol(set, nullptr, 10) : 0;
  if (seconds > 0) return std::chrono::seconds(seconds);
#if defined(__SANITIZE_ADDRESS__)
  return std::chrono::seconds(360);
#else
  return std::chrono::seconds(120);
#endif
}

// The wait status of `pid` once it ends within `limit`; nothing if it runs on.
inline std::optional<int> WaitForEnd(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) return status;
    if (ended < 0 && errno != EINTR) return std::nullopt;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A file with no name in `folder`, for a program's output; -1 when none can be made.
inline int OutputFile(const std::string& folder) {
  std::string path = folder + "/output-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd >= 0) unlink(path.c_str());
  return fd;
}

// What a file the test gave a program as its output holds, up to `most` bytes from its start.
inline std::string ReadOutput(int fd, size_t most) {
  std::string written(most, '\0');
  written.resize(static_cast<size_t>(std::max<ssize_t>(pread(fd, written.data(), written.size(), 0), 0)));
  return written;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// What a process that should have ended is doing, for the test's report: each thread's state and where it
// waits in the kernel, the main thread's kernel stack, then every thread's backtrace from gdb, when it is
// installed.
inline std::string DescribeHang(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::string report = "process " + std::to_string(pid) + " (" + Command(pid) + ")\n";
  std::error_code ec;
  // A thread's id reads in /proc as a process's does.
  for (const auto& task : std::filesystem::directory_iterator(proc + "/task", ec)) {
    const pid_t id = std::stoi(task.path().filename().string());
    ProcessInfo thread;
    if (!ReadProcess(id, &thread)) continue;
    report += "  thread " + std::to_string(id) + " (" + Command(id) + ") state " + thread.State + " in " +
              ReadText(task.path() / "wchan") + "\n";
    if (id != pid) continue;
    std::istringstream stack(ReadText(task.path() / "stack"));
    for (std::string frame; std::getline(stack, frame);) report += "    " + frame + "\n";
  }
  const std::string gdb = FindOnPath("gdb");
  if (gdb.empty()) return report;
  const int log = OutputFile(std::filesystem::temp_directory_path());
  if (log < 0) return report;
  SpawnOptions options;
  options.Output = log;
  const pid_t debugger = Spawn({gdb, "-nx", "-batch", "-p", std::to_string(pid), "-ex", "thread apply all bt"},
                               Environment(), options);
  if (debugger > 0 && !WaitForEnd(debugger, std::chrono::seconds(60))) {
    kill(debugger, SIGKILL);
    waitpid(debugger, nullptr, 0);
    report += "gdb did not end\n";
  }
  report += ReadOutput(log, 1 << 20);
  close(log);
  return report;
}

// Each process of `group` still running, described as above.
inline std::string DescribeHangs(pid_t group) {
  std::string report;
  for (const pid_t pid : RunningInGroup(group)) report += DescribeHang(pid);
  return report;
}

// An X server of the test's own on a display it chooses itself, stopped again with this object.
class XServer {
 public:
  explicit XServer(const std::string& program) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    SpawnOptions options;
    options.Descriptor3 = fds[1];
    Pid = Spawn({program, "-displayfd", "3", "-nolisten", "tcp"}, Environment(), options);
    close(fds[1]);
    // The server writes its display number once it accepts clients; a loaded machine may take a while.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    const int limit = static_cast<int>(std::chrono::milliseconds(HangLimit()).count());
    while (Pid > 0 && poll(&ready, 1, limit) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (c == '\n' && !number.empty()) Display = ":" + number;
  }
  ~XServer() { Stop(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Ends the server, as when a desktop session ends, and waits for it.
  void Stop() {
    if (Pid <= 0) return;
    kill(Pid, SIGTERM);
    while (waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    Pid = -1;
  }

  std::string Display;  // empty when the server did not start

 private:
  pid_t Pid = -1;
};

// A test with an X server of its own, skipped without Xvfb.
class XServerTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    Server = std::make_unique<XServer>(xvfb);
    ASSERT_FALSE(Server->Display.empty()) << "Xvfb did not start";
  }

  std::unique_ptr<XServer> Server;
};
