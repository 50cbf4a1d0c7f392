// Bullets that fire aimed bullets: one that flies a first course and then turns into an aimed bullet, a
// ring that appears at once or one bullet at a time, a ring burst, and a spiral emitter drifting left.
#pragma once

#include "game/objects/bullet.h"

// Flies its first course for turnSteps ticks whatever befalls it, then becomes a CAimBullet of aimType at
// half its speed towards where its target is then. A target that has ended leaves the ship's position.
class CDir2AimBullet : public CBullet {
 public:
  CDir2AimBullet(CMover* target, int32_t type, int32_t aimType, float x, float y, float angle, float speed,
                 float accel, int32_t turnSteps, int32_t aimWait);
  bool Move() override;

  int32_t TurnSteps;
  int32_t AimWait;
  TaskHandle<CMover> Target;
  float Speed;
  int32_t AimType;
};

// A ring of `count` still aimed bullets round (x, y): all at once when interval is 0, else one every
// `interval` frames. A target that has ended leaves the ship's position.
class CAppearCircBullet : public CBullet {
 public:
  CAppearCircBullet(CMover* target, int32_t type, int32_t x, int32_t y, int32_t count, int32_t interval,
                    int32_t radius);
  bool Move() override;

  TaskHandle<CMover> Target;
  int32_t Count;
  int32_t Done;
  int32_t Interval;
  int32_t Radius;
};

// Fires a ring of `count` bullets from (x, y) as it is made and ends at its first Move.
class CCircBullet : public CBullet {
 public:
  CCircBullet(int32_t mode, int32_t type, float x, float y, float targetX, float targetY, float unused, float speed,
              float accel, int32_t count);
  bool Move() override;

  // The ring alone, for callers that want no bullet of their own: mode 0 aims bullet i of `count` at the
  // target turned by i / count, mode 1 sends reflecting bullets at i / count; other modes fire nothing.
  static void FireRing(int32_t mode, int32_t type, float x, float y, float targetX, float targetY, float speed,
                       float accel, int32_t count);
};

// Drifts 13 pixels left a frame and fires an aimed bullet with a random offset every `interval` ticks,
// `shots` times; it ends with its last shot.
class CSpiralBullet : public CBullet {
 public:
  CSpiralBullet(int32_t unused, int32_t type, float x, float y, float targetX, float targetY, float unusedToo,
                float speed, float accel, int32_t shots, int32_t interval);
  bool Move() override;

  float Speed;
  float AccelValue;
  float TypeValue;
  float TargetX;
  float TargetY;
  int32_t Shots;
  int32_t Interval;
  int32_t Fired;
};

static_assert(FitsSlot<CDir2AimBullet, BulletSlotSize>);
static_assert(FitsSlot<CAppearCircBullet, BulletSlotSize>);
static_assert(FitsSlot<CCircBullet, BulletSlotSize>);
static_assert(FitsSlot<CSpiralBullet, BulletSlotSize>);
