// The item family: the pick-ups of the play, collected by touching them with the ship. The base holds
// what score items and bouncing items share; their fields read differently in the two (see each). Items
// draw white: the fader does not dim them.
#pragma once

#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"

class CSpriteSheet;

class CItem : public CMover {
 public:
  TASK_FAMILY_ALLOCATION(Game->ItemList.get())

  // At (x, y), depth -300, kind 6.
  CItem(float x, float y);

  // The ship asks every item to fly to it while the shot button is up.
  void SetAttract() { Attract = 1; }

  // Sounds of a collected item.
  static constexpr int ScoreSound = 56;
  static constexpr int RewardSound = 33;

  int32_t Count = 0;  // score items: ticks lived; bouncing items: the step of this frame
  float PushX = 0;
  float PushY = 0;
  float DriftX = 0;
  float DriftY = 0;
  uint8_t Attract = 0;
  int32_t Points = 0;  // score given when collected
  int32_t Tally = 0;   // score items: rate given; bouncing items: wall bounces
  int32_t Age = 0;
  int32_t EffectKind = 0;  // kind of the pick-up burst
  float DriftFloor = 0;    // lowest DriftX of a score item

 protected:
  // True when a task of the ship list touches the item: its box reaches `box` pixels from the task's
  // centre each way, edges not counting. The first such task collects it.
  bool IsPickedUp(float box) const;
  // The item's cell of `sheet`, white and not dimmed by the fader.
  void DrawCellOf(CSpriteSheet* sheet);
};

// A marker that goes at its first Move; the value is not used.
class CItemControler : public CItem {
 public:
  CItemControler(float x, float y, int32_t) : CItem(x, y) {}
  bool Move() override { return false; }
};

// The score items. Angles are in turns. Every Move first replaces the push with a slow pull to the left,
// so only the drift given here is kept from creation: it grows to the left by the push every frame, down
// to its floor, where the vertical drift stops.
class CItemScore : public CItem {
 public:
  static constexpr float PickUpBox = 16;
  // Pixels per tick when flying to the ship.
  static constexpr float AttractSpeed = 5;

  CItemScore(float x, float y, float angle, float push, float drift);
  // The shared step: drift or fly to the ship, be collected, or go beyond the widened screen.
  bool Move() override;

 protected:
  // The push and floor every score item sets at the start of its Move.
  void ResetPush();
};

// Never flies to the ship.
class CItemScore01 : public CItemScore {
 public:
  CItemScore01(float x, float y, float angle, float push, float drift);
  bool Move() override;
  void Draw() override;
};

// Flies to the ship once it has lived 120 ticks, whatever the ship asks.
class CItemScore02 : public CItemScore {
 public:
  static constexpr int32_t AttractAfter = 120;

  CItemScore02(float x, float y, float angle, float push, float drift);
  bool Move() override;
  void Draw() override;
};

// Worth 2000 and a rate of 20; once asked to fly to the ship, it flies for good.
class CItemScore03 : public CItemScore {
 public:
  CItemScore03(float x, float y, float angle, float push, float drift);
  bool Move() override;
  void Draw() override;
};

// Worth 10000 and a rate of 100; once asked to fly to the ship, it flies for good.
class CItemScore04 : public CItemScore {
 public:
  CItemScore04(float x, float y, float angle, float push, float drift);
  bool Move() override;
  void Draw() override;
};

// The rewards of a boss phase. The extra life and the extra bomb bounce at the edges of the screen, moved
// by the game step, and go after their eleventh bounce; each frame beyond an edge counts as a bounce.
class CItemObj : public CItem {
 public:
  static constexpr float PickUpBox = 18;
  static constexpr int32_t MaxBounces = 10;
  static constexpr int BurstCount = 10;  // bursts of a collected reward

  CItemObj(float x, float y, float angle, float speed, float drift);
  bool Move() override;
  void Draw() override;

 protected:
  // The label over the ship and the ten bursts of a collected reward.
  void Celebrate(int32_t label, int32_t burstKind);
};

class CItem1Up : public CItemObj {
 public:
  CItem1Up(float x, float y, float angle, float speed, float drift);
  bool Move() override;
};

class CItemBomb : public CItemObj {
 public:
  CItemBomb(float x, float y, float angle, float speed, float drift);
  bool Move() override;
};

// Raises the difficulty level; at the top level it scores instead. It flies straight by frames, without
// bouncing, and goes 256 pixels beyond the screen.
class CItemUpDifficulty : public CItemObj {
 public:
  static constexpr int32_t TopLevel = 4;

  CItemUpDifficulty(float x, float y, float angle, float speed, float drift);
  bool Move() override;
  void Draw() override;
};

static_assert(FitsSlot<CItem, ItemSlotSize>);
static_assert(FitsSlot<CItemControler, ItemSlotSize>);
static_assert(FitsSlot<CItemScore01, ItemSlotSize>);
static_assert(FitsSlot<CItemScore02, ItemSlotSize>);
static_assert(FitsSlot<CItemScore03, ItemSlotSize>);
static_assert(FitsSlot<CItemScore04, ItemSlotSize>);
static_assert(FitsSlot<CItem1Up, ItemSlotSize>);
static_assert(FitsSlot<CItemBomb, ItemSlotSize>);
static_assert(FitsSlot<CItemUpDifficulty, ItemSlotSize>);
