#include "game/boss/boss_arc_clones.h"

#include "game/boss/arcposes.h"
#include "game/core/system.h"
#include "game/objects/effects_crash.h"
#include "libgame/texture.h"

namespace {

constexpr int32_t CrashFrames = 30;
// Crash kinds by copy index.
constexpr int32_t CopyCrashKinds[CBossArcMain::NumCopies] = {6, 1, 2, 0, 3};
// Sheets of a copy's row of CBrakel::CharacterSheets.
constexpr int WeaponSheet = 1;
constexpr int StandingSheet = 2;
constexpr int WalkingRightSheet = 3;

}  // namespace

// ---- The copy.

// Fields the constructor leaves alone stay as the zero-filled slot made them: the first queue entry is a
// wait, Firing is clear and PrevKind 0, so no copy fires in the title.
CBossArcCopy::CBossArcCopy(int32_t copyIndex, float x, float y) : CActionMachine(x, y) {
  CopyIndex = copyIndex;
  CrashKind = CopyCrashKinds[copyIndex];
  HitPoints = MaxLife = Life;
  SetHitRect(-10, -50, 40, 86);
}

CBossArcCopy::~CBossArcCopy() { new CBossCrash(CrashKind, X, Y, CrashFrames); }

int32_t CBossArcCopy::TakeDamage() {
  const int32_t damage = PendingDamage;
  PendingDamage = 0;
  return damage;
}

void CBossArcCopy::HandOverDamage() {
  PendingDamage = MaxLife - HitPoints;
  HitPoints = MaxLife;
}

void CBossArcCopy::AddWeaponB(uint8_t group, int32_t holdFrames, int32_t fireFrames) {
  AddPattern(group, X, Y, holdFrames, CBossArc::ActWeaponB1);
  AddPattern(group, X, Y, fireFrames, CBossArc::ActWeaponB2);
  AddPattern(group, X, Y, 0, CBossArc::ActWeaponB3);
}

bool CBossArcCopy::Move() {
  const CGameSystem& system = *Game->GameSystem;
  StepTicks = Game->TimeControler->GetSpeed();
  Ticks += StepTicks;
  // A copy may walk off the screen; above the top it is held at -190.
  if (X > 1000) X = 1000;
  if (X < -200) X = -200;
  if (Y > 580) Y = 580;
  if (Y < -200) Y = -190;
  if (!system.HasTime()) Kill();
  PhaseClock += StepTicks;
  if (system.InBossTitle()) {
    StepTicks = 0;
    Cell = PhaseClock % 98 / 14;
  } else {
    // Copy 1 counts its attack timer here too: its attacks on that timer come twice as often.
    if (CopyIndex == 1) AttackTimer[0] += StepTicks;
    ActionClock += StepTicks;
    if (ActionCount > 0) {
      using A = CBossArc::ArcAction;
      RunChain({ActWait, ActMove, A::ActWeaponA1, A::ActWeaponA2, A::ActWeaponA3, A::ActWeaponB1, A::ActWeaponB2,
                A::ActWeaponB3, ActWalk});
    } else {
      // The groups in turn; the frame's ticks count toward the first entry.
      AttackTimer[0] = 0;
      CurrentGroup += 1;
      if (CurrentGroup >= GroupCount) CurrentGroup = 0;
      for (int i = 0; i < PatternCount; ++i) {
        const PATTERN_DATA& p = Patterns[i];
        if (p.Group == CurrentGroup) PushAction(p.X, p.Y, p.Frames, p.Kind);
      }
    }
  }
  if (system.InBossTitle()) HitPoints = MaxLife;
  HandOverDamage();
  return Alive != 0;
}

void CBossArcCopy::RunKind(uint8_t kind) {
  switch (kind) {
    case ActWait: DoWait(); break;
    case ActMove: DoMove(); break;
    case CBossArc::ActWeaponA1: DoWeaponA1(); break;
    case CBossArc::ActWeaponA2: DoWeaponA2(); break;
    case CBossArc::ActWeaponA3: DoWeaponA3(); break;
    case CBossArc::ActWeaponB1: DoWeaponB1(); break;
    case CBossArc::ActWeaponB2: DoWeaponB2(); break;
    case CBossArc::ActWeaponB3: DoWeaponB3(); break;
    case ActWalk: DoWalk(); break;
    default: break;
  }
}

void CBossArcCopy::DoWeaponA1() { ArcWeaponA1(*this); }
void CBossArcCopy::DoWeaponA2() { ArcWeaponA2(*this); }
void CBossArcCopy::DoWeaponA3() { ArcWeaponA3(*this); }
void CBossArcCopy::DoWeaponB1() { ArcWeaponB1(*this); }
void CBossArcCopy::DoWeaponB2() { ArcWeaponB2(*this); }
void CBossArcCopy::DoWeaponB3() { ArcWeaponB3(*this); }

// The move, with the walking cells: facing right while walking right, else facing left.
void CBossArcCopy::DoWalk() {
  MoveStep();
  Cell = CycleCell(ActionClock, 7, 7) + (MoveDelta[0] > 0 ? 0 : 24);
}

void CBossArcCopy::Draw() {
  CSpriteSheet* const* sheets = Game->CharacterSheets[CopyIndex];
  if (CurrentKind() == ActWalk) {
    CSpriteSheet* sheet = MoveDelta[0] > 0 ? sheets[WalkingRightSheet] : sheets[StandingSheet];
    if (sheet) sheet->DrawCell(X - 73, Y - 59, Cell, 0, CBoss::White);
    return;
  }
  DrawArcPose(*this, sheets[StandingSheet], sheets[WeaponSheet]);
}

// ---- The main body.

CBossArcMain::CBossArcMain(float x, float y, int32_t phaseId)
    : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  // Far away and of no size: no shot ever hits the main body.
  SetHitRect(50000, 0, 0, 0);
  GroupCount = 0;
  HitPoints = MaxLife = Life;
}

bool CBossArcMain::Move() {
  if (!Alive) return false;
  int32_t damage = 0;
  for (TaskHandle<CBossArcCopy>& handle : Copies) {
    CBossArcCopy* copy = handle.Get();
    if (!copy) {
      handle = {};
      continue;
    }
    damage += copy->TakeDamage();
    X = copy->X;
    Y = copy->Y;
  }
  HitPoints -= damage;
  if (HitPoints < 1) {
    for (TaskHandle<CBossArcCopy>& handle : Copies) {
      if (CBossArcCopy* copy = handle.Get()) copy->Kill();
    }
  }
  // With no groups its queue stays empty: outside the title it draws one random number a frame.
  FamilyMove();
  return true;
}

CBoss120::CBoss120(float x, float y, int32_t phaseId) : CBossArcMain(x, y, phaseId) {
  AddCopy<CBoss1202>(2);
  AddCopy<CBoss1203>(3);
  AddCopy<CBoss1201>(1);
}

CBoss121::CBoss121(float x, float y, int32_t phaseId) : CBossArcMain(x, y, phaseId) {
  AddCopy<CBoss1212>(2);
  AddCopy<CBoss1213>(3);
  AddCopy<CBoss1211>(1);
}

CBoss122::CBoss122(float x, float y, int32_t phaseId) : CBossArcMain(x, y, phaseId) {
  AddCopy<CBoss1222>(2);
  AddCopy<CBoss1223>(3);
  AddCopy<CBoss1221>(1);
}

CBoss123::CBoss123(float x, float y, int32_t phaseId) : CBossArcMain(x, y, phaseId) {
  AddCopy<CBoss1232>(2);
  AddCopy<CBoss1233>(3);
  AddCopy<CBoss1231>(1);
}

CBoss124::CBoss124(float x, float y, int32_t phaseId) : CBossArcMain(x, y, phaseId) {
  AddCopy<CBoss1242>(2);
  AddCopy<CBoss1243>(3);
  AddCopy<CBoss1241>(1);
}

CBoss130::CBoss130(float x, float y, int32_t phaseId) : CBossArcMain(x, y, phaseId) {
  AddCopy<CBoss1301>(1);
  AddCopy<CBoss1302>(2);
  AddCopy<CBoss1303>(3);
  AddCopy<CBoss1300>(0);
}

CBoss131::CBoss131(float x, float y, int32_t phaseId) : CBossArcMain(x, y, phaseId) {
  AddCopy<CBoss1311>(1);
  AddCopy<CBoss1312>(2);
  AddCopy<CBoss1313>(3);
  AddCopy<CBoss1310>(0);
}

CBoss133::CBoss133(float x, float y, int32_t phaseId) : CBossArcMain(x, y, phaseId) {
  AddCopy<CBoss1331>(1);
  AddCopy<CBoss1332>(2);
  AddCopy<CBoss1333>(3);
  AddCopy<CBoss1330>(0);
}

CBoss134::CBoss134(float x, float y, int32_t phaseId) : CBossArcMain(x, y, phaseId) {
  AddCopy<CBoss1341>(1);
  AddCopy<CBoss1342>(2);
  AddCopy<CBoss1343>(3);
  AddCopy<CBoss1340>(0);
}

CBoss135::CBoss135(float x, float y, int32_t phaseId) : CBossArcMain(x, y, phaseId) {
  AddCopy<CBoss1351>(1);
  AddCopy<CBoss1352>(2);
  AddCopy<CBoss1353>(3);
  AddCopy<CBoss1350>(0);
}
