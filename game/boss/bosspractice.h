// Practice mode's runner: a bodiless organiser that makes one boss phase through the factory and, once
// it has ended, settles it and clears the play state's practice byte, which the practice stage waits on.
#pragma once

#include <cstdint>

#include "game/boss/boss.h"

class CBossPractice : public CEnemy {
 public:
  // Kind 99: never hit. The phase is made at (x, y) on the first Move.
  CBossPractice(float x, float y, int32_t phaseId);

  bool Move() override;

  int32_t PhaseId = 0;
  uint8_t SpawnPending = 1;
  TaskWatch<CBoss> Phase;
};

static_assert(FitsSlot<CBossPractice, EnemySlotSize>);
