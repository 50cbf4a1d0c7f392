/*
 * Tests CMover through a small subclass whose objects live in a task list owned by the fixture. It
 * covers construction defaults, the scaling of the hit rectangle and draw offset from unscaled
 * copies, and the strict edges of IsOut, HitsBox and Overlaps. It also checks that a killed mover
 * is removed on the next walk. The subclass's static List must point at the fixture's list before
 * any mover is made, which SetUp ensures. TearDown deletes every task, so each test starts from an
 * empty list.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/core/mover.h"

namespace {

// A family of plain movers on one list, as the game's families are.
class CTestMover : public CMover {
 public:
  // Shared by every CTestMover. The class's new and delete go through whichever list it names, so
  // it must be set before the first new.
  static CTaskList* List;
  static void* operator new(std::size_t t) noexcept { return CTask::operator new(t, List); }
  static void operator delete(void* p) noexcept { CTask::operator delete(p, List); }

  CTestMover(float x, float y) : CMover(List, x, y, -300) {}
};

CTaskList* CTestMover::List = nullptr;

// Compile-time check that CTestMover meets FitsSlot's bound of 128, the same figure the fixture's
// list is built with.
static_assert(FitsSlot<CTestMover, 128>);

class Mover : public ::testing::Test {
 protected:
  void SetUp() override { CTestMover::List = &list; }
  void TearDown() override { list.DeleteAll(); }

  CTestMover* Make(float x, float y) { return new CTestMover(x, y); }
  // Sets the rectangle from its four edges.
  CTestMover* Make(float x, float y, float left, float top, float right, float bottom) {
    // SetHitRect takes left, top, width and height, so the edges become a size: left -2 and right
    // 2 give width 4.
    CTestMover* m = Make(x, y);
    m->SetHitRect(left, top, right - left, bottom - top);
    return m;
  }

  // Moves every mover once and removes, through the iterator, each one whose Move returns false. A
  // killed mover leaves the list only here.
  void Walk() {
    CTaskIterator it(&list);
    while (it.HasNext()) {
      if (!static_cast<CMover*>(it.Next())->Move()) it.Remove();
    }
  }

  CTaskList list{128, 16};
};

TEST_F(Mover, ConstructionSetsPlaceAndFlags) {
  CTestMover* m = Make(12.5f, -3);
  EXPECT_EQ(m->Alive, 1);
  EXPECT_EQ(m->GetX(), 12.5f);
  EXPECT_EQ(m->GetY(), -3.0f);
  EXPECT_EQ(m->Z, -300.0f);
  EXPECT_EQ(m->AnimFrame, 0);
  EXPECT_EQ(m->Kind, 0);
  EXPECT_EQ(m->HitPoints, 0);
  EXPECT_EQ(m->HitRect.Right, 0.0f);
  m->SetPos(4, 5);
  EXPECT_EQ(m->X, 4.0f);
  EXPECT_EQ(m->Y, 5.0f);
}

TEST_F(Mover, HitRectAndOffsetKeepTheirUnscaledCopies) {
  CTestMover* m = Make(0, 0);
  // Width and height are added to the corner: -1 + 3 gives right and bottom edges of 2.
  m->SetHitRect(-1, -1, 3, 3);
  EXPECT_EQ(m->HitRect.Left, -1.0f);
  EXPECT_EQ(m->HitRect.Top, -1.0f);
  EXPECT_EQ(m->HitRect.Right, 2.0f);
  EXPECT_EQ(m->HitRect.Bottom, 2.0f);

  m->SetHitRect(-32, -32, 64, 64);
  m->SetDrawOffset(-64, -48);
  // Scale 3 multiplies the stored copies. Left -32 becomes -96, right -32 + 64 = 32 becomes 96,
  // and the offset (-64, -48) becomes (-192, -144).
  m->SetScale(3);
  EXPECT_EQ(m->HitRect.Left, -96.0f);
  EXPECT_EQ(m->HitRect.Top, -96.0f);
  EXPECT_EQ(m->HitRect.Right, 96.0f);
  EXPECT_EQ(m->HitRect.Bottom, 96.0f);
  EXPECT_EQ(m->DrawOffset.DX, -192.0f);
  EXPECT_EQ(m->DrawOffset.DY, -144.0f);
  // Scaling again starts from the copies, not from the scaled values.
  m->SetScale(0.5f);
  // Half of the unscaled right edge 32 and offset -64 gives 16 and -32, while the copies keep 32
  // and -48.
  EXPECT_EQ(m->HitRect.Right, 16.0f);
  EXPECT_EQ(m->DrawOffset.DX, -32.0f);
  EXPECT_EQ(m->BaseHitRect.Right, 32.0f);
  EXPECT_EQ(m->BaseDrawOffset.DY, -48.0f);
}

struct OutCase {
  float x, y, margin;
  bool out;
};

TEST_F(Mover, IsOutIsStrictOnEverySide) {
  // With margin 0 the field is x 0..800 and y 0..600, edges included. A margin m widens it to
  // -m..800 + m and -m..600 + m, and only a point strictly past an edge is out.
  const OutCase cases[] = {
      {0, 0, 0, false},        {800, 600, 0, false},    {800.01f, 300, 0, true},  {-0.01f, 300, 0, true},
      {400, 600.01f, 0, true}, {400, -0.01f, 0, true},  {-100, -100, 100, false}, {900, 700, 100, false},
      {-100.5f, 0, 100, true}, {0, 700.5f, 100, true},  {-256, 856, 256, false},  {1056.5f, 0, 256, true},
  };
  CTestMover* m = Make(0, 0);
  for (const OutCase& c : cases) {
    m->SetPos(c.x, c.y);
    EXPECT_EQ(m->IsOut(c.margin), c.out) << c.x << ", " << c.y << " margin " << c.margin;
  }
}

struct BoxCase {
  const char* what;
  float ox, oy;  // position of the other mover, whose rectangle is (-2, -2) to (2, 2)
  bool hits;
};

// This mover at (100, 100) with the box (-10, -5) to (10, 5) around it.
TEST_F(Mover, HitsBoxIsFalseWhenTheRectanglesOnlyTouch) {
  // The box given to HitsBox spans 90..110 by 95..105 around self, and the other's rectangle spans
  // its position ±2. At x = 88 the other's right edge is exactly 90, so the two touch and the
  // result is false.
  const BoxCase cases[] = {
      {"inside", 100, 100, true},        {"overlaps left", 89, 100, true},  {"touches left", 88, 100, false},
      {"touches right", 112, 100, false}, {"overlaps right", 111.5f, 100, true},
      {"touches top", 100, 93, false},    {"overlaps top", 100, 93.5f, true},
      {"touches bottom", 100, 107, false}, {"overlaps bottom", 100, 106.5f, true},
      {"touches a corner", 88, 93, false}, {"far", 300, 300, false},
  };
  CTestMover* self = Make(100, 100);
  self->SetHitRect(-50, -50, 1, 1);  // its own rectangle plays no part
  CTestMover* other = Make(0, 0, -2, -2, 2, 2);
  for (const BoxCase& c : cases) {
    other->SetPos(c.ox, c.oy);
    EXPECT_EQ(self->HitsBox(other, -10, -5, 10, 5), c.hits) << c.what;
  }
}

TEST_F(Mover, OverlapsIsStrictAndIgnoresAMoverWithNoBody) {
  const BoxCase cases[] = {
      {"same place", 50, 50, true},    {"touches left", 46, 50, false},   {"overlaps left", 46.5f, 50, true},
      {"touches right", 54, 50, false}, {"touches top", 50, 46, false},   {"touches bottom", 50, 54, false},
      {"overlaps bottom", 50, 53.5f, true},
  };
  // Both are 4 by 4, so their edges meet when the centres are 4 apart, as at 46 and 54.
  CTestMover* t = Make(50, 50, -2, -2, 2, 2);
  CTestMover* m = Make(0, 0, -2, -2, 2, 2);
  for (const BoxCase& c : cases) {
    m->SetPos(c.ox, c.oy);
    EXPECT_EQ(t->Overlaps(m), c.hits) << c.what;
  }

  // A rectangle of no width or no height is no body, on either side and wherever it lies: the all-zero
  // mover, a point strictly inside the other's box, a line across it.
  CTestMover* box = Make(0, 0, -5, -5, 5, 5);
  struct {
    const char* what;
    float x, y, left, top, right, bottom;
  } const noBody[] = {
      {"all zero", 0, 0, 0, 0, 0, 0},
      {"point inside", 0, 0.5f, 0, 0, 0, 0},
      {"no width", 1, 1, 0, -3, 0, 3},
      {"no height", 1, 1, -3, 0, 3, 0},
  };
  // Each body-less mover is tried in both directions, since an empty rectangle on either side must
  // give false.
  for (const auto& c : noBody) {
    CTestMover* none = Make(c.x, c.y, c.left, c.top, c.right, c.bottom);
    EXPECT_FALSE(box->Overlaps(none)) << c.what;
    EXPECT_FALSE(none->Overlaps(box)) << c.what;
  }
  // A body at the origin is tested as any other.
  CTestMover* atOrigin = Make(0, 0, -1, -1, 1, 1);
  EXPECT_TRUE(box->Overlaps(atOrigin));
  EXPECT_TRUE(atOrigin->Overlaps(box));
}

TEST_F(Mover, KilledMoverGoesAtTheNextWalk) {
  CTestMover* a = Make(1, 1);
  CTestMover* b = Make(2, 2);
  // The handle is read after each walk. Kill alone leaves it alive, and only the walk that removes
  // a ends it.
  TaskHandle<CMover> ha(a);
  Walk();
  EXPECT_EQ(list.GetNumTask(), 2);
  a->Kill();
  EXPECT_TRUE(ha.IsAlive());
  Walk();
  EXPECT_FALSE(ha.IsAlive());
  EXPECT_EQ(list.GetNumTask(), 1);
  // With a removed, the task following the list's active task is b, the only one left.
  EXPECT_EQ(list.GetActiveTask()->GetNextTask(), b);
}

}  // namespace
