// Bullets that fly straight: with an acceleration, with gravity, or with a speed ramped from a start to an
// end speed; a gas cloud; and the kinds that turn at the edges of the field by handing over to a new
// bullet at their position. Angles are in turns.
#pragma once

#include "game/objects/bullet.h"

// Moves by the previous frame's step, so not in its first frame; the acceleration is added once a frame.
class CDirBullet : public CBullet {
 public:
  CDirBullet(int32_t type, float x, float y, float angle, float speed, float accel, int32_t delay);
  bool Move() override;
};

// A CDirBullet falling by 0.1 pixel per tick per tick.
class CDirBulletWithGravity : public CBullet {
 public:
  CDirBulletWithGravity(int32_t type, float x, float y, float angle, float speed, float accel, int32_t delay);
  bool Move() override;
};

// After its delay, flies at a speed ramped from startSpeed to endSpeed over rampSteps ticks, by the
// current step; Velocity is the unit direction.
class CDirBulletNew : public CBullet {
 public:
  CDirBulletNew(int32_t type, float x, float y, float angle, float startSpeed, float endSpeed, int32_t rampSteps,
                int32_t delay);
  bool Move() override;

  float EndSpeed;
  float StartSpeed;
  int32_t RampSteps;
};

// A gas cloud: ramped like CDirBulletNew from the start, it grows through the 64 cells of its sheet over
// its life and fades over the last nine; its 64 x 64 box stays as it fades.
class CDirBulletGus : public CBullet {
 public:
  CDirBulletGus(int32_t type, float x, float y, float angle, float startSpeed, float endSpeed, int32_t rampSteps,
                int32_t life);
  bool Move() override;
  void Draw() override;

  // The tint of each Type; other values are pale green.
  static D3DCOLOR Tint(int32_t index);
  // The tint, white while time is slowed, with the alpha of the fade over the last nine cells.
  D3DCOLOR Colour() const;

  float EndSpeed;
  float StartSpeed;
  int32_t RampSteps;
  int32_t Life;
};

// A ramped bullet that turns back once: past x 782 or outside y 0 to 582 it becomes a CDirBulletNew
// mirrored at that edge.
class CDirBulletReflectNew : public CBullet {
 public:
  CDirBulletReflectNew(int32_t type, float x, float y, float angle, float startSpeed, float endSpeed,
                       int32_t rampSteps, int32_t delay);
  bool Move() override;

  float EndSpeed;
  float StartSpeed;
  int32_t RampSteps;
};

// As CDirBulletReflectNew, but it splits at the edge into a mirrored and a reversed CDirBulletNew of
// childType.
class CDirBulletReflectDivisionNew : public CBullet {
 public:
  CDirBulletReflectDivisionNew(int32_t type, int32_t childType, float x, float y, float angle, float startSpeed,
                               float endSpeed, int32_t rampSteps, int32_t delay);
  bool Move() override;

  float EndSpeed;
  float StartSpeed;
  int32_t RampSteps;
  int32_t ChildType;
};

// Turns back at every edge (past x 792, outside y 0 to 582), each time once older than 60 ticks.
class CDirBulletReflectSeriesNew : public CBullet {
 public:
  CDirBulletReflectSeriesNew(int32_t type, float x, float y, float angle, float startSpeed, float endSpeed,
                             int32_t rampSteps, int32_t delay);
  bool Move() override;

  float EndSpeed;
  float StartSpeed;
  int32_t RampSteps;
};

// Past x 800 or outside y 0 to 600 it becomes a mirrored CDirBullet at its first speed and acceleration.
// The left edge turns nothing.
class CDirBulletReflect : public CBullet {
 public:
  CDirBulletReflect(int32_t type, float x, float y, float angle, float speed, float accel);
  bool Move() override;

  float Speed;
  float AccelValue;
};

// Outside the field on any side it becomes a CDirBullet along turnAngle.
class CDirBulletReflectDir : public CBullet {
 public:
  CDirBulletReflectDir(int32_t type, float x, float y, float angle, float turnAngle, float speed, float accel);
  bool Move() override;

  float TurnAngle;
  float Speed;
  float AccelValue;
};

// Past x 800 or outside y 0 to 600 it ends, and beyond x 200 becomes a CAimBullet at the ship.
class CDirBulletReflectAim : public CBullet {
 public:
  CDirBulletReflectAim(int32_t type, float x, float y, float angle, float aimOffset, float speed, float accel,
                       int32_t delay);
  bool Move() override;

  float Speed;
  float AccelValue;
  float AimOffset;
};

static_assert(FitsSlot<CDirBullet, BulletSlotSize>);
static_assert(FitsSlot<CDirBulletWithGravity, BulletSlotSize>);
static_assert(FitsSlot<CDirBulletNew, BulletSlotSize>);
static_assert(FitsSlot<CDirBulletGus, BulletSlotSize>);
static_assert(FitsSlot<CDirBulletReflectNew, BulletSlotSize>);
static_assert(FitsSlot<CDirBulletReflectDivisionNew, BulletSlotSize>);
static_assert(FitsSlot<CDirBulletReflectSeriesNew, BulletSlotSize>);
static_assert(FitsSlot<CDirBulletReflect, BulletSlotSize>);
static_assert(FitsSlot<CDirBulletReflectDir, BulletSlotSize>);
static_assert(FitsSlot<CDirBulletReflectAim, BulletSlotSize>);
