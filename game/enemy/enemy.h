// The enemy family: every hostile object and every organiser of a boss fight lives in the game object's
// enemy list. Player shots and hurting effects take hit points from its members of kind 3.
#pragma once

#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"

class CEnemy : public CMover {
 public:
  TASK_FAMILY_ALLOCATION(Game->EnemyList.get())

  // At (x, y), depth -200, kind 3, with the step of the current frame; tied to no boss phase.
  CEnemy(float x, float y);

  float VelX = 0;
  float VelY = 0;
  float AccX = 0;
  float AccY = 0;
  // Game ticks lived, and the step of the current frame (0 while a boss phase idles in its title).
  int32_t Ticks = 0;
  int32_t StepTicks = 0;
  int32_t Age = 0;
  // Set for the small enemies: they go with the boss phase on screen (CBrakel::KillBossLinked).
  uint8_t DiesWithBoss = 0;
  // Full hit points; the boss life gauge shows HitPoints against it.
  int32_t MaxLife = 0;
};

static_assert(FitsSlot<CEnemy, EnemySlotSize>);

// The looping animation cell: `cells` cells of ticksPerCell ticks each, counted by counter.
constexpr int CycleCell(int counter, int cells, int ticksPerCell) {
  return counter % (cells * ticksPerCell) / ticksPerCell;
}
