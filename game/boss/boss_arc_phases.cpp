// Arc's attack phases. The clocks are in game ticks and advance by the frame's step, which is 0 through
// the boss title, so nothing fires there. Divisions of two whole numbers truncate; the fractions of a turn
// (orbit, sweep, rings, the stream's sweep) are real.
#include <cstdint>

#include "game/boss/boss_arc.h"
#include "game/enemy/enemies_05_09.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_circ.h"
#include "game/objects/bullets_straight.h"
#include "game/player/myship.h"

namespace {

constexpr int WeaponSound = 18;  // "020.wav"

// Where the rings and spirals aim: the ship's whole pixel.
float ShipPixelX() { return float(Game->GetShipIntX()); }
float ShipPixelY() { return float(Game->GetShipIntY()); }

// The fans of CBoss102 and CBoss108: AttackTimer[0] is the cycle (200 ticks quiet, volleys until 1000),
// [1] the shot clock, [2] the sweep index 0 to 18. The volley gets the first and the second sweep angle.
template <class Volley>
void SweepFans(CBoss& boss, int32_t& sweepDir, int32_t interval, Volley volley) {
  int32_t* t = boss.AttackTimer;
  t[0] += boss.StepTicks;
  if (t[0] > 200) {
    t[1] += boss.StepTicks;
    if (t[1] > interval) {
      const float sweep = float(t[2]) / 18 * 0.25f;
      volley(sweep + 0.875f, 1.125f - sweep);
      t[1] = 0;
      t[2] += sweepDir;
      if (t[2] == 0 || t[2] == 18) sweepDir = -sweepDir;
    }
  }
  if (t[0] > 1000) {
    t[0] = t[1] = t[2] = 0;
    sweepDir = 1;
  }
}

}  // namespace

// Twin ring emitters.

CBoss101::CBoss101(float x, float y, int32_t phaseId) : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1500;
  GroupCount = 3;
  AddWait(0, 400);
  AddMove(0, 400, 100, 120);
  AddWait(1, 400);
  AddMove(1, 500, 300, 120);
  AddWait(2, 400);
  AddMove(2, 300, 400, 120);
}

void CBoss101::Attack() {
  if (CurrentKind() != ActWait) return;
  Orbit += StepTicks;
  AttackTimer[1] += StepTicks;
  if (Orbit > 400) Orbit = 0;
  const int r = CurrentLevel() + 1;
  if (AttackTimer[1] <= 100 / r) return;
  AttackTimer[1] = 0;
  const D3DXVECTOR2 u = CBullet::Unit(float(Orbit) / 400);
  const float sx = ShipPixelX();
  const float sy = ShipPixelY();
  new CCircBullet(0, 9, X + 150 * u.x, Y + 150 * u.y, sx, sy, 0, 0.5f, 0, 10 * r);
  new CCircBullet(0, 11, X - 150 * u.x, Y - 150 * u.y, sx, sy, 0, 0.5f, 0, 10 * r);
}

// Sweeping fans.

CBoss102::CBoss102(float x, float y, int32_t phaseId) : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1100;
  GroupCount = 1;
  AddMove(0, 400, 200, 120);
  AddWait(0, 1800);
}

void CBoss102::Attack() {
  static constexpr int32_t Rates[5] = {1, 2, 5, 8, 12};
  const int level = CurrentLevel();
  // The type is the sweep's sense as the volley leaves.
  SweepFans(*this, SweepDir, 10 / Rates[level], [this, level](float a, float) {
    const int32_t type = SweepDir == 1 ? 16 : 18;
    new CDirBulletReflectAim(type, X, Y, a, 0, float(level + 1), 0, 0);
    new CDirBullet(type, X, Y, a + 0.5f, float(level + 2), 0.01f, 0);
  });
}

CBoss108::CBoss108(float x, float y, int32_t phaseId) : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1400;
  GroupCount = 1;
  AddMove(0, 400, 250, 100);
}

void CBoss108::Attack() {
  static constexpr int32_t Rates[5] = {1, 2, 5, 9, 12};
  SweepFans(*this, SweepDir, 20 / Rates[CurrentLevel()], [this](float a, float b) {
    new CDirBulletReflectDir(18, X, Y, a, 0.5f, 1, 0.01f);
    new CDirBullet(19, X, Y, a + 0.5f, 1, 0.01f, 0);
    new CDirBulletReflectAim(20, X, Y, b, 0, 1, 0, 0);
    new CDirBullet(21, X, Y, b + 0.5f, 1, 0.01f, 0);
  });
}

// Reflecting rings.

CBoss103::CBoss103(float x, float y, int32_t phaseId) : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[5][2] = {{300, 50}, {300, 400}, {400, 225}, {500, 50}, {500, 400}};
  HitPoints = MaxLife = 1000;
  GroupCount = 5;
  for (uint8_t g = 0; g < 5; ++g) AddMove(g, Points[g][0], Points[g][1], 500);
}

void CBoss103::Attack() {
  const int r = CurrentLevel() + 1;
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] > 300 / r) {
    AttackTimer[0] = 0;
    new CCircBullet(1, 1, X, Y, ShipPixelX(), ShipPixelY(), 0, 0.2f * float(r), 0, 6 * r);
  }
  AttackTimer[1] += StepTicks;
  if (AttackTimer[1] > 400 / r) {
    AttackTimer[1] = 0;
    new CCircBullet(1, 25, X, Y, ShipPixelX(), ShipPixelY(), 0, 0.4f * float(r), 0, 10 * r);
  }
}

// Spiral emitters on the weapon pose.

CBoss104::CBoss104(float x, float y, int32_t phaseId) : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1100;
  GroupCount = 3;
  AddWait(0, 60);
  AddMove(0, 520, 200, 60);
  AddWeaponA(0, 60, 60);
  AddWait(1, 60);
  AddMove(1, 600, 300, 60);
  AddWeaponA(1, 60, 60);
  AddWait(2, 60);
  AddMove(2, 600, 400, 60);
  AddWeaponB(2, 60, 60);
}

// The volley leaves 26 ticks into the pose's firing.
void CBoss104::Attack() {
  if (!Firing) return;
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 25) return;
  Game->PlaySound(WeaponSound);
  const int level = CurrentLevel();
  const float r = float(level + 1);
  const float x = X - 56;
  const float y = Y - 5;
  const float sx = ShipPixelX();
  const float sy = ShipPixelY();
  new CSpiralBullet(1, 24, x, y, sx, sy, 0.75f, 0.5f / r, 0, 60, 2);
  if (level >= 1) new CSpiralBullet(1, 26, x, y, sx, sy, 0.75f, 0.5f, 0, 60, 2);
  if (level >= 2) new CSpiralBullet(1, 29, x, y, sx, sy, 0.75f, 0.25f * r, 0, 60, 2);
  if (level >= 3) new CSpiralBullet(1, 25, x, y, sx, sy, 0.75f, 0.3f * r, 0, 60, 2);
  AttackTimer[0] = 0;
  Firing = 0;
}

// A scatter that turns on the ship.

CBoss105::CBoss105(float x, float y, int32_t phaseId) : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1400;
  GroupCount = 1;
  AddWait(0, 1800);
}

// Each bullet turns when the cycle clock would reach 440, so a cycle's bullets turn together.
void CBoss105::Attack() {
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 200) return;
  AttackTimer[1] += StepTicks;
  if (AttackTimer[1] > 2) {
    AttackTimer[1] = 0;
    const int r = CurrentLevel() + 1;
    for (int i = 0; i < r; ++i) {
      // Draws from the last argument back: speed, angle, type.
      const float speed = Game->Random() * float(r) + 1;
      const float angle = Game->Random();
      const int32_t type = int32_t(Game->Random() * 6 + 16);
      new CDir2AimBullet(Game->GetShip(), type, 22, X, Y, angle, speed, 0, 440 - AttackTimer[0], 240);
    }
  }
  if (AttackTimer[0] > 440) AttackTimer[0] = 0;
}

// Star wall and gas.

CBoss106::CBoss106(float x, float y, int32_t phaseId) : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[6][2] = {{500, ShipWaypoint}, {560, 50}, {570, 400},
                                         {580, 225},          {590, 50}, {600, 400}};
  HitPoints = MaxLife = 1400;
  GroupCount = 6;
  for (uint8_t g = 0; g < 6; ++g) {
    AddMove(g, Points[g][0], Points[g][1], 60);
    AddWeaponB(g, 120, 240);
    AddWait(g, 60);
  }
}

void CBoss106::Attack() {
  const int r = CurrentLevel() + 1;
  const float w = 0.07f * float(r);
  const uint8_t kind = CurrentKind();
  if (kind == ActWeaponB1) {
    AttackTimer[0] += StepTicks;
    if (AttackTimer[0] > 12 / r) {
      AttackTimer[0] = 0;
      // Draws from the last argument back: angle, height, type.
      const float angle = Game->Random() * w + 0.5f - w / 2;
      const float y = Game->Random() * 600;
      const int32_t type = int32_t(Game->Random() * 3 + 128);
      new CDirBulletNew(type, 810, y, angle, 1, 1.5f, 120, 0);
    }
  } else if (kind == ActWeaponB2) {
    if (LastKind != ActWeaponB2) Game->PlaySound(WeaponSound);
    AttackTimer[0] += StepTicks;
    if (AttackTimer[0] > 2) {
      AttackTimer[0] = 0;
      for (int i = 0; i < 10 * r; ++i) {
        // Draws from the last argument back: s (for the speeds), then the angle.
        const float s = Game->Random() * 3;
        const float angle = Game->Random() * w + 0.5f - w / 2;
        new CDirBulletGus(0, X - 90, Y, angle, s + 5, s + 8, 120, 120);
      }
    }
  }
  LastKind = kind;
}

// Alternating double spiral. AttackTimer[2] is the spiral index, [3] the spin.

CBoss107::CBoss107(float x, float y, int32_t phaseId) : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1400;
  GroupCount = 1;
  AddMove(0, 350, 250, 500);
  AttackTimer[3] = -1;
}

void CBoss107::Attack() {
  static constexpr int32_t RingSizes[5] = {1, 8, 12, 16, 20};
  // The clock takes the step twice a frame.
  AttackTimer[0] += StepTicks;
  AttackTimer[0] += StepTicks;
  const int level = CurrentLevel();
  if (AttackTimer[0] <= 9 - level) return;
  AttackTimer[0] = 0;
  const float s = float(AttackTimer[2]);
  if (AttackTimer[3] == 1) {
    new CDirBulletReflect(26, X, Y, s / 72, 1, 0);
    new CDirBulletReflect(26, X, Y, s / 72 + 0.5f, 1, 0);
  } else {
    // A little less than a whole turn per step: the spiral turns the other way.
    const float a = (1 - 1.0f / 72) * s;
    new CDirBulletReflect(28, X, Y, a, 1, 0);
    new CDirBulletReflect(28, X, Y, a + 0.5f, 1, 0);
  }
  AttackTimer[2] += 1;
  if (AttackTimer[2] <= 72) return;
  AttackTimer[2] = 0;
  AttackTimer[3] = -AttackTimer[3];
  if (level < 1) return;
  const int32_t n = RingSizes[level];
  const float v = 0.1f * float(n) + 2;
  const float a = CBrakel::AngleTo(X, Y, Game->GetShipX(), Game->GetShipY());
  for (int32_t i = 0; i < n; ++i) {
    new CDirBulletNew(33 + AttackTimer[3], X, Y, a + float(i) / float(n), v, v / 3, 120, 120);
  }
}

// Lock-on homing. A third group is registered but queued only on a draw of exactly 1.

CBoss109::CBoss109(float x, float y, int32_t phaseId) : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1400;
  GroupCount = 2;
  uint8_t g = 0;
  for (const float gx : {400.0f, 500.0f, 550.0f}) {
    AddMove(g, gx, ShipWaypoint, 120);
    AddWeaponB(g, 120, 120);
    g += 1;
  }
}

void CBoss109::Attack() {
  if (!Firing) return;
  Firing = 0;
  const int r = CurrentLevel() + 1;
  for (int i = 0; i < r; ++i) {
    Game->PlaySound(WeaponSound);
    new CLockonHomingGroup(4, X - 90, Y);
  }
}

// Three-layer burst.

CBoss110::CBoss110(float x, float y, int32_t phaseId) : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[5][2] = {{560, 50}, {570, 400}, {580, 225}, {590, 50}, {600, 400}};
  HitPoints = MaxLife = 1400;
  GroupCount = 6;
  AddMove(0, 500, ShipWaypoint, 120);
  AddWeaponB(0, 120, 120);
  for (uint8_t g = 1; g < 6; ++g) {
    AddMove(g, Points[g - 1][0], Points[g - 1][1], 200);
    AddWeaponB(g, 120, 120);
  }
}

void CBoss110::Attack() {
  static constexpr int32_t Sizes[5] = {1, 3, 4, 7, 10};
  if (!Firing) return;
  Firing = 0;
  const int32_t m = Sizes[CurrentLevel()];
  Game->PlaySound(WeaponSound);
  const float x = X - 90;
  // Each bullet draws from its last argument back: speed, then angle over `spread` turns from `from`.
  const auto layer = [this, x](int32_t count, int32_t typeBase, float spread, float from) {
    for (int32_t i = 0; i < count; ++i) {
      const float speed = Game->Random() * 3 + 1;
      const float angle = Game->Random() * spread + from;
      new CDirBullet(typeBase + i % 6, x, Y, angle, speed, 0, 0);
    }
  };
  layer(9 * m, 32, 0.5f, 0.25f);
  layer(16 * m, 0, 0.5f, 0.25f);
  layer(25 * m, 24, 1, 0);
  AttackTimer[0] = 0;
}

// Curling carrier rings. AttackTimer[0] is the ring clock, [1] counts the rings of a run.

CBoss111::CBoss111(float x, float y, int32_t phaseId)
    : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus), Rate(CurrentLevel() + 1), Level(CurrentLevel()) {
  static constexpr float Points[5][2] = {{360, 250}, {470, 350}, {380, 275}, {490, 325}, {400, 300}};
  HitPoints = MaxLife = 1400;
  GroupCount = 5;
  for (uint8_t g = 0; g < 5; ++g) AddMove(g, Points[g][0], Points[g][1], 200);
  // Due at once: the first ring leaves in the frame the phase is made.
  AttackTimer[0] = 300 / Rate;
}

// Each carrier curls half a turn in a hundred copies, and the last fires its bullet with what is left
// of the release countdown as its delay: after a hundred turns nothing is, whatever the record says.
void CBoss111::Attack() {
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] <= 300 / Rate) return;
  AttackTimer[0] = 0;
  AttackTimer[1] += 1;
  if (AttackTimer[1] > 2 * Rate) {
    AttackTimer[0] = -300;
    AttackTimer[1] = 0;
  }
  const bool aimed = AttackTimer[1] % 2 == 0;
  BULLET_SPEC spec{};
  spec.BulletClass = aimed ? 5 : 2;
  spec.Type = 22;
  spec.Delay = 60;
  spec.Speed = 1;
  spec.Accel = 0.001f;
  for (int i = 0; i < 36; ++i) {
    const float a = float(i) / 36;
    if (aimed) {
      new CChangeDirGroup(22, X, Y, a, 1, 0, -0.005f, 2, 100, 0, 160, spec);
    } else {
      spec.Angle = a + 0.5f;
      new CChangeDirGroup(22, X, Y, a, 1, 0, 0.005f, 2, 100, 0, 0, spec);
    }
  }
}

// Sweeping stream with rings. AttackTimer[0] holds the stream back, [2] sweeps it, [1] times the rings.

CBoss112::CBoss112(float x, float y, int32_t phaseId)
    : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus), Rate(CurrentLevel() + 1), Level(CurrentLevel()) {
  static constexpr float Points[5][2] = {{360, 250}, {470, 350}, {380, 275}, {490, 325}, {400, 300}};
  HitPoints = MaxLife = 1400;
  GroupCount = 5;
  for (uint8_t g = 0; g < 5; ++g) {
    AddMove(g, Points[g][0], Points[g][1], 60);
    AddWait(g, 240);
  }
  AttackTimer[0] = 300 / Rate;
  AttackTimer[1] = 20;
}

void CBoss112::Attack() {
  if (CurrentKind() != ActWait) {
    // The stream starts as soon as a wait begins.
    AttackTimer[0] = 300;
    AttackTimer[1] = 0;
    AttackTimer[2] = 0;
    return;
  }
  AttackTimer[0] += StepTicks;
  if (AttackTimer[0] > 300 / Rate) {
    AttackTimer[2] += StepTicks;
    // Up for 120 ticks, then through the left to down over 180.
    const float a = AttackTimer[2] <= 120 ? 0.75f : 0.75f - float(AttackTimer[2] - 120) / 180 * 0.5f;
    for (int i = 0; i < 2; ++i) {
      const float spread = Game->Random() * 0.1f - 0.05f;
      new CDirBullet(67, X, Y, a + spread, 3, 0, 0);
    }
    if (AttackTimer[2] > 300) {
      AttackTimer[0] = 0;
      AttackTimer[2] = 0;
    }
  }
  AttackTimer[1] += StepTicks;
  if (AttackTimer[1] > 100) {
    AttackTimer[1] = 0;
    for (int32_t i = 0; i < Rate - 1; ++i) {
      const int32_t count = 12 * (i + 1);
      for (int32_t j = 0; j < count; ++j) {
        new CDirBulletNew(54, X, Y, float(j) / float(count), 0.5f * float(i) + 1, 0.5f * float(i) + 0.5f, 120, 0);
      }
    }
  }
}

// Rings and a bullet picture.

CBoss113::CBoss113(float x, float y, int32_t phaseId) : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  HitPoints = MaxLife = 1800;
  GroupCount = 4;
  uint8_t g = 0;
  for (const float gy : {240.0f, 180.0f, 280.0f, ShipWaypoint}) {
    AddMove(g, 600, gy, 30);
    AddWeaponB(g, 120, 120);
    AddWait(g, 400);
    g += 1;
  }
}

void CBoss113::Attack() {
  if (!Firing) return;
  Firing = 0;
  Game->PlaySound(WeaponSound);
  const int level = CurrentLevel();
  for (int i = 0; i < level; ++i) {
    for (int j = 0; j < 36; ++j) {
      new CDirBulletNew(2, X, Y, float(j) / 36, float(i + 1), 0.5f * float(i) + 1, 120, 0);
    }
  }
  // The group does not read its record.
  BULLET_SPEC spec{};
  spec.BulletClass = 5;
  spec.Speed = 2;
  spec.Accel = 0.005f;
  new CDrawGroup(X, Y, 100, 3.5f, 0, spec);
}

// Turret waves. AttackTimer[0] spaces the turrets, [1] and [3] time the wave, [2] is its length W and [4]
// counts its turrets. A turret placed t ticks into the wave stays open 120 - t ticks, so a wave fires
// together about 150 ticks after it began.

CBoss114::CBoss114(float x, float y, int32_t phaseId) : CBossArc(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
  static constexpr float Points[6][2] = {{440, ShipWaypoint}, {440, 240}, {440, ShipWaypoint},
                                         {400, 240},          {400, 180}, {440, 400}};
  HitPoints = MaxLife = 1500;
  GroupCount = 6;
  AttackTimer[2] = 120;
  for (uint8_t g = 0; g < 6; ++g) {
    AddMove(g, Points[g][0], Points[g][1], 120);
    AddWait(g, AttackTimer[2]);
  }
}

// Runs before the family Move: the step, the kind and the position are the previous frame's.
void CBoss114::Attack() {
  static constexpr int32_t Turrets[5] = {6, 8, 12, 24, 36};
  const int32_t n = Turrets[CurrentLevel()];
  const int32_t w = AttackTimer[2];
  if (CurrentKind() == ActWait) {
    if (CBossArc::LastKind != ActWait) {
      AttackTimer[0] = AttackTimer[1] = AttackTimer[3] = AttackTimer[4] = 0;
      Wave += 1;
    }
    AttackTimer[0] += StepTicks;
    AttackTimer[1] += StepTicks;
    AttackTimer[3] += StepTicks;
    if (AttackTimer[0] > w / n) {
      if (AttackTimer[3] > w) AttackTimer[3] = 0;
      const float e = float(AttackTimer[3]) / float(w);
      const float k = float(AttackTimer[1]) / float(w);
      const int32_t open = int32_t((1 - k) * 120);
      if (Wave % 2 == 1) {
        // A ring round her, each turret facing in and firing outward.
        const D3DXVECTOR2 u = CBullet::Unit(e);
        new CEnemy09(1, X + 100 * u.x, Y + 100 * u.y, e + 0.5f, open);
      } else {
        // Pairs spreading up and down to her right, firing left; one draw per turret, in order.
        const float belowX = X + 150 + Game->Random() * 50;
        new CEnemy09(1, belowX, Y + 400 * k, 0, open);
        const float aboveX = X + 150 + Game->Random() * 50;
        new CEnemy09(1, aboveX, Y - 400 * k, 0, open);
      }
      AttackTimer[4] += 1;
      AttackTimer[0] = 0;
    }
  }
  CBossArc::LastKind = CurrentKind();
}
