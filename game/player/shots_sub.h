// The sub-weapons the shot controller fires beside the main volley, by shot type: the beam (0), the
// boomerang (1), the falling bomb with its blast and energy particles (2), the homing shots (3), the gas
// shot with its cloud (4), the scatter shot (5), the laser (6) and the seeking spark (7); and a directional
// shot that nothing fires.
#pragma once

#include <cstdint>

#include "game/player/shot.h"

// Sits on the ship and reaches to the right edge while the press that made it lasts, then fades out.
class CShotBeam : public CShot {
 public:
  CShotBeam();
  bool Move() override;
  void Draw() override;

  int32_t Width = 0;  // strength, 0 to 100
  uint8_t Held = 1;   // the button has stayed down since the beam was made
};

// Flies out along a direction, stops, and comes back past its start.
class CShotBoom : public CShot {
 public:
  CShotBoom(float x, float y, float direction);
  bool Move() override;
  void Draw() override;

  int32_t Frames = 0;
  float Direction;  // turns
  float Speed = 24;
};

// Falls in an arc and bursts into a blast on a hit or when another blast reaches it.
class CShotExpload : public CShot {
 public:
  CShotExpload(float x, float y);
  bool Move() override;
  void Draw() override;
};

// Hurts enemies and sets off the shots it covers for a few frames; its particles are its picture.
class CShoBlast : public CShot {
 public:
  CShoBlast(float x, float y, float scale);
  CShoBlast(float x, float y, float scale, uint8_t cancelBullets);
  bool Move() override;

  float Scale;
  uint8_t CancelBullets;
};

// A spark that flies, shrinks and fades over its life; it hits nothing.
class CShotEnergy : public CShot {
 public:
  CShotEnergy(int32_t cell, float x, float y, int32_t life, float angle, float speed);
  bool Move() override;
  void Draw() override;

  int32_t Life;  // frames
  int32_t Cell;
};

// Homes on the nearest enemy (in a bomb also bullets) while the button stays down.
class CShotHoming : public CShot {
 public:
  static constexpr int TrailLength = 10;

  CShotHoming(float x, float y);
  bool Move() override;
  void Draw() override;

  int32_t Frames = 0;
  uint8_t Held = 1;
  D3DXVECTOR2 Trail[TrailLength]{};  // newest first
  float Angle = 0;                   // radians
};

// Slows down trailing sparks and bursts into a cloud when it stops or hits.
class CShoGusS : public CShot {
 public:
  CShoGusS(float x, float y);
  bool Move() override;
};

// The gas cloud: hurts what it covers on frames 4 to 59.
class CShoGusE : public CShot {
 public:
  CShoGusE(float x, float y);
  bool Move() override;
  void Draw() override;

  int32_t Frame = 0;
};

// A quick shot spread about straight right.
class CShotChat : public CShot {
 public:
  CShotChat(float x, float y);
  bool Move() override;
  void Draw() override;

  int32_t Frames = 0;
};

// Grows from the ship for 60 frames, then drifts right until its left end has left the screen.
class CShotLaser : public CShot {
 public:
  CShotLaser();
  bool Move() override;
  void Draw() override;

  int32_t Grow = 0;  // 0 to 60
};

// Flies at the enemy nearest at its creation, a little off, for 40 frames.
class CShotLight : public CShot {
 public:
  CShotLight(float x, float y);
  bool Move() override;
  void Draw() override;

  int32_t Frames = 0;
};

// Waits `delay` frames, then flies off accelerating; it only cancels bullets in a bomb.
class CShotDir : public CShot {
 public:
  CShotDir(int32_t kind, float x, float y, float angle, float speed, float accel, int32_t delay);
  bool Move() override;
  void Draw() override;

  int32_t Frames = 0;
  int32_t Delay;
  D3DXVECTOR2 DirAccel;
};

static_assert(FitsSlot<CShotBeam, ShotSlotSize>);
static_assert(FitsSlot<CShotBoom, ShotSlotSize>);
static_assert(FitsSlot<CShotExpload, ShotSlotSize>);
static_assert(FitsSlot<CShoBlast, ShotSlotSize>);
static_assert(FitsSlot<CShotEnergy, ShotSlotSize>);
static_assert(FitsSlot<CShotHoming, ShotSlotSize>);
static_assert(FitsSlot<CShoGusS, ShotSlotSize>);
static_assert(FitsSlot<CShoGusE, ShotSlotSize>);
static_assert(FitsSlot<CShotChat, ShotSlotSize>);
static_assert(FitsSlot<CShotLaser, ShotSlotSize>);
static_assert(FitsSlot<CShotLight, ShotSlotSize>);
static_assert(FitsSlot<CShotDir, ShotSlotSize>);
