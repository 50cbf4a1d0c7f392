// Arc's boss phases: the family base with her weapon poses (A: draw, hold and put the weapon away; B: the
// wide swing with a step back and a fading afterimage) and her life gauge, and the plain phase CBoss100.
#pragma once

#include <cstdint>

#include "game/boss/boss.h"

class CBossArc : public CBoss {
 public:
  // Her action kinds beside the wait and the move.
  enum ArcAction : uint8_t {
    ActWeaponA1 = 3,
    ActWeaponA2 = 4,
    ActWeaponA3 = 5,
    ActWeaponB1 = 7,
    ActWeaponB2 = 8,
    ActWeaponB3 = 9,
  };

  CBossArc(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus);

  bool Move() override { return FamilyMove(); }
  void Draw() override;

  // A weapon pose at the current position: hold, fire, put away.
  void AddWeaponA(uint8_t group, int32_t holdFrames, int32_t fireFrames);
  void AddWeaponB(uint8_t group, int32_t holdFrames, int32_t fireFrames);

  void DoWeaponA1();
  void DoWeaponA2();
  void DoWeaponA3();
  void DoWeaponB1();
  void DoWeaponB2();
  void DoWeaponB3();

  // The kind one of her phases saw last.
  int32_t LastKind = 0;

 protected:
  void PublishPosition() override { Game->SetArcPosition(X, Y); }
  void Clamp() override { ClampPosition(780, 770, -200, 10, 580); }
  void RunActions() override {
    RunChain({ActWait, ActMove, ActWeaponA1, ActWeaponA2, ActWeaponA3, ActWeaponB1, ActWeaponB2,
              ActWeaponB3});
  }
  void RunKind(uint8_t kind) override;
};

static_assert(FitsSlot<CBossArc, EnemySlotSize>);

// A phase with no attack of its own that nothing in the game makes: it idles, moves and shows both weapon
// poses.
class CBoss100 : public CBossArc {
 public:
  static constexpr int32_t Life = 1500;

  CBoss100(float x, float y, int32_t phaseId);

  bool Move() override {
    if (!Alive) return false;
    FamilyMove();
    return true;
  }
};

static_assert(FitsSlot<CBoss100, EnemySlotSize>);
