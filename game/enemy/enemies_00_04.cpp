/*
 * Five small enemy kinds built on CSmallEnemy. Each constructor sets the type, drawing offset, hit
 * rectangle and hit points, marks some types as Carrier, and copies the hit points into MaxLife.
 * Each Move returns false once the enemy is not Alive. Otherwise it advances its own Timer slots,
 * fires volleys when they pass thresholds, sets AnimFrame and hands the rest to CSmallEnemy::Move.
 * Volley sizes grow with VolleyCount, and the bullet directions passed to Shoot and Fan are
 * fractions of a turn.
 */
#include "game/enemy/enemies_00_04.h"

#include <cmath>
#include <cstdlib>

#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_straight.h"

namespace {

// Converts TurnAngle from turns to radians for cos and sin.
constexpr float TwoPi = 6.2831855f;

}  // namespace

// ---- CEnemy00 ----

CEnemy00::CEnemy00(int32_t type, float x, float y, float angle, float speed, float accelX, float accelY,
                   int32_t turnDelay, float turnAngle)
    : CSmallEnemy(x, y, angle, speed, accelX, accelY), TurnDelay(turnDelay), TurnAngle(turnAngle), Speed(speed) {
  EnemyType = type;
  SetDrawOffset(-51, -65);
  SetHitRect(-40, -11, 90, 35);
  HitPoints = type == 3 ? 300 : 20;
  if (type == 3) Carrier = 1;
  MaxLife = HitPoints;
}

bool CEnemy00::Move() {
  if (!Alive) return false;
  // Happens once, after Age passes TurnDelay: the velocity is replaced at the same speed. For
  // example, TurnAngle 0.25 gives (0, Speed).
  if (!Turned && Age > TurnDelay) {
    Turned = 1;
    VelX = Speed * std::cos(TurnAngle * TwoPi);
    VelY = Speed * std::sin(TurnAngle * TwoPi);
  }
  if (Age > TurnDelay && !Fired) {
    Fired = 1;
    const int32_t c = VolleyCount();
    const float aim = Aim();
    // Taken modulo 4, so types 4 to 7 repeat the patterns of types 0 to 3.
    switch (EnemyType % 4) {
      case 0:
        Volley(true, 208, c, aim);
        break;
      case 1:
        Volley(false, 211, c, aim);
        break;
      case 2:
        Spray(210, c, aim);
        break;
      case 3:
        Volley(true, 209, c, aim);
        Volley(false, 211, c, aim);
        Spray(213, c, aim);
        break;
      default:
        break;
    }
  }
  AnimFrame = CycleCell(Ticks, 4, 8) + 4 * EnemyType + 32;
  return CSmallEnemy::Move();
}

// c fans at growing speeds: leftward ones waiting 60 ticks, or aimed ones with a pair less.
void CEnemy00::Volley(bool leftward, int32_t type, int32_t c, float aim) const {
  for (int32_t i = 0; i < c; ++i) {
    // For c = 4 the step is 0.3, giving speeds 2, 2.3, 2.6 and 2.9. At c = 10 the step is 0 and
    // every fan moves at 2.
    const float s = 2 + float(i) * (0.5f - 0.05f * float(c));
    if (leftward) {
      Fan(0.5f, c, c, type, s, 60);
    } else {
      Fan(aim, c - 1, c, type, s, 0);
    }
  }
}

void CEnemy00::Spray(int32_t type, int32_t c, float aim) const {
  // Fires (c + 1)² bullets within 0.15 turn of the aim. Start and end speeds grow with j, and each
  // bullet's delay is 60 × r1, truncated.
  for (int32_t round = 0; round <= c; ++round) {
    for (int32_t j = 0; j <= c; ++j) {
      const float r1 = Game->Random();
      const float r2 = Game->Random();
      Shoot(type, aim - 0.15f + 0.3f * r2, 3 + 0.4f * float(j), 1 + 0.2f * float(j), 60, int32_t(60 * r1));
    }
  }
}

// ---- CEnemy01 ----

CEnemy01::CEnemy01(int32_t type, float x, float y, float angle, float speed, float accelX, float accelY)
    : CSmallEnemy(x, y, angle, speed, accelX, accelY) {
  EnemyType = type;
  SetDrawOffset(-50, -62);
  SetHitRect(-24, -11, 50, 26);
  // Type 3 has 250, type 7 has 150, types 4 to 6 have 20, and the rest have 15.
  HitPoints = type == 3 ? 250 : type == 7 ? 150 : type >= 4 && type <= 6 ? 20 : 15;
  if (type == 3 || type == 7) Carrier = 1;
  MaxLife = HitPoints;
  // The period of the sweep.
  if (type == 7) Timer[2] = 300;
}

bool CEnemy01::Move() {
  if (!Alive) return false;
  const int32_t step = FrameStep();
  Timer[0] += step;
  if (Timer[0] > 120 && !Fired) {
    Fired = 1;
    Gate(step);
  }
  if (EnemyType == 4) {
    Timer[1] += step;
    Timer[2] += step;
    const int32_t c = VolleyCount();
    // For type 4, once Timer[1] passes 90, a triple fires each time Timer[2] passes 120 / c. For
    // example, c = 4 gives a triple about every 30 ticks.
    if (Timer[1] > 90 && Timer[2] > 120 / c) {
      Timer[2] = 0;
      const float aim = Aim();
      for (const float a : {aim - 0.125f, aim, aim + 0.125f}) Shoot(184, a, 1.5f, 4.5f, 240, 0);
    }
  } else if (EnemyType == 7) {
    Timer[4] += step;
    // Sweep runs every frame after 240 ticks. It uses Timer[2] as its period, which the type 4
    // branch above never touches for type 7.
    if (Timer[4] > 240) Sweep();
  }
  AnimFrame = CycleCell(Ticks, 4, 8) + 4 * (EnemyType % 4);
  return CSmallEnemy::Move();
}

void CEnemy01::Gate(int32_t step) {
  const int32_t c = VolleyCount();
  const float shipX = Game->GetShipX();
  const float shipY = Game->GetShipY();
  switch (EnemyType) {
    case 0:
      // Back part-way, so the volley repeats each time the clock passes 120 again.
      Timer[0] = int32_t(11.25f * float(c));
      Fired = 0;
      for (int32_t i = 0; i < c; ++i) new CHomingBullet(4, X, Y, shipX, shipY, 0, 0, float(c / 2 + 2), 0, 0);
      break;
    case 1:
    case 2: {
      const float aim = EnemyType == 2 ? Aim() : 0;
      const int32_t type = EnemyType == 2 ? 166 : 163;
      // c rings of 6c bullets each, with ring speeds 1.5, 2, 2.5 and so on. For example, c = 3
      // gives three rings of 18.
      const int32_t n = 6 * c;
      for (int32_t ring = 0; ring < c; ++ring) {
        const float v = 1 + 0.5f * float(ring + 1);
        for (int32_t i = 0; i < n; ++i) Shoot(type, aim + float(i) / float(n), v, v / 2, 120, 0);
      }
      break;
    }
    case 3:
      // Runs every frame from now on: a stream for its first 30 x c + 90 ticks.
      Fired = 0;
      Timer[1] += step;
      Timer[2] += step;
      if (Timer[1] < 30 * c + 90 && Timer[2] > 2) {
        Timer[2] = 0;
        new CHomingBullet(2, X, Y, shipX, shipY, 0, 0, float(c / 2 + 3), 0, 0);
      }
      break;
    default:
      break;
  }
}

// A spray that swings up and down: its spread grows over the period P and its side flips each period.
void CEnemy01::Sweep() {
  const int32_t n = 3 * VolleyCount();
  const int32_t period = Timer[2];
  Timer[0] += Step;
  Timer[1] += Step;
  Timer[3] += Step;
  // Fires when Timer[0] passes period / n. For example, c = 4 gives n = 12, so with a period of
  // 300 the spray fires once Timer[0] exceeds 25. Timer[0] is reset only after firing.
  if (period <= 0 || Timer[0] <= period / n) return;
  if (Timer[3] > period) Timer[3] = 0;
  float a = float(Timer[3]) * 0.6f / float(period);
  int32_t k = 2;
  // In even periods the spread is negated and the bullet type is 172; in odd periods it is 170.
  if ((Timer[1] / period) % 2 == 0) {
    a = -a;
    k = 4;
  }
  for (int32_t i = 0; i < n; ++i) {
    const float v = std::fabs(a) * 0.8f * float(i + 1) + 1.5f;
    Shoot(168 + k, a, v, v / 2, 60, 0);
  }
  Timer[0] = 0;
}

// ---- CEnemy02 ----

CEnemy02::CEnemy02(int32_t type, float x, float y, float angle, float speed, float accelX, float accelY)
    : CSmallEnemy(x, y, angle, speed, accelX, accelY) {
  EnemyType = type;
  SetDrawOffset(-59, -61);
  SetHitRect(-48, -15, 100, 40);
  HitPoints = type == 3 ? 300 : 30;
  if (type == 3) Carrier = 1;
  MaxLife = HitPoints;
}

bool CEnemy02::Move() {
  if (!Alive) return false;
  // Unlike the other kinds, there is no Fired flag: a volley fires each time the clock passes 60.
  Timer[0] += FrameStep();
  if (Timer[0] > 60) {
    Timer[0] = 0;
    Volley();
  }
  AnimFrame = CycleCell(Ticks, 6, 4) + 8 * (EnemyType % 4) + 64;
  return CSmallEnemy::Move();
}

void CEnemy02::Volley() const {
  const int32_t c = VolleyCount();
  const float s = 2 + 0.25f * float(c);
  // Types 5 to 7 match no case and fire nothing.
  switch (EnemyType % 8) {
    case 0:
      Fan(0.5f, c, c, 222, s, 0);
      break;
    case 1:
      Fan(Aim(), c - 1, c, 220, s, 0);
      break;
    case 2: {
      const float aim = Aim();
      for (int32_t j = 0; j <= c; ++j) {
        const float r = Game->Random();
        Shoot(216, aim - 0.15f + 0.3f * r, 3 + 0.4f * float(j), 1 + 0.2f * float(j), 60, 0);
      }
      break;
    }
    case 3:
      ThreePartVolley(c);
      break;
    case 4: {
      const float aim = Aim();
      // c + 2 rows of three bullets, each row faster than the one before.
      for (int32_t i = 0; i <= c + 1; ++i) {
        for (const float a : {aim - 0.125f, aim, aim + 0.125f}) {
          Shoot(170, a, 1 + 0.2f * float(i), 2.5f + 0.2f * float(i), 240, 0);
        }
      }
      break;
    }
    default:
      break;
  }
}

// ---- CEnemy03 ----

CEnemy03::CEnemy03(int32_t type, float x, float y, float angle, float speed, float accelX, float accelY)
    : CSmallEnemy(x, y, angle, speed, accelX, accelY) {
  EnemyType = type;
  SetDrawOffset(-51, -64);
  SetHitRect(-20, -22, 39, 35);
  HitPoints = type == 3 ? 250 : type == 7 ? 300 : 20;
  if (type == 3 || type == 7) Carrier = 1;
  MaxLife = HitPoints;
  // Set here so the first drawn frame already has a cell before Move runs.
  AnimFrame = Cell();
}

int32_t CEnemy03::Cell() const { return CycleCell(Ticks, 4, 8) + 4 * (EnemyType % 4) + 16; }

bool CEnemy03::Move() {
  if (!Alive) return false;
  Timer[0] += FrameStep();
  if (Timer[0] > 120 && !Fired) {
    Fired = 1;
    Volley();
  }
  AnimFrame = Cell();
  return CSmallEnemy::Move();
}

void CEnemy03::Volley() {
  const int32_t c = VolleyCount();
  const int32_t n = 8 * c;
  const float aim = Aim();
  // Spaces count bullets 1/count of a turn apart, starting at centre. For example, c = 2 gives 16
  // bullets a sixteenth of a turn apart.
  const auto ring = [this](int32_t count, int32_t type, float centre, float start, float end, int32_t delay) {
    for (int32_t i = 0; i < count; ++i) Shoot(type, centre + float(i) / float(count), start, end, 60, delay);
  };
  switch (EnemyType) {
    case 0:
      ring(n, 198, aim, 1, 1, 0);
      break;
    case 1:
      ring(n, 219, 0, 1, 1, 0);
      break;
    case 2:
      Spray(c + 1, 192, 3, aim);
      break;
    case 3:
      // Types 3 and 7 reset Timer[0] and Fired, so their volley repeats every time the clock
      // passes 120 again.
      Timer[0] = 0;
      Fired = 0;
      ring(n, 193, aim, 1, 1, 0);
      ring(n, 196, 0, 1, 1, 60);
      Spray(c + 1, 197, 3, aim);
      break;
    case 4:
      // These rings start fast at 6 and slow to 0.75.
      ring(n, 198, aim, 6, 0.75f, 1);
      break;
    case 5:
      ring(n, 219, 0, 6, 0.75f, 1);
      break;
    case 6:
      Spray(c + 1, 192, 5, aim);
      break;
    case 7: {
      Timer[0] = 0;
      Fired = 0;
      const int32_t m = 12 * c;
      ring(m, 193, aim, 1, 1, 0);
      ring(m, 196, 0, 1, 1, 60);
      Spray(c + 3, 197, 3, aim);
      break;
    }
    default:
      break;
  }
}

void CEnemy03::Spray(int32_t rounds, int32_t type, float startBase, float aim) const {
  for (int32_t round = 0; round < rounds; ++round) {
    for (int32_t j = 0; j < rounds; ++j) {
      const float r1 = Game->Random();
      const float r2 = Game->Random();
      // Each bullet's direction is the aim plus a value from Random. Start speeds grow from
      // startBase by 0.4 for each j.
      Shoot(type, aim + r2, startBase + 0.4f * float(j), 1 + 0.2f * float(j), 60, int32_t(60 * r1));
    }
  }
}

// ---- CEnemy04 ----

CEnemy04::CEnemy04(int32_t type, float x, float y, float angle, float speed, float accelX, float accelY)
    : CSmallEnemy(x, y, angle, speed, accelX, accelY) {
  EnemyType = type;
  SetDrawOffset(-59, -61);
  SetHitRect(-48, -15, 100, 40);
  HitPoints = type == 3 ? 200 : 20;
  if (type == 3) Carrier = 1;
  MaxLife = HitPoints;
}

bool CEnemy04::Move() {
  if (!Alive) return false;
  Timer[0] += FrameStep();
  if (Timer[0] > 90 && !Fired) {
    Fired = 1;
    const int32_t c = VolleyCount();
    // 2c + 3 bullets with speeds 0.8 + i × u. For example, c = 4 gives 11 bullets spaced 0.3
    // apart.
    const int32_t m = 2 * c + 3;
    const float u = 0.5f - 0.05f * float(c);
    const float aim = Aim();
    for (int32_t i = 0; i < m; ++i) {
      const float s = 0.8f + float(i) * u;
      // Types with remainder 3, such as the Carrier type 3, match no case and fire nothing here.
      switch (EnemyType % 4) {
        case 0:
          Shoot(169, aim, s, s, 0, 120);
          break;
        case 1:
          new CDirBulletReflectNew(172, X, Y, aim, s, s, 0, 120);
          break;
        case 2:
          new CDirBulletReflectAim(168, X, Y, aim, 0, 0.4f * float(i + 2), 0, 120);
          break;
        default:
          break;
      }
    }
  }
  AnimFrame = CycleCell(Ticks, 4, 8) + 4 * EnemyType + 48;
  return CSmallEnemy::Move();
}
