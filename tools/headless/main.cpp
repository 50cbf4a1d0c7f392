// The headless runner: runs the real game for a number of frames with a scripted pad, without a display,
// a sound card or a clock, and writes screenshots and state summaries at the frames asked for.
//
//   vurna_headless --frames N [--input FILE] [--shot F:PATH.png]... [--state F]... [--save-dir DIR]
//                  [--play kay|char|arc] [--hitboxes]
//                  [--phase ID | --fight NAME] [--level L] [--character kay|char|arc] [--invincible] [--kill F]
//
// Run it with SDL_VIDEODRIVER=offscreen and SDL_AUDIODRIVER=dummy on a machine without a display.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/headless/headless.h"

namespace {

constexpr const char* kUsage =
    "usage: vurna_headless --frames N [--input FILE] [--shot F:PATH.png]... [--state F]... [--save-dir DIR]\n"
    "                      [--play kay|char|arc] [--hitboxes]\n"
    "  --frames N        run N frames (Move then Draw each), fewer when the game quits\n"
    "  --input FILE      pad script: lines \"FRAME WORD...\" with the words held from that frame on\n"
    "                    (up down left right shot bomb slow special pause up2 down2 left2 right2)\n"
    "  --shot F:PATH     write the picture of frame F as a PNG\n"
    "  --state F         print the state summary after frame F\n"
    "  --save-dir DIR    program folder for the run (the save file goes there); default: a temporary one\n"
    "  --play SHIP       instead of the logo, play with kay, char or arc entering the screen\n"
    "  --hitboxes        outline the hit rectangles\n"
    "  --phase ID        play boss phase ID (0 to 255) alone, as practice mode does\n"
    "  --fight NAME      play the boss fight of that controller class (CBossControlerKN1a...)\n"
    "  --level L         difficulty level 0 to 4 of --phase or --fight (default 0)\n"
    "  --character SHIP  the ship of --phase or --fight: kay (default), char or arc\n"
    "  --invincible      bullets never hit the ship\n"
    "  --kill F          empty each phase's life F frames after it was made\n";

bool ParseFrame(const std::string& text, int* frame) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 1 || value > 100000000) return false;
  *frame = int(value);
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vurna_headless: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 0;
  std::string inputFile;
  std::string saveDir;
  std::multimap<int, std::string> shots;
  std::set<int> states;
  int play = -1;
  bool hitboxes = false;
  BOSS_RUN boss;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (option == "--hitboxes") {
      hitboxes = true;
      continue;
    }
    if (option == "--invincible") {
      boss.Invincible = true;
      continue;
    }
    if (i + 1 >= argc) return Fail("missing value after " + option);
    const std::string value = argv[++i];
    if (option == "--frames") {
      if (!ParseFrame(value, &frames)) return Fail("bad frame count \"" + value + "\"");
    } else if (option == "--input") {
      inputFile = value;
    } else if (option == "--play") {
      const std::map<std::string, int> ships = {{"kay", 0}, {"char", 1}, {"arc", 2}};
      if (!ships.count(value)) return Fail("bad ship \"" + value + "\" (want kay, char or arc)");
      play = ships.at(value);
    } else if (option == "--phase" || option == "--level" || option == "--kill") {
      int n = 0;
      if (!ParseFrame(value, &n) && value != "0") return Fail("bad number \"" + value + "\" after " + option);
      (option == "--phase" ? boss.PhaseId : option == "--level" ? boss.Level : boss.KillFrames) = n;
    } else if (option == "--fight") {
      boss.Fight = value;
    } else if (option == "--character") {
      const std::map<std::string, int> ships = {{"kay", 0}, {"char", 1}, {"arc", 2}};
      if (!ships.count(value)) return Fail("bad ship \"" + value + "\" (want kay, char or arc)");
      boss.Ship = ships.at(value);
    } else if (option == "--save-dir") {
      saveDir = value;
    } else if (option == "--shot") {
      const size_t colon = value.find(':');
      int frame = 0;
      if (colon == std::string::npos || colon + 1 == value.size() || !ParseFrame(value.substr(0, colon), &frame)) {
        return Fail("bad shot \"" + value + "\" (want FRAME:PATH.png)");
      }
      shots.emplace(frame, value.substr(colon + 1));
    } else if (option == "--state") {
      int frame = 0;
      if (!ParseFrame(value, &frame)) return Fail("bad state frame \"" + value + "\"");
      states.insert(frame);
    } else {
      return Fail("unknown option " + option);
    }
  }
  if (frames < 1) return Fail("--frames is required");

  std::vector<PAD_SCRIPT_LINE> script;
  if (!inputFile.empty()) {
    std::ifstream in(inputFile, std::ios::binary);
    if (!in) return Fail("cannot read " + inputFile);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    if (!ParsePadScript(text, &script, &error)) return Fail(inputFile + ": " + error);
  }

  CGameFolder folder(saveDir);
  if (folder.GetPath().empty()) return Fail("cannot make the program folder " + saveDir);
  CHeadlessRunner runner(folder.GetPath(), std::move(script));
  runner.StartPlayField(play);
  if ((boss.PhaseId >= 0 || !boss.Fight.empty()) && !runner.StartBossRun(boss)) {
    return Fail("no such phase or fight");
  }
  runner.GetGame().ShowHitBoxes = hitboxes ? 1 : 0;
  int status = 0;
  while (runner.GetFrame() < frames && runner.Step()) {
    const int frame = runner.GetFrame();
    const auto [first, last] = shots.equal_range(frame);
    for (auto it = first; it != last; ++it) {
      if (!runner.SaveScreenshot(it->second)) {
        std::fprintf(stderr, "vurna_headless: cannot write %s\n", it->second.c_str());
        status = 1;
      }
    }
    if (states.count(frame)) std::fputs(runner.GetSummary().c_str(), stdout);
  }
  if (runner.IsQuit()) std::printf("quit after frame %d\n", runner.GetFrame());
  return status;
}
