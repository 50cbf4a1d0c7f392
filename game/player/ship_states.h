// The states that carry the ship between its normal states: entering from the left at a stage start,
// falling out of the screen after a hit, and flying in again after the fall. None of them reads the
// pad, fires or can be hit; the entering and respawn states register themselves as the current ship, the
// crash state does not, so that while it falls everything aims at the point where the ship was hit.
#pragma once

#include <cstdint>

#include "game/player/myship.h"

class CAppearKay : public CKay {
 public:
  CAppearKay(float x, float y);
  bool Move() override;
};

class CAppearChar : public CChar {
 public:
  CAppearChar(float x, float y);
  bool Move() override;
};

class CAppearArc : public CArc {
 public:
  CAppearArc(float x, float y);
  bool Move() override;
};

// Falls with growing speed until below the screen, then waits 100 frames and makes the respawn state,
// unless no life is left.
class CCrashKay : public CKay {
 public:
  CCrashKay(float x, float y);
  bool Move() override;
  void Draw() override;

  float Gravity = 0.03f;
  int32_t CrashPhase = 0;  // 0 while falling, then the frames of the wait plus 1
};

class CCrashChar : public CChar {
 public:
  CCrashChar(float x, float y);
  bool Move() override;
  void Draw() override;

  float Gravity = 0.03f;
  int32_t CrashPhase = 0;
};

class CCrashArc : public CArc {
 public:
  CCrashArc(float x, float y);
  bool Move() override;
  void Draw() override;

  float Gravity = 0.03f;
  int32_t CrashPhase = 0;
};

// Flies in to x 200, blinking, and hands over to a protected normal state. The bombs go back to the
// starting number of the options.
class CReverceKay : public CKay {
 public:
  CReverceKay(float x, float y);
  bool Move() override;
  void Draw() override;
};

class CReverceChar : public CChar {
 public:
  CReverceChar(float x, float y);
  bool Move() override;
  void Draw() override;

  int32_t RespawnCount = 0;
};

class CReverceArc : public CArc {
 public:
  CReverceArc(float x, float y);
  bool Move() override;
  void Draw() override;

  int32_t RespawnCount = 0;
};

static_assert(FitsSlot<CAppearKay, ShipSlotSize>);
static_assert(FitsSlot<CAppearChar, ShipSlotSize>);
static_assert(FitsSlot<CAppearArc, ShipSlotSize>);
static_assert(FitsSlot<CCrashKay, ShipSlotSize>);
static_assert(FitsSlot<CCrashChar, ShipSlotSize>);
static_assert(FitsSlot<CCrashArc, ShipSlotSize>);
static_assert(FitsSlot<CReverceKay, ShipSlotSize>);
static_assert(FitsSlot<CReverceChar, ShipSlotSize>);
static_assert(FitsSlot<CReverceArc, ShipSlotSize>);
