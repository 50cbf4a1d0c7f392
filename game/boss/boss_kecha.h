// Kecha: the family base CBossKecha with her dash and pose, and the phases CBoss300 to CBoss313 (ids 96 to
// 108 from CBoss301 on). Every phase fires before the family Move, so its attack sees the action the previous
// frame left. She runs the chained handlers: a wait that ends hands over to a dash or pose in the same frame.
#pragma once

#include <cstdint>

#include "game/boss/boss.h"

class CBossKecha : public CBoss {
 public:
  enum KechaAction : uint8_t { ActDash = 2, ActPose = 3 };

  CBossKecha(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus);

  bool Move() override {
    if (!Alive) return false;
    return FamilyMove();
  }
  // The sprite, then the life gauge.
  void Draw() override;

  void AddDash(uint8_t group, float x, float y, int32_t frames) { AddPattern(group, x, y, frames, ActDash); }
  void AddPose(uint8_t group, float x, float y, int32_t frames) { AddPattern(group, x, y, frames, ActPose); }
  // Move in, wait, dash across, then jump (a dash of no length) to the last point.
  void AddSweep(uint8_t group, float x1, float y1, int32_t moveFrames, int32_t waitFrames, float x2, float y2,
                int32_t dashFrames, float x3, float y3);

  void DoWait() override;
  void DoMove() override;
  void DoDash();
  void DoPose();

 protected:
  void PublishPosition() override { Game->SetKechaPosition(X, Y); }
  void Clamp() override { ClampPosition(770, 770, -200, -200, 580); }
  // The end tests, then a frame whose handler sets no cell shows cell 0.
  void EndTests() override;
  void RunActions() override { RunChain({ActWait, ActMove, ActDash, ActPose}); }
  void RunKind(uint8_t kind) override;

  // Within 16 pixels of the field.
  bool OnScreen() const { return !IsOut(16); }
  // The direction from the boss to the ship, in turns.
  float Aim() const;
  // A run of dashes on screen: its timers start afresh when a dash follows another kind, and both grow by the
  // step. True when AttackTimer[0] passes `interval`, with the delay that releases the run's bullets about
  // 520 ticks after it began. Keeps the kind seen in prevKind, every frame.
  bool DashRunVolley(int32_t& prevKind, int32_t interval, int32_t& delay);
};

static_assert(FitsSlot<CBossKecha, EnemySlotSize>);

// A zig-zag of dashes and a rising pose with no attack: nothing makes it.
class CBoss300 : public CBossKecha {
 public:
  CBoss300(float x, float y, int32_t phaseId);
};

// Aimed rings on a timer during the dashes on screen.
class CBoss301 : public CBossKecha {
 public:
  CBoss301(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// A random spray behind the boss in every frame of a dash on screen.
class CBoss302 : public CBossKecha {
 public:
  CBoss302(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// A spray every third frame of a dash and a downward spray through the final rise.
class CBoss303 : public CBossKecha {
 public:
  CBoss303(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Delayed rings laid during the dashes on screen, unaimed and aimed in turn.
class CBoss304 : public CBossKecha {
 public:
  CBoss304(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// From the middle of the screen, pairs of ring spawners sweeping in opposite directions.
class CBoss305 : public CBossKecha {
 public:
  static constexpr int32_t Bonus = 150000;
  CBoss305(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Twelve fans of carriers at the start of each wait, laying slow bullets.
class CBoss306 : public CBossKecha {
 public:
  CBoss306(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;

  // The kind the attack saw on its previous run; 1 so that the first frame counts as a wait begun.
  int32_t PrevKind = 1;
};

// A turning line of bullets that aim at the ship from the edge, every tenth frame of a wait.
class CBoss307 : public CBossKecha {
 public:
  CBoss307(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// 48 carriers at the start of each wait, the same at every level.
class CBoss308 : public CBossKecha {
 public:
  CBoss308(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;

  int32_t PrevKind = 0;
};

// Concentric rings of bullets that aim at the ship from the edge, at the start of each wait.
class CBoss309 : public CBossKecha {
 public:
  CBoss309(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;

  int32_t PrevKind = 0;
};

// A fountain thrown up through the pose, falling back under gravity.
class CBoss310 : public CBossKecha {
 public:
  CBoss310(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Bullets on the boss's vertical line that fly out, stop and come back, through the pose.
class CBoss311 : public CBossKecha {
 public:
  CBoss311(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;
};

// Aimed columns and fans laid through a run of dashes, all released about 520 ticks into the run.
class CBoss312 : public CBossKecha {
 public:
  CBoss312(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;

  int32_t PrevKind = 0;
};

// Aimed columns laid through a run of dashes, released together.
class CBoss313 : public CBossKecha {
 public:
  CBoss313(float x, float y, int32_t phaseId);
  bool Move() override { return AttackThenMove(); }
  void Attack() override;

  int32_t PrevKind = 0;
};
