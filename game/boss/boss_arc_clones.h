// Arc's clone fights: a main body that holds the shared life, times the phase and draws the gauge, and
// three or four copies that the player sees and shoots, each with its own action machine, path and
// attack. A copy is no boss phase: the main body pulls the damage the copies collected into the shared
// life and ends them with it.
#pragma once

#include <cstdint>
#include <span>

#include "game/boss/actionmachine.h"
#include "game/boss/boss_arc.h"
#include "libgame/task.h"

// One copy. It queues a whole pattern table, takes its groups in turn, walks (kind 10) beside Arc's
// poses and hands each frame's damage over to the main body.
class CBossArcCopy : public CActionMachine<50> {
 public:
  static constexpr int32_t Life = 9999;
  // Walking, with its own cells, after her poses in the test order.
  static constexpr uint8_t ActWalk = 10;

  CBossArcCopy(int32_t copyIndex, float x, float y);
  // A crash of the copy's own kind where it stands.
  ~CBossArcCopy() override;

  // One step of the machine; returns the alive flag.
  bool Move() override;
  void Draw() override;

  // The damage collected since the main body last asked, cleared.
  int32_t TakeDamage();
  // What was lost this frame waits for the main body; the copy itself never runs out of life.
  void HandOverDamage();

  void AddWalk(uint8_t group, float x, float y, int32_t frames) { AddPattern(group, x, y, frames, ActWalk); }
  void AddWeaponB(uint8_t group, int32_t holdFrames, int32_t fireFrames);

  void DoWeaponA1();
  void DoWeaponA2();
  void DoWeaponA3();
  void DoWeaponB1();
  void DoWeaponB2();
  void DoWeaponB3();
  void DoWalk();

  int32_t CurrentGroup = 0;
  int32_t CrashKind = 0;
  int32_t CopyIndex = 0;
  int32_t PendingDamage = 0;
  // The kind the attack saw on its previous frame.
  int32_t PrevKind = 0;

 protected:
  void RunKind(uint8_t kind) override;
};

static_assert(FitsSlot<CBossArcCopy, EnemySlotSize>);

// The main body: no sprite, no body to hit, no groups. It stands where the copy of the highest index
// stands, so Arc's published position follows that copy.
class CBossArcMain : public CBossArc {
 public:
  static constexpr int32_t Life = 1800;
  static constexpr int NumCopies = 5;

  CBossArcMain(float x, float y, int32_t phaseId);

  // The shared life, then the Arc family Move; the body goes at its next Move.
  bool Move() override;
  // The life gauge alone.
  void Draw() override { DrawLifeGauge(); }

  // By copy index; a copy that has gone is dropped and never touched again.
  TaskHandle<CBossArcCopy> Copies[NumCopies];

 protected:
  // A copy of class T at the main body's position, if the enemy list has room.
  template <class T>
  void AddCopy(int32_t copyIndex) {
    static_assert(FitsSlot<T, EnemySlotSize>, "a copy must fit a slot of the enemy list");
    if (T* copy = new T(copyIndex, X, Y)) Copies[copyIndex] = TaskHandle<CBossArcCopy>(copy);
  }
};

static_assert(FitsSlot<CBossArcMain, EnemySlotSize>);

// The main-body phases, by the copies they make.
#define ARC_MAIN_PHASE(NAME)                      \
  class NAME : public CBossArcMain {              \
   public:                                        \
    NAME(float x, float y, int32_t phaseId);      \
  };                                              \
  static_assert(FitsSlot<NAME, EnemySlotSize>);

ARC_MAIN_PHASE(CBoss120)
ARC_MAIN_PHASE(CBoss121)
ARC_MAIN_PHASE(CBoss122)
ARC_MAIN_PHASE(CBoss123)
ARC_MAIN_PHASE(CBoss124)
ARC_MAIN_PHASE(CBoss130)
ARC_MAIN_PHASE(CBoss131)
ARC_MAIN_PHASE(CBoss133)
ARC_MAIN_PHASE(CBoss134)
ARC_MAIN_PHASE(CBoss135)

#undef ARC_MAIN_PHASE

// ---- The copy phases: one path and one attack each, read from a row of a table.

// A point of a path in design coordinates.
struct ARC_POINT {
  float X;
  float Y;
};

// One registration of a walking path.
struct ARC_STEP {
  enum Op : uint8_t { Walk, Hold, Move, WeaponB } Do;
  float X = 0;
  float Y = 0;
  // The walk's or move's length, the hold's, or weapon B's first step.
  int32_t Frames = 60;
  // Weapon B's second step.
  int32_t Fire = 0;
};

enum class ArcPathForm : uint8_t {
  // A move to each point and a wait of 120; then a last move to the middle.
  Tour,
  // A move to each point and a wait of 120.
  Stops,
  // A move to each point, a wait of Hold, weapon B with 60 and Fire.
  WeaponStops,
  // A move to each point.
  Run,
  // The steps as listed.
  Steps,
};

enum class ArcCopyAttack : uint8_t {
  AimedRing,
  Ring,
  AimedLayeredRing,
  LayeredRing,
  TrailAndGas,
  Gas,
  WalkingFan,
  AimedStackedFan,
  StackedFan,
  Scatter,
  AimedScatter,
  TimedScatter,
  TimedAimedRing,
};

struct ARC_COPY_ROW {
  ArcPathForm Form;
  std::span<const ARC_POINT> Points = {};
  std::span<const ARC_STEP> Steps = {};
  // Weapon stops: the wait before the pose, and the pose's second step.
  int32_t Hold = 0;
  int32_t Fire = 0;
  ArcCopyAttack Attack;
  // The bullet type (the trail's for the trail and gas); the gas clouds' type.
  int32_t Type = 0;
  int32_t GasType = 0;
  bool Reflect = false;
  // The layered rings' directions per level step; the walking fan's interval numerator.
  int32_t Directions = 6;
  int32_t Interval = 0;
};

// A copy that plays one row: its constructor registers the path as one group, its Move fires the attack.
class CArcCopyPhase : public CBossArcCopy {
 public:
  CArcCopyPhase(int32_t copyIndex, float x, float y, const ARC_COPY_ROW& row);

  // The machine, then the attack; true also when the machine has just cleared the alive flag.
  bool Move() override;
  // The attack of one frame, after the machine's step.
  void Attack();
  // One volley of the row's attack, made now.
  void Fire();

  const ARC_COPY_ROW* Row;

 private:
  void Register();
  // The four triggers.
  void OnWaitStart();
  void OnPose();
  void OnTimer(int32_t interval);
  void Walking();
  // The gas of kind 8, with its sound once per step.
  void Gas();
};

// Declared with its row: the class name's last digit is the copy index it is made with.
#define ARC_COPY_PHASE(NAME)                                                       \
  class NAME : public CArcCopyPhase {                                              \
   public:                                                                         \
    static const ARC_COPY_ROW Row;                                                 \
    NAME(int32_t copyIndex, float x, float y) : CArcCopyPhase(copyIndex, x, y, Row) {} \
  };                                                                               \
  static_assert(FitsSlot<NAME, EnemySlotSize>);

ARC_COPY_PHASE(CBoss1201)
ARC_COPY_PHASE(CBoss1202)
ARC_COPY_PHASE(CBoss1203)
ARC_COPY_PHASE(CBoss1211)
ARC_COPY_PHASE(CBoss1212)
ARC_COPY_PHASE(CBoss1213)
ARC_COPY_PHASE(CBoss1221)
ARC_COPY_PHASE(CBoss1222)
ARC_COPY_PHASE(CBoss1223)
ARC_COPY_PHASE(CBoss1231)
ARC_COPY_PHASE(CBoss1232)
ARC_COPY_PHASE(CBoss1233)
ARC_COPY_PHASE(CBoss1241)
ARC_COPY_PHASE(CBoss1242)
ARC_COPY_PHASE(CBoss1243)
ARC_COPY_PHASE(CBoss1300)
ARC_COPY_PHASE(CBoss1301)
ARC_COPY_PHASE(CBoss1302)
ARC_COPY_PHASE(CBoss1303)
ARC_COPY_PHASE(CBoss1310)
ARC_COPY_PHASE(CBoss1311)
ARC_COPY_PHASE(CBoss1312)
ARC_COPY_PHASE(CBoss1313)
ARC_COPY_PHASE(CBoss1330)
ARC_COPY_PHASE(CBoss1331)
ARC_COPY_PHASE(CBoss1332)
ARC_COPY_PHASE(CBoss1333)
ARC_COPY_PHASE(CBoss1340)
ARC_COPY_PHASE(CBoss1341)
ARC_COPY_PHASE(CBoss1342)
ARC_COPY_PHASE(CBoss1343)
ARC_COPY_PHASE(CBoss1350)
ARC_COPY_PHASE(CBoss1351)
ARC_COPY_PHASE(CBoss1352)
ARC_COPY_PHASE(CBoss1353)

#undef ARC_COPY_PHASE
