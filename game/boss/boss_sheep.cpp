/*
 * Drives the Sheep boss: shared pose handlers, the family's vanish and appear teleport, and the
 * attacks of each phase. CSheepBody::RunKind sends the current action kind to a Do handler, which
 * travels with MoveStep and then sets Cell from the clock the frame began with. DrawPose uses Cell
 * and the kind to pick a sprite cell and band. FirstSound reads and sets SoundPlayed, so each
 * action plays its sound once. Each phase constructor registers its action patterns by group. Its
 * Attack then uses AttackTimer and PrevKind to pace shots and to spot the frame on which a kind
 * begins.
 */
#include "game/boss/boss_sheep.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/core/system.h"
#include "game/enemy/enemies_05_09.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_straight.h"
#include "game/objects/effects_particles.h"
#include "libgame/texture.h"

namespace {

// Life of most phases; CBoss502 and CBoss507 use 700, and CBoss505 uses 1300.
constexpr int32_t PhaseLife = 1000;
constexpr int ChargeStartSound = 17;  // "019.wav"
constexpr int DashSound = 49;         // "141.wav"
constexpr int PoseSound = 50;         // "142.wav"
constexpr int DeflectSound = 51;      // "143.wav"
constexpr int ChargeSound = 52;       // "148.wav"
constexpr int DashStartSound = 53;    // "144.wav"
// Only a dash of more than this many pixels (|dx| + |dy|) whooshes.
constexpr int LongDash = 100;
// Sparks left where the Sheep stands when a vanish ends.
constexpr int SparkCount = 30;
constexpr int32_t SparkKind = 40;
constexpr int32_t SparkLife = 60;
// One dissolve line is drawn per row, each one pixel high, down from Y - 31.
constexpr int DissolveRows = 80;
constexpr int32_t EnhancePictureSlot = 7;  // "Bm_0008"

// Converts an atan2 angle from radians to turns, in the range -0.5 to 0.5. For example, (y 1, x 0)
// gives (pi / 2) / (2 pi) = 0.25, and (0, -1) gives 0.5.
float Turns(float y, float x) { return std::atan2(y, x) / (2 * std::numbers::pi_v<float>); }

// Level + 1: 1 to 5.
int Count() { return Game->GameSystem->GetLevel() + 1; }

}  // namespace

// The poses, shared by the phases and the clone bodies.

void SheepDeflect(const CMover& body, int32_t shapeBase, float factor) {
  CTaskIterator it(Game->BulletList.get());
  while (it.HasNext()) {
    auto* bullet = static_cast<CBullet*>(it.Next());
    // Bullets of KindNeverHit are never turned aside.
    if (bullet->Kind == CMover::KindNeverHit) continue;
    if (!bullet->HitsBox(&body, -5, -5, 10, 10)) continue;
    Game->PlaySound(DeflectSound);
    const float a = CBrakel::AngleTo(body.X, body.Y, bullet->X, bullet->Y);
    // The new heading is a quarter turn past the line from the body's centre to the bullet.
    bullet->Redirect(shapeBase, a + 0.25f, factor);
  }
}

template <class Base>
bool CSheepBody<Base>::FirstSound() {
  // Stays false until something clears SoundPlayed; CBossSheepCopy::CheckActionChange does this
  // when its action index changes.
  if (this->SoundPlayed) return false;
  this->SoundPlayed = 1;
  return true;
}

template <class Base>
void CSheepBody<Base>::DoWait() {
  // Loops ten cells, each held 16 ticks. For example, PhaseClock 100 gives 100 % 160 / 16 = cell
  // 6, and 170 gives 10 / 16 = cell 0.
  this->Cell = this->PhaseClock % 160 / 16;
  this->WaitStep();
}

template <class Base>
void CSheepBody<Base>::DoMove() {
  this->Cell = this->ActionClock % 160 / 16;
  this->MoveStep();
}

// Each pose's cell follows the clock the frame began with, before the travel may end the entry.
template <class Base>
void CSheepBody<Base>::DoDashStart() {
  const int32_t c = this->ActionClock;
  this->MoveStep();
  // Cells 0 to 6 play once over 56 ticks, then 7 to 10 loop every 32. For example, c = 60 gives 7
  // + 28 / 8 = 10.
  this->Cell = c < 56 ? c / 8 : 7 + c % 32 / 8;
  if (c >= 32 && FirstSound()) Game->PlaySound(DashStartSound);
}

template <class Base>
void CSheepBody<Base>::DoDash() {
  const int32_t c = this->ActionClock;
  this->MoveStep();
  this->Cell = 7 + c % 32 / 8;
  // FirstSound is called first, so a short dash still uses up its one sound. That dash stays
  // silent for the rest of the entry.
  if (FirstSound() && int(std::fabs(this->MoveDelta[0]) + std::fabs(this->MoveDelta[1])) > LongDash) {
    Game->PlaySound(DashSound);
  }
}

template <class Base>
void CSheepBody<Base>::DoDashEnd() {
  const int32_t c = this->ActionClock;
  this->MoveStep();
  // Plays the dash-start cells backwards, 6 down to 0, then holds 0.
  this->Cell = c < 56 ? 6 - c / 8 : 0;
}

template <class Base>
void CSheepBody<Base>::DoPose() {
  const int32_t c = this->ActionClock;
  this->MoveStep();
  // Cells 0 to 5, one every 8 ticks, then back to 0 from tick 48.
  this->Cell = c < 48 ? c / 8 : 0;
  if (FirstSound()) Game->PlaySound(PoseSound);
}

template <class Base>
void CSheepBody<Base>::DoChargeStart() {
  const int32_t c = this->ActionClock;
  this->MoveStep();
  // Cells 6 to 13 over 64 ticks; for example, c = 63 gives 6 + 7 = 13. It then holds 13, the only
  // cell the hold uses.
  this->Cell = c < 64 ? 6 + c / 8 : 13;
  if (FirstSound()) Game->PlaySound(ChargeStartSound);
}

template <class Base>
void CSheepBody<Base>::DoCharge() {
  this->MoveStep();
  this->Cell = 13;
  if (FirstSound()) Game->PlaySound(ChargeSound);
}

template <class Base>
void CSheepBody<Base>::DoChargeEnd() {
  const int32_t c = this->ActionClock;
  this->MoveStep();
  // The charge-start cells backwards: 13 down to 6.
  this->Cell = c < 64 ? 13 - c / 8 : 6;
}

template <class Base>
void CSheepBody<Base>::RunKind(uint8_t kind) {
  // Kinds 9 and 10, and any others, fall to default here. CBossSheep::RunKind handles vanish and
  // appear before calling this.
  switch (kind) {
    case Base::ActWait: DoWait(); break;
    case Base::ActMove: DoMove(); break;
    case ActDashStart: DoDashStart(); break;
    case ActDash: DoDash(); break;
    case ActDashEnd: DoDashEnd(); break;
    case ActPose: DoPose(); break;
    case ActChargeStart: DoChargeStart(); break;
    case ActCharge: DoCharge(); break;
    case ActChargeEnd: DoChargeEnd(); break;
    default: break;
  }
}

template <class Base>
void CSheepBody<Base>::DrawPose(float band) const {
  // Without the sheet nothing is drawn.
  CSpriteSheet* sheet = Game->TX_0500;
  if (!sheet) return;
  const float x = this->X;
  const float y = this->Y;
  const float cell = float(this->Cell);
  // Dash kinds use 80-pixel cells at row band + 160, so dash cell 10 starts at x 800. Pose and
  // charge kinds use 64-pixel cells at band + 80, and every other kind uses band itself.
  switch (this->CurrentKind()) {
    case ActDashStart:
    case ActDash:
    case ActDashEnd: sheet->DrawRect(x - 38, y - 31, 80 * cell, band + 160, 80, 80, 0, CBoss::White); break;
    case ActPose:
    case ActChargeStart:
    case ActCharge:
    case ActChargeEnd: sheet->DrawRect(x - 29, y - 31, 64 * cell, band + 80, 64, 80, 0, CBoss::White); break;
    default: sheet->DrawRect(x - 29, y - 31, 64 * cell, band, 64, 80, 0, CBoss::White); break;
  }
}

// The two explicit instantiations behind the header's extern declarations.
template class CSheepBody<CBoss>;
template class CSheepBody<CActionMachine<30>>;

// The family.

CBossSheep::CBossSheep(float x, float y, int32_t phaseId, int32_t timeLimit, int32_t bonus)
    : CSheepBody(x, y, phaseId, timeLimit, bonus) {
  SetHitRect(-20, -20, 50, 55);
  CrashKind = SheepCrashKind;
}

void CBossSheep::AddTeleport(uint8_t group, float x, float y, int32_t fOut, int32_t fIn) {
  // The vanish entry carries the destination, and DoVanish jumps there. The appear entry records X
  // and Y as they stand at registration, and DoAppear never reads them.
  AddPattern(group, x, y, fOut, ActVanish);
  AddPattern(group, X, Y, fIn, ActAppear);
}

void CBossSheep::RunKind(uint8_t kind) {
  if (kind == ActVanish) {
    DoVanish();
  } else if (kind == ActAppear) {
    DoAppear();
  } else {
    CSheepBody::RunKind(kind);
  }
}

void CBossSheep::DoVanish() {
  if (FirstSound()) Game->PlaySound(ChargeStartSound);
  const ACTION_DATA& entry = CurrentAction();
  const int32_t c = ActionClock;
  // A progress, not a count: a whole-number fade would jump from opaque to gone.
  Fade = entry.Frames > 0 ? std::min(float(c) / float(entry.Frames), 1.0f) : 1.0f;
  // The Sheep stays invisible until the clock passes Frames. The jump happens on the frame after
  // that, when c = Frames + 1.
  if (c <= entry.Frames) return;
  for (int i = 0; i < SparkCount; ++i) {
    const float life = Game->Random();
    const float angle = 0.125f - 0.25f * Game->Random();
    const float speed = 2 + 2 * Game->Random();
    const float y = Y - 30 + 30 * Game->Random();
    new CSplite01(SparkKind, X, y, speed, angle, SparkLife, life);
  }
  // ShipWaypoint in a coordinate makes that axis follow the ship. X lands 100 pixels right of the
  // ship, and Y on the ship's height.
  X = entry.X == ShipWaypoint ? Game->GetShipX() + 100 : entry.X;
  Y = entry.Y == ShipWaypoint ? Game->GetShipY() : entry.Y;
  NextAction();
}

void CBossSheep::DoAppear() {
  const int32_t c = ActionClock;
  const int32_t frames = CurrentAction().Frames;
  // Counts Fade down from 1 to 0. With Frames 0 the Sheep is fully visible at once and moves on
  // next frame.
  Fade = frames > 0 ? std::max(1 - float(c) / float(frames), 0.0f) : 0.0f;
  if (c > frames) NextAction();
}

float CBossSheep::Aim() const { return CBrakel::AngleTo(X, Y, Game->GetShipX(), Game->GetShipY()); }

void CBossSheep::Draw() {
  const uint8_t kind = CurrentKind();
  if (kind == ActVanish || kind == ActAppear) {
    if (Game->TX_0500) {
      // Fade 0.5 gives alpha int(0.5 * 255) = 127.
      const D3DCOLOR alpha = D3DCOLOR(int((1 - Fade) * 255));
      for (int r = 0; r < DissolveRows; ++r) {
        // Each row is shifted by a fresh random amount, up to 12 pixels either way, so the
        // sprite's first column jitters line by line.
        const float sign = int(2 * Game->Random()) == 0 ? -1.0f : 1.0f;
        const float offset = sign * 12 * Game->Random();
        Game->TX_0500->DrawRect(X - 21 + offset, Y - 31 + float(r), 0, float(r), 64, 1, 0, alpha << 24 | 0xFFFFFFu);
      }
    }
  } else {
    DrawPose(0);
  }
  DrawLifeGauge();
}

// The phases.

CBoss500::CBoss500(float x, float y, int32_t phaseId)
    : CBossSheep(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 5;
  // Five groups; group 0 waits 540 frames and then moves. The other groups each hold one 300-frame
  // move.
  AddWait(0, 540);
  AddMove(0, 600, 420, 120);
  AddMove(1, 450, 100, 300);
  AddMove(2, 450, 350, 300);
  AddMove(3, 550, 240, 300);
  AddMove(4, 550, 350, 300);
}

// AttackTimer[0] counts to the next summons, AttackTimer[1] holds the mode of the last one.
void CBoss500::Attack() {
  AttackTimer[0] += StepTicks;
  // Fires on the first frame the sum passes 6, then starts from zero.
  if (AttackTimer[0] <= 6) return;
  AttackTimer[0] = 0;
  // Cycles the mode 1, 2, 3, 1 and so on; the starting value 0 also gives 1.
  AttackTimer[1] = AttackTimer[1] % 3 + 1;
  switch (AttackTimer[1]) {
    case 1: {
      const float speed = 0.5f + 3 * Game->Random();
      // Case 1 spawns at x 700 on the Sheep's own height, heading within -0.625 to -0.375 turns.
      // Case 2 spawns at a random height from 100 to 380, heading -0.5. Case 3 spawns below the
      // screen at y 748, heading 0.75.
      const float angle = -0.625f + 0.25f * Game->Random();
      new CEnemy06(700, Y, angle, speed, 0, 0, 1);
      break;
    }
    case 2: {
      const float speed = 0.5f + 3 * Game->Random();
      const float y = 100 + 280 * Game->Random();
      new CEnemy06(700, y, -0.5f, speed, 0, 0, 2);
      break;
    }
    default: {
      const float speed = 0.2f + Game->Random();
      const float x = 140 + 500 * Game->Random();
      new CEnemy06(x, 748, 0.75f, speed, 0, 0.005f, 3);
      break;
    }
  }
}

namespace {

// The route CBoss501 dashes along after its charge, one AddDash entry per point.
constexpr SHEEP_ROUTE_POINT EdgeRoute501[] = {
    {640, 465, 24}, {624, 480, 1},  {112, 0, 52},   {0, 106, 11},   {398, 480, 40}, {640, 253, 24},
    {369, 0, 27},   {0, 347, 38},   {142, 480, 14}, {640, 12, 51},  {626, 0, 1},    {114, 480, 52},
    {0, 372, 11},   {397, 0, 40},   {640, 227, 24}, {371, 480, 27}, {0, 131, 38},   {140, 0, 14},
    {640, 468, 51}, {627, 480, 1},  {115, 0, 52},   {0, 108, 11},   {400, 240, 56},
};

// The values 800 and 600 lie past the clamp: the Sheep overshoots and the next frame brings it back.
constexpr SHEEP_ROUTE_POINT CrossRoute502[] = {
    {478, 600, 18}, {634, 0, 37},  {800, 18, 1},   {489, 600, 36}, {333, 0, 37},  {177, 600, 37},
    {21, 0, 37},    {0, 67, 5},    {134, 600, 32}, {290, 0, 37},   {446, 600, 37}, {602, 0, 37},
    {800, 116, 9},  {521, 600, 28}, {365, 0, 37},  {209, 600, 37}, {53, 0, 37},   {0, 166, 13},
    {101, 600, 24}, {258, 0, 37},  {414, 600, 37}, {570, 0, 37},
};

}  // namespace

CBoss501::CBoss501(float x, float y, int32_t phaseId)
    : CBossSheep(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 1;
  // One group: move, pose, then a 60/240/60 charge. After that come the dash start, the edge route
  // and the dash end.
  AddMove(0, 520, 240, 120);
  AddPose(0, 520, 240, 120);
  AddCharge(0, 520, 240, 60, 240, 60);
  AddDashStart(0, 400, 240, 56);
  for (const SHEEP_ROUTE_POINT& p : EdgeRoute501) AddDash(0, p.X, p.Y, p.Frames);
  AddDashEnd(0, 400, 240, 56);
}

// The kind-7 ticks add up over the whole phase: from the second charge on the spray starts at once.
void CBoss501::Attack() {
  const uint8_t kind = CurrentKind();
  if (kind == ActCharge) {
    AttackTimer[0] += StepTicks;
    if (AttackTimer[0] > 2) {
      // Count bullets each charge frame, heading within 0.25 to 0.75 turns, at speeds from 2 to 6.
      for (int i = 0; i < Count(); ++i) {
        const float s = 2 + 4 * Game->Random();
        const float angle = 0.25f + 0.5f * Game->Random();
        new CDirBulletNew(4, X, Y, angle, s, s / 8, 120, 0);
      }
    }
  }
  // Bullets are turned aside only while dashing.
  if (kind == ActDash) SheepDeflect(*this, 24, 5);
}

CBoss502::CBoss502(float x, float y, int32_t phaseId)
    : CBossSheep(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 700;
  GroupCount = 1;
  AddMove(0, 400, 240, 60);
  AddDashStart(0, 400, 240, 56);
  AddDash(0, 400, 240, 56);
  for (const SHEEP_ROUTE_POINT& p : CrossRoute502) AddDash(0, p.X, p.Y, p.Frames);
  AddDash(0, 400, 240, 56);
  AddDashEnd(0, 400, 240, 56);
  AddMove(0, 400, 240, 240);
}

// Backwards along the running move: the bullets wait 120 ticks, so a trail hangs behind the dash.
void CBoss502::Attack() {
  if (CurrentKind() != ActDash) return;
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 6) return;
  AttackTimer[0] = 0;
  const int n = Count();
  // The heading opposite the current travel. For example, MoveDelta (1, 0) gives 0 + 0.5 = 0.5.
  const float b = Turns(MoveDelta[1], MoveDelta[0]) + 0.5f;
  new CDirBulletNew(16, X, Y, b, 3.5f, 1.01f, 60, 120);
  // 2n + 1 bullets; the outermost always sits ±0.15 turns off b. With n = 3 the offsets are 0.05,
  // 0.1 and 0.15.
  for (int i = 1; i <= n; ++i) {
    const float spread = float(i) * 0.15f / float(n);
    new CDirBulletNew(16, X, Y, b + spread, 3.5f, 1.01f, 60, 120);
    new CDirBulletNew(16, X, Y, b - spread, 3.5f, 1.01f, 60, 120);
  }
}

CBossSheepCharge::CBossSheepCharge(float x, float y, int32_t phaseId)
    : CBossSheep(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 3;
  constexpr float Points[3][2] = {{520, 240}, {540, 100}, {560, 380}};
  // Each of the three groups moves to its point, poses, charges for 120/240/120, then holds there
  // for 240.
  for (uint8_t g = 0; g < 3; ++g) {
    const float px = Points[g][0];
    const float py = Points[g][1];
    AddMove(g, px, py, 60);
    AddPose(g, px, py, 120);
    AddCharge(g, px, py, 120, 240, 120);
    AddMove(g, px, py, 240);
  }
}

void CBossSheepCharge::Attack() {
  const uint8_t kind = CurrentKind();
  // Fires once per charge: on the first charge frame after the charge start, since PrevKind is
  // updated only afterwards.
  if (kind == ActCharge && PrevKind == ActChargeStart) Burst();
  PrevKind = kind;
}

namespace {

// count bullets of type around the aim a, spread over a quarter-turn either side, each slowing to s / n.
void Spray(float x, float y, int32_t type, float a, float spread, float minSpeed, int count) {
  const int n = Count();
  for (int i = 0; i < count; ++i) {
    const float s = minSpeed + float(n) * Game->Random();
    // Spreads evenly across a window of width spread centred on a. A spread of 0.25 covers a ±
    // 0.125.
    const float angle = a - spread / 2 + spread * Game->Random();
    new CDirBulletNew(type, x, y, angle, s, s / float(n), 120, 0);
  }
}

// 100 bullets along the aim, in groups of equal speed: the speed step divides two integers.
void Stream(float x, float y, int32_t type, float a, int speedStep) {
  for (int i = 0; i < 100; ++i) {
    // With speedStep 10, i 0 to 9 give speed 3, i 10 to 19 give 4, and so on up to 12 for i 90 to
    // 99.
    const float v = float(3 + speedStep * i / 100);
    new CDirBulletNew(type, x, y, a, v, v, 60, 0);
  }
}

}  // namespace

void CBoss503::Burst() {
  const float a = Aim();
  // 60 bullets per Count, then the 100-bullet stream at speeds 3 to 12.
  Spray(X, Y, 28, a, 0.5f, 1.5f, 60 * Count());
  Stream(X, Y, 4, a, 10);
}

void CBoss506::Burst() {
  const float a = Aim();
  const int n = Count();
  Spray(X, Y, 28, a, 0.5f, 0.5f, 60 * n);
  Spray(X, Y, 4, a, 0.25f, 0.75f, 30 * n);
  // A narrower, faster second spray of 30 bullets per Count, then a stream at speeds 3 to 10.
  Stream(X, Y, 36, a, 8);
}

// The stream again on lines parallel to the aim, 40 pixels apart on both sides.
void CBoss510::Burst() {
  const float a = Aim();
  const int n = Count();
  Spray(X, Y, 28, a, 0.5f, 1.5f, 60 * n);
  Stream(X, Y, 4, a, 6);
  const float turn = 2 * std::numbers::pi_v<float>;
  // Unit vectors a quarter turn to each side of the aim, with turns converted to radians.
  const float sideX[2] = {std::cos((a + 0.25f) * turn), std::cos((a + 0.75f) * turn)};
  const float sideY[2] = {std::sin((a + 0.25f) * turn), std::sin((a + 0.75f) * turn)};
  // k runs from 0 to n, so both sides at k = 0 start on the Sheep itself. The stream count is 2 ×
  // 100 × (n + 1).
  for (int k = 0; k <= n; ++k) {
    for (int i = 0; i < 100; ++i) {
      // Speeds 3 to 8; for example, i = 17 gives 102 / 100 = 1, so speed 4.
      const float v = float(3 + 6 * i / 100);
      for (int side = 0; side < 2; ++side) {
        new CDirBulletNew(4, X + 40 * float(k) * sideX[side], Y + 40 * float(k) * sideY[side], a, v, v, 60, 0);
      }
    }
  }
}

CBoss504::CBoss504(float x, float y, int32_t phaseId)
    : CBossSheep(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 3;
  // ShipWaypoint stands in the Y slot here, so at each of these stops only the height tracks the
  // ship.
  constexpr float Points[3][3][2] = {
      {{320, ShipWaypoint}, {580, 100}, {580, 380}},
      {{320, 100}, {400, ShipWaypoint}, {480, 380}},
      {{480, 100}, {400, 380}, {320, ShipWaypoint}},
  };
  for (uint8_t g = 0; g < 3; ++g) {
    AddMove(g, 600, 240, 60);
    AddPose(g, 600, 240, 60);
    for (const auto& p : Points[g]) {
      // A 15-frame fade out and a 15-frame fade in, then a one-frame wait that Attack watches for.
      AddTeleport(g, p[0], p[1], 15, 15);
      AddWait(g, 1);
    }
    AddMove(g, 600, 240, 120);
  }
}

// The picture's point (34, 25) lies near the Sheep's centre.
void CBoss504::Attack() {
  const uint8_t kind = CurrentKind();
  // Only the first wait frame counts, so each arrival bursts once.
  if (kind == ActWait && PrevKind != ActWait) {
    new CDrawEnhanceGroup(X - 39, Y - 33, 34, 25, 1.0f, EnhancePictureSlot, BULLET_SPEC{});
  }
  PrevKind = kind;
}

CBoss505::CBoss505(float x, float y, int32_t phaseId) : CBossSheep(x, y, phaseId, DefaultTimeLimit, Bonus) {
  HitPoints = MaxLife = 1300;
  // Group 0 stays empty: a draw of it costs a frame of standing still.
  GroupCount = 3;
  // Groups 2 and 1 each wait, then make one 360-frame dash. Group 2 dashes from 320 to 400, and
  // group 1 from 360 to 440.
  AddWait(2, 30);
  AddDashStart(2, 320, 240, 56);
  AddDash(2, 400, 240, 360);
  AddDashEnd(2, 400, 240, 56);
  AddWait(1, 30);
  AddDashStart(1, 360, 240, 56);
  AddDash(1, 440, 240, 360);
  AddDashEnd(1, 440, 240, 56);
}

void CBoss505::VolleyStarts(int i, int count, float (&x)[3], float (&y)[3]) {
  // A share along the edge: a whole-number one would start every bullet at the same corner.
  const float f = float(i) / float(count);
  // Three edges: top at y 10, bottom at y 590, right at x 790. For example, i = 2 of count 8 gives
  // f = 0.25, so x = 200.
  x[0] = 800 * f;
  y[0] = 10;
  x[1] = 800 * f;
  y[1] = 590;
  x[2] = 790;
  y[2] = 600 * f;
}

void CBoss505::Volley() {
  const int n = Count();
  // n + 5 bullets per edge at speed n + 3, each aimed from its start at the Sheep.
  const float speed = float(n + 3);
  for (int i = 0; i < n + 5; ++i) {
    float sx[3];
    float sy[3];
    VolleyStarts(i, n + 5, sx, sy);
    for (int e = 0; e < 3; ++e) {
      new CDirBulletNew(164, sx[e], sy[e], CBrakel::AngleTo(sx[e], sy[e], X, Y), speed, speed, 60, 0);
    }
  }
}

// The volleys closing in on the Sheep are turned aside at their own speed.
void CBoss505::Attack() {
  if (CurrentKind() != ActDash) return;
  AttackTimer[0] += StepTicks;
  // Integer division sets the pace: Count 1 waits for more than 25 ticks, and Count 5 for more
  // than 5.
  if (AttackTimer[0] > 25 / Count()) {
    AttackTimer[0] = 0;
    Volley();
  }
  SheepDeflect(*this, 160, 1);
}

CBoss507::CBoss507(float x, float y, int32_t phaseId)
    : CBossSheep(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 700;
  GroupCount = 1;
  // A single 300-frame move; this phase has no Attack of its own.
  AddMove(0, 400, 240, 300);
}

CBoss508::CBoss508(float x, float y, int32_t phaseId)
    : CBossSheep(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = PhaseLife;
  GroupCount = 5;
  constexpr float Heights[5] = {116, 360, 0, 480, 240};
  // The first dash holds at 580 while the cloud builds. The second leaves past the left edge at x
  // -200 at the group's height. A teleport then brings the Sheep back to 580, 240.
  for (uint8_t g = 0; g < 5; ++g) {
    AddMove(g, 580, 240, 60);
    AddDashStart(g, 580, 240, 120);
    AddDash(g, 580, 240, 60);
    AddDash(g, -200, Heights[g], 120);
    AddWait(g, 120);
    AddTeleport(g, 580, 240, 15, 15);
    AddWait(g, 120);
  }
}

// AttackTimer[2] counts the ticks of the running dash: the bullets of the wind-up leave at once, those of
// the dash itself hang still for 60 ticks.
void CBoss508::Attack() {
  const uint8_t kind = CurrentKind();
  // Two dash entries in a row keep PrevKind at ActDash, so the timer spans both.
  if (kind == ActDash && PrevKind != ActDash) AttackTimer[2] = 0;
  if (kind == ActDash) {
    AttackTimer[2] += StepTicks;
    const int m = CurrentLevel();
    const int32_t delay = AttackTimer[2] >= 60 ? 60 : 0;
    const float speed = float(m + 1);
    // m + 1 bullets each dash frame, within 30 pixels of the Sheep. Each flies outward from the
    // centre at speed m + 1.
    for (int i = 0; i <= m; ++i) {
      const float s2 = float(Game->RandomSign());
      const float qy = Y + s2 * 30 * Game->Random();
      const float s1 = float(Game->RandomSign());
      const float qx = X + s1 * 30 * Game->Random();
      new CDirBulletNew(171, qx, qy, CBrakel::AngleTo(X, Y, qx, qy), speed, speed, 60, delay);
    }
  }
  PrevKind = kind;
}

CBossSheepIdle::CBossSheepIdle(float x, float y, int32_t phaseId)
    : CBossSheep(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  // No groups or patterns are registered here.
  HitPoints = MaxLife = PhaseLife;
}
