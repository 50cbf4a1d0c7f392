// Bullets that circle, home in, fade out or mark a point: a bullet on an arc round a centre, a homing
// bullet seen only as its fading trail, a shrinking spark and the spinning lock-on marker.
#pragma once

#include <array>

#include "game/objects/bullet.h"

// Circles (x, y) at `radius`, its angle (turns) sped up by angularAccel per tick.
class CArcBullet : public CBullet {
 public:
  CArcBullet(int32_t type, float x, float y, float radius, float angle, float angularSpeed, float angularAccel);
  bool Move() override;

  float CentreX;
  float CentreY;
  float AngularSpeed;
  float AngularAccel;
  float Radius;
  float ArcAngle;
};

// One streak of a homing bullet's trail, as its Draw draws it twice.
struct HOMING_STREAK {
  float X;  // top-left corner of the quad
  float Y;
  float ScaleX;
  float Angle;  // turns
  float SrcX;   // of the 32 x 32 square of TX_2103
  D3DCOLOR Colour;
};

// Curls towards a fixed point, the curl fading from `curl` to nothing over homingSteps ticks, then takes
// one last aim and flies straight. Only its trail of 18 points shows.
class CHomingBullet : public CBullet {
 public:
  static constexpr int TrailLength = 18;

  CHomingBullet(int32_t type, float x, float y, float targetX, float targetY, float curl, float angleOffset,
                float speed, float accel, int32_t homingSteps);
  bool Move() override;
  // 17 additive streaks from the oldest point to the newest, each drawn twice; the head's box is 8 x 8.
  void Draw() override;

  // Streak n (1 to 17) runs from trail point 18 - n to the newer point 17 - n: the oldest is the faintest.
  HOMING_STREAK Streak(int n) const;

  int32_t HomingSteps;
  float Speed;
  float AccelValue;
  float Curl;
  float AngleOffset;
  float TargetX;
  float TargetY;
  float Direction;  // radians
  uint8_t Fixed;
  std::array<D3DXVECTOR2, TrailLength> Trail;  // newest first
};

// A spark that flies by the stored step, shrinks and fades over its life, and hits only in its first half.
class CSpriteBullet : public CBullet {
 public:
  CSpriteBullet(int32_t type, float x, float y, float angle, float speed, int32_t life);
  bool Move() override;
  void Draw() override;

  int32_t Life;
};

// The lock-on marker: still, never hit, it spins once every spinPeriod ticks and shrinks from 1 + grow to
// its size while it appears.
class CLockBullet : public CBullet {
 public:
  CLockBullet(int32_t type, float x, float y, int32_t spinPeriod, uint8_t forward, float grow, float angleOffset,
              int32_t appearSteps, int32_t life);
  bool Move() override;
  void Draw() override;

  // The angle it is drawn at, in turns.
  float DrawAngle() const;
  // The scale it is drawn at, and its alpha.
  float DrawScale() const;
  uint32_t DrawAlpha() const;

  int32_t Life;
  int32_t AppearSteps;
  int32_t SpinPeriod;
  float Grow;
  float AngleOffset;
  uint8_t Forward;
};

static_assert(FitsSlot<CArcBullet, BulletSlotSize>);
static_assert(FitsSlot<CHomingBullet, BulletSlotSize>);
static_assert(FitsSlot<CSpriteBullet, BulletSlotSize>);
static_assert(FitsSlot<CLockBullet, BulletSlotSize>);
