// The stage scripts of the route variants: each stage a chapter of the story, with its title and music,
// in most stages a wave timeline given a fixed time, story cutscenes before and after each fight, and one or
// two fights. Each index of a script is a row of actions in route_script_table.cpp, run in order by one
// step function; the index after the last row has no block, and the one after it ends the script.
#pragma once

#include <cstdint>

#include "game/flow/stage_scripts.h"

class CScenarioEControler;

using MakeWave = CScenarioEControler* (*)();

enum class ROUTE_ACTION_KIND : uint8_t {
  None,
  Music,
  Background,
  Title,
  Ticks,
  // A director made and stored in Talk, then waited on.
  Talk,
  // A director made and stored in Talk; a later row waits on it.
  MakeTalk,
  WaitTalk,
  Wave,
  // The ship moved to the player's entry.
  Ship,
  // The player's entry set to where the ship is.
  PlayerFromShip,
  // The player's entry set to (X, Y).
  Entry,
  // A fight at the entry of its character, waited on.
  Fight,
  FadeOutIn,
};

// One action; which fields it reads depends on its kind.
struct ROUTE_ACTION {
  ROUTE_ACTION_KIND Kind = ROUTE_ACTION_KIND::None;
  // Track, background, tick count or fade frames.
  int32_t N = 0;
  // Title: stage row, second value, subtitle row, subtitle lines, title row.
  int32_t StageRow = 0;
  int32_t Second = 0;
  int32_t SubtitleRow = 0;
  int32_t SubtitleLines = 0;
  int32_t TitleRow = 0;
  float X = 0;
  float Y = 0;
  MakeDirector Director = nullptr;
  MakeWave Wave = nullptr;
  MakeFight Fight = nullptr;
  // The CharacterPosition entry a fight stands at.
  int32_t At = 0;
};

inline constexpr int MaxRouteActions = 4;
inline constexpr int MaxRouteSteps = 10;

struct ROUTE_SCRIPT_DATA {
  // The player's entry of CBrakel::CharacterPosition: 0 Kay, 2 Char, 1 Arc.
  int32_t Player = 0;
  // Indices 0 to StepCount - 1 have blocks; StepCount has none; past it the script ends.
  int32_t StepCount = 0;
  ROUTE_ACTION Steps[MaxRouteSteps][MaxRouteActions] = {};
};

// Runs the block of the script's StepIndex.
void RunRouteStep(CScenarioControler& script, const ROUTE_SCRIPT_DATA& data);

// Binds a script class to its row NAME##Data of route_script_table.cpp.
#define ROUTE_SCRIPT(name)                                     \
  extern const ROUTE_SCRIPT_DATA name##Data;                   \
  class name : public CScenarioControler {                     \
   public:                                                     \
    void Step() override { RunRouteStep(*this, name##Data); }  \
  };                                                           \
  static_assert(FitsSlot<name, ScenarioSlotSize>);

ROUTE_SCRIPT(CScenario111)
ROUTE_SCRIPT(CScenario112)
ROUTE_SCRIPT(CScenario113)
ROUTE_SCRIPT(CScenario114)
ROUTE_SCRIPT(CScenario115)
ROUTE_SCRIPT(CScenario121)
ROUTE_SCRIPT(CScenario122)
ROUTE_SCRIPT(CScenario123)
ROUTE_SCRIPT(CScenario124)
ROUTE_SCRIPT(CScenario131)
ROUTE_SCRIPT(CScenario132)
ROUTE_SCRIPT(CScenario133)
ROUTE_SCRIPT(CScenario134)
ROUTE_SCRIPT(CScenario135)

#undef ROUTE_SCRIPT
