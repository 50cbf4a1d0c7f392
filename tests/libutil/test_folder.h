// A temporary folder removed with everything in it, and an environment variable set for one test.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vurnaXXXXXX").string();
    if (::mkdtemp(pattern.data())) Path = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ec;
    if (!Path.empty()) std::filesystem::remove_all(Path, ec);
  }

  // The folder's path followed by name, with '/' between.
  std::string operator/(const std::string& name) const { return Path + "/" + name; }

  // Writes bytes to name below the folder, making the folders on the way.
  void Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path = *this / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::string Read(const std::string& name) const {
    std::ifstream file(*this / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  std::string Path;  // empty when the folder could not be made
};

class ScopedEnv {
 public:
  // value null: the variable is unset for the test.
  ScopedEnv(const char* name, const char* value) : Name(name) {
    if (const char* old = ::getenv(name)) Old = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    if (Old) {
      ::setenv(Name.c_str(), Old->c_str(), 1);
    } else {
      ::unsetenv(Name.c_str());
    }
  }

 private:
  std::string Name;
  std::optional<std::string> Old;
};
