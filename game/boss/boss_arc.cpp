/*
 * Arc's family phases. The constructor gives her crash kind and hit box, AddWeaponA and AddWeaponB
 * each append a three-entry pose to a pattern group, and RunKind turns each queued entry's kind
 * into its handler. The pose handlers pass her to the functions shared from arcposes.h, and
 * CBoss100 fills its groups from these helpers.
 */
#include "game/boss/boss_arc.h"

#include "game/boss/arcposes.h"

namespace {

constexpr int32_t ArcCrashKind = 1;

}  // namespace

CBossArc::CBossArc(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus)
    : CBoss(x, y, phaseId, timeLimit, bonus) {
  CrashKind = ArcCrashKind;
  SetHitRect(-10, -50, 40, 86);
}

void CBossArc::AddWeaponA(uint8_t group, int32_t holdFrames, int32_t fireFrames) {
  // X and Y are read when the pose is registered, not when it plays, and the third entry gets zero
  // frames.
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

// The poses are shared with the copies of her clone fights.
void CBossArc::DoWeaponA1() { ArcWeaponA1(*this); }
void CBossArc::DoWeaponA2() { ArcWeaponA2(*this); }
void CBossArc::DoWeaponA3() { ArcWeaponA3(*this); }
void CBossArc::DoWeaponB1() { ArcWeaponB1(*this); }
void CBossArc::DoWeaponB2() { ArcWeaponB2(*this); }
void CBossArc::DoWeaponB3() { ArcWeaponB3(*this); }

void CBossArc::Draw() {
  DrawArcPose(*this, Game->TX_0102, Game->TX_0101);
  DrawLifeGauge();
}

CBoss100::CBoss100(float x, float y, int32_t phaseId)
    : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = Life;
  // GroupCount 5 covers groups 0 to 4 below; group 3 has no wait and group 4 ends with weapon B.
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
