// The enemy family: every hostile object and every organiser of a boss fight lives in the game object's
// enemy list. Player shots and hurting effects take hit points from its members of kind 3.
#pragma once

#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"

class CEnemy : public CMover {
 public:
  TASK_FAMILY_ALLOCATION(Game->EnemyList.get())

  // At (x, y), depth -200, kind 3; tied to no boss phase.
  CEnemy(float x, float y);

  // Set for the small enemies: they go with the boss phase on screen (CBrakel::KillBossLinked).
  uint8_t DiesWithBoss = 0;
};

static_assert(FitsSlot<CEnemy, EnemySlotSize>);
