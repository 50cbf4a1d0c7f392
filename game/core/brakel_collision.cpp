// Collision tests and the services of the game object that many families share.
#include <cmath>

#include "game/core/brakel.h"
#include "game/core/item.h"
#include "game/core/mover.h"
#include "game/enemy/enemy.h"
#include "libgame/texture.h"

// Returns false at once while Paused, Hidden or Frozen is set, or when there is no list. Otherwise
// it walks the list in order, skipping tasks of KindNeverHit, and the first task that overlaps the
// mover loses damage hit points. A damage of 0 makes this a pure overlap test.
bool CBrakel::HitTest(CMover* mover, CTaskList* list, int32_t damage) {
  if (Paused || Hidden || Frozen) return false;
  if (!list) return false;
  CTaskIterator it(list);
  while (it.HasNext()) {
    CMover* task = static_cast<CMover*>(it.Next());
    if (task->Kind == CMover::KindNeverHit) continue;
    if (task->Overlaps(mover)) {
      task->HitPoints -= damage;
      // Stopping here means one call damages at most one task. A mover that overlaps two tasks
      // hits only the earlier one in list order.
      return true;
    }
  }
  return false;
}

// Picks the list to test from the mover's own kind. A ship is tested against bullets, a shot
// against enemies, and enemies, bullets and items against ships. Unknown kinds never hit.
bool CBrakel::HitBy(CMover* mover, int32_t kind, int32_t damage) {
  switch (kind) {
    case CMover::KindShip:
      return HitTest(mover, BulletList.get(), damage);
    case CMover::KindShot:
      return HitTest(mover, EnemyList.get(), damage);
    case CMover::KindEnemy:
    case CMover::KindBullet:
    case CMover::KindItem:
      return HitTest(mover, ShipList.get(), damage);
    case CMover::KindEffect:
      // Both tests always run, so an effect can cancel a bullet and damage an enemy in the same
      // call. It still reports no hit.
      HitTest(mover, BulletList.get(), 1);
      HitTest(mover, EnemyList.get(), damage);
      return false;
    default:
      return false;
  }
}

// Here kind names the list to search, not the mover's kind. Damage is 0, so nothing loses hit
// points.
bool CBrakel::HitList(CMover* mover, int32_t kind) {
  switch (kind) {
    case CMover::KindShip:
      return HitTest(mover, ShipList.get(), 0);
    case CMover::KindShot:
      return HitTest(mover, ShotList.get(), 0);
    case CMover::KindEnemy:
      return HitTest(mover, EnemyList.get(), 0);
    case CMover::KindBullet:
      return HitTest(mover, BulletList.get(), 0);
    case CMover::KindEffect:
      return HitTest(mover, EffectList.get(), 0);
    case CMover::KindItem:
      return HitTest(mover, ItemList.get(), 0);
    default:
      return false;
  }
}

// A full item list skips the item; the bullet goes all the same.
void CBrakel::BulletsToItems() {
  // Every task on the bullet list is converted, whatever its Kind.
  CTaskIterator it(BulletList.get());
  while (it.HasNext()) {
    CMover* task = static_cast<CMover*>(it.Next());
    // The item takes the bullet's X and Y, which are read before Kill is called.
    new CItemScore02(task->X, task->Y, 0, -1.2f, 0.01f);
    task->Kill();
  }
}

// Unlike HitTest, this goes on after a match: every bullet the shot overlaps becomes a score item.
// The pause flags are not consulted.
void CBrakel::CancelBulletsByShot(CMover* shot) {
  CTaskIterator it(BulletList.get());
  while (it.HasNext()) {
    CMover* task = static_cast<CMover*>(it.Next());
    if (task->Kind == CMover::KindBullet && task->Overlaps(shot)) {
      new CItemScore01(task->X, task->Y, 0, 2.0f, 0.001f);
      task->Kill();
    }
  }
}

// Kills each enemy-list task whose Kind is KindEnemy and whose DiesWithBoss is set. All others are
// left alone.
void CBrakel::KillBossLinked() {
  CTaskIterator it(EnemyList.get());
  while (it.HasNext()) {
    CEnemy* enemy = static_cast<CEnemy*>(it.Next());
    if (enemy->Kind == CMover::KindEnemy && enemy->DiesWithBoss) enemy->Kill();
  }
}

// Character is stored even when c is out of range. In that case the gauge and bomb settings keep
// their old values. Example: c = 1 gives refill 6, gauge maximum 300 and a bomb of 300 frames.
void CBrakel::SetCharacter(int c) {
  // Refill per frame, gauge maximum, bomb length in frames.
  static constexpr int32_t Table[3][3] = {{4, 200, 400}, {6, 300, 300}, {6, 200, 300}};
  Character = c;
  if (c < 0 || c > 2) return;
  TimeControler->SetRefill(Table[c][0]);
  TimeControler->SetGaugeMax(Table[c][1]);
  // The bomb length is only set once a game system exists.
  if (GameSystem) GameSystem->SetBombTime(Table[c][2]);
}

void CBrakel::ResetPlay() {
  // Clearing these flags lets HitTest report hits again.
  Paused = Hidden = Frozen = 0;
  ClearMusicState();
}

// Outlines the HitRect of each task of the given kind with four 1-pixel strips. Kinds 0 to 6 get
// their own colour; any other kind is drawn opaque black.
void CBrakel::DrawHitBoxes(CTaskList* list, int32_t kind) {
  static constexpr D3DCOLOR Colours[7] = {0xFFFFFF00, 0xFF00FF00, 0xFF0000FF, 0xFFFF0000,
                                          0xFF00FFFF, 0xFFFF00FF, 0xFF7FFF7F};
  const D3DCOLOR colour = kind >= 0 && kind < 7 ? Colours[kind] : 0xFF000000;
  CTaskIterator it(list);
  while (it.HasNext()) {
    const CMover* task = static_cast<const CMover*>(it.Next());
    if (task->Kind != kind) continue;
    const float x0 = task->X + task->HitRect.Left;
    const float y0 = task->Y + task->HitRect.Top;
    const float w = task->HitRect.Right - task->HitRect.Left;
    const float h = task->HitRect.Bottom - task->HitRect.Top;
    RectTexture->Draw(x0, y0, w, 1, 0, 0, 0, 0, 0, colour);
    // Example: Y = 50, Top = -4, Bottom = 4 gives y0 = 46 and h = 8, so the bottom strip lies on
    // row 53, inside the box.
    RectTexture->Draw(x0, y0 + h - 1, w, 1, 0, 0, 0, 0, 0, colour);
    RectTexture->Draw(x0, y0, 1, h, 0, 0, 0, 0, 0, colour);
    RectTexture->Draw(x0 + w - 1, y0, 1, h, 0, 0, 0, 0, 0, colour);
  }
}

// Gives the angle in turns rather than radians: atan2 divided by 2π, in the range -0.5 to 0.5.
// Example: from (0,0) to (0,1), π/2 divided by 2π gives 0.25.
float CBrakel::AngleTo(float x1, float y1, float x2, float y2) { return std::atan2(y2 - y1, x2 - x1) / 6.2831855f; }
