// The player's shots: every shot lives in the game object's shot list and moves once per frame, whatever
// the game step, so slowed time never slows the player's fire. CShotController sits on the ship, reads the
// shot button and fires the character's main volley and the chosen sub-weapon.
#pragma once

#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"
#include "libgame/input.h"
#include "platform/d3d9.h"
#include "platform/d3dx9.h"

class CShot : public CMover {
 public:
  // Angles are in turns.
  static constexpr float TwoPi = 6.2831855f;

  // A free slot of ShotList, or null when it is full: the shot is then not made.
  TASK_FAMILY_ALLOCATION(Game->ShotList.get())

  // At (x, y), depth -500, kind 1.
  CShot(float x, float y);

  bool Move() override { return true; }
  void Draw() override {}

  // Colour with alpha a and red, green and blue at the fader's brightness.
  static D3DCOLOR Tint(uint32_t a);
  // The alpha byte of a fraction.
  static uint32_t AlphaOf(float f) { return uint32_t(int32_t(f * 255.0f)); }
  static uint32_t Brightness();
  // The destination blend of additive light, and back to the normal one.
  static void BeginAdditive();
  static void EndAdditive();
  static bool IsShotHeld();
  static bool IsBombActive();
  // The nearest task of `kind` in the list to (x, y) whose squared distance is below `best`, which it
  // lowers to that distance; the first of equal distances wins. `whole` compares the squared distances
  // truncated to whole numbers.
  static CMover* FindNearest(CTaskList* list, int32_t kind, float x, float y, float& best, bool whole);

  D3DXVECTOR2 Velocity{};  // pixels per frame
  D3DXVECTOR2 Accel{};
  int32_t Count = 0;
  uint8_t Detonate = 0;  // a blast reached this shot
};

class CShotController : public CShot {
 public:
  CShotController();

  // Lives while its alive flag is set: the ship ends it with Kill.
  bool Move() override;
  void Draw() override {}

  int32_t ShotType;
  int32_t Character;  // 0 Char, 1 Kay, 2 Arc
  int32_t Phase = 0;
  int32_t SinceRelease = 100;
  int32_t Interval;
  int32_t Cooldown = 0;
  uint8_t PrevShot = 0;
  float Direction = 0;  // turns
  int32_t Volleys = 0;

 private:
  void UpdateDirection(const PAD_STATE& pad);
  void FireVolley();
  void FireSubWeapon();
};

static_assert(FitsSlot<CShot, ShotSlotSize>);
static_assert(FitsSlot<CShotController, ShotSlotSize>);
