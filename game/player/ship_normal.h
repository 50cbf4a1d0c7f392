// The normal states, in which the player flies and fights: the shared control of CMyShip, the animation,
// the spawn protection, the bullet test with its bombs or the crash, grazing, and the special move.
// Each registers itself as the current ship and owns the character's shot controller.
#pragma once

#include <cstdint>

#include "game/player/myship.h"

// The state of Kay's dash and of Arc's warp, which run the same latch, jump and chain window.
struct CDashState {
  uint8_t SpecialActive = 0;
  uint8_t PrevSpecialButton = 0;
  uint8_t SpecialUp = 0;
  uint8_t SpecialDown = 0;
  uint8_t SpecialRight = 0;
  uint8_t SpecialLeft = 0;
  int32_t SpecialDirection = 0;
  int32_t SpecialCount = 0;
  int32_t SpecialChain = 0;
  float SpecialAngle = 0;
};

class CNormalKay : public CKay, public CDashState {
 public:
  // A protected ship (after a respawn) blinks and cannot be hit for its first ProtectTime frames.
  CNormalKay(float x, float y, bool protect);

  bool Move() override;
  void Draw() override;

 private:
  void SpecialTrigger();
  // A frame of the running dash, in place of the normal frame.
  void SpecialFrame();
  void DrawSpecial();
};

class CNormalChar : public CChar {
 public:
  CNormalChar(float x, float y, bool protect);

  bool Move() override;

  // The shield.
  uint8_t PrevSpecialButton = 0;
  int32_t SpecialCount = 0;

 private:
  // The trigger and the frame of a running shield.
  void SpecialTrigger();
};

class CNormalArc : public CArc, public CDashState {
 public:
  CNormalArc(float x, float y, bool protect);

  bool Move() override;
  void Draw() override;

 private:
  void SpecialTrigger();
  void SpecialFrame();
  void DrawSpecial();
};

static_assert(FitsSlot<CNormalKay, ShipSlotSize>);
static_assert(FitsSlot<CNormalChar, ShipSlotSize>);
static_assert(FitsSlot<CNormalArc, ShipSlotSize>);
