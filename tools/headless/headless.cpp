#include "tools/headless/headless.h"

#include <cxxabi.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <typeinfo>
#include <utility>

#include "game/enemy/boss.h"
#include "game/enemy/bossfights.h"
#include "game/enemy/bosspractice.h"
#include "game/player/ship_normal.h"
#include "game/player/ship_states.h"
#include "libgame/graphic.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/screenshot.h"
#include "platform/window.h"

namespace fs = std::filesystem;

namespace {

// The keyboard keys behind each pad word, with the default button assignment.
constexpr std::pair<std::string_view, SDL_Scancode> kPadWords[] = {
    {"up", SDL_SCANCODE_UP},    {"down", SDL_SCANCODE_DOWN}, {"left", SDL_SCANCODE_LEFT}, {"right", SDL_SCANCODE_RIGHT},
    {"shot", SDL_SCANCODE_Z},   {"bomb", SDL_SCANCODE_X},    {"slow", SDL_SCANCODE_C},    {"special", SDL_SCANCODE_V},
    {"pause", SDL_SCANCODE_B},  {"up2", SDL_SCANCODE_E},     {"down2", SDL_SCANCODE_D},   {"left2", SDL_SCANCODE_S},
    {"right2", SDL_SCANCODE_F},
};

// The resource folders a program folder holds.
constexpr const char* kResourceFolders[] = {"files", "model"};

std::string ClassName(const CTask& task) {
  const char* mangled = typeid(task).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace

bool ParsePadScript(std::string_view text, std::vector<PAD_SCRIPT_LINE>* lines, std::string* error) {
  lines->clear();
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    const auto fail = [&](const std::string& why) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      lines->clear();
      return false;
    };
    char* end = nullptr;
    const long frame = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || frame < 1 || frame > INT32_MAX) return fail("\"" + word + "\" is not a frame number");
    if (!lines->empty() && frame < lines->back().Frame) return fail("frame " + word + " goes back");
    PAD_SCRIPT_LINE entry{int32_t(frame), {}};
    while (words >> word) {
      bool known = false;
      for (const auto& [name, key] : kPadWords) {
        if (name == word) {
          entry.Keys.insert(key);
          known = true;
        }
      }
      if (!known) return fail("unknown pad word \"" + word + "\"");
    }
    lines->push_back(std::move(entry));
  }
  return true;
}

std::string GetProgramFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("./") : exe.parent_path().string() + "/";
}

CGameFolder::CGameFolder(const std::string& path, const std::string& source) {
  std::error_code ec;
  if (path.empty()) {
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
    if (fs::exists(target, ec) && !fs::exists(fs::symlink_status(link, ec))) {
      fs::create_directory_symlink(target, link, ec);
    }
  }
}

CGameFolder::~CGameFolder() {
  if (!Temporary) return;
  // Links are removed, never followed.
  std::error_code ec;
  fs::remove_all(Path, ec);
}

CHeadlessRunner::CHeadlessRunner(const std::string& folder, std::vector<PAD_SCRIPT_LINE> script)
    : PreviousFolder(GetExeDirectory()), Input(std::make_shared<InputScript>()), Script(std::move(script)) {
  SetExeDirectory(folder);
  // The game's input system is made from the script in place when the game is made.
  SetInputScript(Input);
  GameObject = std::make_unique<CBrakel>();
  SetInputScript(nullptr);
  GameObject->OnResetDevice();
}

CHeadlessRunner::~CHeadlessRunner() {
  if (GameObject && !Presented) GameObject->GetGraphic()->Present();
  GameObject.reset();
  // The loop's quit message must not end the next run.
  MSG msg;
  while (PeekMessage(&msg)) {
  }
  SetExeDirectory(PreviousFolder);
}

bool CHeadlessRunner::Step() {
  if (Quit) return false;
  CGraphicDevice& graphic = *GameObject->GetGraphic();
  if (!Presented) graphic.Present();
  Frame += 1;
  while (NextLine < Script.size() && Script[NextLine].Frame <= Frame) Input->Keys = Script[NextLine++].Keys;

  GameObject->Move();
  if (PlayField >= 0) SetUpPlayField();
  if (BossRunPending) SetUpBossRun();
  if (BossRun.KillFrames > 0) KillBossPhase();
  graphic.BeginScene();
  GameObject->Draw();
  graphic.EndScene();
  Presented = false;

  MSG msg;
  while (PeekMessage(&msg)) {
    if (msg.message == WM_QUIT) Quit = true;
  }
  return true;
}

void CHeadlessRunner::StartPlayField(int ship) {
  if (ship < CMyShip::Kay || ship > CMyShip::Arc) return;
  PlayField = ship;
  if (Frame > 0) SetUpPlayField();
}

void CHeadlessRunner::SetUpPlayField() {
  CBrakel& game = *GameObject;
  game.SceneList->DeleteAll();
  *game.Fader = CFader();
  game.GameSystem->StartPlay();
  game.GameSystem->ShowHud();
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
}

bool CHeadlessRunner::StartBossRun(const BOSS_RUN& run) {
  if (run.Level < 0 || run.Level > 4) return false;
  if (run.Fight.empty() ? run.PhaseId < 0 || run.PhaseId > 255 : !FindBossFight(run.Fight)) return false;
  BossRun = run;
  BossRunPending = true;
  if (Frame > 0) SetUpBossRun();
  return true;
}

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
  } else if (BossRun.PhaseId >= 128 && BossRun.PhaseId < 160) {
    new CBossPractice(625, 698.75f, BossRun.PhaseId);
  } else {
    new CBossPractice(500, 250, BossRun.PhaseId);
  }
  BossRunPending = false;
}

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

void CHeadlessRunner::RunTo(int32_t frame) {
  while (Frame < frame && Step()) {
  }
}

bool CHeadlessRunner::SaveScreenshot(const std::string& path) const {
  return ::SaveScreenshot(GameObject->GetGraphic()->GetDevice(), path);
}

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
  // Boss phases and their organisers: class, id, position, life, queue, kind and action clock.
  CTaskIterator enemies(game.EnemyList.get());
  while (enemies.HasNext()) {
    const CMover* mover = static_cast<CMover*>(enemies.Next());
    if (const CBoss* phase = dynamic_cast<const CBoss*>(mover)) {
      out << "phase " << ClassName(*phase) << " id " << phase->PhaseId << " at " << phase->X << " " << phase->Y
          << " life " << phase->HitPoints << "/" << phase->MaxLife << " queue " << phase->ActionIndex << "/"
          << phase->ActionCount << " kind " << int(phase->CurrentKind()) << " clock " << phase->ActionClock
          << "\n";
    } else if (mover->Kind == CMover::KindNeverHit) {
      out << "organiser " << ClassName(*mover) << " at " << mover->X << " " << mover->Y << "\n";
    }
  }
  out << "ships";
  for (CTask* task = game.ShipList->GetActiveTask()->GetNextTask(); task != game.ShipList->GetActiveTask();
       task = task->GetNextTask()) {
    out << " " << ClassName(*task);
  }
  out << "\n";
  out << "ship " << (game.GetShip() ? ClassName(*game.GetShip()) : std::string("none")) << "\n";
  out << "shipx " << game.GetShipX() << "\n";
  out << "shipy " << game.GetShipY() << "\n";
  if (Quit) out << "quit 1\n";
  return out.str();
}
