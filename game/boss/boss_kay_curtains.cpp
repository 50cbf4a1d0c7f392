#include <cmath>

#include "game/boss/boss_kay.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_straight.h"

namespace {

constexpr float TwoPi = CBullet::TwoPi;
constexpr float Ship = CBoss::ShipWaypoint;
constexpr float AimedMoves[6][3] = {{470, Ship, 60}, {600, 240, 60}, {490, Ship, 60},
                                    {400, 240, 60},  {400, 50, 60},  {400, 430, 60}};

// Whether the next bullet finds a slot: the draws made only for a bullet that is made ask first.
bool BulletRoom() { return Game->BulletList->GetNumFreeTask() > 0; }

// Lines of 100 bullets from 40 pixels right of the boss, h above and below it, leaving one after another
// over 240 ticks so that each line sweeps from straight up or down to straight left (and, four-way, to
// straight right too); with each pair of lines a bullet sprays leftward from the boss. The draws come in
// the order written, the angle's only for a bullet that is made.
void Curtain(float x, float y, float h, bool fourWay) {
  for (int i = 0; i < 100; ++i) {
    // Hundredths of the sweep: whole numbers would leave every line straight up or down.
    const float u = float(i) / 100;
    const int32_t delay = int32_t(240 * u);
    new CDirBulletNew(171, x + 40, y + h, 0.25f + 0.25f * u, 6.0f, 6.0f, 0, delay);
    new CDirBulletNew(171, x + 40, y - h, -0.25f - 0.25f * u, 6.0f, 6.0f, 0, delay);
    if (fourWay) {
      new CDirBulletNew(171, x + 40, y + h, 0.25f - 0.25f * u, 6.0f, 6.0f, 0, delay);
      new CDirBulletNew(171, x + 40, y - h, 0.25f * u - 0.25f, 6.0f, 6.0f, 0, delay);
    }
    const float r = 3 * Game->Random();
    if (!BulletRoom()) continue;
    const float angle = 0.25f + 0.5f * Game->Random();
    new CDirBulletNew(142, x, y, angle, 3 + r, 0.5f + r / 2, 60, int32_t(60 * u));
  }
}

// 30 short-lived sparks 60 pixels around the boss, flying outward; the life and speed are drawn, in that
// order, only for a spark that is made.
void Sparkle(float x, float y) {
  for (int i = 0; i < 30; ++i) {
    const float r = Game->Random();
    if (!BulletRoom()) continue;
    const int32_t life = int32_t(20 + 20 * Game->Random());
    const float speed = 1 + Game->Random();
    new CSpriteBullet(3, x + 60 * std::cos(TwoPi * r), y + 60 * std::sin(TwoPi * r), r, speed, life);
  }
}

}  // namespace

// Splitting reflectors.

CBoss008::CBoss008(float x, float y, int32_t phaseId)
    : CBossKayWaiting(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = Life;
  GroupCount = 6;
  AddMovesAndWaits(AimedMoves, 360);
  AttackTimer[2] = 360;
}

void CBoss008::Attack() {
  static constexpr int32_t Counts[5] = {5, 7, 11, 15, 20};
  const int32_t step = StepTicks;
  AttackTimer[0] += step;
  if (CurrentKind() == ActWait) {
    if (WaitStart()) AttackTimer[0] = 0;
    AttackTimer[0] += step;
    if (AttackTimer[0] > AttackTimer[2]) {
      const int32_t c = Counts[CurrentLevel()];
      const int32_t m = c / 2;
      const float aim = Aim();
      for (int32_t k = 0; k < c; ++k) {
        const float v = 1.5f + 0.6f * float(k + 1);
        new CDirBulletReflectDivisionNew(155, 155, X, Y, aim, v, v / 2, 60, 120);
        for (int32_t i = 0; i < m; ++i) {
          const float d = 0.4f * float(i) / float(m);
          new CDirBulletReflectDivisionNew(155, 158, X, Y, aim + d, v, v / 2, 60, 120);
          new CDirBulletReflectDivisionNew(155, 152, X, Y, aim - d, v, v / 2, 60, 120);
        }
      }
      AttackTimer[0] = 0;
    }
  }
  PrevKind = CurrentKind();
}

// The corridors.

CBoss009::CBoss009(float x, float y, int32_t phaseId)
    : CBossKayWaiting(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1200;
  // Four groups for the draw, entries in the first only: the other draws leave the queue empty a frame.
  GroupCount = 4;
  AddMove(0, 600, 240, 60);
  AddWait(0, 240);
  AddMove(0, 600, 240, 60);
  AddMove(0, 600, 50, 300);
  AddMove(0, 600, 430, 600);
  AddMove(0, 600, 240, 300);
}

void CBoss009::Attack() {
  AttackTimer[0] += StepTicks;
  const float h = float(HalfWidth());
  if (WaitStart()) {
    AttackTimer[1] = 1;
    Curtain(X, Y, h, false);
  }
  if (CurrentKind() == ActMove && AttackTimer[1] > 0 && AttackTimer[0] > 2) {
    AttackTimer[0] = 0;
    new CDirBulletNew(171, X + 40, Y + h, 0.5f, 6.0f, 6.0f, 0, 0);
    new CDirBulletNew(171, X + 40, Y - h, 0.5f, 6.0f, 6.0f, 0, 0);
    Sparkle(X, Y);
  }
  PrevKind = CurrentKind();
}

CBoss014::CBoss014(float x, float y, int32_t phaseId)
    : CBossKayWaiting(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = Life;
  GroupCount = 4;
  AddMove(0, 400, 240, 60);
  AddWait(0, 240);
  AddWait(0, 1200);
  AttackTimer[3] = 1200;
}

void CBoss014::Attack() {
  const int32_t step = StepTicks;
  AttackTimer[0] += step;
  const float h = float(HalfWidth());
  if (WaitStart()) {
    AttackTimer[0] = AttackTimer[1] = AttackTimer[2] = 0;
    Curtain(X, Y, h, true);
  } else if (CurrentKind() == ActWait) {
    AttackTimer[1] += step;
    if (AttackTimer[1] > 240) {
      AttackTimer[2] += step;
      if (AttackTimer[0] > 2) {
        AttackTimer[0] = 0;
        // A share of the turning period: whole turns would never turn the lanes.
        const float w = float(AttackTimer[2]) / float(AttackTimer[3]);
        const float a = TwoPi * (w + 0.25f);
        const float dx = h * std::cos(a);
        const float dy = h * std::sin(a);
        new CDirBulletNew(171, X + dx, Y + dy, w + 0.5f, 6.0f, 6.0f, 0, 0);
        new CDirBulletNew(171, X - dx, Y - dy, w + 0.5f, 6.0f, 6.0f, 0, 0);
        new CDirBulletNew(171, X + dx, Y + dy, w, 6.0f, 6.0f, 0, 0);
        new CDirBulletNew(171, X - dx, Y - dy, w, 6.0f, 6.0f, 0, 0);
        Sparkle(X, Y);
      }
    }
  }
  PrevKind = CurrentKind();
}

// The streaks.

CBoss012::CBoss012(float x, float y, int32_t phaseId) : CBossKay(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = Life;
  GroupCount = 6;
  AddMovesAndWaits(AimedMoves, 180);
}

void CBoss012::Attack() {
  const int n = LevelCount();
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 60 / n) return;
  AttackTimer[0] = 0;
  const float y = 600 * Game->Random();
  new CHomingBullet(1, 700, y, -100, y, 0, 0, float(n + 6), 0, 0);
}

CBoss013::CBoss013(float x, float y, int32_t phaseId) : CBossKay(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Moves[6][3] = {{470, Ship, 60}, {600, 340, 60}, {490, Ship, 60},
                                        {400, 380, 60},  {400, 320, 60}, {400, 430, 60}};
  HitPoints = MaxLife = Life;
  GroupCount = 6;
  AddMovesAndWaits(Moves, 180);
  // Half a period ahead of the first stream.
  AttackTimer[1] = 60 / LevelCount();
}

void CBoss013::Attack() {
  const int n = LevelCount();
  const int32_t d = 120 / n;
  AttackTimer[0] += StepTicks;
  AttackTimer[1] += StepTicks;
  if (AttackTimer[0] > d) {
    AttackTimer[0] = 0;
    const float g = 100 + 900 * Game->Random();
    new CHomingBullet(2, g, -100, g - 600, 580, 0, 0, float(n + 4), 0, 0);
  }
  if (AttackTimer[1] > d) {
    AttackTimer[1] = 0;
    const float g = 100 + 700 * Game->Random();
    new CHomingBullet(4, g, -100, g - 600, 580, 0, 0, float(n + 4), 0, 0);
  }
}

// The rings.

namespace {

constexpr float RingMoves[6][3] = {{520, Ship, 120}, {600, 240, 120}, {490, Ship, 120},
                                   {500, 240, 120},  {490, 150, 120}, {600, 330, 120}};

// K bullets stacked on each of the J points of a ring of radius R around (x, y), copy k flying at
// aim + k / K: the stacks split and K copies of the ring drift apart, the first toward the ship.
template <class T>
void Rings(float x, float y, float aim, float radius, int32_t copies, int32_t points, int32_t type) {
  for (int32_t k = 0; k < copies; ++k) {
    // Shares of a turn: whole numbers would stack every copy and every point on one.
    const float angle = aim + float(k) / float(copies);
    for (int32_t i = 0; i < points; ++i) {
      const float t = TwoPi * float(i) / float(points);
      new T(type, x + radius * std::cos(t), y + radius * std::sin(t), angle, 0.0f, 2.0f, 360, 120);
    }
  }
}

}  // namespace

CBoss015::CBoss015(float x, float y, int32_t phaseId)
    : CBossKayWaiting(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = Life;
  GroupCount = 6;
  AddMovesAndWaits(RingMoves, 120);
}

void CBoss015::Attack() {
  if (WaitStart()) Burst();
  PrevKind = CurrentKind();
}

void CBoss015::Burst() {
  static constexpr int32_t Shades[4] = {6, 3, 0, 3};
  AttackTimer[1] += 1;
  if (AttackTimer[1] > 3) AttackTimer[1] = 0;
  const int n = LevelCount();
  Rings<CDirBulletNew>(X, Y, Aim(), float(80 + 7 * n), 2 * n + 4, 16 * n, 168 + Shades[AttackTimer[1]]);
}

CBoss016::CBoss016(float x, float y, int32_t phaseId)
    : CBossKayWaiting(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Moves[6][3] = {{520, Ship, 120}, {600, 240, 120}, {490, Ship, 120},
                                        {500, 240, 120},  {450, 150, 120}, {600, 330, 120}};
  HitPoints = MaxLife = Life;
  GroupCount = 6;
  AddMovesAndWaits(Moves, 120);
}

void CBoss016::Attack() {
  if (WaitStart()) Burst();
  PrevKind = CurrentKind();
}

void CBoss016::Burst() {
  const int n = LevelCount();
  Rings<CDirBulletReflectNew>(X, Y, Aim(), float(80 + 10 * n), n + 2, 16 * n, 171);
}
