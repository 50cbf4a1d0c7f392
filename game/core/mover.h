// The base of every game object: a task with an alive flag, a kind for the hit tests, a position and
// depth, a hit rectangle and a sprite offset (each with an unscaled copy), hit points and an animation
// frame. Families give it their list and depth and declare the allocation operators on their list.
#pragma once

#include <cstdint>

#include "libgame/task.h"

// Edges relative to the mover's position.
struct MOVER_RECT {
  float Left;
  float Top;
  float Right;
  float Bottom;
};

struct MOVER_OFFSET {
  float DX;
  float DY;
};

class CMover : public CTask {
 public:
  // Kinds read by the hit tests; 99 is never hit.
  static constexpr int32_t KindShip = 0;
  static constexpr int32_t KindShot = 1;
  static constexpr int32_t KindEnemy = 3;
  static constexpr int32_t KindBullet = 4;
  static constexpr int32_t KindEffect = 5;
  static constexpr int32_t KindItem = 6;
  static constexpr int32_t KindGroup = 8;
  static constexpr int32_t KindNeverHit = 99;

  CMover(CTaskList* list, float x, float y, float z);
  ~CMover() override;

  // False asks the list to delete the object at once.
  virtual bool Move();
  virtual void Draw();

  // The object goes at its next Move.
  void Kill() { Alive = 0; }

  float GetX() const { return X; }
  float GetY() const { return Y; }
  void SetPos(float x, float y) {
    X = x;
    Y = y;
  }

  void SetHitRect(float left, float top, float width, float height) {
    HitRect = {left, top, left + width, top + height};
    BaseHitRect = HitRect;
  }
  void SetDrawOffset(float dx, float dy) {
    DrawOffset = {dx, dy};
    BaseDrawOffset = DrawOffset;
  }
  // Scales the last rectangle and offset that were set.
  void SetScale(float s) {
    HitRect = {BaseHitRect.Left * s, BaseHitRect.Top * s, BaseHitRect.Right * s, BaseHitRect.Bottom * s};
    DrawOffset = {BaseDrawOffset.DX * s, BaseDrawOffset.DY * s};
  }

  // Outside the 800 x 600 play area by more than margin.
  bool IsOut(float margin) const {
    return X < -margin || X > 800 + margin || Y < -margin || Y > 600 + margin;
  }

  // A hit rectangle with both a width and a height.
  bool HasBody() const { return HitRect.Right != HitRect.Left && HitRect.Bottom != HitRect.Top; }

  // Strict overlap of m's hit rectangle with this one's. A rectangle of no width or no height is no body
  // (a bullet still appearing, an invisible group, a mover whose rectangle was never set) and never
  // overlaps, on either side: as a point it would still lie strictly inside a box.
  bool Overlaps(const CMover* m) const {
    if (!HasBody() || !m->HasBody()) return false;
    return m->X + m->HitRect.Right > X + HitRect.Left && X + HitRect.Right > m->X + m->HitRect.Left &&
           m->Y + m->HitRect.Bottom > Y + HitRect.Top && Y + HitRect.Bottom > m->Y + m->HitRect.Top;
  }

  // Strict overlap of other's hit rectangle with the box [X + left, X + right] x [Y + top, Y + bottom].
  bool HitsBox(const CMover* other, float left, float top, float right, float bottom) const {
    return other->X + other->HitRect.Right > X + left && X + right > other->X + other->HitRect.Left &&
           other->Y + other->HitRect.Bottom > Y + top && Y + bottom > other->Y + other->HitRect.Top;
  }

  uint8_t Alive = 1;
  int32_t Kind = 0;
  float X;
  float Y;
  float Z;
  MOVER_RECT HitRect{};
  MOVER_RECT BaseHitRect{};
  MOVER_OFFSET DrawOffset{};
  MOVER_OFFSET BaseDrawOffset{};
  int32_t HitPoints = 0;
  int32_t AnimFrame = 0;
};
