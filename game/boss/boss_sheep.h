// The Sheep: the family base CBossSheep with its dash, charge and teleport poses, the phases CBoss500 to
// CBoss513, and the clone fights CBoss520 and CBoss521, whose four bodies share one life. The Sheep's
// phases run their attack first, on the kind the frame began with, then the family Move. The poses of
// kinds 0 to 8, their drawing and the deflection sweep are written once for the phases and the bodies.
#pragma once

#include <cstdint>

#include "game/boss/actionmachine.h"
#include "game/boss/boss.h"

// A waypoint of a dash route in design coordinates, with its length.
struct SHEEP_ROUTE_POINT {
  float X;
  float Y;
  int32_t Frames;
};

// Turns aside every enemy bullet touching body: once per bullet, with a sound per contact.
void SheepDeflect(const CMover& body, int32_t shapeBase, float factor);

// What every Sheep body has, written once for her phases (Base CBoss) and the bodies of her clone fights
// (Base CActionMachine<30>): the action kinds, their registrations, the poses of kinds 0 to 8 and their
// sprite. Each pose travels as the move does, then sets its cell and plays its sound once.
template <class Base>
class CSheepBody : public Base {
 public:
  // The Sheep's action kinds beyond the wait and the move.
  enum SheepAction : uint8_t {
    ActDashStart = 2,
    ActDash = 3,
    ActDashEnd = 4,
    ActPose = 5,
    ActChargeStart = 6,
    ActCharge = 7,
    ActChargeEnd = 8,
    ActVanish = 9,
    ActAppear = 10,
  };

  using Base::Base;

  void AddDashStart(uint8_t group, float x, float y, int32_t frames) {
    this->AddPattern(group, x, y, frames, ActDashStart);
  }
  void AddDash(uint8_t group, float x, float y, int32_t frames) { this->AddPattern(group, x, y, frames, ActDash); }
  void AddDashEnd(uint8_t group, float x, float y, int32_t frames) {
    this->AddPattern(group, x, y, frames, ActDashEnd);
  }
  void AddPose(uint8_t group, float x, float y, int32_t frames) { this->AddPattern(group, x, y, frames, ActPose); }
  void AddChargeStart(uint8_t group, float x, float y, int32_t frames) {
    this->AddPattern(group, x, y, frames, ActChargeStart);
  }
  void AddChargeHold(uint8_t group, float x, float y, int32_t frames) {
    this->AddPattern(group, x, y, frames, ActCharge);
  }
  void AddChargeEnd(uint8_t group, float x, float y, int32_t frames) {
    this->AddPattern(group, x, y, frames, ActChargeEnd);
  }
  // Kinds 6, 7 and 8 at (x, y).
  void AddCharge(uint8_t group, float x, float y, int32_t f6, int32_t f7, int32_t f8) {
    AddChargeStart(group, x, y, f6);
    AddChargeHold(group, x, y, f7);
    AddChargeEnd(group, x, y, f8);
  }

  void DoWait() override;
  void DoMove() override;
  void DoDashStart();
  void DoDash();
  void DoDashEnd();
  void DoPose();
  void DoChargeStart();
  void DoCharge();
  void DoChargeEnd();

  // The kind the body's check saw on the previous frame.
  int32_t PrevKind = 0;

 protected:
  // The handlers of the kinds 0 to 8.
  void RunKind(uint8_t kind) override;
  // The sprite of the current entry's kind from the band of "TX_0500" starting at row band.
  void DrawPose(float band) const;
  // True once per action: the first call after the entry began.
  bool FirstSound();
};

// Made once, in boss_sheep.cpp, for the phases and for the clone bodies.
extern template class CSheepBody<CBoss>;
extern template class CSheepBody<CActionMachine<30>>;

class CBossSheep : public CSheepBody<CBoss> {
 public:
  static constexpr int32_t SheepCrashKind = 3;

  CBossSheep(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus);

  bool Move() override { return FamilyMove(); }
  // The sprite by kind (the dissolve while vanishing and appearing), then the life gauge.
  void Draw() override;

  // A vanish that jumps to (x, y), then an appear where the Sheep stands when it registers.
  void AddTeleport(uint8_t group, float x, float y, int32_t fOut, int32_t fIn);

  // Fades out standing still, then leaves sparks and jumps to the waypoint.
  void DoVanish();
  void DoAppear();

  // The dissolve: 0 fully visible, 1 gone.
  float Fade = 0;

 protected:
  void PublishPosition() override { Game->SetSheepPosition(X, Y); }
  void Clamp() override { ClampPosition(770, 770, -200, -200, 580); }
  void RunActions() override { RunChain({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); }
  void RunKind(uint8_t kind) override;
  // The aim from the Sheep to the ship, in turns.
  float Aim() const;
};

// The summoner: small enemies from the right and from below in three turns. Nothing makes it.
class CBoss500 : public CBossSheep {
 public:
  CBoss500(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// A spray to the left while charging; the edge route turns the bullets it touches aside.
class CBoss501 : public CBossSheep {
 public:
  CBoss501(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Fans fired backwards while dashing over the screen.
class CBoss502 : public CBossSheep {
 public:
  CBoss502(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// The three charge phases: a burst at the ship on the first frame of each charge.
class CBossSheepCharge : public CBossSheep {
 public:
  CBossSheepCharge(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
  virtual void Burst() = 0;
};

class CBoss503 : public CBossSheepCharge {
 public:
  using CBossSheepCharge::CBossSheepCharge;
  void Burst() override;
};

class CBoss506 : public CBossSheepCharge {
 public:
  using CBossSheepCharge::CBossSheepCharge;
  void Burst() override;
};

class CBoss510 : public CBossSheepCharge {
 public:
  using CBossSheepCharge::CBossSheepCharge;
  void Burst() override;
};

// Teleports; the Sheep's picture bursts into bullets where it appears.
class CBoss504 : public CBossSheep {
 public:
  CBoss504(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Volleys from three edges at the dashing Sheep, which turns them aside.
class CBoss505 : public CBossSheep {
 public:
  static constexpr int32_t Bonus = 150000;

  CBoss505(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
  // One volley now.
  void Volley();
  // Where volley bullet i of count starts on each edge; f = i / count.
  static void VolleyStarts(int i, int count, float (&x)[3], float (&y)[3]);
};

class CBoss507 : public CBossSheep {
 public:
  CBoss507(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
};

// Bullets hanging around the dashing Sheep.
class CBoss508 : public CBossSheep {
 public:
  CBoss508(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Without patterns or attack: it keeps the kind it saw and stands.
class CBossSheepIdle : public CBossSheep {
 public:
  CBossSheepIdle(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override { PrevKind = CurrentKind(); }
};

class CBoss509 : public CBossSheepIdle {
 public:
  using CBossSheepIdle::CBossSheepIdle;
};
class CBoss511 : public CBossSheepIdle {
 public:
  using CBossSheepIdle::CBossSheepIdle;
};
class CBoss512 : public CBossSheepIdle {
 public:
  using CBossSheepIdle::CBossSheepIdle;
};
class CBoss513 : public CBossSheepIdle {
 public:
  using CBossSheepIdle::CBossSheepIdle;
};

// The clone fights.

// One of four Sheep bodies: an enemy with an action machine of its own and no life of its own. What it
// takes it hands over to the main body, which pulls it into the shared life.
class CBossSheepCopy : public CSheepBody<CActionMachine<30>> {
 public:
  static constexpr int32_t BodyLife = 9999;

  CBossSheepCopy(int32_t copyIndex, float x, float y);
  // A crash of its own colour where it stood.
  ~CBossSheepCopy() override;

  // The body's action step; returns the alive flag.
  bool Move() override;
  void Draw() override { DrawPose(240 * float(CopyIndex)); }

  // The damage handed over since the last call.
  int32_t TakeDamage() {
    const int32_t damage = PendingDamage;
    PendingDamage = 0;
    return damage;
  }
  void HandOverDamage() {
    PendingDamage = MaxLife - HitPoints;
    HitPoints = MaxLife;
  }
  // Lets the next action play its sound once.
  void CheckActionChange() {
    if (ActionIndex != PrevActionIndex) SoundPlayed = 0;
    PrevActionIndex = ActionIndex;
  }

  int32_t PrevActionIndex = 0;
  int32_t CurrentGroup = 0;
  int32_t CrashKind = 0;
  int32_t PendingDamage = 0;
  int32_t CopyIndex = 0;

 protected:
  // The step, then the body's attack on the kind the step left; true while alive.
  bool StepThenAttack();
  virtual void Attack() {}
};

// Bodies 1 to 3: six stops and a ring at each.
class CBossSheepStops : public CBossSheepCopy {
 public:
  struct STOP {
    float X;
    float Y;
  };
  CBossSheepStops(int32_t copyIndex, float x, float y, const STOP (&stops)[6]);
  bool Move() override { return StepThenAttack(); }
  void Attack() override;
  virtual void Ring() = 0;
  // The angle of bullet i of a ring of count.
  static float RingAngle(int i, int count) { return float(i) / float(count); }
};

class CBoss5201 : public CBossSheepStops {
 public:
  CBoss5201(float x, float y);
  void Ring() override;
};

class CBoss5202 : public CBossSheepStops {
 public:
  CBoss5202(float x, float y);
  void Ring() override;
};

class CBoss5203 : public CBossSheepStops {
 public:
  CBoss5203(float x, float y);
  void Ring() override;
};

// Body 0 of phase 200: a long slow dash that turns the other bodies' rings aside.
class CBoss5204 : public CBossSheepCopy {
 public:
  CBoss5204(float x, float y);
  bool Move() override { return StepThenAttack(); }
  void Attack() override;
};

// Body 0 of phase 198: the edge route, turning aside what it touches.
class CBoss5301 : public CBossSheepCopy {
 public:
  CBoss5301(float x, float y);
  bool Move() override { return StepThenAttack(); }
  void Attack() override;
};

// The invisible main body of a clone fight: the shared life and its gauge, following body 0.
class CBossShpMain : public CBossSheep {
 public:
  static constexpr int32_t SharedLife = 1800;

  CBossShpMain(float x, float y, int32_t phaseId);
  bool Move() override;
  void Draw() override { DrawLifeGauge(); }

  // By slot: bodies 1, 2, 3 and 0 in the second to fifth; the first stays empty.
  TaskHandle<CBossSheepCopy> Copies[5];

 protected:
  template <class Body0>
  void MakeBodies();
};

class CBoss520 : public CBossShpMain {
 public:
  CBoss520(float x, float y, int32_t phaseId);
};

class CBoss521 : public CBossShpMain {
 public:
  CBoss521(float x, float y, int32_t phaseId);
};

static_assert(FitsSlot<CBossSheepCopy, EnemySlotSize>);
static_assert(FitsSlot<CBoss5201, EnemySlotSize>);
static_assert(FitsSlot<CBoss5301, EnemySlotSize>);
