/*
 * Makes one temporary folder per fuzzing process at the first call and removes it at exit, so that
 * the targets can write their input bytes as files for the loaders that read from disk. Consume's
 * store goes to a volatile, so the reads feeding it stay in the program.
 */
#include "fuzz/fuzz_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

const std::string& FuzzFolder() {
  // Kept to the very end, when the folder goes.
  static const std::string& folder = *[] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vurna-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the folder's real name.
    if (!::mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      // The error_code form keeps a failed removal from throwing during exit.
      std::filesystem::remove_all(FuzzFolder(), ec);
    });
    return new std::string(pattern + "/");
  }();
  return folder;
}

std::string WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = FuzzFolder() + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

namespace {
volatile unsigned Consumed;
}

void Consume(unsigned value) { Consumed = value; }
