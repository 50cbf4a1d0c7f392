// Arc's boss phases: the family base with her weapon poses (A: draw, hold and put the weapon away; B: the
// wide swing with a step back and a fading afterimage) and her life gauge, the plain phase CBoss100, and
// her fourteen single-attack phases CBoss101 to CBoss114 (boss_arc_phases.cpp).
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

// Her attack phases. Each has a life of its own, the time limit and bonus of the family, and fires one
// attack; every one but CBoss114 attacks after the family Move.

// Two emitters opposite each other round her fire rings of aimed bullets while she waits.
class CBoss101 : public CBossArc {
 public:
  CBoss101(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;

  // The emitters' turn, 0 to 400 ticks.
  int32_t Orbit = 0;
};

// Fans of reflecting and straight bullets sweeping a quarter turn and back.
class CBoss102 : public CBossArc {
 public:
  CBoss102(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;

  int32_t SweepDir = 1;
};

// Rings of bullets that turn back at the top, bottom and right edges.
class CBoss103 : public CBossArc {
 public:
  CBoss103(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// Spiral emitters drifting left from her weapon, one volley per weapon pose.
class CBoss104 : public CBossArc {
 public:
  CBoss104(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// A scatter whose bullets all turn on the ship at the same moment.
class CBoss105 : public CBossArc {
 public:
  CBoss105(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// Stars entering from the right while she holds the swing, gas clouds while she swings.
class CBoss106 : public CBossArc {
 public:
  CBoss106(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;

  // The kind seen at the end of the previous frame; its own, not the family's.
  int32_t LastKind = 0;
};

// A double spiral that changes its sense every 73 pairs, with an aimed ring at each change.
class CBoss107 : public CBossArc {
 public:
  CBoss107(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// Slower fans of four kinds sweeping both ways at once.
class CBoss108 : public CBossArc {
 public:
  CBoss108(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;

  int32_t SweepDir = 1;
};

// Lock-on homing groups from the swing, one per level step.
class CBoss109 : public CBossArc {
 public:
  CBoss109(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// A burst of three layers from the swing: two over the left half-circle, one all round.
class CBoss110 : public CBossArc {
 public:
  CBoss110(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// Rings of carriers that curl half a turn and fire one bullet each, aimed and reflecting in turn.
class CBoss111 : public CBossArc {
 public:
  CBoss111(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;

  // Taken once: a level change during the phase does not change its rate.
  int32_t Rate;
  int32_t Level;
};

// A stream that points up and sweeps through the left to down while she waits, with rings.
class CBoss112 : public CBossArc {
 public:
  CBoss112(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;

  // Taken once, as for CBoss111.
  int32_t Rate;
  int32_t Level;
};

// Rings and the picture of data slot 0 in bullets, once per swing.
class CBoss113 : public CBossArc {
 public:
  CBoss113(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// Waves of turrets planted while she waits, a ring round her and pairs to her right in turn, each wave
// firing together. It attacks before the family Move, so it goes in the frame that ends it.
class CBoss114 : public CBossArc {
 public:
  CBoss114(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;

  int32_t Wave = 0;
};
