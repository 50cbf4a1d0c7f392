// The main shots of the three characters, fired in volleys by the shot controller: Kay's straight bolts,
// Arc's waving bolts and Char's curving ray (also the sub-weapon of shot type 8).
#pragma once

#include <cstdint>

#include "game/player/shot.h"

// Flies right at 48 pixels a frame and ends on its first hit.
class CShotNwayStraight : public CShot {
 public:
  CShotNwayStraight(float x, float y);
  bool Move() override;
  void Draw() override;
};

// Flies right on a wave of 6 frames and hits on every frame it overlaps an enemy.
class CShotNwayTwist : public CShot {
 public:
  // phase 0 or 0.5: the two halves of a volley wave opposite ways.
  CShotNwayTwist(float x, float y, float phase);
  bool Move() override;
  void Draw() override;

  float Phase;  // turns
};

// Sets off at a random bend and straightens onto where the nearest enemy stood at its creation.
class CShotHomingLay : public CShot {
 public:
  static constexpr int TrailLength = 18;

  CShotHomingLay(float x, float y);
  bool Move() override;
  void Draw() override;

  int32_t TurnFrames = 30;
  float Speed = 9.0f;
  float Curve = 0;  // turns
  D3DXVECTOR2 Target{};
  float Angle = 0;  // radians
  uint8_t Locked = 0;
  D3DXVECTOR2 Trail[TrailLength]{};  // newest first
};

static_assert(FitsSlot<CShotNwayStraight, ShotSlotSize>);
static_assert(FitsSlot<CShotNwayTwist, ShotSlotSize>);
static_assert(FitsSlot<CShotHomingLay, ShotSlotSize>);
