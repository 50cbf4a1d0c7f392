// Char in her first body: the family base CBossChar with its eleven poses, and the phases CBoss200 to
// CBoss205 (ids 64 to 68 from CBoss201 on). Char runs one handler a frame: an action that ends hands over
// to the next entry in the following frame. Her cell lives in AnimFrame.
#pragma once

#include <cstdint>

#include "game/boss/boss.h"
#include "platform/d3dx9.h"

class CBossChar : public CBoss {
 public:
  // Char's action kinds beyond the wait and the move.
  enum CharAction : uint8_t {
    ActWindUp = 2,
    ActShot = 3,
    ActRecover = 4,
    ActHold = 5,
    ActCharge = 6,
    ActCast = 7,
    ActSnap = 8,
    ActChannel = 9,
    ActRelease = 10,
  };

  CBossChar(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus);

  // The family Move alone; false at once for a phase that is no longer alive.
  bool Move() override;
  // The sprite, then the life gauge.
  void Draw() override;

  // Pose sequences, each entry standing where the boss is when it registers.
  void AddShotSequence(uint8_t group, int32_t windUp, int32_t hold, int32_t shot);
  void AddCastSequence(uint8_t group, int32_t charge, int32_t cast, int32_t release);
  void AddReleaseSequence(uint8_t group, int32_t charge, int32_t release);
  void AddChannelSequence(uint8_t group, int32_t windUp, int32_t channel);

  void DoWait() override;
  void DoMove() override;
  void DoWindUp();
  void DoHold();
  void DoShot();
  void DoRecover();
  void DoCharge();
  void DoCast();
  void DoSnap();
  void DoRelease();
  void DoChannel();

 protected:
  void PublishPosition() override;
  void Clamp() override;
  // One handler a frame: the one of the entry running when the test begins.
  void RunActions() override { RunKind(CurrentKind()); }
  void RunKind(uint8_t kind) override;

 private:
  // The start of a pose that plays the charge sound.
  void StartWithSound();
  // The start of a firing pose.
  void StartFiring();
};

// Poses without firing: nothing makes it.
class CBoss200 : public CBossChar {
 public:
  CBoss200(float x, float y, int32_t phaseId);
};

// Border rain: five bullets at a time from the top and right edges, flying down-left.
class CBoss201 : public CBossChar {
 public:
  CBoss201(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }

  // The point a share t (0 to 1) along the top edge, then down the right one.
  static D3DXVECTOR2 BorderPoint(float t);
  void Attack() override;
};

// Reflecting spreads at the ship, held so that a cycle's three volleys leave together.
class CBoss202 : public CBossChar {
 public:
  CBoss202(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// A swarm of homing bullets curling at the ship from both sides.
class CBoss203 : public CBossChar {
 public:
  CBoss203(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// A fan of mines thrown up-left that burst at the bottom edge.
class CBoss204 : public CBossChar {
 public:
  CBoss204(float x, float y, int32_t phaseId);
  bool Move() override { return MoveThenAttack(); }
  void Attack() override;
};

// A picture thrown outward as bullets, once per channel.
class CBoss205 : public CBossChar {
 public:
  CBoss205(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

static_assert(FitsSlot<CBossChar, EnemySlotSize>);
static_assert(FitsSlot<CBoss200, EnemySlotSize>);
