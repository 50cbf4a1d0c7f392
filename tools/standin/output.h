// The folder the stand-ins go to, below the program folder. A manifest, files/.standin, keeps the hash of
// every file the generator wrote. Files that a user installed replace the stand-ins file by file: a file
// that is not in the manifest, or whose content no longer matches its entry, is the user's and is never
// replaced; neither is a file whose name differs only in case, since the game would find that one too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "tools/standin/encoders.h"

enum class WriteResult { Written, Unchanged, Kept, Failed };

uint64_t HashBytes(const Bytes& bytes);

class OutputFolder {
 public:
  // Reads the manifest below root, if there is one.
  explicit OutputFolder(std::filesystem::path root);

  // Whether Write could put a file of this name in the folder (files/<folder>/<name>).
  bool MayWrite(std::string_view folder, std::string_view name);
  WriteResult Write(std::string_view folder, std::string_view name, const Bytes& content);
  // Writes the manifest back; false when it could not be written.
  bool SaveManifest();

  static constexpr std::string_view ManifestName = ".standin";

 private:
  struct Target {
    std::filesystem::path Path;  // empty when the name belongs to a file of the user
    std::string Key;             // the path relative to the root, as the manifest lists it
  };
  Target Resolve(std::string_view folder, std::string_view name);
  std::filesystem::path Directory(std::string_view folder);

  std::filesystem::path Root;
  std::mutex Lock;
  std::map<std::string, uint64_t> Manifest;
};
