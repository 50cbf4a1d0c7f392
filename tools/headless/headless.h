// Runs the real game without a display, a sound card or a clock: one Move and one Draw per frame, with the
// pad scripted frame by frame. The headless runner, the game tests and the benchmarks drive it.
#pragma once

#include <SDL_scancode.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/brakel.h"
#include "tools/headless/pad_script.h"

struct InputScript;
class CBoss;
struct WAVE_TIMELINE_ROW;
class CCharacterControler;
class CStage;

// One boss phase or fight run alone: see CHeadlessRunner::StartBossRun.
struct BOSS_RUN {
  int32_t PhaseId = -1;   // a phase id played through a practice runner, or
  std::string Fight;      // the class name of a fight controller
  int32_t Level = 0;
  int Ship = 0;           // 0 Kay, 1 Char, 2 Arc
  bool Invincible = false;
  int32_t KillFrames = 0;  // above 0: each phase's life is emptied this many frames after it was made
};

// The seven values of one conversation message, in AddMessage's order.
using MESSAGE_ROW = std::array<int32_t, 7>;

// Groups "L,R,S,P,F,N,T" separated by ';', at most 99 of them (the blank message makes 100). False with a
// message when the list is malformed.
bool ParseMessageRows(std::string_view text, std::vector<MESSAGE_ROW>* rows, std::string* error);

// The folder of the running program (where the stand-in resources are written), whatever the game's
// program folder has been set to.
std::string GetProgramFolder();

// A folder that stands in for the program's folder: it links the resource folders of `source` and takes
// the save file, so that a run never touches the save next to the program. An empty path makes a new
// temporary folder, removed again with this object; a given folder is made if missing and kept.
class CGameFolder {
 public:
  explicit CGameFolder(const std::string& path = {}, const std::string& source = GetProgramFolder());
  ~CGameFolder();
  CGameFolder(const CGameFolder&) = delete;
  CGameFolder& operator=(const CGameFolder&) = delete;

  // With a trailing '/'; empty when the folder could not be made.
  const std::string& GetPath() const { return Path; }

 private:
  std::string Path;
  bool Temporary = false;
};

class CHeadlessRunner {
 public:
  // Called in each frame before its Move, after the script, to add keys and buttons of the first
  // controller, which a runner with such a pad plugs in.
  using PadFunction = std::function<void(const CBrakel& game, std::set<SDL_Scancode>* keys, std::set<int>* buttons)>;

  // Points the game at `folder`, installs the pad script and makes the game, which loads everything. The
  // program folder the game had before comes back with the runner's end.
  CHeadlessRunner(const std::string& folder, std::vector<PAD_SCRIPT_LINE> script = {}, PadFunction pad = {});
  ~CHeadlessRunner();
  CHeadlessRunner(const CHeadlessRunner&) = delete;
  CHeadlessRunner& operator=(const CHeadlessRunner&) = delete;

  CBrakel& GetGame() { return *GameObject; }
  // Runs the next frame: the pad as the script holds it, Move, then Draw. The frame stays on the back
  // buffer, where SaveScreenshot finds it, until the next Step presents it. Once the game has asked to
  // quit no frame runs and the result is false.
  bool Step();
  // Steps until `frame` frames have run or the game quits.
  void RunTo(int32_t frame);
  // Frames run so far.
  int32_t GetFrame() const { return Frame; }
  bool IsQuit() const { return Quit; }
  // The frame last drawn, as a PNG.
  bool SaveScreenshot(const std::string& path) const;
  // A play field for developers and tests, in place of the logo: play started for the ship `ship` (0 Kay,
  // 1 Char, 2 Arc) with the HUD shown, full brightness, and the ship entering where a stage puts it. It
  // takes effect right after the Move of the first frame, which makes the play state, or at once when
  // that frame has run. Any other number is ignored.
  void StartPlayField(int ship);
  // The wave timeline of that class name with lifetime 600, made on the play field right after it is set
  // up (at once when it is already there). False for an unknown name.
  bool StartWave(const std::string& name);
  // The conversation of that id, made right after the first frame's Move on the field StartPlayField sets up
  // (with the ship only when StartPlayField was asked for too), or at once when that frame has run. False,
  // and nothing set up, for an id without a class.
  bool StartConversation(int32_t id);
  // The same with a conversation of these messages.
  void StartMessages(std::vector<MESSAGE_ROW> rows);
  // The cutscene director of that class name, made like StartConversation's conversation. False, and
  // nothing set up, for a name without a class.
  bool StartCutscene(const std::string& name);
  // The route's epilogue in place of the logo, at full brightness, with nothing to end it early: made
  // right after the Move of the first frame, or at once when that frame has run. Any route number is
  // taken, as the epilogue takes it.
  void StartEpilogue(int32_t route);
  // Story mode through the route select: once the character select has chosen story, it is removed before
  // its hand-over, a route select (CRoutSelect) is made, and the story flow only once that has gone.
  void StartRouteSelect() { RouteSelect = true; }
  // The shot type (0 to 8) stored in the play state, as the select scene stores it before play: at once
  // when the play state exists, else right after the first frame's Move. Any other number is ignored.
  void SetShotType(int shotType);
  // A boss phase or fight alone, set up like StartPlayField: play started as practice mode does, the
  // level set, the ship in its normal state at (160, 300), invincible on request, and a practice runner
  // for the phase where the practice stage puts its group's runner, or the fight controller named at
  // (500, 250). False, and nothing set up, for an unknown fight, a phase id outside 0 to 255 or a level
  // outside 0 to 4.
  bool StartBossRun(const BOSS_RUN& run);
  // The closing screens of a story game on `route` (0 to 5), set up like StartPlayField: the route's
  // character with shot type 0 on its last stage, whose script ends in its first frame, so that the story
  // flow goes on to the epilogue, the ending, the total result, the game-over screen, the save and the
  // logo. False, and nothing set up, for another route.
  bool StartClosing(int route);
  // A scene made right after frame `frame`'s Move, once everything else asked for is set up: "clear" (the
  // stage-clear tally) or "continue" (the continue prompt) over the play running then (a story stage, the
  // play field, a boss run), or over an empty play field when none runs; "stage-select" (the stage select,
  // which nothing in the game makes) in place of the scenes. False, and nothing set up, for another name or
  // a frame below 1.
  bool StartScene(const std::string& name, int32_t frame = 1);
  // Empties each boss phase's life this many frames after it was made, also in a game played from the logo
  // (0: never).
  void SetKillFrames(int32_t frames) { BossRun.KillFrames = frames; }
  // The play state's level (0 to 4) once each story flow has started its first stage, in place of the 1
  // it starts with; any other number leaves the level alone.
  void SetStoryLevel(int32_t level) { StoryLevel = level >= 0 && level <= 4 ? level : -1; }
  // Frame, scenes, live tasks per list, the fader's brightness, random numbers drawn and the play state's
  // counters, and the current ship with its position, one "name value" pair per line.
  std::string GetSummary() const;
  // The frame last run in one line: frame, game step, the pause and freeze bytes, score, lives, bombs,
  // level, the music track requested, the sound numbers started in the frame, and live tasks per list.
  std::string GetTraceLine() const;
  // One line per live task, list by list in the game's order and each list in creation order: list,
  // class, X, Y, kind and hit points.
  std::string GetDump() const;
  // A short hash (16 hex digits) of the frame last drawn, so that runs and builds compare cheaply.
  std::string GetFrameHash() const;

 private:
  void SetUpPlayField();
  void StepRouteSelect();
  // The scenes gone, full brightness, play started with the HUD shown.
  void SetUpField();
  void SetUpConversation();
  void SetUpCutscene();
  void SetUpBossRun();
  void SetUpEpilogue();
  void SetUpClosing();
  void SetUpScene();
  // Ends the closing game's script once its stage has made it.
  void EndClosingScript();
  // Empties the life of the phase on screen KillFrames frames after it was made.
  void KillBossPhase();
  void SetStageLevel();

  std::string PreviousFolder;
  std::shared_ptr<InputScript> Input;
  std::vector<PAD_SCRIPT_LINE> Script;
  PadFunction Pad;
  size_t NextLine = 0;
  std::set<SDL_Scancode> HeldKeys;
  std::set<int> HeldButtons;
  // Sound numbers started during the frame last run.
  std::vector<int> SoundsStarted;
  std::unique_ptr<CBrakel> GameObject;
  int32_t Frame = 0;
  int PlayField = -1;  // the ship of a play field still to set up
  int ShotType = -1;   // a shot type still to store
  const WAVE_TIMELINE_ROW* Wave = nullptr;  // the wave timeline made with the play field
  static constexpr int32_t WaveLifetime = 600;
  // A conversation still to make: an id, or the runner's own messages.
  int32_t ConversationId = -1;
  std::vector<MESSAGE_ROW> ConversationRows;
  bool ConversationPending = false;
  // The maker of a director still to make.
  CCharacterControler* (*Cutscene)() = nullptr;
  bool PlayFieldDone = false;
  int32_t EpilogueRoute = 0;
  bool EpiloguePending = false;
  bool RouteSelect = false;
  bool RouteSelectMade = false;
  bool RouteSelectDone = false;
  CTaskHandle RouteSelectScene;
  BOSS_RUN BossRun;
  bool BossRunPending = false;
  int ClosingRoute = -1;  // the route of a closing game still to set up
  TaskHandle<CStage> ClosingStage;
  // The scene still to make, and the frame after whose Move it is made.
  std::string Scene;
  int32_t SceneFrame = 0;
  TaskHandle<CBoss> KillPhase;
  int32_t KillPhaseMade = 0;
  int32_t StoryLevel = -1;
  TaskHandle<CStage> LeveledStage;  // the story flow whose level has been set
  bool Quit = false;
  bool Presented = true;
};
