// The small enemies outside the typed pattern: the boss-summoned minion, the large scripted enemy, the
// gunship, the opening turret, and two classes that nothing creates.
#pragma once

#include <cstdint>

#include "game/enemy/small_enemy.h"

// Fires one volley of its kind 120 ticks after it was made, then only flies. Kind 0 fires nothing.
class CEnemy05 : public CSmallEnemy {
 public:
  CEnemy05(float x, float y, float angle, float speed, float accelX, float accelY, int32_t kind);
  bool Move() override;
  // Cell AnimFrame of "TX_1001".
  void Draw() override;

  int32_t FireKind;
  int32_t Look;

 private:
  void Volley() const;
};

// Mode 0 flies in, turns, pauses and backs off spraying; killed, it leaves an extra life besides its
// score items. It never moves by velocity: the other modes stay where they are made.
class CEnemy06 : public CSmallEnemy {
 public:
  // Timer[0] holds its state.
  static constexpr int StateEntering = 0;
  static constexpr int StateTurning = 1;
  static constexpr int StatePausing = 2;
  static constexpr int StateLeaving = 3;

  CEnemy06(float x, float y, float angle, float speed, float accelX, float accelY, int32_t mode);
  bool Move() override;
  // A 64 x 80 rectangle of "TX_0500": the top row while entering, the second after.
  void Draw() override;

  int32_t Mode;

 private:
  void Script();
  void Spray() const;
};

// Fires from a muzzle ahead of its body while its clock lies between 240 and 600 ticks.
class CEnemy08 : public CSmallEnemy {
 public:
  CEnemy08(int32_t type, float x, float y, float angle, float speed, float accelX, float accelY);
  bool Move() override;

  int32_t Type;

 private:
  void Fire();
};

// A turret that does not move: it opens, stays open OpenTicks, fires when it starts to close, closes and
// ends without items.
class CEnemy09 : public CSmallEnemy {
 public:
  CEnemy09(int32_t kind, float x, float y, float angle, int32_t openTicks);
  bool Move() override;
  // Rectangle (128, 32 x AnimFrame, 76, 32) of "TX_3003", turned by Angle.
  void Draw() override;
  // The burst, away from the turret's facing.
  virtual void Fire();

  int32_t BurstKind;
  int32_t OpenTicks;
  uint8_t Armed = 1;
};

// A copy of the minion whose volleys fire nothing, drawn from "TX_0500"; nothing creates it.
class CEnemy07 : public CSmallEnemy {
 public:
  CEnemy07(float x, float y, float angle, float speed, float accelX, float accelY, int32_t kind);
  bool Move() override;
  // Column AnimFrame mod 8 of the 64 x 80 cells, on the row of its look.
  void Draw() override;

  int32_t FireKind;
  int32_t Look;
};

// A bodiless organiser that counts six periods of more than 30 ticks and ends; nothing creates it.
class CEnemyControler01 : public CEnemy {
 public:
  static constexpr int32_t PeriodTicks = 30;
  static constexpr int32_t LastPeriod = 5;

  CEnemyControler01(float x, float y);
  bool Move() override;

  int32_t Periods = 0;
};

static_assert(FitsSlot<CEnemy05, EnemySlotSize>);
static_assert(FitsSlot<CEnemy06, EnemySlotSize>);
static_assert(FitsSlot<CEnemy07, EnemySlotSize>);
static_assert(FitsSlot<CEnemy08, EnemySlotSize>);
static_assert(FitsSlot<CEnemy09, EnemySlotSize>);
static_assert(FitsSlot<CEnemyControler01, EnemySlotSize>);
