/*
 * Checks invariants of the headless game after each frame and returns a message for the first one
 * broken, or an empty string when all hold. The constructor hooks save writes so that every byte
 * the game writes to a save is captured, and the destructor removes the hook. Check compares the
 * frame counter, scene and task lists, each mover's numbers and the ship's place, the game
 * system's counters and the fader, then the captured save bytes against the file and a reload.
 * LastFrame, WasDirecting, WasDashing and the Written buffer carry over between calls, so Check
 * must run exactly once per frame.
 */
#include "tools/headless/checks.h"

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <typeinfo>

#include "game/core/brakel.h"
#include "game/core/savedata.h"
#include "game/enemy/enemy.h"
#include "game/objects/bullet.h"
#include "game/player/ship_normal.h"
#include "platform/files.h"
#include "tools/headless/headless.h"

namespace {

// typeid of the reference gives the mover's dynamic type; the demangled name is used when
// demangling succeeds, the raw name otherwise.
std::string Name(const CMover& mover) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(mover).name(), nullptr, nullptr, &status);
  const std::string text = status == 0 && name ? name : typeid(mover).name();
  std::free(name);
  return text;
}

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

std::string Describe(const char* list, const CMover& mover, const char* what) {
  std::ostringstream out;
  out << what << " of " << Name(mover) << " in " << list << " not finite (x " << mover.X << ", y "
      << mover.Y << ")";
  return out.str();
}

// Reads four bytes at `at` as a little-endian signed integer, without a bounds check; bytes 01 00
// 00 00 give 1.
int32_t ReadI32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
  return int32_t(v);
}

// Empty when value lies in the inclusive range, else a message such as "lives 1000 outside 0 to
// 999".
template <class T>
std::string OutOf(const char* name, T value, T least, T most) {
  if (value >= least && value <= most) return {};
  std::ostringstream out;
  out << name << " " << value << " outside " << least << " to " << most;
  return out.str();
}

}  // namespace

CFrameChecks::CFrameChecks(CHeadlessRunner& runner, bool ownFlow)
    : Runner(runner), OwnFlow(ownFlow), LastFrame(runner.GetFrame()), Written(std::make_shared<std::string>()) {
  // The hook performs the write itself and appends only the bytes the write reports done, so a
  // partial write records just its prefix.
  SetSaveWriteHook([written = Written](int fd, const void* data, size_t size) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) written->append(static_cast<const char*>(data), size_t(n));
    return n;
  });
}

CFrameChecks::~CFrameChecks() { SetSaveWriteHook(nullptr); }

std::string CFrameChecks::Check() {
  CBrakel& game = Runner.GetGame();
  // A skipped or repeated frame is reported, which is why Check must run once per frame.
  if (Runner.GetFrame() != LastFrame + 1) {
    return "frame counter went from " + std::to_string(LastFrame) + " to " + std::to_string(Runner.GetFrame());
  }
  LastFrame = Runner.GetFrame();
  // With OwnFlow set, an empty scene list before quitting means nothing is running the game.
  if (OwnFlow && !Runner.IsQuit() && game.SceneList->GetNumTask() == 0) return "no scene alive";
  for (const CBrakel::TASK_LIST_ENTRY& entry : CBrakel::TaskListTable) {
    const CTaskList& list = *(game.*entry.List);
    // A negative free count or more tasks than the maximum means the list's counts are
    // inconsistent.
    if (list.GetNumFreeTask() < 0 || list.GetNumTask() > list.GetMaxNumTask()) {
      return std::string(entry.Name) + " holds " + std::to_string(list.GetNumTask()) + " tasks, over its " +
             std::to_string(list.GetMaxNumTask());
    }
  }
  if (std::string broken = CheckMovers(); !broken.empty()) return broken;
  if (const CGameSystem* system = game.GameSystem) {
    for (const std::string& broken :
         {OutOf<int32_t>("score", system->GetScore(), 0, SCORE_CAP), OutOf<int32_t>("lives", system->GetLives(), 0, 999),
          OutOf<int32_t>("bombs", system->GetBombs(), 0, 999), OutOf<int32_t>("continues", system->GetCredits(), 0, 3),
          OutOf<int32_t>("level", system->GetLevel(), 0, NUM_LEVELS - 1)}) {
      if (!broken.empty()) return broken;
    }
  }
  if (std::string broken = OutOf("brightness", game.Fader->GetBrightness(), 0, 255); !broken.empty()) return broken;
  return CheckSave();
}

std::string CFrameChecks::CheckMovers() {
  CBrakel& game = Runner.GetGame();
  // A cutscene or a conversation may fly the ship off the field after its Move, up to the frame it ends.
  const bool directing = game.PersonList->GetNumTask() > 0;
  // directed stays true on the frame after the person list empties, covering the frame the
  // direction ends.
  const bool directed = directing || WasDirecting;
  WasDirecting = directing;
  for (const CBrakel::TASK_LIST_ENTRY& entry : CBrakel::TaskListTable) {
    // Every task of the listed lists is read as a CMover.
    CTaskIterator it((game.*entry.List).get());
    while (it.HasNext()) {
      const CMover& mover = *static_cast<const CMover*>(it.Next());
      if (!Finite(mover.X, mover.Y)) return Describe(entry.Name, mover, "position");
      // Bullets and enemies keep their speeds in different fields, so each kind is checked apart.
      if (const auto* bullet = dynamic_cast<const CBullet*>(&mover)) {
        if (!Finite(bullet->Velocity.x, bullet->Velocity.y) || !Finite(bullet->Accel.x, bullet->Accel.y)) {
          return Describe(entry.Name, mover, "speed");
        }
      } else if (const auto* enemy = dynamic_cast<const CEnemy*>(&mover)) {
        if (!Finite(enemy->VelX, enemy->VelY) || !Finite(enemy->AccX, enemy->AccY)) {
          return Describe(entry.Name, mover, "speed");
        }
      } else if (const auto* ship = dynamic_cast<const CMyShip*>(&mover)) {
        if (!Finite(ship->MoveSpeed, ship->SlowMoveSpeed)) return Describe(entry.Name, mover, "speed");
        // The normal states keep the ship on the field in their own Move, which runs first in a frame
        // that is neither paused nor frozen. A running dash or warp replaces that Move, up to the frame it
        // ends in, and leaves the ship where it was: a cutscene during the dash may have left it outside.
        const bool normal = dynamic_cast<const CNormalKay*>(ship) || dynamic_cast<const CNormalChar*>(ship) ||
                            dynamic_cast<const CNormalArc*>(ship);
        const auto* dash = dynamic_cast<const CDashState*>(ship);
        const bool dashing = dash && dash->SpecialActive;
        // As with directing, WasDashing extends the allowance to the frame after the dash stops.
        const bool dashed = dashing || WasDashing;
        WasDashing = dashing;
        // A stage script moves the ship to its character's published place after the ship's Move; the
        // ship publishes that place before its clamp, so it may lie one step outside until the next Move.
        const float outside = std::max({32 - ship->X, ship->X - 768, 32 - ship->Y, ship->Y - 568});
        const CHARACTER_POSITION& place = game.CharacterPosition[ship->PositionSlot];
        // The step rounds near the edge: 768 + 4.2f lies a little more than 4.2f outside.
        const bool placed = ship->X == place.X && ship->Y == place.Y &&
                            outside <= std::max(ship->MoveSpeed, ship->SlowMoveSpeed) + 0.01f;
        // The ship is reported only when it is in a normal state and no exemption applies.
        if (normal && !dashed && !placed && !game.IsPaused() && !game.IsFrozen() && !directed && outside > 0) {
          std::ostringstream out;
          out << "ship " << Name(*ship) << " at " << ship->X << " " << ship->Y << " outside the field";
          return out.str();
        }
      }
    }
  }
  return {};
}

std::string CFrameChecks::CheckSave() {
  // No save was written since the last Check, so there is nothing to compare.
  if (Written->empty()) return {};
  const std::string written = std::move(*Written);
  // The moved-from buffer is cleared so the next frame starts with nothing captured.
  Written->clear();
  // Several saves in one frame arrive concatenated, so the total must be a whole number of save
  // files.
  if (written.size() % SAVE_FILE_SIZE != 0) {
    return "a save wrote " + std::to_string(written.size()) + " bytes, not " + std::to_string(SAVE_FILE_SIZE);
  }
  // The last save of the frame is the one on disk.
  const std::string last = written.substr(written.size() - SAVE_FILE_SIZE);
  CBrakel& game = Runner.GetGame();
  const std::string path = game.GameSystem->SaveData->GetPath();
  std::ifstream in(path, std::ios::binary);
  const std::string onDisk{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (onDisk != last) return "the save file " + path + " does not hold what the game wrote";
  // The save is loaded again, and its fields are compared with the raw bytes the game wrote.
  const CSaveData loaded(GetExeDirectory());
  const SAVE_HEADER& h = loaded.Header;
  // The header's first ten bytes, in file order, each compared with the byte written.
  const uint8_t options[10] = {h.Option0,      h.Lives,        h.Bombs,        h.MusicVolume,  h.SoundVolume,
                               h.ButtonMap[0], h.ButtonMap[1], h.ButtonMap[2], h.ButtonMap[3], h.ButtonMap[4]};
  for (size_t i = 0; i < 10; ++i) {
    if (options[i] != uint8_t(last[i])) return "save option byte " + std::to_string(i) + " loads back changed";
  }
  for (size_t r = 0; r < NUM_ROUTES; ++r) {
    // High scores are stored four bytes each, starting at HiScore's offset in the header.
    if (h.HiScore[r] != ReadI32(last, offsetof(SAVE_HEADER, HiScore) + 4 * r)) {
      return "save high score " + std::to_string(r) + " loads back changed";
    }
  }
  for (size_t id = 0; id < NUM_PHASES; ++id) {
    // Phase records follow the header, each checked at its field offsets 0, 4, 8, 12 and 16.
    const size_t base = sizeof(SAVE_HEADER) + id * sizeof(PHASE_RECORD);
    const PHASE_RECORD& record = loaded.Records[id];
    if (record.State != uint8_t(last[base]) || record.BestScore != ReadI32(last, base + 4) ||
        record.Background != uint8_t(last[base + 8]) || record.CaptureCount != ReadI32(last, base + 12) ||
        record.ChallengeCount != ReadI32(last, base + 16)) {
      return "save record " + std::to_string(id) + " loads back changed";
    }
  }
  return {};
}
