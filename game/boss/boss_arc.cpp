#include "game/boss/boss_arc.h"

#include <algorithm>

#include "game/core/posecells.h"
#include "game/objects/effects_weapon.h"
#include "libgame/texture.h"

namespace {

constexpr int32_t ArcCrashKind = 1;
// The afterimage of the step back fades out over this many ticks.
constexpr int32_t FadeLength = 120;
constexpr float StepBack = 60;

constexpr POSE_CELL WeaponA1Cells[] = {{14, 8},  {20, 9},  {26, 10}, {38, 11}, {48, 12},
                                       {60, 13}, {74, 14}, {82, 15}, {88, 16}, {96, 17}};
constexpr POSE_CELL WeaponA3Cells[] = {{10, 19}, {20, 20}, {100, 21}};
constexpr POSE_CELL WeaponB3Cells[] = {{6, 20}, {14, 21}, {18, 22}, {22, 23}, {26, 24}};

}  // namespace

CBossArc::CBossArc(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus)
    : CBoss(x, y, phaseId, timeLimit, bonus) {
  CrashKind = ArcCrashKind;
  SetHitRect(-10, -50, 40, 86);
}

void CBossArc::AddWeaponA(uint8_t group, int32_t holdFrames, int32_t fireFrames) {
  AddPattern(group, X, Y, holdFrames, ActWeaponA1);
  AddPattern(group, X, Y, fireFrames, ActWeaponA2);
  AddPattern(group, X, Y, 0, ActWeaponA3);
}

void CBossArc::AddWeaponB(uint8_t group, int32_t holdFrames, int32_t fireFrames) {
  AddPattern(group, X, Y, holdFrames, ActWeaponB1);
  AddPattern(group, X, Y, fireFrames, ActWeaponB2);
  AddPattern(group, X, Y, 0, ActWeaponB3);
}

void CBossArc::RunKind(uint8_t kind) {
  switch (kind) {
    case ActWait: DoWait(); break;
    case ActMove: DoMove(); break;
    case ActWeaponA1: DoWeaponA1(); break;
    case ActWeaponA2: DoWeaponA2(); break;
    case ActWeaponA3: DoWeaponA3(); break;
    case ActWeaponB1: DoWeaponB1(); break;
    case ActWeaponB2: DoWeaponB2(); break;
    case ActWeaponB3: DoWeaponB3(); break;
    default: break;
  }
}

// The effects stand at whole pixels: the position truncated, then the offset.
void CBossArc::DoWeaponA1() {
  const int32_t c = ActionClock;
  const int32_t end = CurrentAction().Frames + 132;
  if (!ActionStarted) {
    new CWeapon01(int32_t(X) - 69, int32_t(Y) - 23);
    ActionStarted = 1;
  }
  Cell = CellAt(WeaponA1Cells, c, 18);
  if (c >= end) {
    Cell = 0;
    NextAction();
  }
}

void CBossArc::DoWeaponA2() {
  if (!ActionStarted) {
    Firing = 1;
    ActionStarted = 1;
  }
  Cell = 18;
  if (ActionClock > CurrentAction().Frames) NextAction();
}

// The weapon put away is made once, as the other poses make theirs.
void CBossArc::DoWeaponA3() {
  const int32_t c = ActionClock;
  if (!ActionStarted) {
    new CWeapon02(int32_t(X) - 66, int32_t(Y) - 17);
    ActionStarted = 1;
  }
  Cell = CellAt(WeaponA3Cells, c, 0);
  if (c >= 100) NextAction();
}

void CBossArc::DoWeaponB1() {
  const int32_t c = ActionClock;
  const int32_t end = CurrentAction().Frames + 136;
  if (!ActionStarted) {
    new CWeapon03(int32_t(X) + 17, int32_t(Y) - 16);
    ActionStarted = 1;
  }
  Cell = CellAt(ArcSwingCells, c, ArcSwingLastCell);
  if (c >= end) NextAction();
}

// The step back is not taken back: the next move starts from there, and the clamp of the next frame
// catches a step past the right edge.
void CBossArc::DoWeaponB2() {
  if (!ActionStarted) {
    X += StepBack;
    Firing = 1;
    ActionStarted = 1;
  }
  Cell = 19;
  FadeTicks = std::min(ActionClock, FadeLength);
  if (ActionClock > CurrentAction().Frames) NextAction();
}

void CBossArc::DoWeaponB3() {
  const int32_t c = ActionClock;
  Cell = CellAt(WeaponB3Cells, c, 0);
  if (c >= 34) NextAction();
}

void CBossArc::Draw() {
  if (ActionCount > 0 && CurrentKind() > 6) {
    Game->TX_0101->DrawCell(X - 175, Y - 59, Cell, 0, White);
    if (CurrentKind() == ActWeaponB2) {
      const uint32_t alpha = uint32_t(int((1 - float(FadeTicks) / float(FadeLength)) * 255));
      Game->TX_0101->DrawCell(X - 225, Y - 59, Cell, 0, D3DCOLOR(alpha << 24 | 0xFFFFFFu));
    }
  } else {
    Game->TX_0102->DrawCell(X - 73, Y - 59, Cell, 0, White);
  }
  DrawLifeGauge();
}

CBoss100::CBoss100(float x, float y, int32_t phaseId)
    : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = Life;
  GroupCount = 5;
  AddWait(0, 400);
  AddMove(0, 400, 200, 60);
  AddWait(1, 400);
  AddMove(1, 500, 300, 60);
  AddWait(2, 400);
  AddMove(2, 300, 400, 60);
  AddMove(3, 500, 300, 60);
  AddWeaponA(3, 60, 60);
  AddWait(4, 60);
  AddMove(4, 300, 400, 60);
  AddWeaponB(4, 60, 60);
}
