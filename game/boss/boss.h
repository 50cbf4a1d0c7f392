// The boss phases: one attack of one boss character. CBoss holds the action machine (pattern groups
// registered by the phase, a queue filled from a group drawn at random and played entry by entry), starts
// the phase in the play state when it is built and leaves a crash when it goes. The family Move skeleton
// lives here once; each family gives only what it varies by step: the position entry (1), the clamp (4),
// the end tests (5), the title handler (7) and its action kinds with their handlers and test order (9).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/boss/actionmachine.h"
#include "game/enemy/enemy.h"

class CBoss : public CEnemy, public TActionMachine<30> {
 public:
  static constexpr int32_t DefaultTimeLimit = 5000;
  static constexpr int32_t DefaultBonus = 100000;
  // Action kinds every family has; a family numbers its own from 2 in an enum of its own.
  enum BossAction : uint8_t { ActWait = 0, ActMove = 1 };
  // The colour of an untinted sprite.
  static constexpr D3DCOLOR White = 0xFFFFFFFF;

  // Starts the phase in the play state: time limit in frames, bonus before the level's scaling.
  CBoss(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus);
  // A crash at the last position, and the small enemies go with the phase.
  ~CBoss() override;

  // Refills the life while the boss title shows.
  bool Move() override;
  int32_t GetPhaseId() const { return PhaseId; }

  // Registration, by the phase constructor only, through AddPattern. Waypoints are in 640 x 480 design
  // coordinates.
  void AddWait(uint8_t group, int32_t frames) { AddPattern(group, X, Y, frames, ActWait); }
  void AddMove(uint8_t group, float x, float y, int32_t frames) { AddPattern(group, x, y, frames, ActMove); }
  int32_t FadeTicks = 0;
  int32_t AttackTimer[5] = {};
  int32_t CrashKind = 0;
  int32_t PhaseId = 0;

 protected:
  // The family Move, steps 1 to 11; returns the alive flag.
  bool FamilyMove();
  // The two steps a phase can have. MoveThenAttack: the family Move, then the attack with this frame's
  // step; the phase goes at its next Move. AttackThenMove: the attack with the step the previous frame
  // left, then the family Move, so the phase goes in the frame that ends it.
  bool MoveThenAttack();
  bool AttackThenMove();
  // What the phase fires in one frame.
  virtual void Attack() {}
  // The difficulty level, read afresh.
  static int CurrentLevel();
  // The life gauge every boss draws: a strip of TX_2000 as wide as the life left, at the top of the screen.
  void DrawLifeGauge() const;

  // Step 1: the character's entry of CBrakel::CharacterPosition.
  virtual void PublishPosition() {}
  // Step 4; ClampPosition does the usual four tests.
  virtual void Clamp() {}
  void ClampPosition(float maxX, float overMaxX, float minX, float minY, float maxY);
  // Step 5: no life or no time left clears the alive flag.
  virtual void EndTests();
  // Step 7: the idle handler run on the current entry, whatever its kind, while the title shows.
  virtual void TitleAction() { DoWait(); }
  // Step 9 with a queue: the family's handlers. RunChain is the usual chained form.
  virtual void RunActions() { RunChain({ActWait, ActMove}); }
  // The handler of one kind; kinds the family does not know do nothing.
  virtual void RunKind(uint8_t kind);
  // Tests the kinds in this order against the current entry, read again before each test, until the
  // queue empties.
  void RunChain(std::initializer_list<uint8_t> order);

  // The wait and move actions with the idle cells of most families.
  virtual void DoWait();
  virtual void DoMove();
  // Their timing and motion, without the cells.
  void WaitStep() { StepWait(); }
  void MoveStep() { StepMove(X, Y); }

  // Step 9 without a queue: one group drawn at random is queued.
  void ChooseGroup() { PushGroup(int(Game->Random() * float(GroupCount))); }
  // What an owner reads once the phase has gone: id and last position.
  void KeepResult() { SetResult({PhaseId, X, Y}); }
};

static_assert(FitsSlot<CBoss, EnemySlotSize>);
