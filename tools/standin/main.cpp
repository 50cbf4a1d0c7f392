// standin: writes the stand-in pictures, fonts, sounds and music next to the game.
//   standin [--out FOLDER] [--font FILE.ttf] [--no-music] [--jobs N] [--only FILE]...
// FOLDER defaults to the folder of this program; --only, repeated, writes just the files named.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/standin/generator.h"

namespace {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path(ec) : self.parent_path();
}

int Usage() {
  std::fprintf(stderr, "usage: standin [--out FOLDER] [--font FILE.ttf] [--no-music] [--jobs N] [--only FILE]...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  GenerateOptions options;
  options.Root = ProgramFolder();
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      options.Root = argv[++i];
    } else if (arg == "--font" && hasValue) {
      options.FontPath = argv[++i];
    } else if (arg == "--jobs" && hasValue) {
      options.Jobs = std::atoi(argv[++i]);
    } else if (arg == "--only" && hasValue) {
      options.Only.emplace_back(argv[++i]);
    } else if (arg == "--no-music") {
      options.Music = false;
    } else {
      return Usage();
    }
  }
  GenerateReport report = GenerateStandins(options);
  for (const std::string& warning : report.Warnings) std::fprintf(stderr, "standin: warning: %s\n", warning.c_str());
  std::printf("standin: %d written, %d unchanged, %d kept (installed by the user), %d failed\n", report.Written,
              report.Unchanged, report.Kept, report.Failed);
  return report.Failed == 0 ? 0 : 1;
}
