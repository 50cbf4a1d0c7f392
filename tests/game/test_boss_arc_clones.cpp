// Arc's clone fights: the shared life pulled from the copies, the two ends, the published position, the
// copies' own machine (clamp, groups in turn, walking, weapon B, copy 1's timer) and the copy phases'
// volleys, triggers and sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <typeinfo>
#include <vector>

#include "game/boss/boss_arc_clones.h"
#include "game/objects/bullets_straight.h"
#include "game/objects/effects_crash.h"
#include "test_boss_fixture.h"

namespace {

// Frames of a phase made before a frame: the creation frame, then the title's 239 frames.
constexpr int TitleEnd = 240;
constexpr int GasSound = 18;

// A copy with the groups a test registers and no attack.
class CTestCopy : public CBossArcCopy {
 public:
  CTestCopy(int32_t copyIndex, float x, float y, const std::function<void(CTestCopy*)>& setup)
      : CBossArcCopy(copyIndex, x, y) {
    if (setup) setup(this);
  }
};

static_assert(FitsSlot<CTestCopy, EnemySlotSize>);

template <class T>
std::vector<T*> All(CTaskList* list) {
  std::vector<T*> found;
  CTaskIterator it(list);
  while (it.HasNext()) {
    if (T* t = dynamic_cast<T*>(static_cast<CMover*>(it.Next()))) found.push_back(t);
  }
  return found;
}

float AngleOf(const CBullet* b) {
  const float a = std::atan2(b->Velocity.y, b->Velocity.x) / CBullet::TwoPi;
  return a < 0 ? a + 1 : a;
}

// The same direction, modulo a whole turn.
bool SameAngle(float a, float b) {
  const float d = std::fabs(a - b - std::round(a - b));
  return d < 1e-4f;
}

template <class T>
CArcCopyPhase* MakeCopy() {
  return new T(2, 400, 300);
}

class ArcCloneTest : public BossTest {
 protected:
  // Copies made without a main body need the boss timer running, or they end at their first Move; the
  // running timer counts a title as a phase's would.
  void SetUp() override {
    BossTest::SetUp();
    Reset();
  }
  static void Reset() {
    Clear();
    System().SetTimer(CBoss::DefaultTimeLimit);
    System().ClearBossTitle();
  }
  static bool GasSoundPlayed() {
    return Run->Runner.GetTraceLine().find(" sounds " + std::to_string(GasSound)) != std::string::npos;
  }
  static std::vector<CBullet*> Bullets() { return All<CBullet>(Game->BulletList.get()); }
};

// ---- The shared life.

TEST_F(ArcCloneTest, HitsReachTheSharedLifeAFrameAfterTheCopyCollectedThem) {
  CBossArcMain* main = new CBoss131(400, 300, 51);
  Step(TitleEnd);
  CBossArcCopy* one = main->Copies[1].Get();
  CBossArcCopy* two = main->Copies[2].Get();
  ASSERT_TRUE(one && two);

  one->HitPoints -= 100;
  Step();  // the copy collects at the end of its Move
  EXPECT_EQ(main->HitPoints, 1800);
  EXPECT_EQ(one->HitPoints, 9999);
  EXPECT_EQ(one->PendingDamage, 100);
  Step();  // the main body pulls before the copies move
  EXPECT_EQ(main->HitPoints, 1700);
  EXPECT_EQ(one->PendingDamage, 0);

  one->HitPoints -= 50;
  two->HitPoints -= 70;
  Step(2);
  EXPECT_EQ(main->HitPoints, 1580);

  // A hit beyond the copy's own life only lowers the shared one.
  one->HitPoints -= 1000 + CBossArcCopy::Life;
  Step();
  EXPECT_TRUE(one->Alive);
  EXPECT_EQ(one->HitPoints, 9999);
  Step();
  EXPECT_FALSE(main->Alive);
}

TEST_F(ArcCloneTest, HitsInTheTitleAreLost) {
  CBossArcMain* main = new CBoss120(400, 300, 45);
  Step(10);
  for (int i = 1; i <= 3; ++i) main->Copies[i].Get()->HitPoints -= 500;
  Step(2);
  EXPECT_EQ(main->HitPoints, 1800);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(main->Copies[i].Get()->PendingDamage, 0);
}

TEST_F(ArcCloneTest, NoShotHitsTheMainBody) {
  CBossArcMain* main = new CBoss120(400, 300, 45);
  Step();
  EXPECT_FALSE(main->HasBody());
  EXPECT_EQ(main->Copies[0].Get(), nullptr);
  EXPECT_EQ(main->Copies[4].Get(), nullptr);
}

// The copies go in the frame the life runs out, each with its crash; the main body a frame later.
TEST_F(ArcCloneTest, EndByLife) {
  CBossArcMain* main = new CBoss130(400, 300, 50);
  Step(TitleEnd);
  TaskHandle<CBoss> body(main);
  std::vector<TaskHandle<CBossArcCopy>> copies(std::begin(main->Copies), std::end(main->Copies) - 1);
  main->Copies[2].Get()->HitPoints -= 1800;
  Step();
  Game->EffectList->DeleteAll();
  Step();
  for (const auto& copy : copies) EXPECT_FALSE(copy.IsAlive());
  EXPECT_TRUE(body.IsAlive());
  std::multiset<int32_t> kinds;
  for (const CBossCrash* crash : All<CBossCrash>(Game->EffectList.get())) kinds.insert(crash->SparkKind);
  EXPECT_EQ(kinds, (std::multiset<int32_t>{6, 1, 2, 0}));
  Game->EffectList->DeleteAll();
  Step();
  EXPECT_FALSE(body.IsAlive());
  const std::vector<CBossCrash*> crashes = All<CBossCrash>(Game->EffectList.get());
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_EQ(crashes[0]->SparkKind, 1);
}

TEST_F(ArcCloneTest, EndByTimeTakesAllTogether) {
  CBossArcMain* main = new CBoss121(400, 300, 46);
  Step(TitleEnd);
  TaskHandle<CBoss> body(main);
  std::vector<TaskHandle<CBossArcCopy>> copies(std::begin(main->Copies), std::end(main->Copies));
  System().SetTimer(0);
  Step();
  EXPECT_TRUE(body.IsAlive());
  EXPECT_FALSE(main->Alive);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(copies[i].IsAlive());
    EXPECT_FALSE(copies[i].Get()->Alive);
  }
  Step();
  EXPECT_FALSE(body.IsAlive());
  for (const auto& copy : copies) EXPECT_FALSE(copy.IsAlive());
}

// Arc stands where the copy of the highest index stands: copy 3, or copy 2 when the list had no room for
// copies 3 and 0.
TEST_F(ArcCloneTest, PublishedPositionFollowsTheHighestCopy) {
  for (const int freeSlots : {5, 3}) {
    SCOPED_TRACE(freeSlots);
    Reset();
    std::vector<Body<ENEMY_LIST>*> fillers;
    while (auto* b = new Body<ENEMY_LIST>(0, 0, 0, 0, 0, 0)) fillers.push_back(b);
    for (int i = 0; i < freeSlots; ++i) {
      delete fillers.back();
      fillers.pop_back();
    }
    CBossArcMain* main = new CBoss131(400, 300, 51);
    const int highest = freeSlots == 5 ? 3 : 2;
    EXPECT_EQ(main->Copies[3].IsAlive(), freeSlots == 5);
    EXPECT_EQ(main->Copies[0].IsAlive(), freeSlots == 5);
    Step(TitleEnd + 100);
    const CBossArcCopy* copy = main->Copies[highest].Get();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(main->Copies[highest + 1].Get(), nullptr);
    // Published: where the copy stood when the frame began.
    const float x = copy->X;
    const float y = copy->Y;
    Step();
    EXPECT_EQ(Game->GetArcPosition().X, x);
    EXPECT_EQ(Game->GetArcPosition().Y, y);
  }
}

// ---- The copy's machine.

TEST_F(ArcCloneTest, CopyClamp) {
  struct Case {
    float X, Y, ClampedX, ClampedY;
  };
  for (const Case& c : {Case{1100, 700, 1000, 580}, Case{925, -201, 925, -190}, Case{-250, -200, -200, -200},
                        Case{1000, 580, 1000, 580}}) {
    Reset();
    CTestCopy* copy = new CTestCopy(2, c.X, c.Y, nullptr);
    Step();
    EXPECT_EQ(copy->X, c.ClampedX) << c.X << " " << c.Y;
    EXPECT_EQ(copy->Y, c.ClampedY) << c.X << " " << c.Y;
  }
}

TEST_F(ArcCloneTest, GroupsInTurnFromGroupOne) {
  CTestCopy* copy = new CTestCopy(2, 400, 300, [](CTestCopy* c) {
    c->GroupCount = 3;
    for (uint8_t g = 0; g < 3; ++g) c->AddWait(g, 10 + g);
  });
  std::vector<int32_t> groups;
  for (int i = 0; i < 400 && groups.size() < 4; ++i) {
    if (copy->ActionCount == 0) {
      Step();
      groups.push_back(copy->CurrentGroup);
      EXPECT_EQ(copy->CurrentAction().Frames, 10 + copy->CurrentGroup);
    } else {
      Step();
    }
  }
  EXPECT_EQ(groups, (std::vector<int32_t>{1, 2, 0, 1}));
}

// The 50 entries of a copy of CBoss134 fill the table and the queue; each pass starts again from its first
// stop, the weapon stops where they were registered.
TEST_F(ArcCloneTest, FiftyEntryGroupReplaysFromItsFirstEntry) {
  CBoss1341* copy = new CBoss1341(1, 400, 300);
  EXPECT_EQ(copy->PatternCount, 50);
  Step();
  EXPECT_EQ(copy->ActionCount, 50);
  std::vector<std::pair<float, float>> stops[2];
  int pass = 0;
  int prevIndex = 0;
  for (int frame = 0; frame < 6000 && pass < 2; ++frame) {
    Step();
    if (copy->ActionCount == 0) pass += 1;
    if (copy->ActionCount > 0 && copy->ActionIndex != prevIndex && copy->CurrentKind() == CBossArc::ActWeaponB1) {
      stops[pass].push_back({copy->X, copy->Y});
    }
    prevIndex = copy->ActionIndex;
  }
  ASSERT_EQ(pass, 2);
  ASSERT_EQ(stops[0].size(), 10u);
  EXPECT_EQ(stops[0], stops[1]);
  EXPECT_EQ(stops[0][0], std::make_pair(430 * 1.25f, 160 * 1.25f));
}

// Walking: cells 0 to 6 walking right, 24 to 30 walking left, on the clock's cycle of 7 ticks.
TEST_F(ArcCloneTest, WalkingCellsByDirection) {
  CTestCopy* copy = new CTestCopy(2, 400, 300, [](CTestCopy* c) {
    c->GroupCount = 1;
    c->AddWalk(0, 500, 240, 100);
    c->AddWalk(0, 200, 240, 100);
  });
  Step(TitleEnd);
  for (int i = 0; i < 60; ++i) {
    Step();
    ASSERT_EQ(copy->CurrentKind(), CBossArcCopy::ActWalk);
    const int base = copy->MoveDelta[0] > 0 ? 0 : 24;
    EXPECT_EQ(copy->Cell, base + copy->ActionClock % 49 / 7) << copy->ActionClock;
    EXPECT_EQ(copy->ActionIndex, i < 49 ? 0 : 1);
  }
  EXPECT_EQ(copy->MoveStart[0], 625);
}

// Weapon B on a copy: kinds 7, 8, 9 chain without a gap, kind 8 steps back 60 and sets Firing.
TEST_F(ArcCloneTest, WeaponBChain) {
  CTestCopy* copy = new CTestCopy(2, 400, 300, [](CTestCopy* c) {
    c->GroupCount = 1;
    c->AddWeaponB(0, 4, 6);
    c->AddWait(0, 500);
  });
  Step(TitleEnd);
  EXPECT_EQ(copy->CurrentKind(), CBossArc::ActWeaponB1);
  Step(69);  // c 142 reaches F + 136 at 140: kind 8 starts in that frame
  EXPECT_EQ(copy->CurrentKind(), CBossArc::ActWeaponB2);
  EXPECT_EQ(copy->X, 460);
  EXPECT_EQ(copy->Firing, 1);
  EXPECT_EQ(copy->Cell, 19);
  Step(4);
  EXPECT_EQ(copy->CurrentKind(), CBossArc::ActWeaponB3);
  Step(17);
  EXPECT_EQ(copy->CurrentKind(), 0);
}

// Copy 1 counts its first timer in its own Move too, so its timed rings come about twice as often.
TEST_F(ArcCloneTest, CopyOneTimerRunsAtTwiceTheStep) {
  new CBoss1351(1, 400, 300);
  new CBoss1352(2, 400, 300);
  int rings[2] = {};
  for (int i = 0; i < 1240; ++i) {
    Step();
    for (const CBullet* b : Bullets()) rings[b->Type == 139 ? 0 : 1] += b->Age <= 2;
    Game->BulletList->DeleteAll();
  }
  // Each ring is 12 bullets at level 1; the timers restart at every refill.
  EXPECT_GT(rings[1], 0);
  EXPECT_GE(rings[0] * 10, rings[1] * 17) << rings[0] << " " << rings[1];
  EXPECT_LE(rings[0] * 10, rings[1] * 23) << rings[0] << " " << rings[1];
}

// ---- The attacks.

// One volley of each attack made into an empty list at levels 0 and 4, the ship at the copy's left.
TEST_F(ArcCloneTest, VolleysByClassAndLevel) {
  struct Case {
    CArcCopyPhase* (*Make)();
    int Level;
    size_t Count;
    int32_t Type;
    bool Reflect;
    float FirstAngle;  // NAN: at random
    float Start, End;
    int32_t Delay;  // -1: at random
  };
  constexpr float Left = 0.5f;
  const Case cases[] = {
      {MakeCopy<CBoss1201>, 0, 12, 139, false, Left, 5, 2, 0},
      {MakeCopy<CBoss1201>, 4, 60, 139, false, Left, 5, 2, 0},
      {MakeCopy<CBoss1202>, 0, 12, 161, false, 0, 5, 2, 0},
      {MakeCopy<CBoss1203>, 4, 60, 168, true, 0, 5, 2, 0},
      {MakeCopy<CBoss1211>, 0, 24, 139, false, Left, 3, 1, 0},
      {MakeCopy<CBoss1211>, 4, 240, 139, false, Left, 3, 1, 0},
      {MakeCopy<CBoss1311>, 4, 200, 139, false, Left, 3, 1, 0},
      {MakeCopy<CBoss1313>, 0, 20, 168, true, 0, 3, 1, 0},
      {MakeCopy<CBoss1221>, 0, 10, 1, false, NAN, NAN, NAN, 0},
      {MakeCopy<CBoss1330>, 4, 50, 7, false, NAN, NAN, NAN, 0},
      {MakeCopy<CBoss1232>, 0, 3, 161, false, Left, 4, 1, 60},
      {MakeCopy<CBoss1333>, 4, 11, 160, false, Left, 4, 1, 60},
      {MakeCopy<CBoss1241>, 0, 14, 163, false, Left, 2, 2, 0},
      {MakeCopy<CBoss1242>, 4, 150, 161, false, Left, 2, 2, 0},
      {MakeCopy<CBoss1343>, 4, 150, 160, true, Left, 2, 2, 0},
      {MakeCopy<CBoss1300>, 0, 20, 149, false, NAN, NAN, 1, -1},
      {MakeCopy<CBoss1310>, 4, 200, 141, false, NAN, NAN, 1, -1},
      {MakeCopy<CBoss1340>, 4, 200, 165, false, NAN, NAN, 1, -1},
      {MakeCopy<CBoss1350>, 0, 8, 165, false, NAN, NAN, 1, -1},
      {MakeCopy<CBoss1350>, 4, 80, 165, false, NAN, NAN, 1, -1},
      {MakeCopy<CBoss1351>, 0, 6, 139, false, Left, 3, 1, 60},
      {MakeCopy<CBoss1353>, 4, 150, 168, true, Left, 3, 1, 60},
  };
  for (const Case& c : cases) {
    Reset();
    System().SetLevel(c.Level);
    Game->KeepShipPosition(100, 300);
    CArcCopyPhase* copy = c.Make();
    SCOPED_TRACE(testing::Message() << typeid(*copy).name() << " level " << c.Level);
    copy->Fire();
    const std::vector<CBullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), c.Count);
    const CBullet* first = bullets[0];
    EXPECT_EQ(first->Type, c.Type);
    EXPECT_EQ(dynamic_cast<const CDirBulletReflectNew*>(first) != nullptr, c.Reflect);
    if (!std::isnan(c.FirstAngle)) {
      EXPECT_TRUE(SameAngle(AngleOf(first), c.FirstAngle)) << AngleOf(first);
    }
    if (const auto* b = dynamic_cast<const CDirBulletNew*>(first)) {
      if (!std::isnan(c.Start)) {
        EXPECT_FLOAT_EQ(b->StartSpeed, c.Start);
      }
      if (!std::isnan(c.End)) {
        EXPECT_FLOAT_EQ(b->EndSpeed, c.End);
      }
    }
    if (c.Delay >= 0) {
      EXPECT_EQ(first->Delay, c.Delay);
    } else {
      for (const CBullet* b : bullets) {
        EXPECT_GE(b->Delay, 0);
        EXPECT_LT(b->Delay, 61);
      }
    }
  }
  System().SetLevel(1);
}

// Ring angles are fractions of a turn: a ring of n bullets flies in n directions.
TEST_F(ArcCloneTest, RingsSpreadOverTheirDirections) {
  struct Case {
    CArcCopyPhase* (*Make)();
    size_t Directions;
  };
  const Case cases[] = {
      {MakeCopy<CBoss1201>, 36},
      {MakeCopy<CBoss1302>, 36},
      {MakeCopy<CBoss1212>, 18},
      {MakeCopy<CBoss1311>, 15},
      {MakeCopy<CBoss1352>, 18},
  };
  System().SetLevel(2);
  for (const Case& c : cases) {
    Reset();
    System().SetLevel(2);
    CArcCopyPhase* copy = c.Make();
    SCOPED_TRACE(typeid(*copy).name());
    copy->Fire();
    std::set<int> directions;
    for (const CBullet* b : Bullets()) directions.insert(int(std::lround(AngleOf(b) * 3600)) % 3600);
    EXPECT_EQ(directions.size(), c.Directions);
  }
  System().SetLevel(1);
}

// A tour fires once at the start of each of its six waits, and again on the next pass.
TEST_F(ArcCloneTest, WaitStartFiresOncePerWait) {
  System().SetLevel(0);
  CBoss1202* copy = new CBoss1202(2, 400, 300);
  Step(TitleEnd);
  int volleys = 0;
  // One pass: 7 moves of 31 frames and 6 waits of 61, about 584 frames.
  for (int i = 0; i < 700; ++i) {
    const int before = int(Bullets().size());
    Step();
    const int made = int(Bullets().size()) - before;
    if (made > 0) {
      volleys += 1;
      EXPECT_EQ(made, 12);
      EXPECT_EQ(copy->CurrentKind(), 0);
    }
    Game->BulletList->DeleteAll();
  }
  EXPECT_EQ(volleys, 7);  // six on the first pass, the first of the next
  System().SetLevel(1);
}

// Walking fans: nothing off the screen and nothing while walking right; the trail too is silent off
// the screen.
TEST_F(ArcCloneTest, WalkingAttacksOnlyOnScreen) {
  for (const bool fan : {true, false}) {
    Reset();
    CArcCopyPhase* copy = fan ? static_cast<CArcCopyPhase*>(new CBoss1232(2, 400, 300))
                              : static_cast<CArcCopyPhase*>(new CBoss1222(2, 400, 300));
    SCOPED_TRACE(typeid(*copy).name());
    Step(TitleEnd);
    int fired = 0;
    for (int i = 0; i < 800; ++i) {
      const size_t before = Bullets().size();
      Step();
      const bool made = Bullets().size() > before;
      if (made && copy->CurrentKind() == CBossArcCopy::ActWalk) {
        fired += 1;
        EXPECT_FALSE(copy->IsOut(1));
        if (fan) {
          EXPECT_LT(copy->MoveDelta[0], 0);
        }
      }
      Game->BulletList->DeleteAll();
    }
    EXPECT_GT(fired, 5);
  }
}

// The gas sound once per kind-8 step, however many clouds leave in it.
TEST_F(ArcCloneTest, GasSoundOncePerPose) {
  CBoss1231* copy = new CBoss1231(2, 400, 300);
  Step(TitleEnd);
  int sounds = 0;
  int volleys = 0;
  int poses = 0;
  int prevKind = 0;
  for (int i = 0; i < 900; ++i) {
    const size_t before = Bullets().size();
    Step();
    sounds += GasSoundPlayed();
    volleys += Bullets().size() > before;
    if (copy->CurrentKind() == CBossArc::ActWeaponB2 && prevKind != CBossArc::ActWeaponB2) poses += 1;
    prevKind = copy->CurrentKind();
    Game->BulletList->DeleteAll();
  }
  EXPECT_GE(poses, 2);
  EXPECT_EQ(sounds, poses);
  EXPECT_GT(volleys, 4 * poses);
}

// The stacked fans once per weapon B sequence, though the pose holds for 150 ticks.
TEST_F(ArcCloneTest, StackedFanOncePerWeaponB) {
  System().SetLevel(0);
  CBoss1241* copy = new CBoss1241(2, 400, 300);
  Step(TitleEnd);
  int volleys = 0;
  int sequences = 0;
  int prevKind = 0;
  for (int i = 0; i < 1500; ++i) {
    const size_t before = Bullets().size();
    Step();
    if (Bullets().size() > before) {
      volleys += 1;
      EXPECT_EQ(Bullets().size() - before, 14u);
    }
    if (copy->CurrentKind() == CBossArc::ActWeaponB1 && prevKind != CBossArc::ActWeaponB1) sequences += 1;
    prevKind = copy->CurrentKind();
    Game->BulletList->DeleteAll();
  }
  EXPECT_GE(sequences, 3);
  EXPECT_GE(volleys, sequences - 1);
  EXPECT_LE(volleys, sequences);
  System().SetLevel(1);
}

}  // namespace
