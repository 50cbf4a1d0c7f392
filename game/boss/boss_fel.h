// Fel's boss phases: the family base CBossFel (wait, move, a teleport that dissolves her and puts her on a
// target, the fade-in that rebuilds her and the clock that shows the time-slow effect), the phases CBoss700
// to CBoss710 (ids 224 to 233 from CBoss701 on) and the phase tuner that replays one of them without end.
// Every Fel phase runs the family Move first and then its attack, which sees this frame's action.
#pragma once

#include <cstdint>

#include "game/boss/boss.h"
#include "game/objects/bullet.h"

class CBossFel : public CBoss {
 public:
  enum FelAction : uint8_t { ActTeleport = 2, ActFadeIn = 3, ActClock = 4 };

  CBossFel(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus);

  bool Move() override;
  // A phase's attack alone, for whoever drives one frame by hand.
  using CBoss::Attack;
  // Dissolved in jittering rows during a teleport and a fade-in, else the sprite; then the life gauge.
  void Draw() override;

  // A clock action of `frames` ticks at the current position.
  void AddClock(uint8_t group, int32_t frames);
  // The teleport to (x, y) in design coordinates (99999: beside the ship), then the fade-in where it lands.
  void AddTeleport(uint8_t group, float x, float y, int32_t outFrames, int32_t inFrames);

  void DoWait() override;
  void DoMove() override;
  void DoTeleport();
  void DoFadeIn();
  void DoClock();

  // The kind the attack saw at the end of its previous run.
  int32_t PrevKind = 0;
  uint8_t ClockStarted = 0;
  // 0 whole, 1 gone.
  float Fade = 0;

 protected:
  void PublishPosition() override { Game->SetFelPosition(X, Y); }
  void Clamp() override { ClampPosition(780, 770, -200, 10, 580); }
  void RunActions() override { RunChain({ActWait, ActMove, ActTeleport, ActFadeIn, ActClock}); }
  void RunKind(uint8_t kind) override;
  // A new group starts without the clock of the last.
  void ChooseGroup() override;

  // n of the attacks: 1 to 5 for the levels 0 to 4, read afresh.
  static int LevelCount() { return CurrentLevel() + 1; }
  float Aim() const;
  // A wait begins: this frame's kind is a wait and the last one the attack saw was not.
  bool WaitStart() const { return CurrentKind() == ActWait && PrevKind != ActWait; }
  // While she is not waiting, `count` bullets every few ticks in random directions, slowing to half speed.
  void MovingSpray(int count);
  // Bullets of `count` in random directions at 3 to 6, slowing to half: the spray of the clock.
  void ClockSpray(int count);
  // What the carriers drop: an aimed bullet standing for the carrier's countdown, then accelerating.
  static BULLET_SPEC AimedDrop(int32_t type, float accel);
  static BULLET_SPEC AimedDrop(int32_t type) { return AimedDrop(type, 0.002f * float(LevelCount()) + 0.005f); }
  // Ten speed bands at `angle` and at its opposite.
  void TwoWayBands(int32_t type, float angle);
  // Group g as M(x, y, 60) then W(400) for each row of `moves`.
  void AddMovesThenWaits(const float (&moves)[4][2]);
  // The teleport of the patterns: 15 ticks out, 15 in.
  void AddJump(uint8_t group, float x, float y) { AddTeleport(group, x, y, 15, 15); }
};

static_assert(FitsSlot<CBossFel, EnemySlotSize>);

// Four groups of waits and moves, no attack: nothing makes it.
class CBoss700 : public CBossFel {
 public:
  CBoss700(float x, float y, int32_t phaseId);
  bool Move() override {
    if (!Alive) return false;
    FamilyMove();
    return true;
  }
};

// Lasers from the screen edges at the ship, by turns, on a timer during waits.
class CBoss701 : public CBossFel {
 public:
  CBoss701(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// Spray while moving; carriers on square paths dropping aimed bullets, once a wait.
class CBoss702 : public CBossFel {
 public:
  CBoss702(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// Crossing rows and sweeping walls laid through each wait, all released at its end. AttackTimer[2] holds
// the wait's length L.
class CBoss703 : public CBossFel {
 public:
  CBoss703(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// Spray while moving; carriers along the border from two corners at each wait start.
class CBoss704 : public CBossFel {
 public:
  CBoss704(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// Spray while moving; a delayed aimed fan at each wait start, invisible carriers along it 120 ticks later.
class CBoss705 : public CBossFel {
 public:
  CBoss705(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;

  float AimAngle = 0;
  int32_t SpokeCount = 0;
};

// Spray while moving; spokes over the full turn at each wait start, lines of aimed bullets along them 180
// ticks later, each line laid by carriers that renew themselves within one frame.
class CBoss706 : public CBossFel {
 public:
  CBoss706(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
  // The carriers of the lines, one a spoke.
  void LayLines();

  float AimAngle = 0;
  int32_t SpokeCount = 0;
};

// A teleport beside the ship, the clock, and a horizontal burst both ways.
class CBoss707 : public CBossFel {
 public:
  CBoss707(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
  // The burst of the wait after the clock.
  void Burst();
};

// As CBoss702 with the carriers starting on a ring around her and turning a ninth of a turn.
class CBoss708 : public CBossFel {
 public:
  CBoss708(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// A phase whose first group repeats for its whole life, as long as the level says: the queue's length is
// set every frame once the group is in.
class CBossFelCycle : public CBossFel {
 public:
  using CBossFel::CBossFel;

 protected:
  void SetCycleLength(int32_t length);
  // A teleport to a target drawn now (y first, then x), then a wait of 1.
  void AddRandomJump(uint8_t group);

  uint8_t QueueFilled = 0;
};

// Spray during the clock; random teleports, each followed by an aimed volley both ways.
class CBoss709 : public CBossFelCycle {
 public:
  CBoss709(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// As CBoss709 with one volley type, and four emitter rows at the right edge sweeping on a timer.
class CBoss710 : public CBossFelCycle {
 public:
  CBoss710(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
  // The emitter rows' sweep (turns) for the row starting at `start` ticks, period p.
  float Sweep(int32_t start, int32_t p) const;
};

static_assert(FitsSlot<CBoss706, EnemySlotSize>);
static_assert(FitsSlot<CBoss710, EnemySlotSize>);

// Replays CBoss703 without end with the id it was given, settling each copy as practice does and raising
// the level by one each time, back to 0 after 4. Nothing in the game makes it.
class CBossTuner : public CEnemy {
 public:
  // At (1.25 x, 1.25 y), kind 99, the level set to 0.
  CBossTuner(float x, float y, int32_t phaseId);

  bool Move() override;

  int32_t PhaseId = 0;
  uint8_t SpawnPending = 1;
  TaskWatch<CBoss> Phase;
};

static_assert(FitsSlot<CBossTuner, EnemySlotSize>);
