/*
 * Builds and steps the pick-ups. Each item's constructor fills the shared CItem fields, often
 * through the two helpers below. Each Move sets the item's cell and pull, then hands over to its
 * family's Move, which moves the item, tests it against the ship list and, on pick-up, makes the
 * bursts, plays the sound and credits the play state. A Move that returns false deletes the item
 * at once.
 */
#include "game/core/item.h"

#include <algorithm>
#include <cmath>

#include "game/objects/effects_bursts.h"
#include "libgame/texture.h"

namespace {

// Angles arrive in turns and are turned into radians with this, so a quarter turn becomes about
// 1.571.
constexpr float TwoPi = 6.2831855f;

// The four score items share their box and offset; they differ in worth, burst and cells.
void ScoreBody(CItem& item, int32_t points, int32_t tally, int32_t effectKind, int32_t firstCell) {
  // The offset and the box are both centred on the position: the box edges lie at -16 and +16.
  item.SetDrawOffset(-16, -16);
  item.SetHitRect(-16, -16, 32, 32);
  item.Kind = CMover::KindItem;
  item.Points = points;
  item.Tally = tally;
  item.EffectKind = effectKind;
  // This is only the first cell, because every Move computes the cell again from Age.
  item.AnimFrame = firstCell;
}

// The extra life and the extra bomb.
void RewardBody(CItem& item) {
  item.Age = 0;
  item.SetDrawOffset(-16, -16);
  // The box edges lie at -24 and +24, wider than the box of a score item.
  item.SetHitRect(-24, -24, 48, 48);
  item.Kind = CMover::KindItem;
  item.Points = 10000;
}

}  // namespace

CItem::CItem(float x, float y) : CMover(Game->ItemList.get(), x, y, -300) { Kind = KindItem; }

// HitsBox is called on the ship with this item as `other`, so the item's own rectangle is tested
// against a box around the ship. With the ship at x 100, box 16 and an item rectangle of ±16, an
// item at x 131 is touching (115 < 116), and one at x 132 is not.
bool CItem::IsPickedUp(float box) const {
  CTaskIterator it(Game->ShipList.get());
  while (it.HasNext()) {
    if (static_cast<const CMover*>(it.Next())->HitsBox(this, -box, -box, box, box)) return true;
  }
  return false;
}

void CItem::DrawCellOf(CSpriteSheet* sheet) {
  sheet->DrawCell(X + DrawOffset.DX, Y + DrawOffset.DY, AnimFrame, 0, 0xFFFFFFFF);
}

// Push and drift take the same direction. For example, angle 0.5 with push 2 gives PushX -2 and
// PushY about 0.
CItemScore::CItemScore(float x, float y, float angle, float push, float drift) : CItem(x, y) {
  const float a = angle * TwoPi;
  PushX = push * std::cos(a);
  PushY = push * std::sin(a);
  DriftX = drift * std::cos(a);
  DriftY = drift * std::sin(a);
}

// The drift falls by 0.05 per speed unit each frame. At speed 2 a DriftX of 1 reaches the floor of
// -3 after 40 frames.
void CItemScore::ResetPush() {
  PushX = -0.05f;
  PushY = 0;
  DriftFloor = -3;
}

bool CItemScore::Move() {
  // The speed scales every displacement and both age counters, so the item moves in proportion to
  // the time speed.
  const int32_t s = Game->TimeControler->GetSpeed();
  const float step = float(s);
  Count += s;
  Age += s;
  if (Attract) {
    // To the ship's whole-pixel position.
    const float a = std::atan2(float(Game->GetShipIntY()) - Y, float(Game->GetShipIntX()) - X);
    X += AttractSpeed * std::cos(a) * step;
    Y += AttractSpeed * std::sin(a) * step;
  } else {
    X += step * PushX;
    Y += step * PushY;
    DriftX += step * PushX;
    DriftY += step * PushY;
    // Once the drift is pinned, the item goes left at a steady rate. At speed 2 that is 3.1 pixels
    // a frame: the push gives 0.1 and the drift gives 3.
    if (DriftX < DriftFloor) {
      DriftX = DriftFloor;
      DriftY = 0;
    }
    X += DriftX;
    Y += DriftY;
  }
  // The pick-up is tested after the move, so a collected item is credited and its burst made at
  // its new position.
  if (IsPickedUp(PickUpBox)) {
    new CGettingEffect(EffectKind, X, Y);
    Game->PlaySound(ScoreSound);
    Game->GameSystem->AddScore(Points);
    Game->GameSystem->AddRate(Tally);
    return false;
  }
  return !IsOut(100);
}

CItemScore01::CItemScore01(float x, float y, float angle, float push, float drift)
    : CItemScore(x, y, angle, push, drift) {
  ScoreBody(*this, 100, 1, 6, 0);
}

bool CItemScore01::Move() {
  // This overrides SetAttract on every frame.
  Attract = 0;
  ResetPush();
  // Age advances by the speed, so the item cycles cells 8 to 14.
  AnimFrame = 8 + Age % 7;
  return CItemScore::Move();
}

void CItemScore01::Draw() { DrawCellOf(Game->TX_3000); }

CItemScore02::CItemScore02(float x, float y, float angle, float push, float drift)
    : CItemScore(x, y, angle, push, drift) {
  ScoreBody(*this, 100, 1, 7, 0);
}

bool CItemScore02::Move() {
  // Count is read before the base Move adds to it. At speed 2 the item flies from its 62nd Move,
  // the first on which Count (122) exceeds 120.
  Attract = Count > AttractAfter ? 1 : 0;
  ResetPush();
  AnimFrame = Age % 7;
  return CItemScore::Move();
}

void CItemScore02::Draw() { DrawCellOf(Game->TX_3000); }

// Nothing makes the two large score items; they burst like the small one that never flies to the ship.
CItemScore03::CItemScore03(float x, float y, float angle, float push, float drift)
    : CItemScore(x, y, angle, push, drift) {
  ScoreBody(*this, 2000, 20, 6, 16);
}

bool CItemScore03::Move() {
  ResetPush();
  // The cell advances every 16 age units through 16 to 19. At Age 64 it would be 20, so it wraps
  // to 16 and Age restarts.
  AnimFrame = 16 + Age / 16;
  if (AnimFrame > 19) {
    AnimFrame = 16;
    Age = 0;
  }
  return CItemScore::Move();
}

void CItemScore03::Draw() { DrawCellOf(Game->TX_3000); }

CItemScore04::CItemScore04(float x, float y, float angle, float push, float drift)
    : CItemScore(x, y, angle, push, drift) {
  ScoreBody(*this, 10000, 100, 6, 24);
}

bool CItemScore04::Move() {
  ResetPush();
  // This is the same four-cell cycle as above, on cells 24 to 27.
  AnimFrame = 24 + Age / 16;
  if (AnimFrame > 27) {
    AnimFrame = 24;
    Age = 0;
  }
  return CItemScore::Move();
}

void CItemScore04::Draw() { DrawCellOf(Game->TX_3000); }

CItemObj::CItemObj(float x, float y, float angle, float speed, float drift) : CItem(x, y) {
  const float a = angle * TwoPi;
  PushX = speed * std::cos(a);
  PushY = speed * std::sin(a);
  DriftX = drift * std::cos(a);
  DriftY = drift * std::sin(a);
  Tally = 0;
}

bool CItemObj::Move() {
  const int32_t s = Game->TimeControler->GetSpeed();
  const float step = float(s);
  Count = s;
  X += step * PushX;
  Y += step * PushY;
  DriftX += step * DriftX;
  DriftY += step * DriftY;
  X += DriftX;
  Y += DriftY;
  // Not pulled back inside: beyond an edge it turns again every frame, and every turn counts.
  if (X < 0 || X > 782) {
    Tally += 1;
    PushX = -PushX;
  }
  // In a frame where the item is beyond a corner, both tests fire and the tally rises by 2.
  if (Y < 0 || Y > 582) {
    Tally += 1;
    PushY = -PushY;
  }
  if (Tally > MaxBounces) return false;
  return !IsOut(100);
}

void CItemObj::Draw() { DrawCellOf(Game->TX_3000); }

void CItemObj::Celebrate(int32_t label, int32_t burstKind) {
  new CGettingEffectChar(label, 0, 0);
  for (int i = 0; i < BurstCount; ++i) new CGettingEffect(burstKind, X, Y);
}

// The extra life and the extra bomb change their picture after 5 and after 10 bounces.
CItem1Up::CItem1Up(float x, float y, float angle, float speed, float drift) : CItemObj(x, y, angle, speed, drift) {
  RewardBody(*this);
}

bool CItem1Up::Move() {
  // A new cell comes every five bounces: tallies 0 to 4 give cell 16, 5 to 9 give 17, and 10 gives
  // 18.
  AnimFrame = 16 + std::max((Tally % 50) / 5, 0);
  // The pick-up is tested before the bounce step, so the reward is taken where it was last drawn.
  if (IsPickedUp(PickUpBox)) {
    Celebrate(1, 4);
    Game->GameSystem->AddScore(Points);
    Game->GameSystem->AddLives(1);
    Game->PlaySound(RewardSound);
    return false;
  }
  return CItemObj::Move();
}

CItemBomb::CItemBomb(float x, float y, float angle, float speed, float drift) : CItemObj(x, y, angle, speed, drift) {
  RewardBody(*this);
}

bool CItemBomb::Move() {
  AnimFrame = 24 + std::max((Tally % 50) / 5, 0);
  if (IsPickedUp(PickUpBox)) {
    Celebrate(2, 2);
    Game->GameSystem->AddScore(Points);
    Game->GameSystem->AddBombs(1);
    Game->PlaySound(RewardSound);
    return false;
  }
  return CItemObj::Move();
}

CItemUpDifficulty::CItemUpDifficulty(float x, float y, float angle, float speed, float drift)
    : CItemObj(x, y, angle, speed, drift) {
  // The item sets its own box, with edges at ±32, and computes its push again from the same angle.
  Age = 0;
  SetDrawOffset(-32, -32);
  SetHitRect(-32, -32, 64, 64);
  Kind = KindItem;
  Points = 100000;
  const float a = angle * TwoPi;
  PushX = speed * std::cos(a);
  PushY = speed * std::sin(a);
}

bool CItemUpDifficulty::Move() {
  Count = Game->TimeControler->GetSpeed();
  // The item steps once per frame by the push, not scaled by the time speed, and Age counts
  // frames.
  X += PushX;
  Y += PushY;
  Age += 1;
  // There are six cells, each held for 10 frames. For example, Age 35 gives cell 3.
  AnimFrame = std::max((Age % 60) / 10, 0);
  if (IsPickedUp(PickUpBox)) {
    Celebrate(0, 2);
    CGameSystem& system = *Game->GameSystem;
    // The level is read before LevelUp, so only a pick-up made already at level 4 scores. Below
    // that level the item only raises the level.
    if (system.GetLevel() == TopLevel) system.AddScore(Points);
    system.LevelUp();
    Game->PlaySound(RewardSound);
    return false;
  }
  return !IsOut(256);
}

void CItemUpDifficulty::Draw() { DrawCellOf(Game->TX_3004); }
