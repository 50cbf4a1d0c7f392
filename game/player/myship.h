// The player's ship: a chain of state objects in the ship list (entering, normal play, crash, respawn),
// each derived from its character's class. CMyShip holds what every state shares: the per-frame control
// of the normal states (movement, slow key, bomb, item attraction, exhaust, published position, input
// history) and the drawing of the ship with its bomb dimming, afterimages, slow gauge and hit marker.
#pragma once

#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"
#include "libgame/input.h"

class CSpriteSheet;

// Where the ship stood in one slowed frame, for the afterimages.
struct TRAIL_RECORD {
  int32_t X;
  int32_t Y;
  int32_t Cell;
};

class CMyShip : public CMover {
 public:
  TASK_FAMILY_ALLOCATION(Game->ShipList.get())

  // The ship's numbering of the characters.
  static constexpr int32_t Kay = 0;
  static constexpr int32_t Char = 1;
  static constexpr int32_t Arc = 2;
  // Lengths of the states, in frames.
  static constexpr int32_t ProtectTime = 240;
  static constexpr int32_t ArrivalTime = 60;

  CMyShip(float x, float y, int32_t exhaustKind, int32_t clockKind);
  // A registered ship that ends leaves its last position to the game object.
  ~CMyShip() override;

  // The shared control of one frame; the normal states call it first.
  bool Move() override;
  void Draw() override;

  int32_t GetIntX() const { return int32_t(X); }
  int32_t GetIntY() const { return int32_t(Y); }
  int32_t GetCharacter() const { return Character; }

  float SlowMoveSpeed = 0;  // pixels per frame while the game step is 1
  float MoveSpeed = 0;      // pixels per frame while the game step is 2
  int32_t StateCount = 0;
  int32_t SpawnTime = 0;  // frames of the normal state; below ProtectTime it blinks and cannot be hit
  int32_t Cell = 0;
  int32_t StillCount = 0;  // frames the directions have not changed; the clock of the flying-in states
  PAD_STATE PadHistory[10];
  TaskHandle<CMover> ShotController;
  int32_t HistoryIndex = 0;
  int32_t LastSlowKey = 0;
  uint8_t SlowStarted = 0;
  int32_t ExhaustKind;
  int32_t ClockKind;
  TRAIL_RECORD Trail[30];  // newest first
  int32_t Character = 0;
  int32_t PositionSlot = 0;

 protected:
  // The character's sheet.
  CSpriteSheet* GetSheet() const;

  // The parts of a normal state's frame that every character shares.
  // A normal frame from the shared control to the graze, with the character's animation cells and, for
  // Char and Arc, the items near the ship marked. False when a hit crashed the ship: its crash state,
  // made by newCrash at the ship's position, has taken over.
  using CELL_RULE = int32_t (*)(const CMyShip& ship, const PAD_STATE& pad);
  bool NormalFrame(CELL_RULE cell, bool marksItems, void (*newCrash)(float x, float y));
  // Registers the ship, makes its shot controller and sets its kind, speeds and spawn protection.
  void StartNormal(float slowMoveSpeed, float moveSpeed, bool protect);
  // The bullet test; a hit spends the bombs when two or more are held. True when the ship must crash:
  // the caller makes its crash state and then calls Crash.
  bool TakeHit();
  void Crash();
  // Char and Arc clear the alive flag of the items close to them.
  void MarkNearItems();
  // 100 points for every bullet that passes close.
  void Graze();

  // The shot controller of a normal state, null without one; the clock of a slow start.
  static CMover* NewShotController();
  static void NewClockEffect(int32_t kind, float x, float y);
};

class CKay : public CMyShip {
 public:
  CKay(float x, float y);
};

class CChar : public CMyShip {
 public:
  CChar(float x, float y);
};

class CArc : public CMyShip {
 public:
  CArc(float x, float y);
};
