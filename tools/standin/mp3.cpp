#include "tools/standin/mp3.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A private folder for the encoder's input and output, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "standin-XXXXXX").string();
    if (mkdtemp(pattern.data())) Path = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ec;
    if (!Path.empty()) fs::remove_all(Path, ec);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  fs::path Path;
};

struct Encoding {
  pid_t Process = -1;
  fs::path Input, Output;
};

// Starts lame on one file; -1 with errno-like `error` when it could not be started.
pid_t StartLame(const fs::path& input, const fs::path& output, int& error) {
  std::string in = input.string(), out = output.string();
  const char* args[] = {"lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "32", in.c_str(), out.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  error = posix_spawnp(&pid, "lame", &actions, nullptr, const_cast<char* const*>(args), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

bool Finished(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

Mp3Batch EncodeMp3(const std::vector<std::vector<int16_t>>& tracks, int sampleRate, int parallel) {
  Mp3Batch batch;
  batch.Tracks.resize(tracks.size());
  TemporaryFolder folder;
  if (folder.Path.empty()) {
    batch.Warning = "no temporary folder for the music encoder; no music written";
    return batch;
  }
  std::vector<Encoding> running(tracks.size());
  size_t next = 0, done = 0;
  int active = 0;
  bool startFailed = false;
  auto collect = [&](size_t i) {
    Encoding& e = running[i];
    if (Finished(e.Process)) {
      std::ifstream file(e.Output, std::ios::binary);
      Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      if (!bytes.empty()) batch.Tracks[i] = std::move(bytes);
    }
    if (!batch.Tracks[i] && batch.Warning.empty()) batch.Warning = "lame failed on a track; it is left out";
    --active;
  };
  while (done < tracks.size()) {
    if (next < tracks.size() && active < std::max(parallel, 1) && !startFailed) {
      Encoding& e = running[next];
      e.Input = folder.Path / ("track" + std::to_string(next) + ".wav");
      e.Output = folder.Path / ("track" + std::to_string(next) + ".mp3");
      Bytes wav = EncodeWav(tracks[next], sampleRate);
      std::ofstream(e.Input, std::ios::binary)
          .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
      int error = 0;
      e.Process = StartLame(e.Input, e.Output, error);
      if (e.Process < 0) {
        startFailed = true;
        batch.Warning = std::string("cannot run lame (") + std::strerror(error) + "); no music written";
      } else {
        ++active;
      }
      ++next;
      continue;
    }
    // Wait for the oldest running encoder, or give up on the tracks never started.
    if (done < next && running[done].Process >= 0) collect(done);
    ++done;
    if (startFailed && done >= next) break;
  }
  return batch;
}
