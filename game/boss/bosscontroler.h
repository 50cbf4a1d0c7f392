// A boss fight: a bodiless organiser that makes the phases of its list one after another through the
// factory, waits for each to end, settles it (sound, item, save record, bonus, wipe, bullets into items)
// and ends after the last. It draws the plate naming the current phase. Its subclasses, the fight lists,
// only fill the list (bossfights.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "game/boss/boss.h"

class CBossControler : public CEnemy {
 public:
  static constexpr int MaxPhases = 32;

  // Kind 99: never hit. The first phase is made at (x, y) on the first Move.
  CBossControler(float x, float y);

  bool Move() override;
  void Draw() override;

  void Push(uint8_t phaseId);
  // The ids pushed from here on are played only at level 2 or higher.
  void MarkExtra() { ExtraMark = PhaseCount; }

  uint8_t PhaseIds[MaxPhases] = {};
  int32_t PhaseIndex = 0;
  int32_t PhaseCount = 0;
  int32_t PhaseFrames = 0;
  int32_t ExtraMark = 0;
  uint8_t SpawnPending = 1;
  // The current phase; its result keeps its id and last position once it has gone.
  TaskWatch<CBoss> Phase;
  // The factory made nothing for the current id.
  uint8_t PhaseMissing = 0;

 protected:
  // Pushes the ids of the fight list of that class name ("65 66 67 | 64": the bar is the extra mark).
  void Fill(std::string_view className);

 private:
  bool PhaseEnded() const;
  void SettlePhase();
  void EndFight(int32_t phaseId);
};

static_assert(FitsSlot<CBossControler, EnemySlotSize>);
