/*
 * Checks how a bullet turns its type into a drawn shape and hit box, fades in, hits the ship,
 * leaves play or ends, and how redirection, the class factory and truncation behave. Bullets are
 * made with new into the game's bullet list and moved or drawn by hand or through MoveBullets.
 * They are read back through ShapeDraw, HitRect, DrawOffset and velocity; a valid type's box and
 * offset appear only after Draw, so tests draw before reading them. Only, All and Bullets find
 * bullets by class in the list, and deleting one frees its slot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/objects/bullet.h"
#include "game/objects/bullets_aim.h"
#include "game/objects/bullets_straight.h"
#include "test_bullet_fixture.h"

namespace {

// One row per bullet type. Cell is used at game step 2 and SlowedCell at step 1. SrcY and the
// scales matter for the rectangle kinds, and Additive says whether the shape draws with additive
// blending.
struct ShapeCase {
  int32_t Type;
  CSpriteSheet* CBrakel::*Sheet;
  BULLET_DRAW_KIND Kind;
  int32_t Cell;        // the cell, or the source x of a rectangle
  int32_t SlowedCell;  // the same in the slowed colour
  float SrcY;
  float ScaleX, ScaleY;
  MOVER_OFFSET Offset;
  MOVER_RECT Box;
  float Angle;  // with Spin 0.1 (Age 12) and Heading -0.375 (flying up and left)
  bool Additive;
};

using enum BULLET_DRAW_KIND;
// Hit boxes are centred on the bullet, with half-widths 4, 6 and 8. An offset moves the drawn
// corner, so a Large shape at (100, 200) is drawn from (68, 168).
constexpr MOVER_RECT Box4{-4, -4, 4, 4};
constexpr MOVER_RECT Box6{-6, -6, 6, 6};
constexpr MOVER_RECT Box8{-8, -8, 8, 8};
constexpr MOVER_OFFSET Small{-16, -16};
constexpr MOVER_OFFSET Large{-32, -32};

// Types are written as group * 8 + index. For example, type 30 (3 * 8 + 6) draws cell 30, or cell
// 31 at step 1. The angles -0.275 and -0.475 are the heading -0.375 plus or minus 0.1.
const ShapeCase ShapeCases[] = {
    {0, &CBrakel::TX_2100, Cell, 0, 7, 0, 1, 1, Small, Box6, 0.1f, false},
    {13, &CBrakel::TX_2100, Cell, 13, 15, 0, 1, 1, Small, Box4, 0.125f, false},
    {2 * 8 + 1, &CBrakel::TX_2100, Cell, 17, 23, 0, 1, 1, Small, Box4, -0.375f, false},
    {3 * 8 + 6, &CBrakel::TX_2100, Cell, 30, 31, 0, 1, 1, Small, Box4, 0.1f, false},
    {4 * 8 + 3, &CBrakel::TX_2105, Cell, 3, 7, 0, 1, 1, Large, {-21, -21, 21, 21}, 0.1f, false},
    {5 * 8 + 2, &CBrakel::TX_2102, Rect, 64, 224, 0, 1, 1, Small, Box4, 0.1f, true},
    {6 * 8 + 3, &CBrakel::TX_2102, Cell, 7, 11, 0, 1, 1, Large, Box8, 0.1f, true},
    {7 * 8 + 5, &CBrakel::TX_2103, Rect, 160, 224, 0, 1, 1, Small, Box4, 0.1f, true},
    {8 * 8 + 0, &CBrakel::TX_2103, Cell, 4, 11, 0, 1, 1, Large, Box8, 0.1f, true},
    {9 * 8 + 1, &CBrakel::TX_2104, Cell, 9, 15, 0, 1, 1, Large, Box8, 0.1f, true},
    {10 * 8 + 0, &CBrakel::TX_2104, Cell, 0, 7, 0, 1, 1, Large, Box8, 0.1f, true},
    {11 * 8 + 2, &CBrakel::TX_2106, Cell, 2, 7, 0, 1, 1, Large, Box8, 0.1f, false},
    {12 * 8 + 1, &CBrakel::TX_2100, RectXY, 32, 224, 0, 2, 1, Small, Box6, 0.3f, false},
    {13 * 8 + 6, &CBrakel::TX_2100, RectXY, 192, 224, 96, 2, 1, {-32, -16}, Box6, 0.3f, false},
    {14 * 8 + 2, &CBrakel::TX_2107, Cell, 2, 7, 0, 1, 1, Large, Box8, -0.275f, false},
    {15 * 8 + 0, &CBrakel::TX_2107, Cell, 0, 7, 0, 1, 1, Large, Box8, -0.475f, false},
    {16 * 8 + 4, &CBrakel::TX_2108, Cell, 4, 7, 0, 1, 1, Small, Box4, 0.1f, false},
    {17 * 8 + 0, &CBrakel::TX_2108, Cell, 8, 15, 0, 1, 1, Small, Box4, 0.125f, false},
    {19 * 8 + 1, &CBrakel::TX_2108, Cell, 25, 31, 0, 1, 1, Small, Box4, 0.1f, false},
    {23 * 8 + 7, &CBrakel::TX_2108, Cell, 63, 63, 0, 1, 1, Small, Box4, 0.6f, false},
    {24 * 8 + 1, &CBrakel::TX_2110, Cell, 1, 7, 0, 1, 1, Small, Box4, 0.6f, false},
    {25 * 8 + 3, &CBrakel::TX_2110, Cell, 11, 15, 0, 1, 1, Small, Box4, 0.125f, false},
    {29 * 8 + 2, &CBrakel::TX_2110, Cell, 42, 47, 0, 1, 1, Small, Box4, 0.125f, false},
    {31 * 8 + 4, &CBrakel::TX_2110, Cell, 60, 63, 0, 1, 1, Small, Box4, 0.6f, false},
};

// Each edge is checked on its own with float tolerance, so a failure names the edge that is wrong.
void ExpectRect(const MOVER_RECT& r, const MOVER_RECT& expected) {
  EXPECT_FLOAT_EQ(r.Left, expected.Left);
  EXPECT_FLOAT_EQ(r.Top, expected.Top);
  EXPECT_FLOAT_EQ(r.Right, expected.Right);
  EXPECT_FLOAT_EQ(r.Bottom, expected.Bottom);
}

// The rectangle read when a bullet has no hit box: before any Draw, during fade-in, and for types
// outside the table.
constexpr MOVER_RECT NoBox{-10000, -10000, -10000, -10000};

// A bullet of the base class, flying up and left, 12 ticks old.
CBullet* ShapeBullet(int32_t type) {
  // The last argument 0 gives the full shape at once, where the fade test passes 30. Velocity (-3,
  // -3) gives the heading -0.375 that is checked below.
  CBullet* b = new CBullet(type, 100, 200, 0);
  b->Velocity = {-3, -3};
  b->Age = 12;
  return b;
}

}  // namespace

TEST_F(BulletTest, EachShapeDrawsItsCellOffsetBoxAngleAndBlend) {
  // Step 2 selects each row's Cell and step 1 its SlowedCell. Every row draws from a fresh bullet
  // that is deleted before the next row, so the list never fills.
  for (const int step : {2, 1}) {
    Step(step);
    for (const ShapeCase& c : ShapeCases) {
      SCOPED_TRACE(testing::Message() << "type " << c.Type << " step " << step);
      CBullet* b = ShapeBullet(c.Type);
      b->Draw();
      const BULLET_DRAW d = b->ShapeDraw();
      // Drawn reads 1 after a single Draw. Age 12 is past a zero fade, so the colour is opaque
      // white.
      EXPECT_EQ(b->Drawn, 1);
      EXPECT_NEAR(b->Heading, -0.375f, 1e-6);
      EXPECT_EQ(d.Sheet, Game->*c.Sheet);
      EXPECT_EQ(d.Kind, c.Kind);
      // Cell rows compare the cell index; Rect and RectXY rows compare the source x and y instead.
      const int32_t cell = step == 1 ? c.SlowedCell : c.Cell;
      if (c.Kind == Cell) {
        EXPECT_EQ(d.Cell, cell);
      } else {
        EXPECT_FLOAT_EQ(d.SrcX, static_cast<float>(cell));
        EXPECT_FLOAT_EQ(d.SrcY, c.SrcY);
      }
      EXPECT_FLOAT_EQ(d.ScaleX, c.ScaleX);
      EXPECT_FLOAT_EQ(d.ScaleY, c.ScaleY);
      EXPECT_FLOAT_EQ(d.X, 100 + c.Offset.DX);
      EXPECT_FLOAT_EQ(d.Y, 200 + c.Offset.DY);
      EXPECT_NEAR(d.Angle, c.Angle, 1e-6);
      EXPECT_EQ(d.Colour, 0xFFFFFFFFu);
      EXPECT_EQ(d.Additive, c.Additive);
      EXPECT_FLOAT_EQ(b->DrawOffset.DX, c.Offset.DX);
      EXPECT_FLOAT_EQ(b->DrawOffset.DY, c.Offset.DY);
      ExpectRect(b->HitRect, c.Box);
      delete b;
    }
  }
  // Additive shapes leave the blend as they found it.
  DWORD blend = 0;
  // Read after every row has drawn, the additive rows included.
  Game->Device->GetRenderState(D3DRS_DESTBLEND, &blend);
  EXPECT_EQ(blend, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
}

TEST_F(BulletTest, AFlatSpinningShapeStopsSpinningWhenItFliesStraightUpOrDown) {
  // Type 112 is group 14. Flying straight up, its spin is set to 0 and its angle is the plain
  // heading -0.25.
  CBullet* b = ShapeBullet(14 * 8);
  b->Velocity = {0, -3};
  b->Draw();
  EXPECT_FLOAT_EQ(b->Spin, 0);
  EXPECT_NEAR(b->ShapeDraw().Angle, -0.25f, 1e-6);
}

TEST_F(BulletTest, FadesInFromDoubleSizeWithoutAHitBox) {
  struct Case {
    int32_t Age;
    float Scale;
    D3DCOLOR Colour;
    MOVER_RECT Box;
  };
  // The rows match scale 2 - Age / 30 and alpha Age / 30 of 255, truncated: at Age 15 the scale is
  // 1.5 and the alpha 127 (0x7F), at Age 29 the alpha is 246 (0xF6). Only at Age 30 does the shape
  // reach scale 1 and get Box6.
  const Case cases[] = {{0, 2, 0x00FFFFFF, NoBox}, {15, 1.5f, 0x7FFFFFFF, NoBox}, {29, 2 - 29.0f / 30, 0xF6FFFFFF, NoBox},
                        {30, 1, 0xFFFFFFFF, Box6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Age);
    CBullet* b = new CBullet(0, 100, 200, 30);
    b->Age = c.Age;
    b->Draw();
    const BULLET_DRAW d = b->ShapeDraw();
    EXPECT_FLOAT_EQ(d.ScaleX, c.Scale);
    EXPECT_EQ(d.Colour, c.Colour);
    // The offset grows with the scale: at 1.5 it is -24, so the drawn x is 76.
    EXPECT_FLOAT_EQ(b->DrawOffset.DX, -16 * c.Scale);
    EXPECT_FLOAT_EQ(d.X, 100 - 16 * c.Scale);
    ExpectRect(b->HitRect, c.Box);
    delete b;
  }
}

// The ship's hit test asks each bullet whether it overlaps the ship's 3 x 3 core. A bullet that appears
// right on the ship must not hit it until it has appeared.
TEST_F(BulletTest, TheShipIsHitOnlyByBulletsThatHaveAppeared) {
  Probe<0>* ship = new Probe<0>();
  ship->SetPos(300, 300);
  ship->SetHitRect(-1, -1, 2, 2);
  CBullet* b = new CBullet(0, 300.5f, 300.5f, 30);
  EXPECT_FALSE(b->Overlaps(ship));  // nothing drawn yet
  // Age climbs from 0 to 30 over these sixteen frames, so only the last frame's check expects a
  // hit.
  for (int frame = 0; frame <= 15; ++frame) {
    b->Draw();
    EXPECT_EQ(b->Overlaps(ship), b->Age >= 30) << b->Age;
    b->Move();
  }
}

TEST_F(BulletTest, TheInvisibleShapeAndShapesOutsideTheTableNeverHit) {
  // Type 2003 is drawn with no sheet, gets no hit box, and keeps a draw offset of 0.
  CBullet* invisible = ShapeBullet(2003);
  invisible->Draw();
  EXPECT_EQ(invisible->ShapeDraw().Sheet, nullptr);
  ExpectRect(invisible->HitRect, NoBox);
  EXPECT_FLOAT_EQ(invisible->DrawOffset.DX, 0);

  // Types past the table at either end get neither a sheet nor a box, both before and after Draw.
  for (const int32_t type : {256, 1999, 2008, -8}) {
    CBullet* b = ShapeBullet(type);
    ExpectRect(b->HitRect, NoBox);
    b->Draw();
    EXPECT_EQ(b->ShapeDraw().Sheet, nullptr);
    ExpectRect(b->HitRect, NoBox);
    // A rectangle set by someone else stays.
    b->SetHitRect(-2, -2, 4, 4);
    b->SetDrawOffset(3, 3);
    b->Draw();
    // SetHitRect takes left, top, width and height, so (-2, -2, 4, 4) gives a right and bottom of
    // 2. Draw leaves this box and the offset of 3 as they were for these types.
    ExpectRect(b->HitRect, {-2, -2, 2, 2});
    EXPECT_FLOAT_EQ(b->DrawOffset.DX, 3);
  }
}

TEST_F(BulletTest, LeavesPlayBeyondItsMargin) {
  struct Case {
    float X, Y;
    bool InPlay;
  };
  // Exactly 64 pixels beyond x 0 to 800 or y 0 to 600 is still in play; half a pixel more and Move
  // returns false.
  const Case cases[] = {{864, 300, true},  {864.5f, 300, false}, {-64, 300, true},  {-64.5f, 300, false},
                        {400, -64, true},  {400, -64.5f, false}, {400, 664, true},  {400, 664.5f, false}};
  for (const Case& c : cases) {
    CBullet* b = new CBullet(0, c.X, c.Y, 0);
    EXPECT_EQ(b->Move(), c.InPlay) << c.X << ", " << c.Y;
    delete b;
  }
}

TEST_F(BulletTest, TheWipeALostHitPointAndAKillEachEndABullet) {
  CBullet* behind = new CBullet(0, 100, 300, 0);
  CBullet* ahead = new CBullet(0, 140, 300, 0);
  CBullet* hit = new CBullet(0, 400, 300, 0);
  CBullet* killed = new CBullet(0, 400, 300, 0);
  CBullet* kept = new CBullet(0, 400, 300, 0);
  hit->HitPoints = 0;
  killed->Kill();
  Game->BulletWipe->Start();
  for (int i = 0; i < 7; ++i) Game->BulletWipe->Update();  // the sweep is at x 133
  // The sweep ends a bullet behind it (x 100 is less than 133) but not one ahead of it (x 140).
  EXPECT_FALSE(behind->Move());
  EXPECT_TRUE(ahead->Move());
  EXPECT_FALSE(hit->Move());
  EXPECT_FALSE(killed->Move());
  EXPECT_TRUE(kept->Move());
  // An untouched bullet's single Move sets Step and Age to 2.
  EXPECT_EQ(kept->Step, 2);
  EXPECT_EQ(kept->Age, 2);
}

TEST_F(BulletTest, RedirectTurnsABulletOnce) {
  // Redirect keeps the type's index within its group of eight and takes the new base: 42 is 5 * 8
  // + 2, so base 24 gives 26. A quarter turn at speed 5 points straight down.
  CDirBullet* direct = new CDirBullet(42, 100, 100, 0, 3, 0, 0);
  direct->Redirect(24, 0.25f, 5);
  EXPECT_EQ(direct->Type, 26);
  EXPECT_NEAR(direct->Velocity.x, 0, 1e-5);
  EXPECT_FLOAT_EQ(direct->Velocity.y, 5);
  // A second Redirect is ignored: type and velocity stay as the first one set them.
  direct->Redirect(0, 0.5f, 1);
  EXPECT_EQ(direct->Type, 26);
  EXPECT_FLOAT_EQ(direct->Velocity.y, 5);

  // A ramped bullet keeps its ramped speed as a factor on the new velocity.
  CDirBulletNew* ramped = new CDirBulletNew(3, 100, 100, 0.5f, 2, 2, 0, 0);
  ramped->Redirect(8, 0, 3);
  // By the same rule, type 3 with base 8 becomes 11.
  EXPECT_EQ(ramped->Type, 11);
  MoveBullets();
  MoveBullets();
  EXPECT_FLOAT_EQ(ramped->X, 100 + 3 * 2 * 2);
}

TEST_F(BulletTest, TheFactoryMakesItsFourClassesAndNothingElse) {
  BULLET_SPEC spec{};
  spec.Type = 17;
  spec.X = 300;
  spec.Y = 200;
  spec.TargetX = 300;
  spec.TargetY = 400;
  spec.Angle = 0.25f;
  spec.Speed = 3;
  spec.EndSpeed = 1;
  spec.Accel = 0.5f;
  spec.Delay = 4;
  spec.AimWait = 6;
  spec.RampSteps = 10;

  // BulletClass picks the class. The reflecting bullet is checked with Delay 0 although the spec
  // holds 4.
  spec.BulletClass = 0;
  CBullet::CreateBullet(spec);
  CDirBullet* dir = Only<CDirBullet>();
  ASSERT_TRUE(Is<CDirBullet>(dir));
  EXPECT_EQ(dir->Type, 17);
  EXPECT_EQ(dir->Delay, 4);
  // Angle 0.25 with speed 3 and accel 0.5 gives velocity (0, 3) and acceleration (0, 0.5).
  EXPECT_FLOAT_EQ(dir->Velocity.y, 3);
  EXPECT_FLOAT_EQ(dir->Accel.y, 0.5f);
  delete dir;

  spec.BulletClass = 2;
  CBullet::CreateBullet(spec);
  CDirBulletReflect* reflect = Only<CDirBulletReflect>();
  ASSERT_TRUE(Is<CDirBulletReflect>(reflect));
  EXPECT_EQ(reflect->Delay, 0);
  EXPECT_FLOAT_EQ(reflect->Speed, 3);
  EXPECT_FLOAT_EQ(reflect->AccelValue, 0.5f);
  delete reflect;

  // Aimed straight down, then turned a quarter turn further: to the left.
  spec.BulletClass = 5;
  CBullet::CreateBullet(spec);
  CAimBullet* aim = Only<CAimBullet>();
  ASSERT_TRUE(Is<CAimBullet>(aim));
  EXPECT_EQ(aim->AimWait, 6);
  EXPECT_EQ(aim->Delay, 4);
  // From (300, 200) to (300, 400) is straight down, and a further quarter turn gives (-3, 0).
  EXPECT_FLOAT_EQ(aim->Velocity.x, -3);
  EXPECT_NEAR(aim->Velocity.y, 0, 1e-5);
  delete aim;

  spec.BulletClass = 8;
  CBullet::CreateBullet(spec);
  CDirBulletNew* ramped = Only<CDirBulletNew>();
  ASSERT_TRUE(Is<CDirBulletNew>(ramped));
  EXPECT_FLOAT_EQ(ramped->StartSpeed, 3);
  EXPECT_FLOAT_EQ(ramped->EndSpeed, 1);
  EXPECT_EQ(ramped->RampSteps, 10);
  EXPECT_EQ(ramped->Delay, 4);
  delete ramped;

  // Every other class number, negative included, makes nothing and does not fail.
  for (const int32_t unknown : {1, 3, 4, 6, 7, 9, -1}) {
    spec.BulletClass = unknown;
    CBullet::CreateBullet(spec);
  }
  EXPECT_TRUE(Bullets().empty());
}

// With RampSteps 0, the first Move leaves x at 100; the second advances 3, twice the end speed of
// 1.5, along x at angle 0.
TEST_F(BulletTest, AFactoryRampOfNoTicksStaysStillOnceThenFliesAtItsEndSpeed) {
  BULLET_SPEC spec{};
  spec.BulletClass = 8;
  spec.X = 100;
  spec.Y = 100;
  spec.Speed = 9;
  spec.EndSpeed = 1.5f;
  CBullet::CreateBullet(spec);
  CBullet* b = Only<CDirBulletNew>();
  ASSERT_NE(b, nullptr);
  MoveBullets();
  EXPECT_FLOAT_EQ(b->X, 100);
  MoveBullets();
  EXPECT_FLOAT_EQ(b->X, 103);
}

TEST_F(BulletTest, AFullListSkipsNewBulletsSilently) {
  // The list holds 5000 bullets. Any further new returns null rather than throwing, and
  // CreateBullet on a full list adds nothing.
  const int32_t slots = Game->BulletList->GetMaxNumTask();
  EXPECT_EQ(slots, 5000);
  for (int32_t i = 0; i < slots; ++i) ASSERT_NE(new CBullet(0, 400, 300, 0), nullptr);
  EXPECT_EQ(new CDirBullet(0, 400, 300, 0, 1, 0, 0), nullptr);
  BULLET_SPEC spec{};
  spec.BulletClass = 0;
  CBullet::CreateBullet(spec);
  EXPECT_EQ(Game->BulletList->GetNumFreeTask(), 0);

  // A bullet turning at a wall still ends when its successor finds no slot.
  delete Bullets().back();
  // The reflecting bullet takes the one slot freed above. When its Move reaches the wall, the
  // bullet that would carry on finds no slot: Move returns false and the list stays full.
  CDirBulletReflect* turning = new CDirBulletReflect(0, 799, 300, 0, 4, 0);
  ASSERT_NE(turning, nullptr);
  turning->Step = 2;
  EXPECT_FALSE(turning->Move());
  EXPECT_EQ(Game->BulletList->GetNumFreeTask(), 0);
}

TEST(BulletTruncate, GivesWholeNumbersAndBoundsForValuesBeyondThem) {
  // Truncation goes toward zero. NaN gives 0, and values past either bound clamp to that bound;
  // -2147483648 is exactly representable as a float, so it gives INT32_MIN.
  EXPECT_EQ(CBullet::Truncate(12.9f), 12);
  EXPECT_EQ(CBullet::Truncate(-12.9f), -12);
  EXPECT_EQ(CBullet::Truncate(std::nanf("")), 0);
  EXPECT_EQ(CBullet::Truncate(INFINITY), INT32_MAX);
  EXPECT_EQ(CBullet::Truncate(-INFINITY), INT32_MIN);
  EXPECT_EQ(CBullet::Truncate(3e9f), INT32_MAX);
  EXPECT_EQ(CBullet::Truncate(-2147483648.0f), INT32_MIN);
}
