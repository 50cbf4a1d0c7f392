// Spawner groups: bullets whose job is to fire other bullets. Carriers that fly, bounce or turn while they
// fire at the ship through the bullet factory, an emitter that sweeps its angle, a mine that bursts, a
// lock-on that streams homing bullets, and three groups that fire the shape of a picture, one bullet per
// pixel of a data map that is not the key colour. Each begins its Move with the base Move.
#pragma once

#include "game/objects/bullet.h"

class CBitmapData;

// Fires nothing: it only counts out phases until its life is over.
class CTwistGroup : public CBullet {
 public:
  CTwistGroup(int32_t type, float x, float y, float, float, float, float, float, int32_t interval, int32_t count,
              int32_t life);
  bool Move() override;
  void Draw() override {}

  float OriginX;
  float OriginY;
  int32_t Interval;
  int32_t Count;
  int32_t Phase;
  int32_t Life;
};

// A carrier drawn as a bullet of the record's type: after startWait ticks it flies, firing the record at the
// ship every fireInterval ticks while inside the field (x 5 to 800, y 0 to 600). At an edge it gives way,
// while bounces remain, to a carrier that waits there again and then heads for the ship (respawn mode 0)
// or goes on mirrored (any other mode).
class CReflectGroup : public CBullet {
 public:
  // Heads for (targetX, targetY) turned by angleOffset turns.
  CReflectGroup(float x, float y, float targetX, float targetY, float angleOffset, float speed, float accel,
                int32_t fireInterval, int32_t startWait, int32_t bounces, int32_t respawnMode, BULLET_SPEC spec);
  // Goes on with the velocity and acceleration given.
  CReflectGroup(float x, float y, float velocityX, float velocityY, float accelX, float accelY,
                int32_t fireInterval, int32_t startWait, int32_t bounces, int32_t respawnMode, BULLET_SPEC spec);
  bool Move() override;

  float Speed = 0;
  float AngleOffset = 0;
  float AccelValue = 0;
  float Direction = 0;  // radians
  int32_t FireInterval;
  int32_t StartWait;
  int32_t Timer;
  BULLET_SPEC Spec;
  int32_t RespawnMode;
  int32_t Bounces;
};

// A carrier drawn as a bullet of the record's type that heads for (targetX, targetY) turned by angleOffset
// and, after startWait ticks, flies on firing the record at the ship every fireInterval ticks.
class CAimGroup : public CBullet {
 public:
  // Lives until the base Move ends it.
  CAimGroup(float x, float y, float targetX, float targetY, float angleOffset, float speed, float accel,
            int32_t fireInterval, int32_t startWait, BULLET_SPEC spec);
  // Ends after `life` ticks.
  CAimGroup(float x, float y, float targetX, float targetY, float angleOffset, float speed, float accel,
            int32_t fireInterval, int32_t startWait, int32_t life, BULLET_SPEC spec);
  bool Move() override;

  float Speed;
  float AngleOffset;
  float AccelValue;
  float Direction;  // radians
  int32_t FireInterval;
  int32_t StartWait;
  int32_t Timer;
  int32_t Life;
  BULLET_SPEC Spec;
};

// A carrier that flies segmentSteps ticks along its angle, then gives way to one turned by turnAngle, turns
// times. On its way it fires the record every fireInterval ticks, each bullet held until the release
// countdown common to the whole path runs out; with fireInterval 0 only the last corner fires, once.
class CChangeDirGroup : public CBullet {
 public:
  CChangeDirGroup(int32_t type, float x, float y, float angle, float speed, float accel, float turnAngle,
                  int32_t segmentSteps, int32_t turns, int32_t fireInterval, int32_t releaseDelay, BULLET_SPEC spec);
  bool Move() override;

  float Angle;
  float Speed;
  float AccelValue;
  float TurnAngle;
  int32_t SegmentSteps;
  int32_t Turns;
  int32_t FireInterval;
  int32_t ReleaseDelay;
  BULLET_SPEC Spec;
  int32_t FireTimer;

 private:
  void Fire();
};

// A picture fired column by column: every sixth row of a column as a bullet flying left, the picture's
// top row lowest and its row h - baseline at the group's y.
class CDrawGroup : public CBullet {
 public:
  CDrawGroup(float x, float y, float baseline, float scale, int32_t pictureSlot, BULLET_SPEC unused);
  bool Move() override;
  void Draw() override {}

  float Scale;
  float Baseline;
  int32_t EmitCounter;
  int32_t PictureSlot;
};

// The whole picture at once on a grid of 6 - level pixels, every bullet flying away from the picture point
// (centreX, centreY) at a speed that grows with its distance from it. Lives one Move.
class CDrawEnhanceGroup : public CBullet {
 public:
  CDrawEnhanceGroup(float x, float y, float centreX, float centreY, float unused, int32_t pictureSlot,
                    BULLET_SPEC unusedSpec);
  bool Move() override;
  void Draw() override {}

  float CentreX;
  float CentreY;
  int32_t PictureSlot;
};

// The whole picture at once, every pixel a cell of cellScale pixels, turned by angleOffset plus half a
// turn about the cell (centreX, centreY); after bulletDelay ticks every bullet flies along angleOffset at
// a random speed. Lives one Move.
class CDrawStructGroup : public CBullet {
 public:
  CDrawStructGroup(float x, float y, float centreX, float centreY, float cellScale, float angleOffset,
                   float speedSpread, int32_t pictureSlot, int32_t bulletDelay, BULLET_SPEC unused);
  bool Move() override;
  void Draw() override {}

  float CentreX;
  float CentreY;
  float AngleOffset;
  float SpeedSpread;
  float CellScale;
  int32_t BulletDelay;
  int32_t PictureSlot;
};

// Marks where the ship is with two spinning markers and, for 120 ticks, fires a homing bullet at that
// point every 6 ticks, curling one way and the other in turn.
class CLockonHomingGroup : public CBullet {
 public:
  CLockonHomingGroup(int32_t type, float x, float y);
  bool Move() override;
  void Draw() override {}

  float TargetX;
  float TargetY;
};

// Stands still and fires the record every fireInterval ticks over its life, the angle swept linearly from
// about sweepBase on, by sweepBase - sweepOther over the life.
class CRadiusDirGroup : public CBullet {
 public:
  CRadiusDirGroup(float x, float y, float sweepBase, float sweepOther, int32_t life, int32_t fireInterval,
                  BULLET_SPEC spec);
  bool Move() override;
  void Draw() override {}

  float SweepBase;
  float SweepOther;
  int32_t Life;
  int32_t FireInterval;
  int32_t FireTimer;
  BULLET_SPEC Spec;
};

// A mine thrown along its angle that falls by `gravity` per tick per tick and, past the bottom edge,
// bursts upward into burstCount bullets with sound 36.
class CLaunchMineGroup : public CBullet {
 public:
  CLaunchMineGroup(int32_t type, float x, float y, float gravity, float angle, float speed, float accel,
                   int32_t burstCount);
  bool Move() override;

  float Gravity;
  int32_t BurstCount;
};

// The data map in slot `slot` of the game object, or null for a slot without one or outside the slots.
const CBitmapData* PictureOf(int32_t slot);

static_assert(FitsSlot<CTwistGroup, BulletSlotSize>);
static_assert(FitsSlot<CReflectGroup, BulletSlotSize>);
static_assert(FitsSlot<CAimGroup, BulletSlotSize>);
static_assert(FitsSlot<CChangeDirGroup, BulletSlotSize>);
static_assert(FitsSlot<CDrawGroup, BulletSlotSize>);
static_assert(FitsSlot<CDrawEnhanceGroup, BulletSlotSize>);
static_assert(FitsSlot<CDrawStructGroup, BulletSlotSize>);
static_assert(FitsSlot<CLockonHomingGroup, BulletSlotSize>);
static_assert(FitsSlot<CRadiusDirGroup, BulletSlotSize>);
static_assert(FitsSlot<CLaunchMineGroup, BulletSlotSize>);
