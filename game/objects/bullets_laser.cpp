/*
 * Move advances the laser head and Draw turns it into sprites. Plan works out the colour, the
 * scale and how many segments show, and SegmentPoint and SegmentCell place each tail piece. Draw
 * also makes one CDummyBullet per shown segment to act as its hit box. Move sets Moved and Draw
 * clears it, so boxes appear only when a Move came before the Draw.
 */
#include "game/objects/bullets_laser.h"

#include <cmath>

#include "libgame/texture.h"

namespace {

constexpr int LaserSound = 39;  // "126.wav"

}  // namespace

CLineBullet::CLineBullet(int32_t type, float x, float y, float angle, float startSpeed, float endSpeed,
                         float scale, int32_t rampSteps, int32_t delay, int32_t segments)
    : CBullet(type, x, y, delay),
      EndSpeed(endSpeed),
      StartSpeed(startSpeed),
      Scale(scale),
      RampSteps(rampSteps),
      Segments(segments),
      StartX(x),
      StartY(y),
      SoundPlayed(0),
      Moved(0) {
  // Velocity holds only the direction; Move supplies the speed.
  Velocity = Unit(angle);
  Margin = 64;
}

bool CLineBullet::Move() {
  const int32_t step = Game->TimeControler->GetSpeed();
  if (Age > Delay) {
    if (!SoundPlayed) {
      Game->PlaySound(LaserSound);
      SoundPlayed = 1;
    }
    // A ramp of 0 ticks is at its end speed at once.
    float t = RampSteps == 0 ? 1.0f : static_cast<float>(Age - Delay) / static_cast<float>(RampSteps);
    if (t > 1) t = 1;
    // Start 1, end 5, ramp 20, 10 ticks past the delay and step 1 give t = 0.5 and a move of 3
    // pixels.
    const float v = static_cast<float>(step) * (StartSpeed + (EndSpeed - StartSpeed) * t);
    X += Velocity.x * v;
    Y += Velocity.y * v;
  }
  Moved = 1;
  // The base end test, with the laser's whole length as the margin.
  Step = step;
  Age += step;
  if (Game->BulletWipe->IsWiped(Truncate(X))) return false;
  if (HitPoints < 1) return false;
  if (!Alive) return false;
  // Ten segments at scale 1 give a margin of 320.
  return !IsOut(static_cast<float>(Segments * 32) * Scale);
}

LASER_DRAW CLineBullet::Plan() const {
  LASER_DRAW plan;
  // Type 10 gives row 1 and column 2, so cell 34. Segment cells add 8 to this, or 24 for the end
  // piece.
  const int32_t c = Game->TimeControler->GetSpeed() == 1 ? 7 : Type % 8;
  plan.HeadCell = Type / 8 * 32 + c;
  // The added 0.5 turns the sprite half a turn from the direction of flight.
  plan.Angle = std::atan2(Velocity.y, Velocity.x) / TwoPi + 0.5f;
  plan.Scale = Scale;
  plan.Colour = 0xFFFFFFFF;
  if (Age < Delay) {
    // During the delay, alpha climbs from 0 and the scale shrinks from 2 × Scale; halfway gives
    // alpha 127 and a scale of 1.5 × Scale.
    const float t = static_cast<float>(Age) / static_cast<float>(Delay);
    plan.Colour = (static_cast<uint32_t>(Truncate(t * 255)) & 0xFF) << 24 | 0xFFFFFF;
    plan.Scale = (2 - t) * Scale;
  }
  // The tail never reaches behind the start point.
  const float dx = X - StartX;
  const float dy = Y - StartY;
  const int32_t d = Truncate(dx * dx + dy * dy);
  plan.Segments = 0;
  // Squared distances are compared instead of taking a square root. A head 70 pixels from the
  // start at scale 1 (d = 4900) passes the reaches 0, 32 and 64 and stops at 96, so 3 segments
  // show.
  while (plan.Segments < Segments) {
    const float reach = 32 * static_cast<float>(plan.Segments) * Scale;
    if (d <= Truncate(reach * reach)) break;
    ++plan.Segments;
  }
  return plan;
}

D3DXVECTOR2 CLineBullet::SegmentPoint(int32_t i) const {
  // Segment i lies (i + 1) × 32 × Scale pixels behind the head, along the direction of flight.
  const float back = 32 * static_cast<float>(i + 1) * Scale;
  return {X - Velocity.x * back, Y - Velocity.y * back};
}

int32_t CLineBullet::SegmentCell(int32_t i) const {
  const int32_t c = Game->TimeControler->GetSpeed() == 1 ? 7 : Type % 8;
  return Type / 8 * 32 + c + (i == Segments - 1 ? 24 : 8);
}

void CLineBullet::Draw() {
  const LASER_DRAW plan = Plan();
  const float offset = -16 * plan.Scale;
  SetDrawOffset(offset, offset);
  SetHitRect(-4 * Scale, -4 * Scale, 8 * Scale, 8 * Scale);
  Game->TX_2109->DrawCellScale(X + offset, Y + offset, plan.HeadCell, plan.Scale, plan.Angle, plan.Colour);
  for (int32_t i = 0; i < plan.Segments; ++i) {
    const D3DXVECTOR2 p = SegmentPoint(i);
    Game->TX_2109->DrawCellScale(p.x + offset, p.y + offset, SegmentCell(i), plan.Scale, plan.Angle, plan.Colour);
    if (Moved) new CDummyBullet(p.x, p.y, offset, offset, offset, offset);
  }
  Moved = 0;
}

CDummyBullet::CDummyBullet(float x, float y, float left, float top, float width, float height)
    : CBullet(0, x, y, 0), Once(0) {
  SetHitRect(left, top, width, height);
}

bool CDummyBullet::Move() {
  // The first Move keeps the box and the second ends it.
  if (Once) return false;
  Once = 1;
  return true;
}

// Its box replaces the one it was made with, in the same draw pass that made it.
void CDummyBullet::Draw() { SetHitRect(-4, -4, 8, 8); }
