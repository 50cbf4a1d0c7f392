// Gasper the summoner: the family base CBossGasper with its wind-up and cast, and the phases CBoss400 to
// CBoss410 (ids 128 to 137 from CBoss401 on). While the cast holds Firing, the phases call in small
// enemies on counters that keep their values from one cast to the next; the last two fire once per cast.
// Every phase attacks before the family Move.
#pragma once

#include <cstdint>

#include "game/boss/boss.h"

class CBossGasper : public CBoss {
 public:
  enum GasperAction : uint8_t { ActWindUp = 2, ActCast = 3 };

  static constexpr int32_t Life = 1500;

  CBossGasper(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus);

  bool Move() override {
    if (!Alive) return false;
    return FamilyMove();
  }
  // The sprite at the draw offset, then the life gauge.
  void Draw() override;

  // Poses where the boss stands when it registers them.
  void AddWindUp(uint8_t group, int32_t frames) { AddPattern(group, X, Y, frames, ActWindUp); }
  void AddCast(uint8_t group, int32_t frames) { AddPattern(group, X, Y, frames, ActCast); }

  void DoWait() override;
  void DoMove() override;
  void DoWindUp();
  void DoCast();

  // The summons the phases share, as they come in: Y is the boss's height.
  void Minion(int32_t kind) const;
  // With randomType, of a type 0 to 2 drawn at random.
  static void Diver(int32_t type, bool randomType = false);
  static void Lower(int32_t type);
  static void Turner(int32_t type, float y, float turnAngle);
  static void Wave(int32_t type);
  static void Pair(int32_t type);

 protected:
  void PublishPosition() override { Game->SetGasperPosition(X, Y); }
  void Clamp() override { ClampPosition(770, 770, -200, 10, 560); }
  void RunActions() override { RunChain({ActWait, ActMove, ActWindUp, ActCast}); }
  void RunKind(uint8_t kind) override;

  // Life, limits and the standard three groups: wind-up, cast of castFrames, move to (x(g), 446).
  void SetUpStandard(int32_t castFrames);

  // One summon counter: grows by `growth` steps a frame of casting and, past `period`, calls its summon.
  struct SUMMON_COUNTER {
    int32_t Period;
    int32_t Growth;
    void (*Summon)(const CBossGasper& boss);
  };
  // The counters in order, while Firing is set.
  void RunCounters(const SUMMON_COUNTER* counters, int count);
};

static_assert(FitsSlot<CBossGasper, EnemySlotSize>);

// Moves alone, with no attack: nothing makes it.
class CBoss400 : public CBossGasper {
 public:
  CBoss400(float x, float y, int32_t phaseId);
};

// A stream of minions of kind 1.
class CBoss401 : public CBossGasper {
 public:
  CBoss401(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Two streams of minions, kinds 2 and 1.
class CBoss402 : public CBossGasper {
 public:
  CBoss402(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Falling divers and minions of kind 1.
class CBoss403 : public CBossGasper {
 public:
  CBoss403(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Gunships and minions of kinds 1 and 2.
class CBoss404 : public CBossGasper {
 public:
  CBoss404(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Ships, minions of kinds 3 and 2, and divers.
class CBoss405 : public CBossGasper {
 public:
  CBoss405(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Pairs of types 0, 1 and 2, the first twice as often.
class CBoss406 : public CBossGasper {
 public:
  CBoss406(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Waves of turners and low fliers of types 0, 1 and 2, the first ones early.
class CBoss407 : public CBossGasper {
 public:
  CBoss407(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// The waves of types 0 and 2, divers of random type and minions of kind 2.
class CBoss408 : public CBossGasper {
 public:
  CBoss408(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// One burst of every kind, three of each, at the start of each cast.
class CBoss409 : public CBossGasper {
 public:
  CBoss409(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Lasers rising from the bottom edge at the start of each cast, the last one aimed.
class CBoss410 : public CBossGasper {
 public:
  CBoss410(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};
