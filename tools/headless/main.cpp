// The headless runner: runs the real game for a number of frames with a scripted pad, without a display,
// a sound card or a clock, and writes screenshots, state summaries, traces, task dumps and frame hashes at
// the frames asked for.
//
//   vurna_headless --frames N [--input FILE] [--shot F:PATH.png]... [--state F]... [--dump F]...
//                  [--trace FROM:TO] [--hash FROM:TO] [--save-dir DIR]
//                  [--play kay|char|arc [--shot-type N]] [--hitboxes]
//                  [--phase ID | --fight NAME] [--level L] [--character kay|char|arc] [--invincible] [--kill F]
//                  [--conversation ID | --messages ROWS] [--cutscene NAME]
//                  [--epilogue R]
//                  [--closing ROUTE] [--scene NAME[:F]]
//                  [--random-pad SEED] [--check]
//
// Run it with SDL_VIDEODRIVER=offscreen and SDL_AUDIODRIVER=dummy on a machine without a display.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/headless/checks.h"
#include "tools/headless/headless.h"
#include "tools/headless/random_pad.h"

namespace {

// Printed to stdout by --help and to stderr after each Fail message.
constexpr const char* kUsage =
    "usage: vurna_headless --frames N [--input FILE] [--shot F:PATH.png]... [--state F]... [--dump F]...\n"
    "                      [--trace FROM:TO] [--hash FROM:TO] [--save-dir DIR]\n"
    "                      [--play kay|char|arc [--shot-type N] [--wave CLASS]] [--hitboxes] [--route-select]\n"
    "                      [--phase ID | --fight NAME] [--level L] [--character SHIP] [--invincible] [--kill F]\n"
    "                      [--conversation ID | --messages ROWS] [--cutscene NAME]\n"
    "                      [--epilogue R]\n"
    "                      [--closing ROUTE] [--scene NAME[:F]]\n"
    "                      [--random-pad SEED] [--check]\n"
    "  --frames N        run N frames (Move then Draw each), fewer when the game quits\n"
    "  --input FILE      pad script: lines \"FRAME WORD...\" with the words held from that frame on\n"
    "                    (up down left right shot bomb slow special pause up2 down2 left2 right2,\n"
    "                    button0 to button127 of a controller; WORD! is held in that frame only)\n"
    "  --shot F:PATH     write the picture of frame F as a PNG; frame 0 is the loading screen\n"
    "  --state F         print the state summary after frame F\n"
    "  --dump F          print every live task after frame F: list, class, x, y, kind, hit points\n"
    "  --trace FROM:TO   print one line per frame: step, freeze bytes, score, lives, bombs, level, music,\n"
    "                    sounds started, live tasks per list\n"
    "  --hash FROM:TO    print a hash of each drawn frame (\"hash F HEX\")\n"
    "  --save-dir DIR    program folder for the run (the save file goes there); default: a temporary one\n"
    "  --play SHIP       instead of the logo, play with kay, char or arc entering the screen\n"
    "  --shot-type N     with --play, the sub-weapon 0 to 8\n"
    "  --wave CLASS      with --play, the wave timeline of that class (CScenarioEControlerOsheN01...) with\n"
    "                    lifetime 600, made after the first frame\n"
    "  --hitboxes        outline the hit rectangles\n"
    "  --route-select    in story mode, the route select between the character select and the stages\n"
    "  --phase ID        play boss phase ID (0 to 255) alone, as practice mode does\n"
    "  --fight NAME      play the boss fight of that controller class (CBossControlerKN1a...)\n"
    "  --level L         difficulty level 0 to 4 of --phase or --fight (default 0), or of a story game\n"
    "                    from its first stage on (in place of 1)\n"
    "  --character SHIP  the ship of --phase or --fight: kay (default), char or arc\n"
    "  --invincible      bullets never hit the ship\n"
    "  --kill F          empty each phase's life F frames after it was made (also in a story game)\n"
    "  --conversation ID make conversation ID after the first frame's Move, on a field without a ship\n"
    "                    (with --play, on that play field)\n"
    "  --messages ROWS   the same with a conversation of these messages: groups L,R,S,P,F,N,T (faces,\n"
    "                    speaker, page, first line, lines, name plate) separated by ';'\n"
    "  --cutscene NAME   make the cutscene director of that class (CCharacterControlerKaCh,\n"
    "                    CCharacterControler1011...) like --conversation\n"
    "  --epilogue R      instead of the logo, the epilogue of route R (0 to 5; others are empty); shot held\n"
    "                    runs it twenty times as fast\n"
    "  --closing ROUTE   instead of the logo, the last stage of route 0 to 5 ended at once: the epilogue,\n"
    "                    the ending, the total result, the game-over screen and back to the logo\n"
    "  --scene NAME[:F]  after frame F's Move (default 1), make the scene clear (the stage-clear tally) or\n"
    "                    continue (the continue prompt) over the play running then (an empty play field\n"
    "                    when none runs), or stage-select (the stage select, which nothing in the game\n"
    "                    makes) in place of the scenes\n"
    "  --random-pad SEED play by itself from the logo with random keys seeded by SEED (0 to 4294967295),\n"
    "                    choosing the --character ship when one is given\n"
    "  --check           after every frame test the game's invariants; the first broken one ends the run\n"
    "                    with exit code 3 and a line naming the frame and the invariant\n";

// Accepts a decimal count from 1 to 100000000; strtol's end pointer rejects trailing text, so
// "12x" fails. Because 0 fails here, callers that allow 0 test for the string "0" themselves, and
// on failure *frame is left untouched.
bool ParseFrame(const std::string& text, int* frame) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 1 || value > 100000000) return false;
  *frame = int(value);
  return true;
}

// "FROM:TO" with 1 <= FROM <= TO.
bool ParseRange(const std::string& text, int* from, int* to) {
  // Splits at the first colon, so "5:6:7" fails because "6:7" is not a number, and "5:3" fails on
  // the order check. On a failure *from may already have been written.
  const size_t colon = text.find(':');
  return colon != std::string::npos && ParseFrame(text.substr(0, colon), from) &&
         ParseFrame(text.substr(colon + 1), to) && *from <= *to;
}

// Returns 2, the exit code for a command-line error; main returns it directly. 1 marks an output
// that could not be written and 3 a failed check.
int Fail(const std::string& message) {
  std::fprintf(stderr, "vurna_headless: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

// Options are parsed in full first, then checked against each other, then the runner is made and
// each requested setup is handed to it before any frame runs. After that, frames are stepped and
// the requested outputs are written after each one.
int main(int argc, char** argv) {
  int frames = 0;
  std::string inputFile;
  std::string saveDir;
  std::multimap<int, std::string> shots;
  std::set<int> states;
  std::set<int> dumps;
  // From 0 and to -1 is an empty range that no frame falls in, and -1 also leaves `last` unraised.
  int traceFrom = 0, traceTo = -1;
  int hashFrom = 0, hashTo = -1;
  // -1 stands for "not asked for"; StartPlayField and SetShotType ignore numbers outside their
  // ranges, so -1 can be passed on unchecked.
  int play = -1;
  int shotType = -1;
  int closing = -1;
  std::string wave;
  std::optional<int32_t> epilogue;
  bool hitboxes = false;
  bool routeSelect = false;
  bool check = false;
  // Optional because 0 is itself a valid seed.
  std::optional<uint32_t> padSeed;
  int padShip = -1;
  // Also collects --level, --invincible and --kill when no boss run is asked for, since these
  // apply to a game played from the logo as well.
  BOSS_RUN boss;
  // Tells an explicit "--level 0" apart from the default 0.
  bool levelGiven = false;
  // -1 means none, because 0 is a valid conversation id.
  int conversation = -1;
  std::vector<MESSAGE_ROW> messages;
  std::string cutscene;
  std::string scene;
  int sceneFrame = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // Options without a value are handled before the value check below.
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (option == "--route-select") {
      routeSelect = true;
      continue;
    }
    if (option == "--check") {
      check = true;
      continue;
    }
    if (option == "--hitboxes") {
      hitboxes = true;
      continue;
    }
    if (option == "--invincible") {
      boss.Invincible = true;
      continue;
    }
    // Each remaining option consumes the next argument, so "--frames" given last is reported as
    // missing its value.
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
    } else if (option == "--wave") {
      wave = value;
    } else if (option == "--shot-type") {
      // A single digit only, so "08" and "10" are rejected.
      if (value.size() != 1 || value[0] < '0' || value[0] > '8') {
        return Fail("bad shot type \"" + value + "\" (want 0 to 8)");
      }
      shotType = value[0] - '0';
    } else if (option == "--phase" || option == "--level" || option == "--kill") {
      int n = 0;
      // ParseFrame rejects "0" and leaves n at 0, so the explicit test lets 0 through with n still
      // 0. Negative numbers fail, and "--phase 300" passes here but fails the range check.
      if (!ParseFrame(value, &n) && value != "0") return Fail("bad number \"" + value + "\" after " + option);
      if (option == "--phase" && n > 255) return Fail("phase " + value + " is out of range (want 0 to 255)");
      if (option == "--level" && n > 4) return Fail("level " + value + " is out of range (want 0 to 4)");
      (option == "--phase" ? boss.PhaseId : option == "--level" ? boss.Level : boss.KillFrames) = n;
      levelGiven = levelGiven || option == "--level";
    } else if (option == "--conversation") {
      if (!ParseFrame(value, &conversation) && value != "0") return Fail("bad conversation id \"" + value + "\"");
      // ParseFrame does not write on "0", so the 0 is stored here; otherwise the earlier -1 would
      // stay.
      if (value == "0") conversation = 0;
    } else if (option == "--messages") {
      std::string error;
      if (!ParseMessageRows(value, &messages, &error)) return Fail("bad --messages: " + error);
    } else if (option == "--cutscene") {
      cutscene = value;
    } else if (option == "--epilogue") {
      char* end = nullptr;
      const long route = std::strtol(value.c_str(), &end, 10);
      // Any int32_t is accepted, negatives included, because the runner takes every route number.
      if (value.empty() || *end != '\0' || route < INT32_MIN || route > INT32_MAX) {
        return Fail("bad route \"" + value + "\" after --epilogue");
      }
      epilogue = int32_t(route);
    } else if (option == "--closing") {
      if (value.size() != 1 || value[0] < '0' || value[0] > '5') {
        return Fail("bad route \"" + value + "\" (want 0 to 5)");
      }
      // Only routes 0 to 5, which StartClosing accepts, so its result is not checked below.
      closing = value[0] - '0';
    } else if (option == "--scene") {
      const size_t colon = value.find(':');
      // Without a colon the whole value is the name and the frame stays 1. The name itself is
      // checked only later by StartScene.
      scene = value.substr(0, colon);
      if (colon != std::string::npos && !ParseFrame(value.substr(colon + 1), &sceneFrame)) {
        return Fail("bad scene frame \"" + value + "\" (want NAME:FRAME)");
      }
    } else if (option == "--fight") {
      boss.Fight = value;
    } else if (option == "--character") {
      const std::map<std::string, int> ships = {{"kay", 0}, {"char", 1}, {"arc", 2}};
      if (!ships.count(value)) return Fail("bad ship \"" + value + "\" (want kay, char or arc)");
      // The same ship serves a boss run and the random pad.
      boss.Ship = padShip = ships.at(value);
    } else if (option == "--random-pad") {
      char* end = nullptr;
      // errno is reset so that an ERANGE from strtoull can be told apart from a leftover value.
      errno = 0;
      const unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
      // strtoull negates a number after a minus sign instead of failing, so a leading '-' is
      // refused explicitly.
      if (value.empty() || value[0] == '-' || *end != '\0' || errno != 0 || seed > UINT32_MAX) {
        return Fail("bad seed \"" + value + "\" (want 0 to 4294967295)");
      }
      padSeed = uint32_t(seed);
    } else if (option == "--save-dir") {
      saveDir = value;
    } else if (option == "--shot") {
      const size_t colon = value.find(':');
      int frame = 0;
      // Frame 0: the loading screen, the picture the game leaves on screen as it finishes loading.
      if (colon == std::string::npos || colon + 1 == value.size() ||
          (!ParseFrame(value.substr(0, colon), &frame) && value.substr(0, colon) != "0")) {
        return Fail("bad shot \"" + value + "\" (want FRAME:PATH.png)");
      }
      // A multimap, so several paths for one frame are all written.
      shots.emplace(frame, value.substr(colon + 1));
    } else if (option == "--state") {
      int frame = 0;
      if (!ParseFrame(value, &frame)) return Fail("bad state frame \"" + value + "\"");
      // A set, so a frame given twice prints once.
      states.insert(frame);
    } else if (option == "--dump") {
      int frame = 0;
      if (!ParseFrame(value, &frame)) return Fail("bad dump frame \"" + value + "\"");
      dumps.insert(frame);
    } else if (option == "--trace") {
      // A repeated --trace or --hash replaces the earlier range.
      if (!ParseRange(value, &traceFrom, &traceTo)) return Fail("bad trace range \"" + value + "\" (want FROM:TO)");
    } else if (option == "--hash") {
      if (!ParseRange(value, &hashFrom, &hashTo)) return Fail("bad hash range \"" + value + "\" (want FROM:TO)");
    } else {
      return Fail("unknown option " + option);
    }
  }
  if (frames < 1) return Fail("--frames is required");
  if (shotType >= 0 && play < 0) return Fail("--shot-type needs --play");
  if (!wave.empty() && play < 0) return Fail("--wave needs --play");
  if (conversation >= 0 && !messages.empty()) return Fail("--conversation and --messages exclude each other");
  // What lies past the last frame would never be written: say so rather than succeed without it.
  const int last = std::max({shots.empty() ? 0 : shots.rbegin()->first, states.empty() ? 0 : *states.rbegin(),
                             dumps.empty() ? 0 : *dumps.rbegin(), traceTo, hashTo, scene.empty() ? 0 : sceneFrame});
  if (last > frames) return Fail("frame " + std::to_string(last) + " asked for past --frames " + std::to_string(frames));

  // True only when the game runs from the logo with none of the runner's setups; --route-select,
  // --random-pad, --kill and --level leave it true. It is handed to CFrameChecks.
  const bool ownFlow = play < 0 && closing < 0 && !epilogue && boss.PhaseId < 0 && boss.Fight.empty() &&
                       conversation < 0 && messages.empty() && cutscene.empty() && scene.empty();
  std::vector<PAD_SCRIPT_LINE> script;
  if (!inputFile.empty()) {
    std::ifstream in(inputFile, std::ios::binary);
    if (!in) return Fail("cannot read " + inputFile);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    if (!ParsePadScript(text, &script, &error)) return Fail(inputFile + ": " + error);
  }

  // Declared before the runner, so the runner is destroyed first and gives the program folder back
  // before a temporary folder is removed.
  CGameFolder folder(saveDir);
  if (folder.GetPath().empty()) return Fail("cannot make the program folder " + saveDir);
  // Checked up front so a folder the game cannot save into stops the run before any frame.
  if (::access(folder.GetPath().c_str(), W_OK) != 0) return Fail("cannot write in the program folder " + saveDir);
  CHeadlessRunner::PadFunction pad;
  if (padSeed) {
    // The shared_ptr keeps the lambda copyable, as std::function needs, and every copy drives the
    // same random pad state.
    pad = [randomPad = std::make_shared<CRandomPad>(*padSeed, padShip)](
              const CBrakel& game, std::set<SDL_Scancode>* keys, std::set<int>* buttons) {
      randomPad->Press(game, keys, buttons);
    };
  }
  CHeadlessRunner runner(folder.GetPath(), std::move(script), std::move(pad));
  // -1 values go through unchanged and are ignored by the runner.
  runner.StartPlayField(play);
  runner.SetShotType(shotType);
  if (routeSelect) runner.StartRouteSelect();
  if (!wave.empty() && !runner.StartWave(wave)) return Fail("no wave timeline " + wave);
  if (closing >= 0) runner.StartClosing(closing);
  // Phase and level were range-checked while parsing, so only an unknown fight name can fail here,
  // which is what the message names.
  if ((boss.PhaseId >= 0 || !boss.Fight.empty()) && !runner.StartBossRun(boss)) {
    return Fail("no fight controller named \"" + boss.Fight + "\"");
  }
  if (conversation >= 0 && !runner.StartConversation(conversation)) {
    return Fail("no conversation " + std::to_string(conversation));
  }
  if (!messages.empty()) runner.StartMessages(std::move(messages));
  if (!cutscene.empty() && !runner.StartCutscene(cutscene)) return Fail("no cutscene director " + cutscene);
  if (epilogue) runner.StartEpilogue(*epilogue);
  // The scene frame was already checked while parsing, so a false result means the name.
  if (!scene.empty() && !runner.StartScene(scene, sceneFrame)) {
    return Fail("bad scene \"" + scene + "\" (want clear, continue or stage-select)");
  }
  // Set after the Start calls but before the first Step, so frame 1 already draws with it.
  runner.GetGame().ShowHitBoxes = hitboxes ? 1 : 0;
  // Also for a game played from the logo.
  if (boss.Invincible) runner.GetGame().Invincible = 1;
  // Needed for a game played from the logo, which has no boss run to carry KillFrames.
  if (boss.KillFrames > 0) runner.SetKillFrames(boss.KillFrames);
  // A boss run sets its level itself, so the story level is used only without one.
  if (levelGiven && boss.PhaseId < 0 && boss.Fight.empty()) runner.SetStoryLevel(boss.Level);
  std::optional<CFrameChecks> checks;
  // Made once every setup has been asked for, so the checks see the runner as it starts frame 1.
  if (check) checks.emplace(runner, ownFlow);
  int status = 0;
  // Writes every path asked for at this frame. A write that fails is reported and sets status 1,
  // but the run goes on.
  const auto saveShots = [&](int frame) {
    const auto [first, last] = shots.equal_range(frame);
    for (auto it = first; it != last; ++it) {
      if (!runner.SaveScreenshot(it->second)) {
        std::fprintf(stderr, "vurna_headless: cannot write %s\n", it->second.c_str());
        status = 1;
      }
    }
  };
  // Frame 0 is saved before any Step: it is the picture the game left as it finished loading while
  // the runner was made.
  saveShots(0);
  // The frame limit is tested first, so no extra Step runs once `frames` is reached; Step returns
  // false once the game has asked to quit.
  while (runner.GetFrame() < frames && runner.Step()) {
    const int frame = runner.GetFrame();
    if (checks) {
      // The check runs before the frame's outputs, so the failing frame writes nothing and exit
      // code 3 is returned at once.
      if (const std::string broken = checks->Check(); !broken.empty()) {
        std::printf("check failed after frame %d: %s\n", frame, broken.c_str());
        return 3;
      }
    }
    saveShots(frame);
    // Per frame, the output order is screenshots, trace line, hash, state summary, task dump.
    if (frame >= traceFrom && frame <= traceTo) std::fputs(runner.GetTraceLine().c_str(), stdout);
    if (frame >= hashFrom && frame <= hashTo) std::printf("hash %d %s\n", frame, runner.GetFrameHash().c_str());
    if (states.count(frame)) std::fputs(runner.GetSummary().c_str(), stdout);
    if (dumps.count(frame)) std::fputs(runner.GetDump().c_str(), stdout);
  }
  if (runner.IsQuit()) {
    std::printf("quit after frame %d\n", runner.GetFrame());
    // The game ended first: what was asked for later was not written.
    if (runner.GetFrame() < last) {
      std::fprintf(stderr, "vurna_headless: the game quit after frame %d, before frame %d\n", runner.GetFrame(), last);
      status = 1;
    }
  }
  return status;
}
