// Audio files the sound and music tests make for themselves: a scratch folder, a sine wave file, and an
// mp3 made from it by the `lame` encoder when it is installed.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace soundtest {

// Audio runs on the dummy driver unless the environment chose one.
inline void UseDummyAudio() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vurna-sound-XXXXXX").string();
    Path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(Path, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Get() const { return Path; }

 private:
  std::string Path;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// 16-bit mono PCM, a 440 Hz sine.
inline void WriteWav(const std::string& path, double seconds, int rate = 22050) {
  const auto frames = static_cast<uint32_t>(seconds * rate);
  std::string bytes;
  auto put = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
      bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
  };
  bytes += "RIFF";
  put(36 + frames * 2, 4);
  bytes += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  bytes += "data";
  put(frames * 2, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    const double sample = 0.5 * std::sin(2.0 * M_PI * 440.0 * i / rate);
    put(static_cast<uint16_t>(static_cast<int16_t>(sample * 32767)), 2);
  }
  WriteBytes(path, bytes);
}

// Encodes a wave file with `lame`, run directly with its file names as arguments. False when the encoder
// is missing or fails.
inline bool EncodeMp3(const std::string& wav, const std::string& mp3) {
  std::vector<std::string> args = {"lame", "--quiet", wav, mp3};
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) {
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return false;
  }
  return std::filesystem::exists(mp3);
}

}  // namespace soundtest
