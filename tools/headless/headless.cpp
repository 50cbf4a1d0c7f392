/*
 * Drives the game one frame at a time without a player, in a chosen folder, with input taken from
 * a script. CHeadlessRunner builds the game with a scripted input source. Each Step first presents
 * the last frame. It then feeds the keys and buttons held or tapped at that frame, moves the game,
 * applies any set-up asked for through the Start methods, draws, and drains the message queue.
 * Most Start methods only record a request before the first frame and apply it at once afterwards.
 * The summary, trace, dump and frame hash turn game state into text that runs can be compared by.
 */
#include "tools/headless/headless.h"

#include <cxxabi.h>
#include <stdlib.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <typeinfo>
#include <utility>

#include "game/boss/boss.h"
#include "game/boss/boss_arc_clones.h"
#include "game/boss/boss_sheep.h"
#include "game/boss/bossfights.h"
#include "game/boss/bosspractice.h"
#include "game/core/mover.h"
#include "game/core/system.h"
#include "game/flow/practice_groups.h"
#include "game/flow/practice_stage.h"
#include "game/flow/epilogue.h"
#include "game/flow/ingame_screens.h"
#include "game/flow/ranking.h"
#include "game/flow/routselect.h"
#include "game/flow/scenario.h"
#include "game/flow/select.h"
#include "game/flow/stage.h"
#include "game/flow/wave.h"
#include "game/player/ship_normal.h"
#include "game/player/ship_states.h"
#include "game/story/charactercontroler.h"
#include "game/story/communication_table.h"
#include "game/story/cutscene_directors.h"
#include "libgame/graphic.h"
#include "libgame/sound.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/screenshot.h"
#include "platform/window.h"

namespace fs = std::filesystem;

namespace {

// The resource folders a program folder holds.
constexpr const char* kResourceFolders[] = {"files", "model"};

// Returns the demangled name of the type typeid reports for the task, or the raw mangled name when
// demangling fails. The buffer __cxa_demangle allocates with malloc is released through std::free
// by the unique_ptr.
std::string ClassName(const CTask& task) {
  const char* mangled = typeid(task).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// The id ChangeScene makes each scene by, for the scenes that have one.
constexpr std::pair<std::string_view, int> kSceneIds[] = {
    {"CCircleLogo", SCENE_LOGO},     {"CTitle", SCENE_TITLE},          {"CSelectCharacter", SCENE_SELECT_CHARACTER},
    {"CSelectPattern", SCENE_SELECT_PATTERN}, {"CStageControler", SCENE_PRACTICE}, {"CConfig", SCENE_CONFIG},
    {"CDisplayRanking", SCENE_RANKING},
};

// The story flow and its stage script: one line per scene with its id where it has one, then the stage
// number, CStage's state, the script's class and step index, continues left and the high score.
void AddStorySummary(const CBrakel& game, std::ostringstream& out) {
  // Only the first CStage and the first CStageControler met in the scene list are reported.
  const CStage* stage = nullptr;
  const CStageControler* practice = nullptr;
  // The scene list is circular: the walk starts at the entry after the list's active task and
  // stops on coming back round to it.
  for (CTask* task = game.SceneList->GetActiveTask()->GetNextTask(); task != game.SceneList->GetActiveTask();
       task = task->GetNextTask()) {
    const std::string name = ClassName(*task);
    out << "scene " << name;
    for (const auto& [scene, id] : kSceneIds) {
      if (scene == name) out << " id " << id;
    }
    out << "\n";
    if (!stage) stage = dynamic_cast<const CStage*>(static_cast<const CMover*>(task));
    if (!practice) practice = dynamic_cast<const CStageControler*>(static_cast<const CMover*>(task));
  }
  if (stage) {
    out << "stage " << stage->StageIndex << "\n";
    out << "stagestate " << stage->State << "\n";
  }
  // int() makes ResultShown print as a number rather than as a character.
  if (practice) out << "practice result " << int(practice->ResultShown) << " cursor " << practice->Cursor << "\n";
  CTaskIterator scripts(game.ScenarioList.get());
  while (scripts.HasNext()) {
    // Only scripts of the scenario controller type are listed; other tasks in the scenario list
    // are skipped.
    if (const auto* script = dynamic_cast<const CScenarioControler*>(static_cast<CMover*>(scripts.Next()))) {
      out << "script " << ClassName(*script) << " index " << script->StepIndex << "\n";
    }
  }
  // Without a game system the continues and high-score lines are left out.
  if (const CGameSystem* system = game.GameSystem) {
    out << "continues " << system->GetCredits() << "\n";
    out << "hiscore " << system->GetHiScore() << "\n";
  }
}

}  // namespace

// The runner's own conversation, of the messages given on its command line.
class CHeadlessCommunication : public CCommunication {
 public:
  // Each row's seven numbers are handed to AddMessage in row order.
  explicit CHeadlessCommunication(const std::vector<MESSAGE_ROW>& rows) {
    for (const MESSAGE_ROW& r : rows) AddMessage(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
  }
};

// Checked at compile time: the conversation must satisfy FitsSlot for PersonSlotSize, or the build
// fails.
static_assert(FitsSlot<CHeadlessCommunication, PersonSlotSize>);

// Parses groups separated by ';', each of exactly seven decimal integers joined by ','. For
// example "1,2,3,4,5,6,7;8,9,10,11,12,13,14" gives two rows. On any failure the rows are cleared
// and the reason goes to error when it is given. A trailing ';' yields no extra group, but ";;"
// yields an empty group, which fails.
bool ParseMessageRows(std::string_view text, std::vector<MESSAGE_ROW>* rows, std::string* error) {
  rows->clear();
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    rows->clear();
    return false;
  };
  std::istringstream groups{std::string(text)};
  std::string group;
  while (std::getline(groups, group, ';')) {
    // One slot of CCommunication::MaxMessages is held back, so a group that arrives when
    // MaxMessages - 1 rows are already parsed fails.
    if (rows->size() == size_t(CCommunication::MaxMessages - 1)) return fail("more than 99 messages");
    MESSAGE_ROW row{};
    const char* p = group.c_str();
    for (size_t i = 0; i < row.size(); ++i) {
      char* end = nullptr;
      errno = 0;
      // errno is reset first so that an ERANGE from this call alone is caught. Leading whitespace
      // is skipped by strtol.
      const long value = std::strtol(p, &end, 10);
      // The six first numbers must each be followed by ',' and the seventh by the end of the
      // group. For "1,2", the second number ends at '\0' where ',' is wanted, and so fails; for
      // "1,2,3,4,5,6,7,8" the seventh ends at ',' and fails.
      const char want = i + 1 < row.size() ? ',' : '\0';
      if (end == p || errno != 0 || value < INT32_MIN || value > INT32_MAX || *end != want) {
        return fail("message " + std::to_string(rows->size() + 1) + " \"" + group + "\" is not seven numbers L,R,S,P,F,N,T");
      }
      row[i] = int32_t(value);
      // Steps past the separator. After the seventh number this points past the terminator, but
      // the loop ends there.
      p = end + 1;
    }
    rows->push_back(row);
  }
  // Empty text gives no group at all, and so fails here.
  if (rows->empty()) return fail("no messages");
  return true;
}

// Reads the Linux /proc/self/exe link. The result always ends in '/', and falls back to "./" when
// the link can't be read.
std::string GetProgramFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("./") : exe.parent_path().string() + "/";
}

// With no path, a fresh folder is made under the system temp folder and marked Temporary so the
// destructor removes it. Otherwise the path is created with its parents. On either failure the
// constructor returns with Path unset and makes no links.
CGameFolder::CGameFolder(const std::string& path, const std::string& source) {
  std::error_code ec;
  if (path.empty()) {
    // mkdtemp replaces the six X's of the pattern in place, which is why it writes into pattern's
    // own buffer.
    std::string pattern = (fs::temp_directory_path(ec) / "vurna-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) return;
    Path = pattern + "/";
    Temporary = true;
  } else {
    fs::create_directories(path, ec);
    if (!fs::is_directory(path, ec)) return;
    Path = path.back() == '/' ? path : path + "/";
  }
  for (const char* folder : kResourceFolders) {
    const fs::path target = fs::absolute(fs::path(source) / folder, ec);
    const fs::path link = fs::path(Path) / folder;
    // symlink_status does not follow links, so even a broken link already at the name is left
    // alone. A resource folder missing from source is simply not linked.
    if (fs::exists(target, ec) && !fs::exists(fs::symlink_status(link, ec))) {
      fs::create_directory_symlink(target, link, ec);
    }
  }
}

// A folder given by the caller is kept with its contents.
CGameFolder::~CGameFolder() {
  if (!Temporary) return;
  // Links are removed, never followed.
  std::error_code ec;
  fs::remove_all(Path, ec);
}

// The previous exe directory is saved first so the destructor can restore it. The folder becomes
// the exe directory before the game is made, so the game reads and writes there.
CHeadlessRunner::CHeadlessRunner(const std::string& folder, std::vector<PAD_SCRIPT_LINE> script, PadFunction pad)
    : PreviousFolder(GetExeDirectory()),
      Input(std::make_shared<InputScript>()),
      Script(std::move(script)),
      Pad(std::move(pad)) {
  // A pad callback may press buttons, so it gets a controller too.
  if (Pad) Input->Joysticks.resize(1);
  SetExeDirectory(folder);
  // A script that presses controller buttons plugs one controller in, before the game looks for it.
  for (const PAD_SCRIPT_LINE& line : Script) {
    if (!line.Buttons.empty() || !line.TapButtons.empty()) Input->Joysticks.resize(1);
  }
  // The game's input system is made from the script in place when the game is made.
  SetInputScript(Input);
  GameObject = std::make_unique<CBrakel>();
  // Clearing the script right after construction keeps any later game object from picking up this
  // runner's input.
  SetInputScript(nullptr);
  GameObject->OnResetDevice();
  // Records, for each sound played, every index of Data whose entry holds that sound. Step clears
  // the list before each Move, so it always holds the current frame's sounds.
  GameObject->SoundPlayer->OnPlay = [this](const CSound& sound) {
    for (size_t n = 0; n < GameObject->Data.size(); ++n) {
      if (GameObject->Data[n].Sound == &sound) SoundsStarted.push_back(int(n));
    }
  };
}

// A frame drawn but never presented is presented before teardown. The game is destroyed before the
// queue is drained, so a quit message posted during its destruction is swallowed too.
CHeadlessRunner::~CHeadlessRunner() {
  if (GameObject && !Presented) GameObject->GetGraphic()->Present();
  GameObject.reset();
  // The loop's quit message must not end the next run.
  MSG msg;
  while (PeekMessage(&msg)) {
  }
  SetExeDirectory(PreviousFolder);
}

// Returns false without doing anything once a quit message has been seen. Frame is raised before
// the script is read, so the first Step is frame 1 and a line at frame 1 applies to it.
bool CHeadlessRunner::Step() {
  if (Quit) return false;
  CGraphicDevice& graphic = *GameObject->GetGraphic();
  if (!Presented) graphic.Present();
  Frame += 1;
  std::set<SDL_Scancode> keys;
  std::set<int> buttons;
  // Lines apply in order, and each one replaces the held sets, so the last line at or before this
  // frame decides what stays held.
  for (; NextLine < Script.size() && Script[NextLine].Frame <= Frame; ++NextLine) {
    const PAD_SCRIPT_LINE& line = Script[NextLine];
    HeldKeys = line.Keys;
    HeldButtons = line.Buttons;
    // Taps of a line that lies in the past (a runner started late) are gone.
    if (line.Frame == Frame) {
      keys.insert(line.TapKeys.begin(), line.TapKeys.end());
      buttons.insert(line.TapButtons.begin(), line.TapButtons.end());
    }
  }
  keys.insert(HeldKeys.begin(), HeldKeys.end());
  buttons.insert(HeldButtons.begin(), HeldButtons.end());
  // The pad callback sees the game and may add to or remove from this frame's keys and buttons.
  if (Pad) Pad(*GameObject, &keys, &buttons);
  Input->Keys = keys;
  if (!Input->Joysticks.empty()) {
    Input->Joysticks[0].Buttons.fill(0);
    // Every button is cleared first, then each pressed one is set to 0x80, so a button released by
    // the script reads as up.
    for (const int button : buttons) Input->Joysticks[0].Buttons[size_t(button)] = 0x80;
  }
  SoundsStarted.clear();

  // Set-ups run after the game's own Move, so a request made before the first frame is applied
  // once the first Move is done. The play field comes before the shot type, and before the
  // conversation and cutscene, which only make their own field when none was made.
  GameObject->Move();
  if (PlayField >= 0) SetUpPlayField();
  if (ShotType >= 0) SetShotType(ShotType);
  if (ConversationPending) SetUpConversation();
  if (Cutscene) SetUpCutscene();
  if (BossRunPending) SetUpBossRun();
  if (EpiloguePending) SetUpEpilogue();
  if (ClosingRoute >= 0) SetUpClosing();
  EndClosingScript();
  if (RouteSelect) StepRouteSelect();
  if (BossRun.KillFrames > 0) KillBossPhase();
  // A scene runs on exactly its frame; StartScene handles one asked for after that frame itself.
  if (!Scene.empty() && Frame == SceneFrame) SetUpScene();
  // Runs every frame so that each new stage gets the level.
  if (StoryLevel >= 0) SetStageLevel();
  graphic.BeginScene();
  GameObject->Draw();
  graphic.EndScene();
  Presented = false;

  MSG msg;
  while (PeekMessage(&msg)) {
    // Quit is only recorded here, so this Step still returns true and the next one returns false.
    if (msg.message == WM_QUIT) Quit = true;
  }
  return true;
}

// Works in two phases. First it waits for a character select scene with StartStory set, removes it
// and puts a route select scene in its place. Then, once that scene is no longer alive, it starts
// a stage just once.
void CHeadlessRunner::StepRouteSelect() {
  if (!RouteSelectMade) {
    CTaskIterator it(GameObject->SceneList.get());
    while (it.HasNext()) {
      const auto* select = dynamic_cast<const CSelectCharacter*>(static_cast<CMover*>(it.Next()));
      if (!select || !select->StartStory) continue;
      it.Remove();
      RouteSelectScene = CTaskHandle(new CRoutSelect());
      RouteSelectMade = true;
      return;
    }
  } else if (!RouteSelectDone && !RouteSelectScene.IsAlive()) {
    new CStage();
    RouteSelectDone = true;
  }
}

void CHeadlessRunner::StartPlayField(int ship) {
  // Ship numbers outside CMyShip::Kay to CMyShip::Arc are ignored.
  if (ship < CMyShip::Kay || ship > CMyShip::Arc) return;
  PlayField = ship;
  if (Frame > 0) SetUpPlayField();
}

// Shot types outside 0 to 8 are ignored. Until a game system exists the value stays in ShotType
// and Step retries it each frame; -1 marks it done.
void CHeadlessRunner::SetShotType(int shotType) {
  if (shotType < 0 || shotType > 8) return;
  ShotType = shotType;
  if (!GameObject->GameSystem) return;
  GameObject->GameSystem->SetShotType(shotType);
  ShotType = -1;
}

bool CHeadlessRunner::StartConversation(int32_t id) {
  const COMMUNICATION_ROW* row = FindCommunication(id);
  // Fails for an id missing from the table or one whose row has no maker.
  if (!row || !row->Make) return false;
  ConversationId = id;
  ConversationPending = true;
  if (Frame > 0) SetUpConversation();
  return true;
}

void CHeadlessRunner::StartMessages(std::vector<MESSAGE_ROW> rows) {
  // -1 makes SetUpConversation build a conversation from these rows instead of the table.
  ConversationId = -1;
  ConversationRows = std::move(rows);
  ConversationPending = true;
  if (Frame > 0) SetUpConversation();
}

bool CHeadlessRunner::StartCutscene(const std::string& name) {
  const DIRECTOR_ROW* row = FindDirector(name.c_str());
  if (!row) return false;
  // The director's maker is held until it is run, then cleared so it runs once.
  Cutscene = row->Make;
  if (Frame > 0) SetUpCutscene();
  return true;
}

// Dereferences GameSystem, so it needs the game system to exist. It deletes every scene and gives
// the fader a fresh state before play starts with the HUD shown.
void CHeadlessRunner::SetUpField() {
  CBrakel& game = *GameObject;
  game.SceneList->DeleteAll();
  *game.Fader = CFader();
  game.GameSystem->StartPlay();
  game.GameSystem->ShowHud();
}

void CHeadlessRunner::SetUpConversation() {
  // A play field asked for has been set up already, with its ship.
  if (!PlayFieldDone) SetUpField();
  if (ConversationId >= 0) {
    CreateCommunication(ConversationId);
  } else {
    new CHeadlessCommunication(ConversationRows);
  }
  ConversationPending = false;
}

void CHeadlessRunner::SetUpCutscene() {
  if (!PlayFieldDone) SetUpField();
  Cutscene();
  Cutscene = nullptr;
}

// Sets the character number, then makes the ship's entrance mover at a negative x, left of the
// field. PlayField is reset to -1 so Step does not repeat the set-up. A wave chosen earlier is
// made again after the ship.
void CHeadlessRunner::SetUpPlayField() {
  CBrakel& game = *GameObject;
  SetUpField();
  PlayFieldDone = true;
  // The chosen-character numbers of the game object: 0 Char, 1 Kay, 2 Arc.
  switch (PlayField) {
    case CMyShip::Kay:
      game.SetCharacter(1);
      new CAppearKay(-32, 200);
      break;
    case CMyShip::Char:
      game.SetCharacter(0);
      new CAppearChar(-32, 200);
      break;
    default:
      game.SetCharacter(2);
      new CAppearArc(-100, 200);
      break;
  }
  PlayField = -1;
  if (Wave) Wave->Make(WaveLifetime);
}

bool CHeadlessRunner::StartWave(const std::string& name) {
  const WAVE_TIMELINE_ROW* wave = FindWaveTimeline(name.c_str());
  if (!wave) return false;
  Wave = wave;
  // Wave is kept so that a later play field set-up makes it once more.
  if (Frame > 0) Wave->Make(WaveLifetime);
  return true;
}

void CHeadlessRunner::StartEpilogue(int32_t route) {
  EpilogueRoute = route;
  EpiloguePending = true;
  if (Frame > 0) SetUpEpilogue();
}

void CHeadlessRunner::SetUpEpilogue() {
  CBrakel& game = *GameObject;
  // Clears the scenes and the fader before the epilogue is made for the recorded route.
  game.SceneList->DeleteAll();
  *game.Fader = CFader();
  new CEpilouge(EpilogueRoute);
  EpiloguePending = false;
}

bool CHeadlessRunner::StartBossRun(const BOSS_RUN& run) {
  // Accepts levels 0 to 4. With no fight name, the phase id must lie in 0 to 255; with a name, the
  // name must be in the fight table.
  if (run.Level < 0 || run.Level > 4) return false;
  if (run.Fight.empty() ? run.PhaseId < 0 || run.PhaseId > 255 : !FindBossFight(run.Fight)) return false;
  BossRun = run;
  BossRunPending = true;
  if (Frame > 0) SetUpBossRun();
  return true;
}

// Rebuilds play from scratch: scenes and fader cleared, play reset, mode 1, the level and pattern
// set, ship and boss marked alive. A named fight is made at 500,250; otherwise a practice runner
// is placed where the phase id's practice group puts it.
void CHeadlessRunner::SetUpBossRun() {
  CBrakel& game = *GameObject;
  CGameSystem& system = *game.GameSystem;
  game.SceneList->DeleteAll();
  *game.Fader = CFader();
  game.ResetPlay();
  game.SetMode(1);
  system.StartPlay();
  system.ShowHud();
  system.SetLevel(BossRun.Level);
  system.SetPattern(BossRun.PhaseId);
  system.SetShipAlive();
  system.SetBossAlive();
  game.Invincible = BossRun.Invincible ? 1 : 0;
  // The chosen-character numbers of the game object: 0 Char, 1 Kay, 2 Arc.
  switch (BossRun.Ship) {
    case CMyShip::Char:
      game.SetCharacter(0);
      new CNormalChar(160, 300, false);
      break;
    case CMyShip::Arc:
      game.SetCharacter(2);
      new CNormalArc(160, 300, false);
      break;
    default:
      game.SetCharacter(1);
      new CNormalKay(160, 300, false);
      break;
  }
  if (!BossRun.Fight.empty()) {
    FindBossFight(BossRun.Fight)->Make(500, 250);
  } else {
    const PRACTICE_GROUP& group = PracticeGroupOf(BossRun.PhaseId);
    new CBossPractice(group.RunnerX, group.RunnerY, BossRun.PhaseId);
  }
  BossRunPending = false;
}

bool CHeadlessRunner::StartClosing(int route) {
  // Only routes 0 to 5 are accepted, matching the six entries of the route-to-character table
  // below.
  if (route < 0 || route > 5) return false;
  ClosingRoute = route;
  if (Frame > 0) SetUpClosing();
  return true;
}

void CHeadlessRunner::SetUpClosing() {
  CBrakel& game = *GameObject;
  game.SceneList->DeleteAll();
  *game.Fader = CFader();
  game.SetMode(0);
  // The chosen-character numbers of the game object: 0 Char, 1 Kay, 2 Arc; routes 0 and 1 are Kay's,
  // 2 and 3 Char's, 4 and 5 Arc's.
  constexpr int kRouteCharacter[6] = {1, 1, 0, 0, 2, 2};
  game.SetCharacter(kRouteCharacter[ClosingRoute]);
  game.SetRoute(ClosingRoute);
  game.GameSystem->SetShotType(0);
  if (CStage* stage = new CStage()) {
    // The new stage is put at its last stage index. Its handle is kept so EndClosingScript can
    // stop its script.
    stage->StageIndex = stage->StageCount - 1;
    ClosingStage = TaskHandle<CStage>(stage);
  }
  ClosingRoute = -1;
}

// Checked every frame. Once the closing stage's scenario has a script, that script is killed and
// the handle dropped, so this happens once per closing set-up.
void CHeadlessRunner::EndClosingScript() {
  const CStage* stage = ClosingStage.Get();
  if (!stage) return;
  if (CScenarioControler* script = stage->Scenario.Watch.Get()) {
    script->Kill();
    ClosingStage = {};
  }
}

bool CHeadlessRunner::StartScene(const std::string& name, int32_t frame) {
  // Only "clear", "continue" and "stage-select" are known, and the frame must be at least 1. A
  // frame already reached is set up at once.
  if ((name != "clear" && name != "continue" && name != "stage-select") || frame < 1) return false;
  Scene = name;
  SceneFrame = frame;
  if (Frame >= frame) SetUpScene();
  return true;
}

// The stage select replaces every scene. The clear tally and the continue prompt are laid over the
// running play instead.
void CHeadlessRunner::SetUpScene() {
  CBrakel& game = *GameObject;
  if (Scene == "stage-select") {
    game.SceneList->DeleteAll();
    *game.Fader = CFader();
    new CSelectStage();
  } else {
    // The tally and the prompt belong over a play: without one (the HUD hidden) they get an empty field.
    if (!game.GameSystem->IsHudShown()) SetUpField();
    if (Scene == "clear") {
      new CClear();
    } else {
      new CContinue();
    }
  }
  Scene.clear();
}

// Follows the boss phase in the enemy list and notes the frame a new phase is first seen. Exactly
// KillFrames frames later its hit points are set to 0: a phase first seen at frame 100 with
// KillFrames 30 is emptied at frame 130.
void CHeadlessRunner::KillBossPhase() {
  CTaskIterator it(GameObject->EnemyList.get());
  while (it.HasNext()) {
    CBoss* phase = dynamic_cast<CBoss*>(static_cast<CMover*>(it.Next()));
    if (!phase) continue;
    if (KillPhase.Get() != phase) {
      KillPhase = TaskHandle<CBoss>(phase);
      KillPhaseMade = Frame;
    }
    if (Frame - KillPhaseMade == BossRun.KillFrames) phase->HitPoints = 0;
  }
}

// Each new stage gets StoryLevel once, on the first frame it is seen. The handle keeps an
// already-levelled stage from being set again.
void CHeadlessRunner::SetStageLevel() {
  CTaskIterator it(GameObject->SceneList.get());
  while (it.HasNext()) {
    CStage* stage = dynamic_cast<CStage*>(static_cast<CMover*>(it.Next()));
    // Its constructor has set level 1; no script of its first stage has run yet.
    if (!stage || LeveledStage.Get() == stage) continue;
    LeveledStage = TaskHandle<CStage>(stage);
    GameObject->GameSystem->SetLevel(StoryLevel);
  }
}

void CHeadlessRunner::RunTo(int32_t frame) {
  // Stops early when Step reports a quit.
  while (Frame < frame && Step()) {
  }
}

bool CHeadlessRunner::SaveScreenshot(const std::string& path) const {
  return ::SaveScreenshot(GameObject->GetGraphic()->GetDevice(), path);
}

// Builds one "name value" line per fact. Boss phases are tested before the copies and the
// never-hit organisers, so an object matching several kinds is listed once. The small enemies are
// sorted by class name through the map.
std::string CHeadlessRunner::GetSummary() const {
  const CBrakel& game = *GameObject;
  std::ostringstream out;
  out << "frame " << Frame << "\n";
  out << "scenes";
  for (CTask* task = game.SceneList->GetActiveTask()->GetNextTask(); task != game.SceneList->GetActiveTask();
       task = task->GetNextTask()) {
    out << " " << ClassName(*task);
  }
  out << "\n";
  for (const CBrakel::TASK_LIST_ENTRY& entry : CBrakel::TaskListTable) {
    out << entry.Name << " " << (game.*entry.List)->GetNumTask() << "\n";
  }
  out << "brightness " << game.Fader->GetBrightness() << "\n";
  out << "random " << game.Rng.DrawCount() << "\n";
  if (const CGameSystem* system = game.GameSystem) {
    out << "score " << system->GetScore() << "\n";
    out << "lives " << system->GetLives() << "\n";
    out << "bombs " << system->GetBombs() << "\n";
    out << "level " << system->GetLevel() << "\n";
    out << "bosstimer " << system->GetTimer() << "\n";
    out << "title " << system->GetPhaseFrames() << "\n";
    out << "bonus " << system->GetBonus() << "\n";
  }
  // Boss phases, the copies of clone fights and the organisers: class, id or copy index, position, life
  // or the damage a copy holds for its main body, queue, kind and action clock.
  CTaskIterator enemies(game.EnemyList.get());
  while (enemies.HasNext()) {
    const CMover* mover = static_cast<CMover*>(enemies.Next());
    if (const CBoss* phase = dynamic_cast<const CBoss*>(mover)) {
      out << "phase " << ClassName(*phase) << " id " << phase->PhaseId << " at " << phase->X << " " << phase->Y
          << " life " << phase->HitPoints << "/" << phase->MaxLife << " queue " << phase->ActionIndex << "/"
          << phase->ActionCount << " kind " << int(phase->CurrentKind()) << " clock " << phase->ActionClock
          << "\n";
    } else if (const CBossArcCopy* copy = dynamic_cast<const CBossArcCopy*>(mover)) {
      out << "copy " << ClassName(*copy) << " index " << copy->CopyIndex << " at " << copy->X << " " << copy->Y
          << " damage " << copy->PendingDamage << " queue " << copy->ActionIndex << "/" << copy->ActionCount
          << " kind " << int(copy->CurrentKind()) << " clock " << copy->ActionClock << "\n";
    } else if (const CBossSheepCopy* body = dynamic_cast<const CBossSheepCopy*>(mover)) {
      out << "copy " << ClassName(*body) << " index " << body->CopyIndex << " at " << body->X << " " << body->Y
          << " damage " << body->PendingDamage << " queue " << body->ActionIndex << "/" << body->ActionCount
          << " kind " << int(body->CurrentKind()) << " clock " << body->ActionClock << "\n";
    } else if (mover->Kind == CMover::KindNeverHit) {
      out << "organiser " << ClassName(*mover) << " at " << mover->X << " " << mover->Y << "\n";
    }
  }
  // Small enemies (those that go with a boss phase) counted by class, in order of the class names.
  std::map<std::string, int> small;
  CTaskIterator smallEnemies(game.EnemyList.get());
  while (smallEnemies.HasNext()) {
    const CEnemy* enemy = dynamic_cast<const CEnemy*>(static_cast<CMover*>(smallEnemies.Next()));
    if (enemy && enemy->DiesWithBoss && !dynamic_cast<const CBoss*>(enemy)) small[ClassName(*enemy)] += 1;
  }
  for (const auto& [name, count] : small) out << "small " << name << " " << count << "\n";
  CTaskIterator waves(game.ScenarioList.get());
  while (waves.HasNext()) {
    if (const auto* wave = dynamic_cast<const CScenarioEControler*>(static_cast<CMover*>(waves.Next()))) {
      out << "wave " << ClassName(*wave) << " clock " << wave->Clock << "\n";
    }
  }
  out << "mode " << game.GetMode() << "\n";
  out << "character " << game.GetCharacter() << "\n";
  out << "route " << game.GetRoute() << "\n";
  if (const CGameSystem* system = game.GameSystem) {
    out << "shottype " << system->GetShotType() << "\n";
    out << "pattern " << system->GetPattern() << "\n";
  }
  AddStorySummary(game, out);
  // Each live conversation: the message on screen of the messages after the blank one; each director: its
  // step and steps.
  CTaskIterator persons(game.PersonList.get());
  while (persons.HasNext()) {
    const CMover* person = static_cast<CMover*>(persons.Next());
    if (const auto* talk = dynamic_cast<const CCommunication*>(person)) {
      // MessageNum - 1 leaves out the blank message, which the comment above counts apart.
      out << "conversation " << ClassName(*talk) << " message " << talk->MessageIndex << "/" << talk->MessageNum - 1
          << "\n";
    }
    if (const auto* director = dynamic_cast<const CCharacterControler*>(person)) {
      out << "cutscene " << ClassName(*director) << " step " << director->StepIndex << "/" << director->StepNum
          << "\n";
    }
  }
  out << "ships";
  for (CTask* task = game.ShipList->GetActiveTask()->GetNextTask(); task != game.ShipList->GetActiveTask();
       task = task->GetNextTask()) {
    out << " " << ClassName(*task);
  }
  out << "\n";
  // "none" when the game has no ship.
  out << "ship " << (game.GetShip() ? ClassName(*game.GetShip()) : std::string("none")) << "\n";
  out << "shipx " << game.GetShipX() << "\n";
  out << "shipy " << game.GetShipY() << "\n";
  if (Quit) out << "quit 1\n";
  return out.str();
}

// Builds one line per frame for a trace. The sounds are the indices Step collected during this
// frame's Move, joined by commas, or "-" when none started; the counts follow TaskListTable's
// order.
std::string CHeadlessRunner::GetTraceLine() const {
  const CBrakel& game = *GameObject;
  std::ostringstream out;
  out << "frame " << Frame << " step " << game.TimeControler->GetSpeed() << " paused " << int(game.Paused)
      << " hidden " << int(game.Hidden) << " frozen " << int(game.Frozen);
  if (const CGameSystem* system = game.GameSystem) {
    out << " score " << system->GetScore() << " lives " << system->GetLives() << " bombs " << system->GetBombs()
        << " level " << system->GetLevel();
  }
  out << " music " << game.MusicControl->GetMusicRequest() << " sounds";
  if (SoundsStarted.empty()) out << " -";
  for (size_t i = 0; i < SoundsStarted.size(); ++i) out << (i == 0 ? " " : ",") << SoundsStarted[i];
  out << " tasks";
  for (const CBrakel::TASK_LIST_ENTRY& entry : CBrakel::TaskListTable) {
    out << " " << (game.*entry.List)->GetNumTask();
  }
  out << "\n";
  return out.str();
}

// Lists every task of every list in TaskListTable order, one line each, with its position, kind
// and hit points.
std::string CHeadlessRunner::GetDump() const {
  const CBrakel& game = *GameObject;
  std::ostringstream out;
  for (const CBrakel::TASK_LIST_ENTRY& entry : CBrakel::TaskListTable) {
    CTaskIterator it((game.*entry.List).get());
    while (it.HasNext()) {
      // Every task of the game's lists is a mover.
      const CMover& mover = *static_cast<const CMover*>(it.Next());
      out << entry.Name << " " << ClassName(mover) << " x " << mover.X << " y " << mover.Y << " kind " << mover.Kind
          << " hp " << mover.HitPoints << "\n";
    }
  }
  return out.str();
}

std::string CHeadlessRunner::GetFrameHash() const {
  int width = 0;
  int height = 0;
  const std::vector<uint32_t> pixels = GameObject->GetGraphic()->GetDevice()->ReadBackBuffer(&width, &height);
  // FNV-1a over the size and the colour of every pixel; the back buffer's alpha means nothing.
  uint64_t hash = 14695981039346656037ull;
  const auto add = [&hash](uint32_t word) {
    // Each word is fed low byte first, four bytes per word.
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (word >> shift) & 0xFF;
      hash *= 1099511628211ull;
    }
  };
  add(uint32_t(width));
  add(uint32_t(height));
  // The mask drops the top byte of each pixel, which holds alpha.
  for (const uint32_t pixel : pixels) add(pixel & 0x00FFFFFF);
  // Sixteen hex digits plus the terminating NUL.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}
