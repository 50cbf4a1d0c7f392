/*
 * Builds and runs the spawner groups. The constructors set the group's motion and Margin 64, and
 * the groups that draw nothing also get a hit box that hits nothing. Each Move runs the base Move
 * first and stops at once when that returns false. Carriers move by MoveDirect, using the Step the
 * base Move stored, and fire copies of their record through CreateBullet, placed at the carrier
 * and aimed at the ship by AtShip. The picture groups look up a data map with PictureOf and make
 * one bullet with new per pixel that is not the key colour; new makes nothing when BulletList is
 * full. CReflectGroup and CChangeDirGroup go on by making a successor and returning false, so a
 * chain of carriers acts as one path.
 */
#include "game/objects/bulletgroup.h"

#include <algorithm>
#include <cmath>

#include "game/core/bitmapdata.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_straight.h"

namespace {

// Played once by CLaunchMineGroup, just before its burst is made.
constexpr int MineSound = 36;  // "119.wav"

// The box of the groups that draw nothing: none.
void NoBody(CBullet& group) { group.SetHitRect(-100, -100, 0, 0); }

// By the step the base Move has just stored, then the acceleration once a frame.
void MoveDirect(CBullet& b) {
  // Example: at Step 2 with Velocity.x 3 the carrier moves 6 pixels in that frame, while
  // Velocity.x still gains Accel.x only once.
  b.X += static_cast<float>(b.Step) * b.Velocity.x;
  b.Y += static_cast<float>(b.Step) * b.Velocity.y;
  b.Velocity.x += b.Accel.x;
  b.Velocity.y += b.Accel.y;
}

// The record as a group fires it: from the group's position at the ship's position in whole pixels.
BULLET_SPEC AtShip(const BULLET_SPEC& spec, const CBullet& group) {
  // A copy, so the group's stored Spec keeps its own position and target for every later shot.
  BULLET_SPEC s = spec;
  s.X = group.X;
  s.Y = group.Y;
  // Only an aimed record (class 5) reads the target, so other classes fire their fixed Angle from
  // the group's position.
  s.TargetX = static_cast<float>(Game->GetShipIntX());
  s.TargetY = static_cast<float>(Game->GetShipIntY());
  return s;
}

// Velocity and acceleration of a carrier heading for a point turned by an offset; the direction in radians.
float AimCarrier(CBullet& b, float targetX, float targetY, float angleOffset, float speed, float accel) {
  // The atan2 result is in radians, and the offset is turned from turns into radians. Example: a
  // target straight to the right with offset 0.25 gives pi/2, which with y down is straight down,
  // so Velocity is (0, speed).
  const float direction = std::atan2(targetY - b.Y, targetX - b.X) + angleOffset * CBullet::TwoPi;
  const float c = std::cos(direction);
  const float s = std::sin(direction);
  b.Velocity = {speed * c, speed * s};
  // The acceleration points the same way as the velocity, so the carrier keeps a straight line; it
  // speeds up for a positive accel and slows down for a negative one.
  b.Accel = {accel * c, accel * s};
  return direction;
}

}  // namespace

const CBitmapData* PictureOf(int32_t slot) {
  // A negative slot or one past Data ends here with null, and every picture group then ends on
  // that Move.
  if (slot < 0 || slot >= static_cast<int32_t>(Game->Data.size())) return nullptr;
  return Game->Data[static_cast<size_t>(slot)].Map;
}

CTwistGroup::CTwistGroup(int32_t type, float x, float y, float, float, float, float, float, int32_t interval,
                         int32_t count, int32_t life)
    : CBullet(type, x, y), OriginX(x), OriginY(y), Interval(interval), Count(count), Phase(0), Life(life) {
  // The five unnamed floats are taken and dropped; only the position, interval, count and life are
  // kept.
  Kind = KindGroup;
  Margin = 64;
  // With Draw empty as well, the group is neither seen nor hit.
  NoBody(*this);
}

// Ages twice a frame, the base Move deciding both before and after.
bool CTwistGroup::Move() {
  // The base Move returns false for a bullet that is wiped, hit, killed or past its Margin, and
  // then nothing below runs.
  if (!CBullet::Move()) return false;
  Age += Step;
  // Kill alone does not return false here; the second base Move at the end is what ends a killed
  // group in this same frame.
  if (Age > Life) Kill();
  if (Age > Interval) {
    Age = 0;
    Phase += 1;
    // Phase runs through 0 to 10, so the eleventh roll-over brings it back to 0.
    if (Phase > 10) Phase = 0;
  }
  return CBullet::Move();
}

CReflectGroup::CReflectGroup(float x, float y, float targetX, float targetY, float angleOffset, float speed,
                             float accel, int32_t fireInterval, int32_t startWait, int32_t bounces,
                             int32_t respawnMode, BULLET_SPEC spec)
    : CBullet(spec.Type, x, y),
      Speed(speed),
      AngleOffset(angleOffset),
      AccelValue(accel),
      FireInterval(fireInterval),
      StartWait(startWait),
      Timer(0),
      Spec(spec),
      RespawnMode(respawnMode),
      Bounces(bounces) {
  Direction = AimCarrier(*this, targetX, targetY, angleOffset, speed, accel);
  Kind = KindGroup;
  Margin = 64;
}

CReflectGroup::CReflectGroup(float x, float y, float velocityX, float velocityY, float accelX, float accelY,
                             int32_t fireInterval, int32_t startWait, int32_t bounces, int32_t respawnMode,
                             BULLET_SPEC spec)
    : CBullet(spec.Type, x, y),
      FireInterval(fireInterval),
      StartWait(startWait),
      Timer(0),
      Spec(spec),
      RespawnMode(respawnMode),
      Bounces(bounces) {
  Velocity = {velocityX, velocityY};
  Accel = {accelX, accelY};
  Kind = KindGroup;
  Margin = 64;
}

bool CReflectGroup::Move() {
  if (!CBullet::Move()) return false;
  // Timer includes the wait, but Age, aged by the base Move, also grows during the wait. With
  // StartWait above FireInterval, the first shot therefore comes on the first Move after the wait.
  Timer += Step;
  if (Timer <= StartWait) return true;
  MoveDirect(*this);
  // The left wall stands at x 5.
  if (X >= 5 && X <= 800 && Y >= 0 && Y <= 600) {
    // Age must pass FireInterval and then restarts at 0. Example: FireInterval 10 at Step 1 fires
    // once every 11 Moves, when Age reaches 11.
    if (Age > FireInterval) {
      Age = 0;
      CreateBullet(AtShip(Spec, *this));
    }
    return true;
  }
  // Out of the field with no bounces left, the carrier simply ends at that edge and nothing
  // follows it.
  if (Bounces < 1) return false;
  Bounces -= 1;
  // Only the axis that was crossed is mirrored, so a corner flips both axes, together with the
  // acceleration so the curve stays mirrored.
  if (X < 5 || X > 800) {
    Velocity.x = -Velocity.x;
    Accel.x = -Accel.x;
  }
  if (Y < 0 || Y > 600) {
    Velocity.y = -Velocity.y;
    Accel.y = -Accel.y;
  }
  // The successor starts on the edge itself, inside the field, so it does not bounce again on its
  // first Move.
  X = std::clamp(X, 5.0f, 800.0f);
  Y = std::clamp(Y, 0.0f, 600.0f);
  // Bounces has already been lowered, so a carrier started with n bounces makes at most n
  // successors. Each successor starts with Timer 0 and waits StartWait again. Mode 0 aims afresh
  // with the stored Speed and AccelValue and an offset of 0.
  if (RespawnMode == 0) {
    const float shipX = static_cast<float>(Game->GetShipIntX());
    const float shipY = static_cast<float>(Game->GetShipIntY());
    new CReflectGroup(X, Y, shipX, shipY, 0, Speed, AccelValue, FireInterval, StartWait, Bounces, 0, Spec);
  } else {
    // Mode 1 is passed on, so such a chain never re-aims. That constructor leaves Speed and
    // AccelValue at 0, and this branch does not read them.
    new CReflectGroup(X, Y, Velocity.x, Velocity.y, Accel.x, Accel.y, FireInterval, StartWait, Bounces, 1, Spec);
  }
  // This carrier ends and its successor goes on from the edge; when the list is full the successor
  // is not made and the path stops here.
  return false;
}

// A life of 10000000 ticks, so the base Move ends the carrier in practice.
CAimGroup::CAimGroup(float x, float y, float targetX, float targetY, float angleOffset, float speed, float accel,
                     int32_t fireInterval, int32_t startWait, BULLET_SPEC spec)
    : CAimGroup(x, y, targetX, targetY, angleOffset, speed, accel, fireInterval, startWait, 10000000, spec) {}

CAimGroup::CAimGroup(float x, float y, float targetX, float targetY, float angleOffset, float speed, float accel,
                     int32_t fireInterval, int32_t startWait, int32_t life, BULLET_SPEC spec)
    : CBullet(spec.Type, x, y),
      Speed(speed),
      AngleOffset(angleOffset),
      AccelValue(accel),
      FireInterval(fireInterval),
      StartWait(startWait),
      Timer(0),
      Life(life),
      Spec(spec) {
  Direction = AimCarrier(*this, targetX, targetY, angleOffset, speed, accel);
  Kind = KindGroup;
  Margin = 64;
}

bool CAimGroup::Move() {
  if (!CBullet::Move()) return false;
  Timer += Step;
  // Life is counted from creation and includes the wait: with StartWait 30 and Life 100, the
  // carrier flies for 70 ticks.
  if (Timer > Life) return false;
  if (Timer <= StartWait) return true;
  MoveDirect(*this);
  if (Age > FireInterval) {
    Age = 0;
    CreateBullet(AtShip(Spec, *this));
  }
  return true;
}

CChangeDirGroup::CChangeDirGroup(int32_t type, float x, float y, float angle, float speed, float accel,
                                 float turnAngle, int32_t segmentSteps, int32_t turns, int32_t fireInterval,
                                 int32_t releaseDelay, BULLET_SPEC spec)
    : CBullet(type, x, y),
      Angle(angle),
      Speed(speed),
      AccelValue(accel),
      TurnAngle(turnAngle),
      SegmentSteps(segmentSteps),
      Turns(turns),
      FireInterval(fireInterval),
      ReleaseDelay(releaseDelay),
      Spec(spec),
      FireTimer(0) {
  // Velocity and acceleration both lie along the angle, which is in turns.
  const D3DXVECTOR2 u = Unit(angle);
  Velocity = {speed * u.x, speed * u.y};
  Accel = {accel * u.x, accel * u.y};
  Kind = KindGroup;
  Margin = 64;
}

// Every bullet of the path is held until the same moment, the end of the release countdown.
void CChangeDirGroup::Fire() {
  // The ReleaseDelay left at the time of firing becomes the bullet's delay. Example: a countdown
  // started at 60 that is down to 40 gives Delay 40, so this bullet and those fired earlier all
  // start together.
  BULLET_SPEC s = AtShip(Spec, *this);
  s.Delay = ReleaseDelay;
  CreateBullet(s);
}

bool CChangeDirGroup::Move() {
  if (!CBullet::Move()) return false;
  MoveDirect(*this);
  // Once the countdown reaches 0 it stays there, and later shots leave at once. The successor made
  // below inherits the value, so the countdown runs on across corners.
  ReleaseDelay = std::max(ReleaseDelay - Step, 0);
  // FireTimer starts at 0, so a new segment fires on its first Move and then each time the timer
  // wraps. Example: FireInterval 5 at Step 1 fires every 6 Moves.
  if (FireTimer == 0 && FireInterval != 0) Fire();
  FireTimer += Step;
  if (FireTimer > FireInterval) FireTimer = 0;
  // Age comes from the base Move, so the segment lasts until Age passes SegmentSteps.
  if (Age <= SegmentSteps) return true;
  if (Turns > 0) {
    Turns -= 1;
    // Turns is lowered before it is passed on, so a path started with n turns has n + 1 segments,
    // each turned TurnAngle further than the last.
    new CChangeDirGroup(Type, X, Y, Angle + TurnAngle, Speed, AccelValue, TurnAngle, SegmentSteps, Turns,
                        FireInterval, ReleaseDelay, Spec);
  } else if (FireInterval == 0) {
    // A path that fires nothing on its way fires once at its last corner.
    Fire();
  }
  return false;
}

CDrawGroup::CDrawGroup(float x, float y, float baseline, float scale, int32_t pictureSlot, BULLET_SPEC)
    : CBullet(0, x, y), Scale(scale), Baseline(baseline), EmitCounter(0), PictureSlot(pictureSlot) {
  Margin = 64;
  NoBody(*this);
}

// The column read is the group's Age: every second column at game step 2, one a frame; every column at
// step 1, one every second frame.
bool CDrawGroup::Move() {
  if (!CBullet::Move()) return false;
  const CBitmapData* picture = PictureOf(PictureSlot);
  if (!picture) return false;
  const int32_t h = picture->GetHeight();
  const int32_t w = picture->GetWidth();
  // At Step 1 the counter reaches 4 and then 8, which fires; at Step 2 one Move brings it to 8.
  EmitCounter += 4 * Step;
  if (Age > w) return false;
  if (EmitCounter > 6) {
    EmitCounter = 0;
    // Column w lies past the picture: the group ends only after it, firing nothing there.
    if (Age < w) {
      // Rows 0, 6, 12 and so on are read at column Age, and key-colour pixels make no bullet.
      for (int32_t r = 0; r < h; r += 6) {
        if (picture->IsKeyPixel(r, Age)) continue;
        // Example: with h 60, Baseline 10 and Scale 2, row 50 sits at Y and row 0 sits 100 pixels
        // lower, at Y + 100.
        const float y = Y - (static_cast<float>(r) - (static_cast<float>(h) - Baseline)) * Scale;
        // Type 43 is shape 5 in colour 3, and angle 0.5 turns points left.
        new CDirBullet(43, X, y, 0.5f, 3.5f, 0, 60);
      }
    }
  }
  return true;
}

CDrawEnhanceGroup::CDrawEnhanceGroup(float x, float y, float centreX, float centreY, float, int32_t pictureSlot,
                                     BULLET_SPEC)
    : CBullet(0, x, y), CentreX(centreX), CentreY(centreY), PictureSlot(pictureSlot) {
  Margin = 64;
  NoBody(*this);
}

bool CDrawEnhanceGroup::Move() {
  if (!CBullet::Move()) return false;
  const CBitmapData* picture = PictureOf(PictureSlot);
  if (!picture) return false;
  // A grid of 6 pixels at level 0 down to 2 at level 4.
  const int32_t d = 6 - Game->GameSystem->GetLevel();
  const int32_t h = picture->GetHeight();
  const int32_t w = picture->GetWidth();
  for (int32_t i = 0; i < h / d; ++i) {
    for (int32_t j = 0; j < w / d; ++j) {
      if (picture->IsKeyPixel(i * d, j * d)) continue;
      const float px = static_cast<float>(j * d);
      const float py = static_cast<float>(i * d);
      const float dx = px - CentreX;
      const float dy = py - CentreY;
      const float distance = std::sqrt(dx * dx + dy * dy);
      // The angle is turned into turns and points from the centre to the pixel. A pixel exactly at
      // the centre gets atan2(0, 0), which is 0, and distance 0.
      const float a = std::atan2(dy, dx) / TwoPi;
      // Type 41 is shape 5 in colour 1. Both speed figures grow with the distance: a pixel 20
      // pixels from the centre gets 6 and 3.
      new CDirBulletNew(41, X + px, Y + py, a, 0.3f * distance, 0.15f * distance, 60, 120);
    }
  }
  // Every bullet has been made in this one Move, so the group ends at once.
  return false;
}

CDrawStructGroup::CDrawStructGroup(float x, float y, float centreX, float centreY, float cellScale,
                                   float angleOffset, float speedSpread, int32_t pictureSlot, int32_t bulletDelay,
                                   BULLET_SPEC)
    : CBullet(0, x, y),
      CentreX(centreX),
      CentreY(centreY),
      AngleOffset(angleOffset),
      SpeedSpread(speedSpread),
      CellScale(cellScale),
      BulletDelay(bulletDelay),
      PictureSlot(pictureSlot) {
  Margin = 64;
  NoBody(*this);
}

// Each pixel's bullet lies at its cell turned by AngleOffset plus half a turn about the centre cell.
bool CDrawStructGroup::Move() {
  if (!CBullet::Move()) return false;
  const CBitmapData* picture = PictureOf(PictureSlot);
  if (!picture) return false;
  // The centre cell in field coordinates: the group's corner plus the cell scaled into pixels.
  const float cx = X + CentreX * CellScale;
  const float cy = Y + CentreY * CellScale;
  const int32_t h = picture->GetHeight();
  const int32_t w = picture->GetWidth();
  for (int32_t r = 0; r < h; ++r) {
    for (int32_t k = 0; k < w; ++k) {
      if (picture->IsKeyPixel(r, k)) continue;
      // Each pixel gets its own random speed, and half of it is the second speed figure passed
      // below.
      const float v = Game->Random() * SpeedSpread + 3;
      // Example: with AngleOffset 0, a cell 10 pixels right of the centre gives ex -10 and an
      // angle of pi, so its bullet lands 10 pixels left of the centre.
      const float ex = cx - (X + static_cast<float>(k) * CellScale);
      const float ey = cy - (Y + static_cast<float>(r) * CellScale);
      const float distance = std::sqrt(ex * ex + ey * ey);
      const float b = std::atan2(ey, ex) + AngleOffset * TwoPi;
      // Every bullet flies along AngleOffset itself, not away from the centre, and all wait the
      // same BulletDelay.
      new CDirBulletNew(41, cx + distance * std::cos(b), cy + distance * std::sin(b), AngleOffset, v, v / 2, 60,
                        BulletDelay);
    }
  }
  return false;
}

// The markers stand where the ship is as the group is made.
CLockonHomingGroup::CLockonHomingGroup(int32_t type, float x, float y)
    : CBullet(type, x, y), TargetX(Game->GetShipX()), TargetY(Game->GetShipY()) {
  // The markers below are made only here, at the ship position taken in the initialiser list.
  Kind = KindGroup;
  Margin = 64;
  NoBody(*this);
  new CLockBullet(type, TargetX, TargetY, 120, 1, 1.5f, 0.5f, 120, 520);
  new CLockBullet(type, TargetX, TargetY, 960, 0, 1.5f, 0, 120, 520);
}

bool CLockonHomingGroup::Move() {
  if (!CBullet::Move()) return false;
  // A homing bullet is fired when Age is a multiple of 6. At multiples of 12 the curl is negated,
  // so the shots alternate their side.
  if (Age % 6 == 0) {
    float curl = Game->RandomSigned() + 0.25f;
    if (Age % 12 == 0) curl = -curl;
    new CHomingBullet(Type, X, Y, TargetX, TargetY, curl, 0.1f, 3.0f, 0, 600);
  }
  // The group ends once Age passes 120.
  return Age <= 120;
}

CRadiusDirGroup::CRadiusDirGroup(float x, float y, float sweepBase, float sweepOther, int32_t life,
                                 int32_t fireInterval, BULLET_SPEC spec)
    : CBullet(0, x, y),
      SweepBase(sweepBase),
      SweepOther(sweepOther),
      Life(life),
      FireInterval(fireInterval),
      FireTimer(0),
      Spec(spec) {
  Margin = 64;
  NoBody(*this);
}

bool CRadiusDirGroup::Move() {
  if (!CBullet::Move()) return false;
  FireTimer += Step;
  if (FireTimer > FireInterval) {
    FireTimer = 0;
    // An emitter without a life has nothing to sweep over.
    const float sweep =
        Life == 0 ? SweepBase
                  : SweepBase + (SweepBase - SweepOther) * static_cast<float>(Age - FireInterval) /
                                    static_cast<float>(Life);
    // The sweep is added to the record's own angle. Example: SweepBase 0.2, SweepOther 0.1, Life
    // 100, FireInterval 10 and Age 60 give 0.2 + 0.1 x 50 / 100 = 0.25. A Life of 0 avoids the
    // division.
    BULLET_SPEC s = Spec;
    s.X = X;
    s.Y = Y;
    s.Angle = Spec.Angle + sweep;
    CreateBullet(s);
  }
  // The emitter ends once Age passes Life.
  return Age <= Life;
}

CLaunchMineGroup::CLaunchMineGroup(int32_t type, float x, float y, float gravity, float angle, float speed,
                                   float accel, int32_t burstCount)
    : CBullet(type, x, y), Gravity(gravity), BurstCount(burstCount) {
  const D3DXVECTOR2 u = Unit(angle);
  Velocity = {speed * u.x, speed * u.y};
  Accel = {accel * u.x, accel * u.y};
  Margin = 64;
}

bool CLaunchMineGroup::Move() {
  if (!CBullet::Move()) return false;
  // Unlike MoveDirect, the velocity change here is also scaled by Step, so the arc is the same at
  // either game step.
  const float step = static_cast<float>(Step);
  X += step * Velocity.x;
  Y += step * Velocity.y;
  Velocity.x += step * Accel.x;
  // Gravity adds to the downward acceleration, so the mine falls more and more steeply.
  Velocity.y += (Accel.y + Gravity) * step;
  // Only the bottom edge sets off the burst; the other edges are left to the base Move.
  if (Y <= 600) return true;
  // The burst fans upward from the bottom edge, between 0.7 and 0.8 turns.
  Game->PlaySound(MineSound);
  for (int32_t i = 0; i < BurstCount; ++i) {
    const float r = Game->Random();
    // h is largest, 1, at r 0.5, which is 0.75 turns, straight up. It drops to 0.5 at either side,
    // so the burst is fastest and strongest in the middle.
    const float h = 1 - std::fabs(r - 0.5f);
    const float speed = Game->Random() * h * 5 + 1;
    // Type 64 is shape 8 in colour 0. Example: r 0.5 gives angle 0.75, a speed between 1 and 6,
    // and a second figure of 1.5.
    new CDirBulletNew(64, X, Y, 0.7f + 0.1f * r, speed, h + 0.5f, 120, 0);
  }
  // The mine ends in the same Move as its burst.
  return false;
}
