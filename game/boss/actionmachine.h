// The action machine a boss body walks: a pattern table registered once, a queue filled from one of its
// groups and played entry by entry, with the wait and move actions every family shares. CBoss holds one
// for its phases; clone bodies, which are no phases, hold their own of the same kind.
#pragma once

#include <cassert>
#include <cstdint>

#include "game/core/brakel.h"

struct ACTION_DATA {
  float X;
  float Y;
  int32_t Frames;
  uint8_t Kind;
};

struct PATTERN_DATA {
  float X;
  float Y;
  int32_t Frames;
  uint8_t Kind;
  uint8_t Group;
};

template <int QueueLength>
class TActionMachine {
 public:
  static constexpr int MaxActions = QueueLength;
  static constexpr int MaxPatterns = 50;
  // A waypoint coordinate that stands for the ship's, taken when the move starts; never scaled.
  static constexpr float ShipWaypoint = 99999;
  // Waypoints are registered in 640 x 480 design coordinates.
  static constexpr float DesignScale = 1.25f;

  void AddPattern(uint8_t group, float x, float y, int32_t frames, uint8_t kind) {
    // Bodies register within the table by design; nothing tests it at run time.
    assert(PatternCount < MaxPatterns);
    Patterns[PatternCount] = {x, y, frames, kind, group};
    PatternCount += 1;
  }

  // Queues an entry, scaled to the play area.
  void PushAction(float x, float y, int32_t frames, uint8_t kind) {
    assert(ActionCount < MaxActions);
    ACTION_DATA& entry = ActionQueue[ActionCount];
    entry.X = x == ShipWaypoint ? x : x * DesignScale;
    entry.Y = y == ShipWaypoint ? y : y * DesignScale;
    entry.Frames = frames;
    entry.Kind = kind;
    ActionCount += 1;
    ActionStarted = 0;
    Firing = 0;
    SoundPlayed = 0;
  }

  // Queues every entry of one group in table order.
  void PushGroup(int group) {
    for (int i = 0; i < PatternCount; ++i) {
      const PATTERN_DATA& p = Patterns[i];
      if (p.Group == group) PushAction(p.X, p.Y, p.Frames, p.Kind);
    }
  }

  void NextAction() {
    ActionIndex += 1;
    // At or past the end: a phase may lower the count while its queue runs.
    if (ActionIndex >= ActionCount) {
      ActionCount = 0;
      ActionIndex = 0;
    }
    ActionClock = 0;
    ActionStarted = 0;
    Firing = 0;
  }

  // Lets the next action play its sound once.
  void CheckActionChange() {
    if (ActionIndex != PrevActionIndex) SoundPlayed = 0;
    PrevActionIndex = ActionIndex;
  }

  // True once per action: the first call after the entry began.
  bool FirstSound() {
    if (SoundPlayed) return false;
    SoundPlayed = 1;
    return true;
  }

  const ACTION_DATA& CurrentAction() const { return ActionQueue[ActionIndex]; }
  uint8_t CurrentKind() const { return ActionQueue[ActionIndex].Kind; }

  // The wait's timing: it ends when the clock passes its length.
  void StepWait() {
    if (ActionClock > CurrentAction().Frames) NextAction();
  }

  // The move's motion of the body at (x, y): a straight line to the waypoint over the entry's length.
  void StepMove(float& x, float& y) {
    ACTION_DATA& entry = ActionQueue[ActionIndex];
    if (!ActionStarted) {
      if (entry.Y == ShipWaypoint) entry.Y = Game->GetShipY();
      if (entry.X == ShipWaypoint) entry.X = Game->GetShipX();
      MoveDelta[0] = entry.X - x;
      MoveDelta[1] = entry.Y - y;
      MoveStart[0] = x;
      MoveStart[1] = y;
      ActionStarted = 1;
    }
    // A move of no length is already there rather than 0 / 0.
    const float t = entry.Frames > 0 ? float(ActionClock) / float(entry.Frames) : 1.0f;
    x = MoveStart[0] + MoveDelta[0] * t;
    y = MoveStart[1] + MoveDelta[1] * t;
    if (ActionClock > entry.Frames) {
      x = entry.X;
      y = entry.Y;
      NextAction();
    }
  }

  ACTION_DATA ActionQueue[QueueLength];
  PATTERN_DATA Patterns[MaxPatterns];
  int32_t ActionIndex = 0;
  int32_t PrevActionIndex = 0;
  int32_t ActionClock = 0;
  int32_t PhaseClock = 0;
  int32_t Cell = 0;
  int32_t ActionCount = 0;
  int32_t GroupCount = 0;
  int32_t PatternCount = 0;
  uint8_t ActionStarted = 0;
  float MoveDelta[2] = {};
  float MoveStart[2] = {};
  // Set once by a firing pose; a phase that fires on it clears it.
  uint8_t Firing = 0;
  uint8_t SoundPlayed = 0;
};
