// The shots of the special moves, which deal with enemy bullets rather than enemies: Kay's bullet breakers
// and sword stroke, Arc's powder grains and their flames, and Char's shield with the frozen pieces it
// makes, which freeze further bullets in a chain and shatter for score.
#pragma once

#include <cstdint>

#include "game/player/shot.h"

class CBullet;

// An invisible square that cancels the enemy bullets it covers; it never hurts an enemy.
class CShotBulletBreak : public CShot {
 public:
  // kind is not read; the square's side is 32 x scale.
  CShotBulletBreak(int32_t kind, float x, float y, float scale, int32_t life);
  bool Move() override;
  void Draw() override;

  int32_t Frames = 0;
  int32_t Life;
  float Scale;
};

// Char's shield: rides on the ship and freezes the bullets it touches.
class CShotShield : public CShot {
 public:
  // kind is not read. A new shield starts a new chain of frozen pieces.
  CShotShield(int32_t kind, int32_t life);
  bool Move() override;
  void Draw() override;

  int32_t Frames = 0;
  int32_t Life;
};

// A bullet turned to ice: from its 9th frame it freezes the bullets near it, and it shatters for 10
// points when its life runs out.
class CShotFreeze : public CShot {
 public:
  // life in frames, truncated; bulletType, spin and heading are the frozen bullet's.
  CShotFreeze(float x, float y, float life, int32_t bulletType, float spin, float heading);
  bool Move() override;
  void Draw() override;

  int32_t Frames = 0;
  int32_t Life;
  int32_t BulletType;  // shape x 8 + colour
  float Spin;          // turns
  float Heading;       // turns

 private:
  // The frozen bullet's draw offset and hit box, by its shape.
  void SetShapeBox();
};

// A grain of Arc's powder: bursts into a flame on a bullet, an enemy or a blast, else drifts and sinks.
class CShotPowder : public CShot {
 public:
  CShotPowder(float x, float y);
  bool Move() override;
  void Draw() override;

  int32_t Frames = 0;
  float Fall = -0.5f;  // pixels per frame, down
};

// Cancels bullets for its first frames, then sets off the shots it reaches.
class CShotFlame : public CShot {
 public:
  CShotFlame(float x, float y);
  bool Move() override;
  void Draw() override;

  int32_t Frames = 0;
  int32_t Cell = 0;
};

// Kay's sword stroke: a picture only, far from everything it could touch.
class CShotSlash : public CShot {
 public:
  CShotSlash(float x, float y, float direction);
  bool Move() override;
  void Draw() override;

  int32_t Frames = 0;
  float Direction;  // turns
};

// What a catcher (a shield or a frozen piece) does to a bullet it touches. life: the frames the new piece
// would live.
void FreezeBullet(const CMover& catcher, CBullet* bullet, float life);

static_assert(FitsSlot<CShotBulletBreak, ShotSlotSize>);
static_assert(FitsSlot<CShotShield, ShotSlotSize>);
static_assert(FitsSlot<CShotFreeze, ShotSlotSize>);
static_assert(FitsSlot<CShotPowder, ShotSlotSize>);
static_assert(FitsSlot<CShotFlame, ShotSlotSize>);
static_assert(FitsSlot<CShotSlash, ShotSlotSize>);
