// The typed small enemies, the common fodder of the stages: the type argument selects their life, whether
// they carry a difficulty-up item, their sprite row and their fire pattern. Volleys grow with the
// difficulty level through the volley count c (level + 1).
#pragma once

#include <cstdint>

#include "game/enemy/small_enemy.h"

// Flies, turns once after TurnDelay ticks and fires one volley on that frame.
class CEnemy00 : public CSmallEnemy {
 public:
  CEnemy00(int32_t type, float x, float y, float angle, float speed, float accelX, float accelY, int32_t turnDelay,
           float turnAngle);
  bool Move() override;

  int32_t TurnDelay;
  float TurnAngle;
  uint8_t Turned = 0;
  float Speed;

 private:
  void Volley(bool leftward, int32_t type, int32_t c, float aim) const;
  void Spray(int32_t type, int32_t c, float aim) const;
};

// Homing shots and rings after 120 ticks; types 4 and 7 stream for as long as they live.
class CEnemy01 : public CSmallEnemy {
 public:
  CEnemy01(int32_t type, float x, float y, float angle, float speed, float accelX, float accelY);
  bool Move() override;

 private:
  void Gate(int32_t step);
  void Sweep();
};

// A volley every 60 ticks.
class CEnemy02 : public CSmallEnemy {
 public:
  CEnemy02(int32_t type, float x, float y, float angle, float speed, float accelX, float accelY);
  bool Move() override;

 private:
  void Volley() const;
};

// Rings and sprays after 120 ticks; types 3 and 7 repeat them.
class CEnemy03 : public CSmallEnemy {
 public:
  CEnemy03(int32_t type, float x, float y, float angle, float speed, float accelX, float accelY);
  bool Move() override;

 private:
  void Volley();
  // Rounds x rounds of bullets in any direction; the delay of each is drawn before its angle.
  void Spray(int32_t rounds, int32_t type, float startBase, float aim) const;
  int32_t Cell() const;
};

// One line of bullets along the aim after 90 ticks.
class CEnemy04 : public CSmallEnemy {
 public:
  CEnemy04(int32_t type, float x, float y, float angle, float speed, float accelX, float accelY);
  bool Move() override;
};

static_assert(FitsSlot<CEnemy00, EnemySlotSize>);
static_assert(FitsSlot<CEnemy01, EnemySlotSize>);
static_assert(FitsSlot<CEnemy02, EnemySlotSize>);
static_assert(FitsSlot<CEnemy03, EnemySlotSize>);
static_assert(FitsSlot<CEnemy04, EnemySlotSize>);
