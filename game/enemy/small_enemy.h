// The small enemies: straight flights with a constant acceleration, an entry period in which they cannot
// be worn down, a death with an explosion and items, the removal by the bullet wipe and a live area
// outside which they end quietly. Each kind's Move makes the alive test first, then its own work, and
// returns the base step last.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"
#include "platform/d3d9.h"

class CSmallEnemy : public CEnemy {
 public:
  // How a base step ended the enemy, or that it lives on.
  enum class STEP_END : uint8_t { Lives, Killed, Wiped, Left };

  static constexpr int32_t EntryTicks = 60;
  static constexpr int WipeParticles = 128;
  // The live area, all bounds strict.
  static constexpr float LiveLeft = -200;
  static constexpr float LiveRight = 1200;
  static constexpr float LiveTop = -200;
  static constexpr float LiveBottom = 1000;

  // Angle in turns; both accelerations are taken along the same angle, by its cosine and its sine.
  CSmallEnemy(float x, float y, float angle, float speed, float accelX, float accelY);

  // The base step.
  bool Move() override;
  // Cell AnimFrame of the two small-enemy sheets, in the fader's grey.
  void Draw() override;

  int32_t Step = 0;
  uint8_t Fired = 0;
  int32_t EnemyType = 0;
  float Angle = 0;
  uint8_t Carrier = 0;
  int32_t Timer[5] = {};

  // The opaque grey of the fader's brightness.
  static D3DCOLOR FaderGrey();
  // The difficulty level, read afresh, and the volley count (level + 1).
  static int32_t Level();
  static int32_t VolleyCount() { return Level() + 1; }
  // The time step of the current frame.
  static int32_t FrameStep();

 protected:
  // The base step, telling how it ended the enemy.
  STEP_END Advance();

  // The direction in turns from the enemy to the ship.
  float Aim() const;
  // A ramped bullet (CDirBulletNew) from the enemy's position; a full list skips it.
  void Shoot(int32_t type, float angle, float startSpeed, float endSpeed, int32_t rampSteps, int32_t delay) const;
  // One bullet at the centre, then k pairs at centre + and - 0.2 x j / c, j = 1 to k, at a constant speed.
  void Fan(float centre, int32_t k, int32_t c, int32_t type, float speed, int32_t delay) const;
  // The three-part volley of the repeating kinds with count c: a leftward fan of two colours, an aimed fan
  // and a spray about the aim.
  void ThreePartVolley(int32_t c) const;

 private:
  void Die();
  void WipeBurst();
};

static_assert(FitsSlot<CSmallEnemy, EnemySlotSize>);
