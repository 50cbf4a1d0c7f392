// Char in her extra form: the family base CBossCharEx (three poses, a dash, a wide area, her own sheet) and
// the phases CBoss600 to CBoss622 (ids 160 to 174 from CBoss601 on). She runs one handler a frame: an action
// that ends hands over to the next entry in the following frame. Every phase fires before the family Move,
// with the step and the action kind the previous frame left, so it also fires in the frame that ends it.
// boss_charex.cpp holds the family and the phases of ids 160 to 166, boss_charex_late.cpp those of 167 on.
#pragma once

#include <cstdint>

#include "game/boss/boss.h"
#include "game/objects/bullet.h"

class CBossCharEx : public CBoss {
 public:
  // Her action kinds beyond the wait and the move: each pose is a wind-up, a hold that fires and an end.
  enum CharExAction : uint8_t {
    ActPoseA1 = 2,
    ActPoseA2 = 3,
    ActPoseA3 = 4,
    ActPoseB1 = 5,
    ActPoseB2 = 6,
    ActPoseB3 = 7,
    ActPoseC1 = 8,
    ActPoseC2 = 9,
    ActPoseC3 = 10,
    ActDash = 11,
  };

  CBossCharEx(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus);

  // The family Move alone; false at once for a phase that is no longer alive.
  bool Move() override;
  // The sprite, then the life gauge.
  void Draw() override;

  // A pose's three entries, standing where the boss is when it registers.
  void AddPoseA(uint8_t group, int32_t windUp, int32_t hold);
  void AddPoseB(uint8_t group, int32_t windUp, int32_t hold);
  void AddPoseC(uint8_t group, int32_t windUp, int32_t hold);
  void AddDash(uint8_t group, float x, float y, int32_t frames) { AddPattern(group, x, y, frames, ActDash); }

  void DoWait() override;
  void DoMove() override;
  void DoPoseA1();
  void DoPoseA2();
  void DoPoseA3();
  void DoPoseB1();
  void DoPoseB2();
  void DoPoseB3();
  void DoPoseC1();
  void DoPoseC2();
  void DoPoseC3();
  void DoDash();

 protected:
  void PublishPosition() override { Game->SetCharPosition(X, Y); }
  void Clamp() override { ClampPosition(970, 970, -190, -190, 780); }
  void RunActions() override { RunKind(CurrentKind()); }
  void RunKind(uint8_t kind) override;

  // n of the attacks: 1 to 5 for the levels 0 to 4, read afresh.
  static int LevelCount() { return CurrentLevel() + 1; }
  // The direction to the ship in turns.
  float Aim() const;

 private:
  void AddPose(uint8_t group, int32_t windUp, int32_t hold, uint8_t first);
  // Wind-up: `cells` cells from firstCell for `ownTicks` ticks, then the hold's six from holdCell.
  void WindUp(int firstCell, int cells, int ownTicks, int holdCell, int holdCells);
  // Hold: Firing from its first frame.
  void Hold(int firstCell, int cells);
};

// A phase that notes the kind its attack saw, for the next frame's attack.
class CBossCharExNoting : public CBossCharEx {
 public:
  using CBossCharEx::CBossCharEx;

  bool Move() override {
    if (!Alive) return false;
    Attack();
    PrevKind = CurrentKind();
    return FamilyMove();
  }

  uint8_t PrevKind = 0;
};

// The record a spawner group hands its bullets.
BULLET_SPEC MakeBulletData(int32_t kind, int32_t type, int32_t reserved, int32_t aimWait, int32_t delay, float x,
                           float y, float targetX, float targetY, float angle, float speed, float endSpeed,
                           float accel, float reserved2, int32_t rampSteps);
// The record of an aimed bullet.
BULLET_SPEC MakeAimBulletData(int32_t type, float x, float y, float targetX, float targetY, float angle, float speed,
                              float accel, int32_t aimWait, int32_t delay);

// Seven moves and no attack: nothing makes it.
class CBoss600 : public CBossCharEx {
 public:
  CBoss600(float x, float y, int32_t phaseId);
};

// Bouncing carriers fanned round the ship every 720 ticks.
class CBoss601 : public CBossCharEx {
 public:
  CBoss601(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Aimed fans through the wind-up of pose A, lasers from the right edge through its hold.
class CBoss602 : public CBossCharEx {
 public:
  CBoss602(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Aiming carriers in twelve directions every 480 ticks: nothing makes it.
class CBoss603 : public CBossCharEx {
 public:
  CBoss603(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// A picture and an aimed ring at each arrival, each wait shortened by the level.
class CBoss615 : public CBossCharExNoting {
 public:
  CBoss615(float x, float y, int32_t phaseId);
  void Attack() override;
};

// Three aiming carriers with a life and a spray to the left every 240 ticks.
class CBoss604 : public CBossCharEx {
 public:
  CBoss604(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Two carriers on triangle paths and aimed rings every 500 ticks.
class CBoss605 : public CBossCharEx {
 public:
  CBoss605(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Series of curving carriers 40 ticks apart, a pause of 200 after each.
class CBoss606 : public CBossCharEx {
 public:
  CBoss606(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Bullets falling from above the top edge.
class CBoss607 : public CBossCharEx {
 public:
  CBoss607(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Aimed rings, corner streams and a spiral that turns back after each full turn; ends by life alone.
class CBoss611 : public CBossCharEx {
 public:
  CBoss611(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// A turning ring of bullets flying outward through each hold of pose C.
class CBoss616 : public CBossCharExNoting {
 public:
  CBoss616(float x, float y, int32_t phaseId);
  void Attack() override;
};

// Trails of bullet pairs left by each dash.
class CBoss617 : public CBossCharExNoting {
 public:
  CBoss617(float x, float y, int32_t phaseId);
  void Attack() override;
};

// Homing streams through the hold of pose B, then straight at the ship.
class CBoss618 : public CBossCharExNoting {
 public:
  CBoss618(float x, float y, int32_t phaseId);
  void Attack() override;
};

// A burst at each change of group, rising homing bullets through the hold of pose A.
class CBoss619 : public CBossCharExNoting {
 public:
  CBoss619(float x, float y, int32_t phaseId);
  void Attack() override;
};

// Curling homing pairs through the waits; ends by life alone.
class CBoss620 : public CBossCharEx {
 public:
  CBoss620(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// A picture of bullets thrown left at the period the level gave it when it was made.
class CBoss621 : public CBossCharEx {
 public:
  CBoss621(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Dashes beyond the area, throwing pictures at the ship on the way.
class CBoss622 : public CBossCharEx {
 public:
  CBoss622(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
  // The direction of a picture thrown from (x, y): from its centre at the ship.
  static float PictureAngle(float x, float y, float shipX, float shipY);
};

static_assert(FitsSlot<CBossCharEx, EnemySlotSize>);
static_assert(FitsSlot<CBossCharExNoting, EnemySlotSize>);
