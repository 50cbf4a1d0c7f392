// The boss-phase factory: one row per phase id (0 to 255) with the maker of its class and the class name.
// A row without a maker makes nothing.
#pragma once

#include <array>
#include <cstdint>

#include "game/boss/boss.h"

struct BOSS_PHASE_ROW {
  CBoss* (*Make)(float x, float y, int32_t phaseId);
  const char* Name;
};

inline constexpr int NumBossPhaseIds = 256;

// Read by CreateBossPhase; a test may give a phase class a free id while it runs.
extern std::array<BOSS_PHASE_ROW, NumBossPhaseIds> BossPhaseTable;

// A new T in the enemy list, or null when the list is full. A phase class too big for the list's slots
// does not compile here.
template <class T>
CBoss* MakeBossPhase(float x, float y, int32_t phaseId) {
  static_assert(FitsSlot<T, EnemySlotSize>, "a boss phase must fit a slot of the enemy list");
  return new T(x, y, phaseId);
}

// A row of the table: BOSS_PHASE(CBoss201) makes that class and carries its name.
#define BOSS_PHASE(T) BOSS_PHASE_ROW{MakeBossPhase<T>, #T}

// The phase of that id at (x, y), or null (a full list, an id without a class). Every call counts a
// challenge for the id in the save data.
CBoss* CreateBossPhase(int32_t x, int32_t y, int32_t phaseId);
