/*
 * Defines CBossChar, which builds each phase's script out of groups of poses and animates
 * whichever pose is current, plus the phases CBoss200 to CBoss205. The Add…Sequence helpers queue
 * poses into a group, and RunKind hands the current pose each frame to a Do method. That method
 * picks a sprite cell from the action clock and calls NextAction once the pose's length has
 * passed. Firing poses set Firing through StartFiring, guarded by ActionStarted; each phase's
 * Attack sees the flag, clears it and spawns one volley.
 */
#include "game/boss/boss_char.h"

#include <cmath>
#include <numbers>

#include "game/core/system.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_straight.h"
#include "libgame/texture.h"

namespace {

constexpr int32_t CrashKindChar = 4;
constexpr int ChargeSound = 37;  // "120.wav"
constexpr int32_t PhaseLife = 1000;
// Passed as the time limit by phases 203 to 205 in place of DefaultTimeLimit.
constexpr int32_t NoTimeLimit = 99999;


}  // namespace

CBossChar::CBossChar(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus)
    : CBoss(x, y, phaseId, timeLimit, bonus) {
  CrashKind = CrashKindChar;
  SetHitRect(-10, -40, 32, 68);
  Firing = 0;
}

// A dead boss reports false; otherwise the result is whatever the family move returns.
bool CBossChar::Move() {
  if (!Alive) return false;
  return FamilyMove();
}

void CBossChar::Draw() {
  // The sprite is drawn only when its texture is loaded, but the life gauge is drawn either way.
  if (Game->TX_0200) Game->TX_0200->DrawCellScale(X - 78, Y - 62, AnimFrame, 1, 0, White);
  DrawLifeGauge();
}

// The recover pose is queued with length 0 because DoRecover ends itself at 36 ticks. Wind-up and
// shot also run at least 48 and 24 ticks, whatever lengths are passed.
void CBossChar::AddShotSequence(uint8_t group, int32_t windUp, int32_t hold, int32_t shot) {
  AddPattern(group, X, Y, windUp, ActWindUp);
  AddPattern(group, X, Y, hold, ActHold);
  AddPattern(group, X, Y, shot, ActShot);
  AddPattern(group, X, Y, 0, ActRecover);
}

// Charge and cast each last 42 ticks beyond their given length; release ignores its length and
// ends at 36 ticks.
void CBossChar::AddCastSequence(uint8_t group, int32_t charge, int32_t cast, int32_t release) {
  AddPattern(group, X, Y, charge, ActCharge);
  AddPattern(group, X, Y, cast, ActCast);
  AddPattern(group, X, Y, release, ActRelease);
}

void CBossChar::AddReleaseSequence(uint8_t group, int32_t charge, int32_t release) {
  AddPattern(group, X, Y, charge, ActCharge);
  AddPattern(group, X, Y, release, ActRelease);
}

void CBossChar::AddChannelSequence(uint8_t group, int32_t windUp, int32_t channel) {
  AddPattern(group, X, Y, windUp, ActWindUp);
  AddPattern(group, X, Y, channel, ActChannel);
}

void CBossChar::PublishPosition() { Game->SetCharPosition(X, Y); }

void CBossChar::Clamp() { ClampPosition(770, 770, 10, 10, 580); }

// Any kind not listed here does nothing, so the pose stays current.
void CBossChar::RunKind(uint8_t kind) {
  switch (kind) {
    case ActWait: DoWait(); break;
    case ActMove: DoMove(); break;
    case ActWindUp: DoWindUp(); break;
    case ActShot: DoShot(); break;
    case ActRecover: DoRecover(); break;
    case ActHold: DoHold(); break;
    case ActCharge: DoCharge(); break;
    case ActCast: DoCast(); break;
    case ActSnap: DoSnap(); break;
    case ActChannel: DoChannel(); break;
    case ActRelease: DoRelease(); break;
    default: break;
  }
}

// Only the first frame of an action plays the sound, since ActionStarted stays set after it.
void CBossChar::StartWithSound() {
  if (ActionStarted) return;
  ActionStarted = 1;
  Game->PlaySound(ChargeSound);
}

// Sets Firing only on the action's first call, so one firing pose yields one volley from Attack.
void CBossChar::StartFiring() {
  if (ActionStarted) return;
  ActionStarted = 1;
  Firing = 1;
}

void CBossChar::DoWait() {
  AnimFrame = CycleCell(PhaseClock, 9, 6);
  WaitStep();
}

void CBossChar::DoMove() {
  AnimFrame = CycleCell(ActionClock, 9, 6);
  MoveStep();
}

void CBossChar::DoWindUp() {
  StartWithSound();
  const int32_t c = ActionClock;
  // Cells 16 to 19 take 12 ticks each, then 20 holds. With Frames 0 the pose still leaves only
  // once the clock passes 48.
  AnimFrame = c < 48 ? 16 + c / 12 : 20;
  if (c >= 48 && c > CurrentAction().Frames) NextAction();
}

void CBossChar::DoHold() {
  // ActionClock % 12 / 6 is 0 or 1, so the cell alternates between 19 and 20 every 6 ticks.
  AnimFrame = 19 + ActionClock % 12 / 6;
  if (ActionClock > CurrentAction().Frames) NextAction();
}

void CBossChar::DoShot() {
  StartFiring();
  const int32_t c = ActionClock;
  AnimFrame = c < 12 ? 21 : c < 24 ? 22 : 23;
  if (c >= 24 && c > CurrentAction().Frames) NextAction();
}

void CBossChar::DoRecover() {
  const int32_t c = ActionClock;
  // From 36 on the pose is over whatever its length; the last cell stays for that frame.
  if (c < 36) AnimFrame = 24 + c / 12;
  if (c >= 36) NextAction();
}

void CBossChar::DoCharge() {
  StartWithSound();
  const int32_t c = ActionClock;
  // Cells step from 32 to 39 by tick 42 (42 / 6 = 7), then alternate between 39 and 40. The pose
  // ends once the clock passes Frames + 42.
  AnimFrame = c <= 42 ? 32 + c / 6 : 39 + c % 12 / 6;
  if (c > CurrentAction().Frames + 42) NextAction();
}

void CBossChar::DoCast() {
  StartFiring();
  const int32_t c = ActionClock;
  // Cells run 41 to 44 until tick 18, then alternate 43 and 44. Phase 200's cast of length 10 ends
  // once the clock passes 52.
  AnimFrame = c <= 18 ? 41 + c / 6 : 43 + c % 12 / 6;
  if (c > CurrentAction().Frames + 42) NextAction();
}

void CBossChar::DoSnap() {
  AnimFrame = 42;
  NextAction();
}

void CBossChar::DoRelease() {
  StartFiring();
  const int32_t c = ActionClock;
  // At tick 36, 48 + 36 / 6 would give 54, so the last cell is set to 53 by hand.
  if (c >= 36) {
    AnimFrame = 53;
    NextAction();
    return;
  }
  AnimFrame = 48 + c / 6;
}

void CBossChar::DoChannel() {
  // The volley comes 60 ticks into the channel; a shorter channel ends first and gives none.
  if (ActionClock > 60) StartFiring();
  AnimFrame = 56;
  if (ActionClock > CurrentAction().Frames) NextAction();
}

// The phases.

CBoss200::CBoss200(float x, float y, int32_t phaseId) : CBossChar(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1500;
  GroupCount = 7;
  AddMove(0, 400, 240, 300);
  AddMove(1, 450, 100, 300);
  AddMove(2, 450, 350, 300);
  AddMove(3, 550, 240, 300);
  AddMove(4, 550, 350, 300);
  AddMove(5, 600, 400, 120);
  // Group 5 flies to the lower right, then charges and casts.
  AddCastSequence(5, 0, 10, 0);
  AddMove(6, 400, 240, 120);
  AddShotSequence(6, 0, 360, 0);
  AttackTimer[0] = 720;
}

CBoss201::CBoss201(float x, float y, int32_t phaseId) : CBossChar(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 5;
  AddMove(0, 400, 360, 300);
  AddMove(1, 450, 330, 300);
  AddMove(2, 450, 350, 300);
  AddMove(3, 550, 400, 300);
  AddMove(4, 550, 350, 300);
}

// Maps t in [0, 1) along the top edge and then down the right edge. For example, t = 0.5 gives u =
// 560 and the point (560, 0); t = 0.9 gives u = 1008 and the point (800, 208).
D3DXVECTOR2 CBoss201::BorderPoint(float t) {
  const float u = t * 1120;
  if (u > 800) return {800, u - 800};
  return {u, 0};
}

void CBoss201::Attack() {
  static constexpr int32_t Volleys[5] = {1, 2, 6, 10, 14};
  static constexpr float Angles[5] = {0.458f, 0.417f, 0.375f, 0.333f, 0.292f};
  // The step is still the previous frame's: this runs before the family Move.
  for (int32_t& timer : AttackTimer) timer += StepTicks;
  // Each of the five streams fires once its clock exceeds 2·d. At level 2, d = 20 / 6 = 3, so a
  // stream fires every 7 ticks; at level 0 one fires every 41 ticks.
  const int32_t d = 20 / Volleys[CurrentLevel()];
  for (int i = 0; i < 5; ++i) {
    if (AttackTimer[i] <= 2 * d) continue;
    AttackTimer[i] = 0;
    const D3DXVECTOR2 p = BorderPoint(Game->Random());
    new CDirBullet(17 + i, p.x, p.y, Angles[i], 2, 0, 0);
  }
}

namespace {

// The four points the mid-fight phases fly to before a pose, in design coordinates.
constexpr float PosePoints[4][2] = {{460, 150}, {470, 400}, {600, 225}, {490, 350}};

}  // namespace

CBoss202::CBoss202(float x, float y, int32_t phaseId) : CBossChar(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[8][2] = {{460, 150}, {470, 400}, {600, 225}, {490, 350},
                                         {560, 100}, {570, 250}, {580, 325}, {590, 400}};
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 8;
  for (uint8_t g = 0; g < 8; ++g) {
    AddMove(g, Points[g][0], Points[g][1], 60);
    AddReleaseSequence(g, 120, 120);
  }
}

void CBoss202::Attack() {
  static constexpr int32_t Types[3] = {154, 156, 152};
  if (!Firing) return;
  Firing = 0;
  AttackTimer[0] += 1;
  // The volley index cycles 1, 2, 3 and picks the type from Types.
  if (AttackTimer[0] > 3) AttackTimer[0] = 1;
  const float ox = X - 45;
  const float oy = Y - 40;
  // atan2 gives the direction away from the ship in turns, and adding half a turn points the
  // volley at the ship.
  const float a = std::atan2(oy - Game->GetShipY(), ox - Game->GetShipX()) / (2 * std::numbers::pi_v<float>) + 0.5f;
  const int32_t type = Types[AttackTimer[0] - 1];
  // The first volley of a cycle waits 540, the second 270 and the third 0.
  const int32_t delay = (3 - AttackTimer[0]) * 270;
  const int r = CurrentLevel() + 1;
  // Gives 2r + 4 speeds, each 0.3 faster than the last. Side bullets reach 0.3·(r + 1)/(r + 2)
  // turns off the aim.
  for (int i = 0; i <= 2 * r + 3; ++i) {
    const float v = 1 + 0.3f * float(i);
    new CDirBulletReflectNew(type, ox, oy, a, v, v, 0, delay);
    for (int j = 0; j <= r + 1; ++j) {
      const float f = 0.3f * float(j) / float(r + 2);
      new CDirBulletReflectNew(type, ox, oy, a + f, v, v, 0, delay);
      new CDirBulletReflectNew(type, ox, oy, a - f, v, v, 0, delay);
    }
  }
}

CBoss203::CBoss203(float x, float y, int32_t phaseId) : CBossChar(x, y, phaseId, NoTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 4;
  for (uint8_t g = 0; g < 4; ++g) {
    AddMove(g, PosePoints[g][0], PosePoints[g][1], 200);
    AddShotSequence(g, 0, 120, 0);
  }
}

void CBoss203::Attack() {
  static constexpr int32_t Swarms[5] = {1, 2, 3, 4, 6};
  if (!Firing) return;
  Firing = 0;
  const int32_t b = Swarms[CurrentLevel()];
  for (int32_t i = 0; i < 20 * b; ++i) {
    float c = Game->Random() * 0.5f + 0.25f;
    // Even bullets curl one way and odd ones the other, by 0.25 to 0.75.
    if (i % 2 == 0) c = -c;
    const float e = Game->Random() * 0.05f - 0.025f;
    // The call's own draws, from its last argument back.
    const int32_t h = int32_t(Game->Random() * 120);
    const int32_t t = int32_t(Game->Random() * 7);
    new CHomingBullet(t, X, Y, Game->GetShipX(), Game->GetShipY(), c, e, 0.5f * float(b) + 4, 0, h);
  }
}

CBoss204::CBoss204(float x, float y, int32_t phaseId) : CBossChar(x, y, phaseId, NoTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 4;
  for (uint8_t g = 0; g < 4; ++g) {
    AddMove(g, PosePoints[g][0], PosePoints[g][1], 200);
    AddReleaseSequence(g, 120, 120);
  }
}

void CBoss204::Attack() {
  if (!Firing) return;
  Firing = 0;
  const int level = CurrentLevel();
  for (int i = 0; i < 3 * (level + 1); ++i) {
    // Mines fan out 0.0375·(5 − level) turns apart; at level 0 there are 3 mines, 0.1875 apart.
    // The same offset also raises the next argument above 5.
    const float a = float(i) * 0.0375f * float(5 - level);
    new CLaunchMineGroup(108, X, Y, 0.1f, 0.625f + a, 5 + a, 0, 72);
  }
}

CBoss205::CBoss205(float x, float y, int32_t phaseId) : CBossChar(x, y, phaseId, NoTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 1;
  AddMove(0, 400, 240, 120);
  // The channel lasts past tick 60, so the single volley leaves at tick 61.
  AddChannelSequence(0, 0, 800);
}

void CBoss205::Attack() {
  if (!Firing) return;
  Firing = 0;
  // The group does not read its record; it is filled as the phase passes it.
  BULLET_SPEC spec{};
  spec.BulletClass = 5;
  spec.Speed = 2;
  spec.Accel = 0.005f;
  new CDrawEnhanceGroup(X - 49, Y - 42, 34, 25, 1, 5, spec);
}
