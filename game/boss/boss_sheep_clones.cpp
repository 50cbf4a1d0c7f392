#include "game/boss/boss_sheep.h"

#include <algorithm>

#include "game/core/system.h"
#include "game/objects/bullets_straight.h"
#include "game/objects/effects_crash.h"

namespace {

constexpr int32_t CrashFrames = 30;
constexpr int32_t BodyCrashKinds[4] = {6, 1, 0, 5};

constexpr CBossSheepStops::STOP Stops5201[6] = {{590, 320}, {390, 320}, {490, 100},
                                                {490, 380}, {390, 160}, {590, 160}};
constexpr CBossSheepStops::STOP Stops5202[6] = {{490, 100}, {590, 320}, {390, 320},
                                                {590, 160}, {490, 380}, {390, 160}};
constexpr CBossSheepStops::STOP Stops5203[6] = {{390, 320}, {490, 100}, {590, 320},
                                                {390, 160}, {590, 160}, {490, 380}};

// The edge route of the first Sheep phase at a slower pace.
constexpr SHEEP_ROUTE_POINT EdgeRoute5301[] = {
    {640, 465, 32}, {624, 480, 2},  {112, 0, 70},   {0, 106, 15},   {398, 480, 54}, {640, 253, 33},
    {369, 0, 37},   {0, 347, 50},   {142, 480, 19}, {640, 12, 68},  {626, 0, 1},    {114, 480, 70},
    {0, 372, 15},   {397, 0, 54},   {640, 227, 33}, {371, 480, 36}, {0, 131, 50},   {140, 0, 19},
    {640, 468, 68}, {627, 480, 1},  {115, 0, 70},   {0, 108, 15},   {395, 480, 54}, {490, 200, 32},
};

int RingCount() { return 12 * (Game->GameSystem->GetLevel() + 1); }

}  // namespace

// The main body.

CBossShpMain::CBossShpMain(float x, float y, int32_t phaseId)
    : CBossSheep(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  GroupCount = 0;
  // Far off the play area and of no size: only the bodies are hit.
  SetHitRect(50000, 0, 0, 0);
}

template <class Body0>
void CBossShpMain::MakeBodies() {
  HitPoints = MaxLife = SharedLife;
  Copies[1] = TaskHandle<CBossSheepCopy>(new CBoss5201(X, Y));
  Copies[2] = TaskHandle<CBossSheepCopy>(new CBoss5202(X, Y));
  Copies[3] = TaskHandle<CBossSheepCopy>(new CBoss5203(X, Y));
  Copies[4] = TaskHandle<CBossSheepCopy>(new Body0(X, Y));
}

// The bodies hand over their damage in their own Move, so what they took last frame arrives here; the
// main body stands where the last body present stands, body 0.
bool CBossShpMain::Move() {
  if (!Alive) return false;
  int32_t damage = 0;
  for (const TaskHandle<CBossSheepCopy>& copy : Copies) {
    if (CBossSheepCopy* body = copy.Get()) {
      damage += body->TakeDamage();
      X = body->X;
      Y = body->Y;
    }
  }
  HitPoints -= damage;
  if (HitPoints < 1) {
    for (const TaskHandle<CBossSheepCopy>& copy : Copies) {
      if (CBossSheepCopy* body = copy.Get()) body->Kill();
    }
  }
  CBossSheep::Move();
  return true;
}

CBoss520::CBoss520(float x, float y, int32_t phaseId) : CBossShpMain(x, y, phaseId) { MakeBodies<CBoss5204>(); }

CBoss521::CBoss521(float x, float y, int32_t phaseId) : CBossShpMain(x, y, phaseId) { MakeBodies<CBoss5301>(); }

// The bodies.

CBossSheepCopy::CBossSheepCopy(int32_t copyIndex, float x, float y) : CSheepBody(x, y) {
  CopyIndex = copyIndex;
  CrashKind = BodyCrashKinds[copyIndex];
  HitPoints = MaxLife = BodyLife;
  SetHitRect(-20, -20, 50, 55);
  DiesWithBoss = 0;
  GroupCount = 1;
}

CBossSheepCopy::~CBossSheepCopy() { new CBossCrash(CrashKind, X, Y, CrashFrames); }

bool CBossSheepCopy::Move() {
  CGameSystem& system = *Game->GameSystem;
  StepTicks = Game->TimeControler->GetSpeed();
  Ticks += StepTicks;
  X = std::clamp(X, -200.0f, 770.0f);
  Y = std::clamp(Y, -200.0f, 580.0f);
  // No life test: the shared life is the main body's.
  if (!system.HasTime()) Kill();
  PhaseClock += StepTicks;
  const bool title = system.InBossTitle();
  if (title) {
    StepTicks = 0;
    DoWait();
  } else {
    ActionClock += StepTicks;
    if (ActionCount < 1) {
      CurrentGroup += 1;
      if (CurrentGroup >= GroupCount) CurrentGroup = 0;
      for (int i = 0; i < PatternCount; ++i) {
        const PATTERN_DATA& p = Patterns[i];
        if (p.Group == CurrentGroup) PushAction(p.X, p.Y, p.Frames, p.Kind);
      }
    } else {
      RunChain({0, 1, 2, 3, 4, 5, 6, 7, 8});
    }
  }
  // Damage taken in the title is refilled before the hand-over, so it never reaches the shared life.
  if (title) HitPoints = MaxLife;
  HandOverDamage();
  CheckActionChange();
  return Alive != 0;
}

bool CBossSheepCopy::StepThenAttack() {
  if (!Alive) return false;
  CBossSheepCopy::Move();
  Attack();
  return true;
}

CBossSheepStops::CBossSheepStops(int32_t copyIndex, float x, float y, const STOP (&stops)[6])
    : CBossSheepCopy(copyIndex, x, y) {
  for (const STOP& stop : stops) {
    AddMove(0, stop.X, stop.Y, 60);
    AddWait(0, 120);
  }
  AddMove(0, 490, 240, 60);
}

// A ring on the frame a wait becomes the current entry: when a move to a stop ends.
void CBossSheepStops::Attack() {
  const uint8_t kind = CurrentKind();
  if (kind == ActWait && PrevKind != ActWait) Ring();
  PrevKind = kind;
}

CBoss5201::CBoss5201(float x, float y) : CBossSheepStops(1, x, y, Stops5201) {}

// Aimed at the ship.
void CBoss5201::Ring() {
  const int count = RingCount();
  const float b = CBrakel::AngleTo(X, Y, Game->GetShipX(), Game->GetShipY());
  for (int i = 0; i < count; ++i) new CDirBulletNew(139, X, Y, b + RingAngle(i, count), 5, 2, 60, 0);
}

CBoss5202::CBoss5202(float x, float y) : CBossSheepStops(2, x, y, Stops5202) {}

void CBoss5202::Ring() {
  const int count = RingCount();
  for (int i = 0; i < count; ++i) new CDirBulletReflectNew(168, X, Y, RingAngle(i, count), 5, 2, 60, 0);
}

CBoss5203::CBoss5203(float x, float y) : CBossSheepStops(3, x, y, Stops5203) {}

void CBoss5203::Ring() {
  const int count = RingCount();
  for (int i = 0; i < count; ++i) new CDirBulletNew(161, X, Y, RingAngle(i, count), 5, 2, 60, 0);
}

// A dash of 25 pixels over 904 ticks.
CBoss5204::CBoss5204(float x, float y) : CBossSheepCopy(0, x, y) {
  AddMove(0, 490, 200, 60);
  AddPose(0, 490, 200, 60);
  AddDashStart(0, 490, 200, 56);
  AddDash(0, 490, 220, 904);
  AddDashEnd(0, 490, 220, 60);
}

// The other bodies' rings are turned aside at their own speed.
void CBoss5204::Attack() {
  const uint8_t kind = CurrentKind();
  if (kind == ActDash) SheepDeflect(*this, 160, 1);
  PrevKind = kind;
}

CBoss5301::CBoss5301(float x, float y) : CBossSheepCopy(0, x, y) {
  AddMove(0, 490, 200, 60);
  AddPose(0, 490, 200, 60);
  AddDashStart(0, 490, 200, 56);
  for (const SHEEP_ROUTE_POINT& p : EdgeRoute5301) AddDash(0, p.X, p.Y, p.Frames);
  AddDashEnd(0, 490, 200, 60);
}

void CBoss5301::Attack() {
  const uint8_t kind = CurrentKind();
  if (kind == ActDash) SheepDeflect(*this, 24, 3);
  PrevKind = kind;
}
