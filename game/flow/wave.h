// Enemy-wave timelines: a task of the scenario list that lives for a fixed lifetime and creates small
// enemies at fixed times on its own game-tick clock. Event times and the lifetime count in units of 12
// ticks (6 frames at normal speed). Each timeline is a table of events (wave_table.cpp) read by one Move;
// nobody waits for a timeline, and the enemies it made live on after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "game/flow/scenario.h"

class CScenarioEControler : public CScenario {
 public:
  static constexpr int32_t TicksPerUnit = 12;
  static constexpr int MaxEvents = 100;

  // The lifetime in units of 12 ticks.
  explicit CScenarioEControler(int32_t lifetime);

  // Counts out the lifetime: false once it is used up.
  bool Move() override;
  void Draw() override {}

  // The one-shot test of the event whose ordinal is EventIndex: true once tick x 12 lies strictly below
  // Clock. Every call moves on to the next ordinal, fired or not.
  bool IsTime(int32_t tick);

  int32_t EventIndex = 0;
  int32_t Limit = 0;
  int32_t Clock = 0;
  int32_t LifeClock = 0;
  // One flag per event ordinal: 1 until it has fired.
  uint8_t Pending[MaxEvents];
};

// The small enemies a wave event can make.
enum class WAVE_CLASS : uint8_t { None, Enemy00, Enemy01, Enemy02, Enemy03, Enemy04, Enemy06, Enemy08 };
// The coordinate that is drawn when the enemy is made: its base plus Span times a draw.
enum class WAVE_RANDOM : uint8_t { None, X, Y };

// One enemy of an event with its constructor arguments. CEnemy06 takes no type and its mode in TurnDelay.
struct WAVE_SPAWN {
  WAVE_CLASS Class = WAVE_CLASS::None;
  int32_t Type = 0;
  float X = 0;
  float Y = 0;
  float Angle = 0;
  float Speed = 0;
  float AccelX = 0;
  float AccelY = 0;
  int32_t TurnDelay = 0;
  float Turn = 0;
  WAVE_RANDOM Random = WAVE_RANDOM::None;
  float Span = 0;
};

inline constexpr int MaxWaveSpawns = 5;

// One event test: its tick and the enemies it makes, in order.
struct WAVE_EVENT {
  int32_t Tick = 0;
  WAVE_SPAWN Spawns[MaxWaveSpawns] = {};
};

// The Move of a timeline: reset the ordinal, advance the clock, test each event in order and make the
// enemies of those that fire, then count out the lifetime.
bool RunWaveEvents(CScenarioEControler& timeline, std::span<const WAVE_EVENT> events);

// Binds a timeline class to its table NAME##Events in wave_table.cpp.
#define WAVE_TIMELINE(name)                                                    \
  extern const std::span<const WAVE_EVENT> name##Events;                       \
  class name : public CScenarioEControler {                                    \
   public:                                                                     \
    explicit name(int32_t lifetime) : CScenarioEControler(lifetime) {}         \
    bool Move() override { return RunWaveEvents(*this, name##Events); }        \
  };                                                                           \
  static_assert(FitsSlot<name, ScenarioSlotSize>);

WAVE_TIMELINE(CScenarioEControlerOsheN01)
WAVE_TIMELINE(CScenarioEControlerCahaN01)
WAVE_TIMELINE(CScenarioEControlerOsheR01)
WAVE_TIMELINE(CScenarioEControlerCahaR01)
WAVE_TIMELINE(CScenarioEControlerNaskN01)
WAVE_TIMELINE(CScenarioEControlerNaskR01)
WAVE_TIMELINE(CScenarioEControlerSkyN01)
WAVE_TIMELINE(CScenarioEControlerSkyR01)
WAVE_TIMELINE(CScenarioEControlerSkyN02)
WAVE_TIMELINE(CScenarioEControlerSkyR02)

#undef WAVE_TIMELINE

// The timelines by class name, for tools and tests.
struct WAVE_TIMELINE_ROW {
  const char* Name;
  CScenarioEControler* (*Make)(int32_t lifetime);
};
const WAVE_TIMELINE_ROW* FindWaveTimeline(const char* name);
std::span<const WAVE_TIMELINE_ROW> WaveTimelines();
