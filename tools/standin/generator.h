// Writes every stand-in resource below a program folder: pictures and data maps in files/DAT, number fonts
// in files/FONT, sound effects in files/SE and music in files/BGM, as the game's loaders name them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct GenerateOptions {
  std::filesystem::path Root;  // the program folder
  std::string FontPath = DefaultFontPath;
  bool Music = true;
  int Jobs = 4;                   // threads painting pictures, and music encoders run at once
  std::vector<std::string> Only;  // file names to write; empty writes everything
};

struct GenerateReport {
  int Written = 0;
  int Unchanged = 0;
  int Kept = 0;  // files of the user left in place
  int Failed = 0;
  std::vector<std::string> Warnings;
};

GenerateReport GenerateStandins(const GenerateOptions& options);
