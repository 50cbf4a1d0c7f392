// The enemy bullet family: every enemy bullet and every spawner that fires them is a CBullet in the game
// object's BulletList. The base ages the bullet, ends it off the field, in the bullet wipe, on a lost hit
// point or when killed, and draws its type (shape x 8 + colour) from the shape table.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"
#include "platform/d3dx9.h"

class CSpriteSheet;

// The factory's description of one bullet: 60 bytes, every field 4 bytes.
struct BULLET_SPEC {
  int32_t BulletClass;  // 0 CDirBullet, 2 CDirBulletReflect, 5 CAimBullet, 8 CDirBulletNew; others make nothing
  int32_t Type;
  int32_t Reserved;
  int32_t AimWait;  // class 5
  int32_t Delay;    // classes 0, 5, 8
  float X;
  float Y;
  float TargetX;  // class 5
  float TargetY;
  float Angle;     // turns: the direction, or the offset from the aim for class 5
  float Speed;     // the start speed for class 8
  float EndSpeed;  // class 8
  float Accel;
  float Reserved2;
  int32_t RampSteps;  // class 8
};
static_assert(sizeof(BULLET_SPEC) == 60);

// How a shape is drawn from its sheet.
enum class BULLET_DRAW_KIND : uint8_t {
  Cell,    // DrawCellScale of cell FirstCell + colour, at the appearing scale
  Rect,    // DrawRectScale of the 32 x 32 square at (32 x colour, RectY), at the appearing scale
  RectXY,  // DrawRectScaleXY of that square stretched to 64 x 32, never at the appearing scale
};

// The angle a shape is drawn at, in turns, from the bullet's Spin and Heading.
enum class BULLET_ANGLE : uint8_t { Spin, SpinBack, Spin3, Heading, HeadingBack, HeadingPlusSpin, HeadingMinusSpin };

// One row of the shape table.
struct BULLET_SHAPE {
  CSpriteSheet* CBrakel::*Sheet;
  BULLET_DRAW_KIND Kind;
  int32_t FirstCell;
  float RectY;
  // Draw offset; scaled by the appearing scale unless OffsetFixed.
  float OffsetX;
  float OffsetY;
  bool OffsetFixed;
  // Hit box: left, top, width, height.
  float HitLeft;
  float HitTop;
  float HitWidth;
  float HitHeight;
  BULLET_ANGLE Angle;
  bool Additive;
};

// Shapes 0 to 31. Shape 250 is invisible and never hits; every other shape draws nothing.
extern const std::array<BULLET_SHAPE, 32> BulletShapes;

// The one draw of a bullet of the base Draw, with the offset and hit box it sets.
struct BULLET_DRAW {
  // A shape of the table or the invisible one: Draw sets Offset and HitRect. Others set neither.
  bool InTable = false;
  CSpriteSheet* Sheet = nullptr;  // null: nothing drawn
  BULLET_DRAW_KIND Kind = BULLET_DRAW_KIND::Cell;
  int32_t Cell = 0;
  float SrcX = 0;
  float SrcY = 0;
  float X = 0;
  float Y = 0;
  float ScaleX = 1;
  float ScaleY = 1;
  float Angle = 0;
  D3DCOLOR Colour = 0xFFFFFFFF;
  bool Additive = false;
  MOVER_OFFSET Offset{};
  MOVER_RECT HitRect{};
};

class CBullet : public CMover {
 public:
  // The invisible shape of the spawners.
  static constexpr int32_t InvisibleShape = 250;
  // Angles are in turns.
  static constexpr float TwoPi = 6.2831855f;

  // A float truncated toward zero to a whole number, for values that may lie beyond the integers or be no
  // number at all: those give the nearest bound, and no number gives 0.
  static int32_t Truncate(float v);

  // The unit vector of an angle in turns, y down.
  static D3DXVECTOR2 Unit(float turns) {
    const float a = turns * TwoPi;
    return {std::cos(a), std::sin(a)};
  }

  // A free slot of BulletList, or null when it is full: the bullet is then not made.
  TASK_FAMILY_ALLOCATION(Game->BulletList.get())

  // No delay; the kind sets its Margin and its motion.
  CBullet(int32_t type, float x, float y);
  // With an appearing phase of `delay` ticks; Margin 64.
  CBullet(int32_t type, float x, float y, int32_t delay);

  // Ages the bullet by the game step and ends it when wiped, hit, killed or off the field by Margin.
  bool Move() override;
  // One quad of the type's shape; sets the hit box and draw offset of the shape, none while appearing.
  void Draw() override;

  // Once only: a new velocity along `angle` (turns) and a new shape of the same colour.
  void Redirect(int32_t typeBase, float angle, float speed);

  // Makes the bullet the record describes in BulletList; nothing when the list is full or the class unknown.
  static void CreateBullet(BULLET_SPEC spec);

  // What Draw draws for the current Type, Age, Delay, Spin and Heading, and the game step.
  BULLET_DRAW ShapeDraw() const;
  // What a bullet of `shape` at (x, y) draws in colour index c, at scale s (its draw offset scaled with it
  // where the shape says so) and `colour`, turned by spin and heading.
  static BULLET_DRAW ShapeDrawOf(int32_t shape, int32_t c, float s, D3DCOLOR colour, float x, float y, float spin,
                                 float heading);
  // The one quad of a shape draw, with the additive blend around it where the draw asks for it.
  static void DrawShape(const BULLET_DRAW& d);

  // The box of a bullet that hits nothing: far off the field and without area. A rectangle of zeros is
  // no such box, since the hit tests take a point inside another's rectangle as a hit.
  void ClearHitBox() { SetHitRect(-10000, -10000, 0, 0); }

  // The game step stored by the last Move: 0 before the first.
  int32_t Step = 0;
  int32_t Delay = 0;
  D3DXVECTOR2 Velocity{};
  D3DXVECTOR2 Accel{};
  uint8_t Redirected = 0;
  int32_t Age = 0;
  uint8_t Drawn = 0;
  int32_t Type;
  int32_t Margin = 0;
  float Spin = 0;
  float Heading = 0;
};

static_assert(FitsSlot<CBullet, BulletSlotSize>);
