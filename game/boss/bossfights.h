// The fight lists: each class is a fight controller whose constructor pushes the phase ids of one fight
// (bossfights.cpp holds the lists as a table). The R lists are empty: their fights end at once.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/boss/bosscontroler.h"

struct BOSS_FIGHT {
  const char* Name;
  // Phase ids in playing order; a '|' marks where the extra phases begin.
  const char* PhaseIds;
  CBossControler* (*Make)(float x, float y);
};

inline constexpr int NumBossFights = 46;
extern const BOSS_FIGHT BossFightTable[NumBossFights];

// The fight list of that class name, or null.
const BOSS_FIGHT* FindBossFight(std::string_view name);

#define BOSS_FIGHT(name)                                                     \
  class name : public CBossControler {                                       \
   public:                                                                   \
    name(float x, float y) : CBossControler(x, y) { Fill(#name); }           \
  };                                                                         \
  static_assert(FitsSlot<name, EnemySlotSize>);

BOSS_FIGHT(CBossControlerKN1a)
BOSS_FIGHT(CBossControlerKN2a)
BOSS_FIGHT(CBossControlerKN3a)
BOSS_FIGHT(CBossControlerKN4a)
BOSS_FIGHT(CBossControlerKN5a)
BOSS_FIGHT(CBossControlerKN5b)
BOSS_FIGHT(CBossControlerCN1a)
BOSS_FIGHT(CBossControlerCN2a)
BOSS_FIGHT(CBossControlerCN3a)
BOSS_FIGHT(CBossControlerCN4a)
BOSS_FIGHT(CBossControlerCN4b)
BOSS_FIGHT(CBossControlerAN1a)
BOSS_FIGHT(CBossControlerAN2a)
BOSS_FIGHT(CBossControlerAN3a)
BOSS_FIGHT(CBossControlerAN4a)
BOSS_FIGHT(CBossControlerAN4b)
BOSS_FIGHT(CBossControlerKE1a)
BOSS_FIGHT(CBossControlerKE2a)
BOSS_FIGHT(CBossControlerCE1a)
BOSS_FIGHT(CBossControlerCE2a)
BOSS_FIGHT(CBossControlerAE1a)
BOSS_FIGHT(CBossControlerAE2a)
BOSS_FIGHT(CBossControlerAE3a)
BOSS_FIGHT(CBossControlerKR1a)
BOSS_FIGHT(CBossControlerKR2a)
BOSS_FIGHT(CBossControlerKR3a)
BOSS_FIGHT(CBossControlerKR4a)
BOSS_FIGHT(CBossControlerKR5a)
BOSS_FIGHT(CBossControlerKR5b)
BOSS_FIGHT(CBossControlerCR1a)
BOSS_FIGHT(CBossControlerCR2a)
BOSS_FIGHT(CBossControlerCR3a)
BOSS_FIGHT(CBossControlerCR4a)
BOSS_FIGHT(CBossControlerCR4b)
BOSS_FIGHT(CBossControlerAR1a)
BOSS_FIGHT(CBossControlerAR2a)
BOSS_FIGHT(CBossControlerAR3a)
BOSS_FIGHT(CBossControlerAR4a)
BOSS_FIGHT(CBossControlerAR5a)
BOSS_FIGHT(CBossControlerAR5b)
BOSS_FIGHT(CBossControler000)
BOSS_FIGHT(CBossControler100)
BOSS_FIGHT(CBossControler200)
BOSS_FIGHT(CBossControler300)
BOSS_FIGHT(CBossControler400)
BOSS_FIGHT(CBossControler600)

#undef BOSS_FIGHT
