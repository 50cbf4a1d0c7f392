// The stage scripts of the story routes: Kay's five stages, Char's four and Arc's four. A stage opens with
// its title and an arrival cutscene, fights the boss that arrived, on a last stage brings a second boss and
// fights again, and leaves through an exit cutscene. At difficulty level 2 or more a stage with an extra
// part plays a surprise cutscene and an extra fight before the exit. What each stage shows and fights is a
// row of the table in stage_script_table.cpp; the steps are the same code for all.
#pragma once

#include <cstdint>

#include "game/flow/scenario.h"

// The boss characters that arrive in the stages, each with its fixed overlay rows, track and entry.
enum ARRIVING_CHARACTER : int32_t {
  ARRIVE_NONE = -1,
  ARRIVE_KAY,
  ARRIVE_CHAR,
  ARRIVE_ARC,
  ARRIVE_ARC_COPY1,
  ARRIVE_GASPER,
  ARRIVE_KECHA,
  ARRIVE_SHEEP,
  ARRIVE_CHAR_EX,
  ARRIVE_FEL,
  NUM_ARRIVING_CHARACTERS,
};

struct ARRIVAL_DATA {
  // Entry of CBrakel::CharacterPosition where the fight is placed.
  int32_t Position = 0;
  int32_t SubtitleRow = 0;
  int32_t SubtitleLines = 0;
  int32_t TitleRow = 0;
  int32_t Track = 0;
  // Row of the music-title overlay.
  int32_t BgmRow = 0;
};
extern const ARRIVAL_DATA ArrivalTable[NUM_ARRIVING_CHARACTERS];

using MakeDirector = CTask* (*)();
using MakeFight = CTask* (*)(float x, float y);

// The makers a table row names: a new T in its list, or null when the list is full.
template <class T>
CTask* MakeDirectorOf() {
  return new T();
}
template <class T>
CTask* MakeFightOf(float x, float y) {
  return new T(x, y);
}

// Moves the ship, when there is one, to the place.
void MoveShipTo(const CHARACTER_POSITION& at);

// One arrival and its fight.
struct STAGE_FIGHT {
  MakeDirector Arrival = nullptr;
  ARRIVING_CHARACTER Boss = ARRIVE_NONE;
  MakeFight Fight = nullptr;
};

struct STAGE_SCRIPT_DATA {
  // The player's entry of CBrakel::CharacterPosition: 0 Kay, 2 Char, 1 Arc.
  int32_t Player = 0;
  int32_t StageRow = 0;
  int32_t Background = 0;
  STAGE_FIGHT First = {};
  // Last stages only: the arrival and fight of indices 2 and 3, under stage row 10.
  STAGE_FIGHT Second = {};
  MakeDirector NormalExit = nullptr;
  // Stages with an extra part only.
  MakeDirector Surprise = nullptr;
  int32_t ExtraStageRow = 0;
  STAGE_FIGHT Extra = {};
  MakeDirector ExtraExit = nullptr;
  // The extra arrival marks the extra part as taken itself.
  bool ExtraArrivalBranches = false;
};

// Runs the block of the script's StepIndex.
void RunStageStep(CScenarioControler& script, const STAGE_SCRIPT_DATA& data);

#define STAGE_SCRIPT(name)                                      \
  extern const STAGE_SCRIPT_DATA name##Data;                    \
  class name : public CScenarioControler {                      \
   public:                                                      \
    void Step() override { RunStageStep(*this, name##Data); }   \
  };                                                            \
  static_assert(FitsSlot<name, ScenarioSlotSize>);

STAGE_SCRIPT(CScenario011)
STAGE_SCRIPT(CScenario012)
STAGE_SCRIPT(CScenario013)
STAGE_SCRIPT(CScenario014)
STAGE_SCRIPT(CScenario015)
STAGE_SCRIPT(CScenario021)
STAGE_SCRIPT(CScenario022)
STAGE_SCRIPT(CScenario023)
STAGE_SCRIPT(CScenario024)
STAGE_SCRIPT(CScenario031)
STAGE_SCRIPT(CScenario032)
STAGE_SCRIPT(CScenario033)
STAGE_SCRIPT(CScenario034)

#undef STAGE_SCRIPT
