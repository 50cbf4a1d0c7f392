// The boss phases: one attack of one boss character. CBoss runs the action machine (pattern groups
// registered by the phase, a queue filled from a group drawn at random and played entry by entry), starts
// the phase in the play state when it is built and leaves a crash when it goes. The family Move skeleton
// lives here once; each family gives only what it varies by step: the position entry (1), the clamp (4),
// the end tests (5), the title handler (7) and its action kinds with their handlers and test order (9).
#pragma once

#include <cstdint>

#include "game/boss/actionmachine.h"

class CBoss : public CActionMachine<30> {
 public:
  static constexpr int32_t DefaultTimeLimit = 5000;
  static constexpr int32_t DefaultBonus = 100000;
  // The colour of an untinted sprite.
  static constexpr D3DCOLOR White = 0xFFFFFFFF;

  // Starts the phase in the play state: time limit in frames, bonus before the level's scaling.
  CBoss(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus);
  // A crash at the last position, and the small enemies go with the phase.
  ~CBoss() override;

  // Refills the life while the boss title shows.
  bool Move() override;
  int32_t GetPhaseId() const { return PhaseId; }

  // Lets the next action play its sound once.
  void CheckActionChange();

  int32_t PrevActionIndex = 0;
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
  // Step 9 with a queue: the family's handlers (RunKind). RunChain is the usual chained form.
  virtual void RunActions() { RunChain({ActWait, ActMove}); }

  // Step 9 without a queue: one group drawn at random is queued.
  void ChooseGroup();
  // What an owner reads once the phase has gone: id and last position.
  void KeepResult() { SetResult({PhaseId, X, Y}); }
};

static_assert(FitsSlot<CBoss, EnemySlotSize>);
