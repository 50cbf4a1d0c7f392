// The action machine that boss phases and the copies of the clone fights share: pattern entries
// registered in numbered groups, a queue filled from one group and played entry by entry, the wait and
// move actions and the chain that hands a finished action over to the next in the same frame. Only the
// queue's length differs between its users, so it is the template's argument.
#pragma once

#include <cassert>
#include <cstdint>
#include <initializer_list>

#include "game/enemy/enemy.h"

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
class CActionMachine : public CEnemy {
 public:
  static constexpr int MaxActions = QueueLength;
  static constexpr int MaxPatterns = 50;
  // A waypoint coordinate that stands for the ship's, taken when the move starts; never scaled.
  static constexpr float ShipWaypoint = 99999;
  // Action kinds every family has; a family numbers its own from 2 in an enum of its own.
  enum BossAction : uint8_t { ActWait = 0, ActMove = 1 };

  CActionMachine(float x, float y) : CEnemy(x, y) {}

  // Registration, by the constructor only. Waypoints are in 640 x 480 design coordinates.
  void AddPattern(uint8_t group, float x, float y, int32_t frames, uint8_t kind);
  void AddWait(uint8_t group, int32_t frames) { AddPattern(group, X, Y, frames, ActWait); }
  void AddMove(uint8_t group, float x, float y, int32_t frames) { AddPattern(group, x, y, frames, ActMove); }
  // Queues an entry, scaled to the play area.
  void PushAction(float x, float y, int32_t frames, uint8_t kind);
  void NextAction();

  const ACTION_DATA& CurrentAction() const { return ActionQueue[ActionIndex]; }
  uint8_t CurrentKind() const { return ActionQueue[ActionIndex].Kind; }

  // The wait and move actions with the idle cells of most families.
  virtual void DoWait() {
    Cell = PhaseClock % 98 / 14;
    WaitStep();
  }
  virtual void DoMove() {
    Cell = ActionClock % 98 / 14;
    MoveStep();
  }

  ACTION_DATA ActionQueue[QueueLength];
  PATTERN_DATA Patterns[MaxPatterns];
  int32_t ActionIndex = 0;
  int32_t ActionClock = 0;
  int32_t PhaseClock = 0;
  int32_t Cell = 0;
  int32_t ActionCount = 0;
  int32_t GroupCount = 0;
  int32_t PatternCount = 0;
  int32_t FadeTicks = 0;
  uint8_t ActionStarted = 0;
  float MoveDelta[2] = {};
  float MoveStart[2] = {};
  uint8_t Firing = 0;
  int32_t AttackTimer[5] = {};
  // Lets an action play its sound once; queuing clears it.
  uint8_t SoundPlayed = 0;

 protected:
  // The handler of one kind; kinds the owner does not know do nothing.
  virtual void RunKind(uint8_t kind) {
    if (kind == ActWait) DoWait();
    if (kind == ActMove) DoMove();
  }
  // Tests the kinds in this order against the current entry, read again before each test, until the
  // queue empties.
  void RunChain(std::initializer_list<uint8_t> order) {
    for (uint8_t kind : order) {
      if (ActionCount < 1) return;
      if (CurrentKind() == kind) RunKind(kind);
    }
  }
  // The timing and motion of the wait and the move, without the cells.
  void WaitStep() {
    if (ActionClock > CurrentAction().Frames) NextAction();
  }
  void MoveStep();
};

template <int QueueLength>
void CActionMachine<QueueLength>::AddPattern(uint8_t group, float x, float y, int32_t frames, uint8_t kind) {
  // The registrations stay within the table by design; nothing tests it at run time.
  assert(PatternCount < MaxPatterns);
  Patterns[PatternCount] = {x, y, frames, kind, group};
  PatternCount += 1;
}

template <int QueueLength>
void CActionMachine<QueueLength>::PushAction(float x, float y, int32_t frames, uint8_t kind) {
  constexpr float DesignScale = 1.25f;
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

template <int QueueLength>
void CActionMachine<QueueLength>::NextAction() {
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

template <int QueueLength>
void CActionMachine<QueueLength>::MoveStep() {
  ACTION_DATA& entry = ActionQueue[ActionIndex];
  if (!ActionStarted) {
    if (entry.Y == ShipWaypoint) entry.Y = Game->GetShipY();
    if (entry.X == ShipWaypoint) entry.X = Game->GetShipX();
    MoveDelta[0] = entry.X - X;
    MoveDelta[1] = entry.Y - Y;
    MoveStart[0] = X;
    MoveStart[1] = Y;
    ActionStarted = 1;
  }
  // A move of no length is already there rather than 0 / 0.
  const float t = entry.Frames > 0 ? float(ActionClock) / float(entry.Frames) : 1.0f;
  X = MoveStart[0] + MoveDelta[0] * t;
  Y = MoveStart[1] + MoveDelta[1] * t;
  if (ActionClock > entry.Frames) {
    X = entry.X;
    Y = entry.Y;
    NextAction();
  }
}

// The boss phases queue 30 entries; the copies of Arc's clone fights take a whole table of 50.
extern template class CActionMachine<30>;
extern template class CActionMachine<50>;
