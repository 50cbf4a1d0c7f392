#include "game/boss/boss_arc.h"

#include <algorithm>

#include "game/objects/effects_weapon.h"
#include "libgame/texture.h"

namespace {

constexpr int32_t ArcCrashKind = 1;
constexpr D3DCOLOR White = 0xFFFFFFFF;
// The afterimage of the step back fades out over this many ticks.
constexpr int32_t FadeLength = 120;
constexpr float StepBack = 60;

// The cell shown while the clock is below the first bound of its row that it has not reached; past the
// last bound, `after`.
struct CELL_BOUND {
  int32_t Below;
  int32_t Cell;
};

template <size_t N>
int32_t CellAt(const CELL_BOUND (&bounds)[N], int32_t clock, int32_t after) {
  for (const CELL_BOUND& b : bounds) {
    if (clock < b.Below) return b.Cell;
  }
  return after;
}

constexpr CELL_BOUND WeaponA1Cells[] = {{14, 8},  {20, 9},  {26, 10}, {38, 11}, {48, 12},
                                        {60, 13}, {74, 14}, {82, 15}, {88, 16}, {96, 17}};
constexpr CELL_BOUND WeaponA3Cells[] = {{10, 19}, {20, 20}, {100, 21}};
constexpr CELL_BOUND WeaponB1Cells[] = {{30, 0},   {32, 2},   {38, 3},   {44, 4},   {54, 5},   {60, 6},
                                        {66, 7},   {86, 8},   {92, 9},   {98, 10},  {104, 11}, {110, 12},
                                        {116, 13}, {122, 14}, {130, 15}, {132, 16}, {134, 17}};
constexpr CELL_BOUND WeaponB3Cells[] = {{6, 20}, {14, 21}, {18, 22}, {22, 23}, {26, 24}};

}  // namespace

CBossArc::CBossArc(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus)
    : CBoss(x, y, phaseId, timeLimit, bonus) {
  CrashKind = ArcCrashKind;
  SetHitRect(-10, -50, 40, 86);
}

void CBossArc::AddWeaponA(uint8_t group, int32_t holdFrames, int32_t fireFrames) {
  AddPattern(group, X, Y, holdFrames, KindWeaponA1);
  AddPattern(group, X, Y, fireFrames, KindWeaponA2);
  AddPattern(group, X, Y, 0, KindWeaponA3);
}

void CBossArc::AddWeaponB(uint8_t group, int32_t holdFrames, int32_t fireFrames) {
  AddPattern(group, X, Y, holdFrames, KindWeaponB1);
  AddPattern(group, X, Y, fireFrames, KindWeaponB2);
  AddPattern(group, X, Y, 0, KindWeaponB3);
}

void CBossArc::RunKind(uint8_t kind) {
  switch (kind) {
    case KindWait: DoWait(); break;
    case KindMove: DoMove(); break;
    case KindWeaponA1: DoWeaponA1(); break;
    case KindWeaponA2: DoWeaponA2(); break;
    case KindWeaponA3: DoWeaponA3(); break;
    case KindWeaponB1: DoWeaponB1(); break;
    case KindWeaponB2: DoWeaponB2(); break;
    case KindWeaponB3: DoWeaponB3(); break;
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
  Cell = CellAt(WeaponB1Cells, c, 18);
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
    if (CurrentKind() == KindWeaponB2) {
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
