/*
 * Drives the enemy-wave timelines. Each timeline's Move calls RunWaveEvents, which advances the
 * event clock, asks IsTime once for each table event in order and spawns the enemies of those that
 * fire. It then runs the base Move, which counts out the lifetime. Both clocks grow by the time
 * controller's speed on each Move, and the Pending flags keep every event one-shot across frames.
 */
#include "game/flow/wave.h"

#include <cassert>
#include <cstring>

#include "game/core/timecontroler.h"
#include "game/enemy/enemies_00_04.h"
#include "game/enemy/enemies_05_09.h"

// For example, lifetime 100 gives a Limit of 1200 ticks. The memset starts every Pending flag at
// 1.
CScenarioEControler::CScenarioEControler(int32_t lifetime) : Limit(lifetime * TicksPerUnit) {
  std::memset(Pending, 1, sizeof(Pending));
}

bool CScenarioEControler::Move() {
  LifeClock += Game->TimeControler->GetSpeed();
  return LifeClock < Limit;
}

// For example, tick 5 needs Clock above 60. At a speed of 2 per Move that happens on the 31st
// Move, with Clock at 62. The flag is cleared when the event fires, so it cannot fire again.
bool CScenarioEControler::IsTime(int32_t tick) {
  assert(EventIndex < MaxEvents);
  const int32_t index = EventIndex++;
  if (tick * TicksPerUnit >= Clock || !Pending[index]) return false;
  Pending[index] = 0;
  return true;
}

namespace {

// The draw comes first, so that an enemy the full list refuses still takes it and the enemies after it
// get the same numbers.
void Spawn(const WAVE_SPAWN& s) {
  float x = s.X;
  float y = s.Y;
  if (s.Random != WAVE_RANDOM::None) {
    const float drawn = Game->Random();
    (s.Random == WAVE_RANDOM::X ? x : y) += s.Span * drawn;
  }
  switch (s.Class) {
    case WAVE_CLASS::Enemy00:
      new CEnemy00(s.Type, x, y, s.Angle, s.Speed, s.AccelX, s.AccelY, s.TurnDelay, s.Turn);
      break;
    case WAVE_CLASS::Enemy01: new CEnemy01(s.Type, x, y, s.Angle, s.Speed, s.AccelX, s.AccelY); break;
    case WAVE_CLASS::Enemy02: new CEnemy02(s.Type, x, y, s.Angle, s.Speed, s.AccelX, s.AccelY); break;
    case WAVE_CLASS::Enemy03: new CEnemy03(s.Type, x, y, s.Angle, s.Speed, s.AccelX, s.AccelY); break;
    case WAVE_CLASS::Enemy04: new CEnemy04(s.Type, x, y, s.Angle, s.Speed, s.AccelX, s.AccelY); break;
    case WAVE_CLASS::Enemy06: new CEnemy06(x, y, s.Angle, s.Speed, s.AccelX, s.AccelY, s.TurnDelay); break;
    case WAVE_CLASS::Enemy08: new CEnemy08(s.Type, x, y, s.Angle, s.Speed, s.AccelX, s.AccelY); break;
    case WAVE_CLASS::None: break;
  }
}

}  // namespace

// The clock moves before the tests, so an event at tick 0 fires on the first Move. The base Move
// is called by its qualified name because the timeline's own Move is the caller of this function,
// and a virtual call would recurse.
bool RunWaveEvents(CScenarioEControler& timeline, std::span<const WAVE_EVENT> events) {
  timeline.EventIndex = 0;
  timeline.Clock += Game->TimeControler->GetSpeed();
  for (const WAVE_EVENT& event : events) {
    if (!timeline.IsTime(event.Tick)) continue;
    // Unused spawn slots keep the class None and make nothing.
    for (const WAVE_SPAWN& spawn : event.Spawns) Spawn(spawn);
  }
  return timeline.CScenarioEControler::Move();
}

namespace {

template <class T>
CScenarioEControler* MakeWave(int32_t lifetime) {
  return new T(lifetime);
}

#define WAVE_ROW(name) WAVE_TIMELINE_ROW{#name, MakeWave<name>}

constexpr WAVE_TIMELINE_ROW WaveTable[] = {
    WAVE_ROW(CScenarioEControlerOsheN01), WAVE_ROW(CScenarioEControlerCahaN01),
    WAVE_ROW(CScenarioEControlerOsheR01), WAVE_ROW(CScenarioEControlerCahaR01),
    WAVE_ROW(CScenarioEControlerNaskN01), WAVE_ROW(CScenarioEControlerNaskR01),
    WAVE_ROW(CScenarioEControlerSkyN01),  WAVE_ROW(CScenarioEControlerSkyR01),
    WAVE_ROW(CScenarioEControlerSkyN02),  WAVE_ROW(CScenarioEControlerSkyR02),
};

#undef WAVE_ROW

}  // namespace

std::span<const WAVE_TIMELINE_ROW> WaveTimelines() { return WaveTable; }

// A linear search by exact name that returns the first match, or null if none matches. The name
// must not be null, because strcmp reads it.
const WAVE_TIMELINE_ROW* FindWaveTimeline(const char* name) {
  for (const WAVE_TIMELINE_ROW& row : WaveTable) {
    if (std::strcmp(row.Name, name) == 0) return &row;
  }
  return nullptr;
}
