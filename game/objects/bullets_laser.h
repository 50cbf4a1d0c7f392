// The laser: a head that flies like a ramped bullet, with a tail of segments reaching back to where it
// started, each segment made collidable by a box that lives two frames.
#pragma once

#include "game/objects/bullet.h"

// How the laser is drawn this frame: its colour and scale, and how many of its segments show.
struct LASER_DRAW {
  int32_t HeadCell;
  D3DCOLOR Colour;
  float Scale;  // of the sprites; larger while the laser appears
  float Angle;  // turns
  int32_t Segments;
};

// Plays sound 39 when it sets off. It leaves play only once its whole length can be off the field.
class CLineBullet : public CBullet {
 public:
  CLineBullet(int32_t type, float x, float y, float angle, float startSpeed, float endSpeed, float scale,
              int32_t rampSteps, int32_t delay, int32_t segments);
  bool Move() override;
  // The head, then each segment with its box (a CDummyBullet) from the head back towards the start; the
  // last segment of a full tail is its end piece.
  void Draw() override;

  LASER_DRAW Plan() const;
  // Segment i's point (0 next to the head) and cell.
  D3DXVECTOR2 SegmentPoint(int32_t i) const;
  int32_t SegmentCell(int32_t i) const;

  float EndSpeed;
  float StartSpeed;
  float Scale;
  int32_t RampSteps;
  int32_t Segments;
  float StartX;
  float StartY;
  uint8_t SoundPlayed;
  // Set by Move, cleared by Draw: the boxes are made only in frames in which the bullets moved. A paused
  // game draws the list without moving it, and boxes made then would never go.
  uint8_t Moved;
};

// An invisible 8 x 8 box that takes part in the hit tests of the two frames after the one that made it.
class CDummyBullet : public CBullet {
 public:
  CDummyBullet(float x, float y, float left, float top, float width, float height);
  bool Move() override;
  void Draw() override;

  uint8_t Once;
};

static_assert(FitsSlot<CLineBullet, BulletSlotSize>);
static_assert(FitsSlot<CDummyBullet, BulletSlotSize>);
