// Kay's phases on the real game: the family (clamp, cells, a wait handing over to a move, the phase that
// fires before the family Move), the wait start, what each phase's volleys make by level on a fixed
// generator, the counters that decide when, the draws of the curtain and the sparkle, and how each phase
// ends through the practice runner.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/boss/boss_kay.h"
#include "game/boss/bosspractice.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_straight.h"
#include "test_boss_fixture.h"
#include "test_draw_recorder.h"

namespace {

constexpr int TitleEnd = 240;
// The boss right of the ship on one line: the aim is half a turn.
constexpr float BossX = 500;
constexpr float BossY = 250;

using CKayProbe = CBossProbe<CBossKay>;
static_assert(FitsSlot<CKayProbe, EnemySlotSize>);

// What one bullet was made with; the angle is read back from its velocity.
struct SHOT {
  std::string Class;
  int32_t Type = 0;
  float X = 0;
  float Y = 0;
  float Angle = 0;
  float Start = 0;
  float End = 0;
  int32_t Ramp = 0;
  int32_t Delay = 0;
  int32_t Child = -1;
};

template <class T>
bool Fill(const CBullet* b, const char* name, SHOT& s) {
  const T* t = dynamic_cast<const T*>(b);
  if (!t) return false;
  s.Class = name;
  s.Start = t->StartSpeed;
  s.End = t->EndSpeed;
  s.Ramp = t->RampSteps;
  return true;
}

SHOT Record(const CBullet* b) {
  SHOT s;
  s.Type = b->Type;
  s.X = b->X;
  s.Y = b->Y;
  s.Angle = float(std::atan2(b->Velocity.y, b->Velocity.x) / (2 * M_PI));
  s.Delay = b->Delay;
  if (Fill<CDirBulletNew>(b, "CDirBulletNew", s) || Fill<CDirBulletReflectNew>(b, "CDirBulletReflectNew", s) ||
      Fill<CDirBulletReflectSeriesNew>(b, "CDirBulletReflectSeriesNew", s)) {
    return s;
  }
  if (Fill<CDirBulletReflectDivisionNew>(b, "CDirBulletReflectDivisionNew", s)) {
    s.Child = static_cast<const CDirBulletReflectDivisionNew*>(b)->ChildType;
    return s;
  }
  s.Class = typeid(*b).name();
  return s;
}

// Angles in turns are the same direction a whole turn apart.
float TurnsApart(float a, float b) { return float(std::remainder(a - b, 1.0)); }

void ExpectShot(const SHOT& got, const SHOT& want, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(got.Class, want.Class);
  EXPECT_EQ(got.Type, want.Type);
  EXPECT_NEAR(got.X, want.X, 1e-3);
  EXPECT_NEAR(got.Y, want.Y, 1e-3);
  EXPECT_NEAR(TurnsApart(got.Angle, want.Angle), 0, 1e-4) << got.Angle << " vs " << want.Angle;
  EXPECT_NEAR(got.Start, want.Start, 1e-4);
  EXPECT_NEAR(got.End, want.End, 1e-4);
  EXPECT_EQ(got.Ramp, want.Ramp);
  EXPECT_EQ(got.Delay, want.Delay);
  EXPECT_EQ(got.Child, want.Child);
}

class KayTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    CKayProbe::Setup = nullptr;
    Game->KeepShipPosition(160, BossY);
  }
  void TearDown() override {
    CKayProbe::Setup = nullptr;
    BossTest::TearDown();
  }
  static void Reset() {
    Clear();
    Time().SetSlowKey(false);
    Game->KeepShipPosition(160, BossY);
  }
  static std::vector<CBullet*> Bullets() {
    std::vector<CBullet*> found;
    CTaskIterator it(Game->BulletList.get());
    while (it.HasNext()) found.push_back(static_cast<CBullet*>(it.Next()));
    return found;
  }
  template <class T>
  static T* Make(int32_t id, int level) {
    System().SetLevel(level);
    T* phase = dynamic_cast<T*>(CreateBossPhase(int32_t(BossX), int32_t(BossY), id));
    EXPECT_NE(phase, nullptr) << id;
    return phase;
  }
  // The state an attack step reads: the kind of the current entry and the step of the previous frame.
  static void Prime(CBoss* phase, uint8_t kind) {
    phase->ActionIndex = 0;
    phase->ActionQueue[0].Kind = kind;
    phase->StepTicks = 2;
  }
};

// The family.

TEST_F(KayTest, ClampDrawAndGauge) {
  CKayProbe::Setup = [](CKayProbe* p) { p->AddWait(0, 10000); };
  CKayProbe* phase = new CKayProbe(300, 300, TestPhaseId);
  EXPECT_EQ(phase->CrashKind, 0);
  EXPECT_EQ(phase->HitRect.Left, -10);
  EXPECT_EQ(phase->HitRect.Top, -50);
  EXPECT_EQ(phase->HitRect.Right, 30);
  EXPECT_EQ(phase->HitRect.Bottom, 36);
  struct Case {
    float X, Y, ClampedX, ClampedY;
  };
  // Past 780 it comes back to 770, not to the edge it passed.
  for (const Case& c : {Case{781, 581, 770, 580}, Case{780, 9, 780, 10}, Case{-201, 300, -200, 300},
                        Case{-200, 580, -200, 580}}) {
    phase->X = c.X;
    phase->Y = c.Y;
    Step();
    EXPECT_EQ(phase->X, c.ClampedX) << c.X;
    EXPECT_EQ(phase->Y, c.ClampedY) << c.Y;
    // Published before the clamp.
    EXPECT_EQ(Game->CharacterPosition[0].X, c.X);
    EXPECT_EQ(Game->CharacterPosition[0].Y, c.Y);
  }
  phase->X = 400;
  phase->Y = 300;
  phase->Cell = 2;
  phase->HitPoints = 250;
  DrawRecorder recorder;
  phase->Draw();
  ASSERT_EQ(recorder.Draws.size(), 2u);
  EXPECT_EQ(recorder.Draws[0].X, 350);
  EXPECT_EQ(recorder.Draws[0].Y, 235);
  EXPECT_EQ(recorder.Draws[1].X, 70);
  EXPECT_EQ(recorder.Draws[1].Y, 20);
  EXPECT_FLOAT_EQ(recorder.Draws[1].W, 124.25f * 1.32f);
}

// Three cells of 14 ticks in a cycle of 32: by the phase clock while waiting (and through the title), by
// the action clock while moving.
TEST_F(KayTest, CellsOfWaitAndMove) {
  CKayProbe::Setup = [](CKayProbe* p) {
    p->AddWait(0, 100);
    p->AddMove(0, 500, 300, 100);
  };
  CKayProbe* phase = new CKayProbe(300, 300, TestPhaseId);
  const auto cell = [](int32_t clock) { return clock % 32 < 14 ? 0 : clock % 32 < 28 ? 1 : 2; };
  int cells[3] = {};
  for (int frame = 1; frame <= TitleEnd; ++frame) {
    Step();
    ASSERT_EQ(phase->Cell, cell(phase->PhaseClock)) << frame;
  }
  for (int frame = 0; frame < 100; ++frame) {
    Step();
    const int32_t clock = phase->CurrentKind() == CBoss::ActWait ? phase->PhaseClock : phase->ActionClock;
    ASSERT_EQ(phase->Cell, cell(clock)) << frame;
    cells[phase->Cell] += 1;
  }
  // Both kinds ran, and every cell showed.
  EXPECT_EQ(phase->CurrentKind(), CBoss::ActMove);
  EXPECT_GT(cells[2], 0);
  EXPECT_GT(cells[1], cells[2]);
}

// A wait that ends hands over to the move in the same frame; a move that ends does not start the next
// entry until the next frame.
TEST_F(KayTest, WaitEndsIntoTheMoveInTheSameFrame) {
  CKayProbe::Setup = [](CKayProbe* p) {
    p->AddWait(0, 100);
    p->AddMove(0, 400, 200, 20);
    p->AddMove(0, 480, 200, 20);
  };
  CKayProbe* phase = new CKayProbe(300, 300, TestPhaseId);
  Step(TitleEnd);
  while (phase->ActionCount == 0 || phase->ActionClock < 100) {
    Step();
    ASSERT_EQ(phase->ActionIndex, 0);
    ASSERT_LT(phase->ActionClock, 200);
  }
  Step();  // 102 > 100: the wait ends and the move starts at clock 0
  EXPECT_EQ(phase->ActionIndex, 1);
  EXPECT_EQ(phase->ActionStarted, 1);
  EXPECT_EQ(phase->MoveStart[0], 300);
  EXPECT_EQ(phase->MoveDelta[0], 200);
  Step(11);  // 22 > 20: at the waypoint, the next move waits for the next frame
  EXPECT_EQ(phase->ActionIndex, 2);
  EXPECT_EQ(phase->X, 500);
  EXPECT_EQ(phase->ActionStarted, 0);
}

// The phases fire before the family Move: the frame whose Move ends the phase still fires, and the phase
// is gone in that frame.
TEST_F(KayTest, SecondFormFiresInTheFrameThatEndsIt) {
  TaskHandle<CBoss> phase(Make<CBoss001>(0, 4));
  Step(TitleEnd + 110);  // the first move is 200 ticks: the wait has begun
  ASSERT_EQ(phase.Get()->CurrentKind(), CBoss::ActWait);
  const size_t before = Bullets().size();
  Step();
  ASSERT_EQ(Bullets().size(), before + 1);  // one a frame at level 4
  phase.Get()->HitPoints = 0;
  Step();
  EXPECT_FALSE(phase.IsAlive());
  EXPECT_EQ(Bullets().size(), before + 2);
}

// The wait start: the first waiting frame after a moving one. The cleared entry of the first frame, and a
// wait after a wait, are none.
TEST_F(KayTest, WaitStartIsATwoStateMachine) {
  auto* phase = Make<CBoss015>(14, 0);
  const std::vector<std::pair<uint8_t, bool>> frames = {{0, false}, {1, false}, {0, true},  {0, false},
                                                        {1, false}, {1, false}, {0, true}, {1, false}};
  size_t bursts = 0;
  for (size_t f = 0; f < frames.size(); ++f) {
    Prime(phase, frames[f].first);
    EXPECT_EQ(phase->WaitStart(), frames[f].second) << f;
    phase->Attack();
    bursts += frames[f].second;
    EXPECT_EQ(Bullets().size(), 96 * bursts) << f;
  }
}

// What a first volley makes at levels 0, 2 and 4 with the ship straight left of the boss: its size, and
// some of its bullets in creation order at level 2.
struct VolleyCase {
  int32_t Id;
  std::function<void(CBoss*)> Prime;
  size_t Counts[3];
  std::vector<std::pair<size_t, SHOT>> AtLevel2;
};

// Wait-start phases: PrevKind says a move came last.
template <class T>
std::function<void(CBoss*)> Waiting(int32_t prevKind, std::function<void(T*)> timers) {
  return [prevKind, timers](CBoss* b) {
    T* p = dynamic_cast<T*>(b);
    ASSERT_NE(p, nullptr);
    p->PrevKind = prevKind;
    timers(p);
  };
}

TEST_F(KayTest, VolleysByLevel) {
  const float t = 1.0f / 60;
  const std::vector<VolleyCase> cases = {
      // The first wait: the negative sense, the once-reflecting bullet, two ticks turned.
      {0, Waiting<CBoss001>(1, [](CBoss001* p) { p->AttackTimer[2] = 8; }), {1, 1, 1},
       {{0, {"CDirBulletReflectNew", 160, 500, 250, 0.5f - 2 * t, 6, 0.5f, 75, 0}}}},
      // A wait frame past 10: the four-way volley, twice over at levels 3 and 4.
      {1, [](CBoss* p) { p->AttackTimer[0] = 10; }, {4, 4, 8},
       {{0, {"CDirBulletReflectSeriesNew", 139, 500, 250, 0.665f, 6, 2.5f, 75, 0}},
        {1, {"CDirBulletReflectSeriesNew", 139, 500, 250, 0.335f, 6, 2.5f, 75, 0}},
        {3, {"CDirBulletReflectSeriesNew", 136, 500, 250, -0.165f, 6, 2.5f, 75, 0}}}},
      // A move 30 ticks in: the aimed fan.
      {2,
       [](CBoss* p) {
         Prime(p, CBoss::ActMove);
         p->AttackTimer[0] = 2;
         p->AttackTimer[1] = 30;
       },
       {3, 7, 11},
       {{0, {"CDirBulletNew", 11, 500, 250, 0.5f, 4, 1, 75, 120}},
        {1, {"CDirBulletNew", 11, 500, 250, 0.555f, 4, 1.5f, 75, 120}},
        {6, {"CDirBulletNew", 11, 500, 250, 0.335f, 4, 1.5f, 75, 120}}}},
      // The circling phases a quarter turn into the first wait: the point below the boss.
      {3, Waiting<CBoss004>(0, [](CBoss004* p) {
         p->AttackTimer[0] = 20;
         p->AttackTimer[1] = 28;
         p->AttackTimer[3] = 1;
         p->AttackTimer[4] = 1;
       }),
       {8, 24, 48},
       {{0, {"CDirBulletNew", 171, 500, 350, 0.5f, 2.5f, 1, 60, 150}},
        {23, {"CDirBulletNew", 171, 500, 350, 0.5f, 11.7f, 1, 60, 150}}}},
      {4, Waiting<CBoss005>(0, [](CBoss005* p) {
         p->AttackTimer[0] = 20;
         p->AttackTimer[1] = 28;
         p->AttackTimer[3] = 1;
       }),
       {8, 24, 48},
       {{0, {"CDirBulletNew", 171, 500, 350, 0.5f, 2.5f, 1, 60, 60}}}},
      {5, Waiting<CBoss006>(0, [](CBoss006* p) {
         p->AttackTimer[0] = 20;
         p->AttackTimer[1] = 28;
       }),
       {8, 24, 40},
       {{0, {"CDirBulletNew", 168, 500, 450, 0.5f, 2.5f, 1, 60, 60}},
        {1, {"CDirBulletNew", 171, 500, 50, 0, 2.5f, 1, 60, 60}},
        {23, {"CDirBulletNew", 171, 500, 50, 0, 6.9f, 1, 60, 60}}}},
      // A line a quarter of the way into the first half-sweep.
      {6, Waiting<CBoss007>(0, [](CBoss007* p) {
         p->AttackTimer[0] = 30;
         p->AttackTimer[1] = 28;
         p->AttackTimer[3] = 58;
       }),
       {4, 12, 36},
       {{0, {"CDirBulletNew", 163, 500, 250, -0.3f, 1.74f, 0.87f, 60, 0}},
        {11, {"CDirBulletNew", 163, 500, 250, -0.3f, 4.38f, 2.19f, 60, 0}}}},
      {7, Waiting<CBoss008>(0, [](CBoss008* p) { p->AttackTimer[0] = 358; }), {25, 121, 420},
       {{0, {"CDirBulletReflectDivisionNew", 155, 500, 250, 0.5f, 2.1f, 1.05f, 60, 120, 155}},
        {1, {"CDirBulletReflectDivisionNew", 155, 500, 250, 0.5f, 2.1f, 1.05f, 60, 120, 158}},
        {2, {"CDirBulletReflectDivisionNew", 155, 500, 250, 0.5f, 2.1f, 1.05f, 60, 120, 152}},
        {3, {"CDirBulletReflectDivisionNew", 155, 500, 250, 0.58f, 2.1f, 1.05f, 60, 120, 158}},
        {120, {"CDirBulletReflectDivisionNew", 155, 500, 250, 0.18f, 8.1f, 4.05f, 60, 120, 152}}}},
      // The curtain: two lines and the spray (the spray's draws are their own test).
      {8, Waiting<CBoss009>(1, [](CBoss009*) {}), {300, 300, 300},
       {{0, {"CDirBulletNew", 171, 540, 300, 0.25f, 6, 6, 0, 0}},
        {1, {"CDirBulletNew", 171, 540, 200, -0.25f, 6, 6, 0, 0}},
        {150, {"CDirBulletNew", 171, 540, 300, 0.375f, 6, 6, 0, 120}},
        {297, {"CDirBulletNew", 171, 540, 300, 0.4975f, 6, 6, 0, 237}}}},
      {9, Waiting<CBoss010>(0, [](CBoss010* p) {
         p->AttackTimer[0] = 20;
         p->AttackTimer[1] = 13;
       }),
       {6, 18, 36},
       {{0, {"CDirBulletNew", 171, 500, 350, 0.5f, 2.5f, 2.5f, 60, 60}},
        {17, {"CDirBulletNew", 171, 500, 350, 0.5f, 7.6f, 7.6f, 60, 60}}}},
      {10, Waiting<CBoss011>(0, [](CBoss011* p) {
         p->AttackTimer[0] = 20;
         p->AttackTimer[1] = 13;
         p->WaitAim = 0.5f;
       }),
       {6, 18, 36},
       {{0, {"CDirBulletNew", 171, 500, 150, 0.5f, 2.5f, 2.5f, 60, 60}}}},
      // The streaks, one of each stream past its period (their bullets are the streaks' own test).
      {11, [](CBoss* p) { p->AttackTimer[0] = 60; }, {1, 1, 1}, {}},
      {12, [](CBoss* p) { p->AttackTimer[0] = p->AttackTimer[1] = 120; }, {2, 2, 2}, {}},
      {13, Waiting<CBoss014>(1, [](CBoss014*) {}), {500, 500, 500},
       {{0, {"CDirBulletNew", 171, 540, 310, 0.25f, 6, 6, 0, 0}},
        {1, {"CDirBulletNew", 171, 540, 190, -0.25f, 6, 6, 0, 0}},
        {2, {"CDirBulletNew", 171, 540, 310, 0.25f, 6, 6, 0, 0}},
        {3, {"CDirBulletNew", 171, 540, 190, -0.25f, 6, 6, 0, 0}},
        {250, {"CDirBulletNew", 171, 540, 310, 0.375f, 6, 6, 0, 120}},
        {252, {"CDirBulletNew", 171, 540, 310, 0.125f, 6, 6, 0, 120}},
        {253, {"CDirBulletNew", 171, 540, 190, -0.125f, 6, 6, 0, 120}}}},
      // The first rings: shade 3, radius 80 + 7n; copy k at the aim + k / K.
      {14, Waiting<CBoss015>(1, [](CBoss015*) {}), {96, 480, 1120},
       {{0, {"CDirBulletNew", 171, 601, 250, 0.5f, 0, 2, 360, 120}},
        {12, {"CDirBulletNew", 171, 500, 351, 0.5f, 0, 2, 360, 120}},
        {48, {"CDirBulletNew", 171, 601, 250, 0.6f, 0, 2, 360, 120}}}},
      {15, Waiting<CBoss016>(1, [](CBoss016*) {}), {48, 240, 560},
       {{0, {"CDirBulletReflectNew", 171, 610, 250, 0.5f, 0, 2, 360, 120}},
        {24, {"CDirBulletReflectNew", 171, 390, 250, 0.5f, 0, 2, 360, 120}},
        {48, {"CDirBulletReflectNew", 171, 610, 250, 0.7f, 0, 2, 360, 120}}}},
  };
  for (const VolleyCase& c : cases) {
    for (int l = 0; l < 3; ++l) {
      const int level = 2 * l;
      Reset();
      CBoss* phase = CreateBossPhase(int32_t(BossX), int32_t(BossY), c.Id);
      System().SetLevel(level);
      Prime(phase, CBoss::ActWait);
      c.Prime(phase);
      phase->Move();
      const std::string where = "id " + std::to_string(c.Id) + " level " + std::to_string(level);
      const std::vector<CBullet*> made = Bullets();
      size_t count = 0;
      for (const CBullet* b : made) count += dynamic_cast<const CSpriteBullet*>(b) == nullptr;
      EXPECT_EQ(count, c.Counts[l]) << where;
      if (level != 2) continue;
      for (const auto& [index, want] : c.AtLevel2) {
        ASSERT_LT(index, made.size()) << where;
        ExpectShot(Record(made[index]), want, where + " bullet " + std::to_string(index));
      }
    }
  }
}

// Fired on the creation frame with the constructor's step, before the title; nothing while the title
// shows.
TEST_F(KayTest, CreationFrameAndTitle) {
  struct Case {
    int32_t Id;
    int Level;
    size_t FirstFrame;
  };
  const std::vector<Case> cases = {
      {0, 3, 0},  {0, 4, 1},  {6, 3, 0},  {6, 4, 36}, {3, 2, 0},   {3, 3, 32},  {3, 4, 48},
      {5, 4, 40}, {9, 3, 27}, {10, 4, 36}, {1, 4, 0}, {11, 4, 0}, {14, 4, 0}, {13, 4, 0},
  };
  for (const Case& c : cases) {
    Reset();
    const std::string where = "id " + std::to_string(c.Id) + " level " + std::to_string(c.Level);
    System().SetLevel(c.Level);
    CBoss* phase = CreateBossPhase(int32_t(BossX), int32_t(BossY), c.Id);
    Step();
    EXPECT_EQ(Bullets().size(), c.FirstFrame) << where;
    Step();
    // Bullets leave the field, none comes, and every counter stands still.
    size_t live = Bullets().size();
    std::vector<int32_t> timers(std::begin(phase->AttackTimer), std::end(phase->AttackTimer));
    for (int frame = 3; frame <= TitleEnd; ++frame) {
      Step();
      ASSERT_EQ(phase->StepTicks, 0) << where;
      ASSERT_LE(Bullets().size(), live) << where << " frame " << frame;
      live = Bullets().size();
      ASSERT_EQ(std::vector<int32_t>(std::begin(phase->AttackTimer), std::end(phase->AttackTimer)), timers)
          << where << " frame " << frame;
    }
  }
}

// The attack sees the kind the previous frame left: a wait start's volley comes in the frame after the
// family Move began the wait.
TEST_F(KayTest, FirstVolleyAfterTheTitleFollowsTheWaitByAFrame) {
  for (const int32_t id : {8, 13, 14, 15}) {
    Reset();
    CBoss* phase = Make<CBoss>(id, 2);
    Step(TitleEnd);
    int waitFrame = 0;
    int volleyFrame = 0;
    for (int frame = 1; frame < 400 && !volleyFrame; ++frame) {
      Step();
      if (!waitFrame && phase->ActionCount > 0 && phase->CurrentKind() == CBoss::ActWait) waitFrame = frame;
      if (!Bullets().empty()) volleyFrame = frame;
    }
    EXPECT_GT(waitFrame, 1) << id;
    EXPECT_EQ(volleyFrame, waitFrame + 1) << id;
  }
}

// Slowed time adds 1 a frame to every counter: CBoss008's volley still comes 180 ticks into its wait, in
// twice the frames.
TEST_F(KayTest, SlowedTimeHalvesEveryCounterPerFrame) {
  for (const int step : {2, 1}) {
    Reset();
    CBoss* phase = Make<CBoss>(7, 0);
    Step(TitleEnd);
    if (step == 1) Time().SetLock(100000);
    int waitFrame = 0;
    int volleyFrame = 0;
    for (int frame = 1; frame < 1000 && !volleyFrame; ++frame) {
      Step();
      if (!waitFrame && phase->ActionCount > 0 && phase->CurrentKind() == CBoss::ActWait) waitFrame = frame;
      if (!Bullets().empty()) volleyFrame = frame;
    }
    ASSERT_GT(waitFrame, 0);
    EXPECT_EQ(volleyFrame - waitFrame, 1 + 180 / step) << step;
  }
  // The stream turns by the step a shot: 1/60 turn slowed.
  Reset();
  auto* stream = Make<CBoss001>(0, 0);
  Prime(stream, CBoss::ActWait);
  stream->StepTicks = 1;
  stream->AttackTimer[2] = 8;
  stream->Attack();
  ASSERT_EQ(Bullets().size(), 1u);
  EXPECT_NEAR(TurnsApart(Record(Bullets()[0]).Angle, 0.5f + 2.0f / 60), 0, 1e-5);
}

// The sense and the bullet change from wait to wait, and the stream turns by step / 60 a shot.
TEST_F(KayTest, StreamAlternatesAndTurns) {
  auto* phase = Make<CBoss001>(0, 4);
  const float t = 1.0f / 60;
  struct Frame {
    uint8_t Kind;
    const char* Class;  // null: none fired
    float Angle;
  };
  const std::vector<Frame> frames = {
      {1, nullptr, 0},
      {0, "CDirBulletReflectNew", 0.5f - 2 * t},
      {0, "CDirBulletReflectNew", 0.5f - 4 * t},
      {0, "CDirBulletReflectNew", 0.5f - 6 * t},
      {1, nullptr, 0},
      {0, "CDirBulletReflectSeriesNew", 0.5f + 2 * t + t},
      {0, "CDirBulletReflectSeriesNew", 0.5f + 4 * t + t},
      {1, nullptr, 0},
      {0, "CDirBulletReflectNew", 0.5f - 2 * t},
  };
  size_t made = 0;
  for (size_t f = 0; f < frames.size(); ++f) {
    Prime(phase, frames[f].Kind);
    phase->Attack();
    const std::vector<CBullet*> bullets = Bullets();
    if (!frames[f].Class) {
      EXPECT_EQ(bullets.size(), made) << f;
      continue;
    }
    made += 1;
    ASSERT_EQ(bullets.size(), made) << f;
    const SHOT shot = Record(bullets.back());
    EXPECT_EQ(shot.Class, frames[f].Class) << f;
    EXPECT_EQ(shot.Type, shot.Class == "CDirBulletReflectNew" ? 160 : 173) << f;
    EXPECT_NEAR(TurnsApart(shot.Angle, frames[f].Angle), 0, 1e-5) << f;
  }
}

// Past 10 the fan comes on every frame of a move; the first wait frame fires the volley at once.
TEST_F(KayTest, FansEveryMoveFrameOncePastTen) {
  auto* phase = Make<CBoss002>(1, 0);
  const std::vector<std::pair<uint8_t, size_t>> frames = {{1, 0}, {1, 0}, {1, 3}, {1, 6}, {1, 9},
                                                          {0, 13}, {0, 13}, {0, 13}, {0, 17}};
  for (size_t f = 0; f < frames.size(); ++f) {
    Prime(phase, frames[f].first);
    phase->Attack();
    EXPECT_EQ(Bullets().size(), frames[f].second) << f;
  }
}

// Each run of dashes is quiet for its first 30 ticks, then fans every time its counter passes 2; any
// other kind starts the count again.
TEST_F(KayTest, DashRunsAreQuietForThirtyTicks) {
  auto* phase = Make<CBoss003>(2, 0);
  std::vector<int> fired;
  for (int f = 1; f <= 24; ++f) {
    Prime(phase, f == 20 ? CBoss::ActWait : CBoss::ActMove);
    const size_t before = Bullets().size();
    phase->Attack();
    if (Bullets().size() > before) fired.push_back(f);
  }
  // 16 frames of 2 ticks to pass 30; the wait at frame 20 resets both counters.
  EXPECT_EQ(fired, (std::vector<int>{16, 18}));
}

// The circling phases' thresholds (int)(P / c): the wait start leaves the counter at 2 and each frame adds
// 4, so a threshold T is passed every T / 4 + 1 frames, on every frame below 4.
TEST_F(KayTest, CirclingThresholds) {
  struct Case {
    int32_t Id;
    int Level;
    std::vector<int> Frames;
  };
  const std::vector<int> everyFrame = {2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<Case> cases = {
      {3, 0, {5, 9}},          {3, 1, {3, 5, 7, 9}},  {3, 3, everyFrame},  {3, 4, everyFrame},
      {4, 2, {2, 4, 6, 8}},    {5, 3, everyFrame},    {5, 4, everyFrame},  {9, 0, {5, 9}},
      {9, 1, {3, 6, 9}},       {9, 2, {2, 4, 6, 8}},  {10, 3, everyFrame}, {10, 4, everyFrame},
  };
  for (const Case& c : cases) {
    Reset();
    auto* phase = Make<CBossKayCircling>(c.Id, c.Level);
    std::vector<int> fired;
    for (int f = 1; f <= 9; ++f) {
      Prime(phase, CBoss::ActWait);
      phase->PrevKind = f == 1 ? CBoss::ActMove : CBoss::ActWait;
      const size_t before = Bullets().size();
      phase->Attack();
      if (Bullets().size() > before) fired.push_back(f);
    }
    EXPECT_EQ(fired, c.Frames) << c.Id << " level " << c.Level;
  }
}

// Each wait start of CBoss004 turns the direction a quarter on and changes the colour.
TEST_F(KayTest, FourDirectionsFromWaitToWait) {
  auto* phase = Make<CBoss004>(3, 0);
  struct Wait {
    int32_t Type;
    float PointY;
    float Angle;
  };
  // A quarter turn into each wait: below the boss for v 0 and 1, above for v 2 and 3 (turning back).
  const std::vector<Wait> waits = {
      {171, 350, 0.5f}, {168, 150, 0.25f}, {171, 150, 0.5f}, {168, 350, 0.25f}, {171, 350, 0.5f}};
  for (size_t w = 0; w < waits.size(); ++w) {
    Game->BulletList->DeleteAll();
    Prime(phase, CBoss::ActWait);
    phase->PrevKind = CBoss::ActMove;
    phase->Attack();  // the wait start
    ASSERT_TRUE(Bullets().empty());
    phase->AttackTimer[0] = 20;
    phase->AttackTimer[1] = 28;
    phase->Attack();  // 30 ticks in: a quarter of the period
    const std::vector<CBullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 8u) << w;
    const SHOT shot = Record(bullets[0]);
    EXPECT_EQ(shot.Type, waits[w].Type) << w;
    EXPECT_NEAR(shot.X, 500, 1e-3) << w;
    EXPECT_NEAR(shot.Y, waits[w].PointY, 1e-3) << w;
    EXPECT_NEAR(TurnsApart(shot.Angle, waits[w].Angle), 0, 1e-5) << w;
    // 120 (1 - 1/4) + 60: every bullet of the wait leaves together.
    EXPECT_EQ(shot.Delay, 150) << w;
  }
}

// The first half of each wait sweeps the negative way with type 163, the second the positive way with 160;
// each half turns 0.6.
TEST_F(KayTest, SweepsBothWays) {
  auto* phase = Make<CBoss007>(6, 0);
  struct Case {
    int32_t Since;  // AttackTimer[1] before the frame: ticks into the wait
    int32_t Sweep;  // AttackTimer[3] before the frame: ticks into the half
    int32_t Type;
    float Angle;
  };
  for (const Case& c : {Case{58, 58, 163, -0.3f}, Case{116, 116, 163, -0.59f}, Case{118, 118, 160, 0.6f},
                        Case{120, 120, 160, 0.0f}, Case{178, 58, 160, 0.3f}}) {
    Game->BulletList->DeleteAll();
    Prime(phase, CBoss::ActWait);
    phase->PrevKind = CBoss::ActWait;
    phase->AttackTimer[0] = 30;
    phase->AttackTimer[1] = c.Since;
    phase->AttackTimer[3] = c.Sweep;
    phase->Attack();
    const std::vector<CBullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 4u) << c.Since;
    EXPECT_EQ(bullets[0]->Type, c.Type) << c.Since;
    EXPECT_NEAR(TurnsApart(Record(bullets[3]).Angle, c.Angle), 0, 1e-5) << c.Since;
  }
}

// The lanes: 2h apart, h by level; CBoss014's turn once around in 1200 ticks of the long wait.
TEST_F(KayTest, CorridorWidthsAndTurningLanes) {
  const float straight[5] = {150, 75, 50, 37, 30};
  const float turning[5] = {180, 90, 60, 45, 36};
  for (int level = 0; level < 5; ++level) {
    Reset();
    auto* lanes = Make<CBoss009>(8, level);
    Prime(lanes, CBoss::ActMove);
    lanes->PrevKind = CBoss::ActMove;
    lanes->AttackTimer[1] = 1;
    lanes->AttackTimer[0] = 2;
    lanes->Attack();
    std::vector<CBullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 32u);  // two lane bullets and the sparkle
    EXPECT_EQ(bullets[0]->Y - bullets[1]->Y, 2 * straight[level]) << level;
    EXPECT_EQ(bullets[0]->X, 540);
    EXPECT_NEAR(TurnsApart(Record(bullets[0]).Angle, 0.5f), 0, 1e-5);
    Reset();
    auto* turn = Make<CBoss014>(13, level);
    Prime(turn, CBoss::ActWait);
    turn->PrevKind = CBoss::ActWait;
    turn->AttackTimer[0] = 2;
    turn->AttackTimer[1] = 240;
    turn->Attack();
    bullets = Bullets();
    ASSERT_EQ(bullets.size(), 34u);
    // Two ticks turned already.
    EXPECT_NEAR(bullets[0]->Y - bullets[1]->Y, 2 * turning[level], 0.1) << level;
  }
  // Quiet until the first wait armed them.
  Reset();
  auto* quiet = Make<CBoss009>(8, 2);
  Prime(quiet, CBoss::ActMove);
  quiet->AttackTimer[0] = 2;
  quiet->Attack();
  EXPECT_TRUE(Bullets().empty());
  // w = ticks / 1200 of a turn: a quarter, a half, and once around.
  struct Turn {
    int32_t Ticks;
    float W;
  };
  for (const Turn& t : {Turn{298, 0.25f}, Turn{598, 0.5f}, Turn{1198, 1.0f}}) {
    Reset();
    auto* turn = Make<CBoss014>(13, 2);
    Prime(turn, CBoss::ActWait);
    turn->PrevKind = CBoss::ActWait;
    turn->AttackTimer[0] = 2;
    turn->AttackTimer[1] = 300;
    turn->AttackTimer[2] = t.Ticks;
    turn->Attack();
    const std::vector<CBullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 34u);
    const float a = float(2 * M_PI) * (t.W + 0.25f);
    EXPECT_NEAR(bullets[0]->X, 500 + 60 * std::cos(a), 1e-3) << t.Ticks;
    EXPECT_NEAR(bullets[0]->Y, 250 + 60 * std::sin(a), 1e-3) << t.Ticks;
    EXPECT_NEAR(TurnsApart(Record(bullets[0]).Angle, t.W + 0.5f), 0, 1e-5) << t.Ticks;
    EXPECT_NEAR(TurnsApart(Record(bullets[2]).Angle, t.W), 0, 1e-5) << t.Ticks;
  }
}

// The streaks come on their own counters, whatever the kind.
TEST_F(KayTest, StreaksIgnoreTheKind) {
  for (const uint8_t kind : {CBoss::ActWait, CBoss::ActMove}) {
    Reset();
    auto* right = Make<CBoss012>(11, 2);
    CRandom rng = Game->Rng;
    std::vector<int> fired;
    for (int f = 1; f <= 22; ++f) {
      Prime(right, kind);
      const size_t before = Bullets().size();
      right->Attack();
      if (Bullets().size() > before) fired.push_back(f);
    }
    // 60 / 3 = 20 ticks: every 11th frame.
    EXPECT_EQ(fired, (std::vector<int>{11, 22})) << int(kind);
    const auto* streak = dynamic_cast<CHomingBullet*>(Bullets()[0]);
    ASSERT_NE(streak, nullptr);
    const float y = 600 * Random(rng);
    EXPECT_EQ(streak->Type, 1);
    EXPECT_EQ(streak->X, 700);
    EXPECT_EQ(streak->Y, y);
    EXPECT_EQ(streak->TargetX, -100);
    EXPECT_EQ(streak->TargetY, y);
    EXPECT_EQ(streak->Speed, 9);
    EXPECT_EQ(streak->HomingSteps, 0);
    Reset();
    auto* top = Make<CBoss013>(12, 2);
    EXPECT_EQ(top->AttackTimer[1], 20);  // half of 120 / 3 ahead
    rng = Game->Rng;
    std::vector<std::pair<int, int32_t>> streaks;
    for (int f = 1; f <= 21; ++f) {
      Prime(top, kind);
      const size_t before = Bullets().size();
      top->Attack();
      for (size_t i = before; i < Bullets().size(); ++i) streaks.emplace_back(f, Bullets()[i]->Type);
    }
    EXPECT_EQ(streaks, (std::vector<std::pair<int, int32_t>>{{11, 4}, {21, 2}})) << int(kind);
    const auto* diagonal = dynamic_cast<CHomingBullet*>(Bullets()[0]);
    const float g = 100 + 700 * Random(rng);
    EXPECT_EQ(diagonal->X, g);
    EXPECT_EQ(diagonal->Y, -100);
    EXPECT_EQ(diagonal->TargetX, g - 600);
    EXPECT_EQ(diagonal->TargetY, 580);
    EXPECT_EQ(diagonal->Speed, 7);
  }
}

// The curtain's spray and the sparkle draw in the order written, and only for a bullet that is made: a
// bullet list that fills part-way changes the later draws.
TEST_F(KayTest, CurtainAndSparkleDraws) {
  auto* phase = Make<CBoss009>(8, 2);
  Prime(phase, CBoss::ActWait);
  phase->PrevKind = CBoss::ActMove;
  CRandom rng = Game->Rng;
  phase->Attack();
  std::vector<CBullet*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 300u);
  for (int i = 0; i < 100; ++i) {
    const float u = float(i) / 100;
    const float r = 3 * Random(rng);
    const float a = 0.25f + 0.5f * Random(rng);
    ExpectShot(Record(bullets[size_t(3 * i + 2)]),
               {"CDirBulletNew", 142, 500, 250, a, 3 + r, 0.5f + r / 2, 60, int32_t(60 * u)},
               "spray " + std::to_string(i));
  }
  EXPECT_EQ(Game->Rng.DrawCount(), rng.DrawCount());
  // The sparkle: a place, then the life and the speed.
  Game->BulletList->DeleteAll();
  Prime(phase, CBoss::ActMove);
  phase->AttackTimer[0] = 2;
  rng = Game->Rng;
  phase->Attack();
  bullets = Bullets();
  ASSERT_EQ(bullets.size(), 32u);
  for (size_t i = 2; i < 32; ++i) {
    const auto* spark = dynamic_cast<CSpriteBullet*>(bullets[i]);
    ASSERT_NE(spark, nullptr);
    const float r = Random(rng);
    const int32_t life = int32_t(20 + 20 * Random(rng));
    const float speed = 1 + Random(rng);
    EXPECT_EQ(spark->Type, 3);
    EXPECT_NEAR(spark->X, 500 + 60 * std::cos(2 * M_PI * r), 1e-3);
    EXPECT_NEAR(spark->Y, 250 + 60 * std::sin(2 * M_PI * r), 1e-3);
    EXPECT_EQ(spark->Life, life);
    EXPECT_NEAR(std::hypot(spark->Velocity.x, spark->Velocity.y), speed, 1e-5);
  }
  // Ten slots left: the lines take them, every spray and spark only draws its first number.
  for (const bool curtain : {true, false}) {
    Reset();
    auto* full = Make<CBoss009>(8, 2);
    while (Count(BULLET_LIST) < 5000 - 10) new CDirBullet(0, 400, 300, 0, 0, 0, 0);
    Prime(full, curtain ? CBoss::ActWait : CBoss::ActMove);
    full->PrevKind = CBoss::ActMove;
    full->AttackTimer[1] = 1;
    full->AttackTimer[0] = 2;
    const uint64_t draws = Game->Rng.DrawCount();
    full->Attack();
    EXPECT_EQ(Count(BULLET_LIST), 5000);
    // Curtain: the first three rows take 3 slots each (a spray with its two draws), the fourth row's
    // first line the last one; lanes: both lane bullets and 8 sparks with three draws.
    EXPECT_EQ(Game->Rng.DrawCount() - draws, curtain ? 100u + 3 : 30u + 2 * 8) << curtain;
  }
}

// A burst that finds the list full part-way is cut short; the phase goes on and the next wait bursts
// whole once there is room.
TEST_F(KayTest, RingsIntoAFullListPartWay) {
  for (const int32_t id : {14, 15}) {
    Reset();
    auto* phase = dynamic_cast<CBossKayWaiting*>(Make<CBoss>(id, 4));
    while (Count(BULLET_LIST) < 5000 - 100) new CDirBullet(0, 400, 300, 0, 0, 0, 0);
    Prime(phase, CBoss::ActWait);
    phase->PrevKind = CBoss::ActMove;
    phase->Move();
    EXPECT_EQ(Count(BULLET_LIST), 5000) << id;
    EXPECT_TRUE(phase->Alive);
    Game->BulletList->DeleteAll();
    Prime(phase, CBoss::ActWait);
    phase->PrevKind = CBoss::ActMove;
    phase->Move();
    EXPECT_EQ(Count(BULLET_LIST), id == 14 ? 1120 : 560) << id;
  }
}

// Where the fractions matter: kept as whole numbers they would stack the rings on one point, hold the
// stream still, and collapse the four directions and the curtain's sweep.
TEST_F(KayTest, FractionsSpreadRingsStreamsAndCurtains) {
  auto* rings = Make<CBoss015>(14, 0);
  Prime(rings, CBoss::ActWait);
  rings->PrevKind = CBoss::ActMove;
  rings->Attack();
  std::vector<CBullet*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 96u);
  // Sixteen points round a ring of 87, and six copies a sixth of a turn apart.
  EXPECT_NEAR(bullets[4]->X, 500, 1e-3);
  EXPECT_NEAR(bullets[4]->Y, 337, 1e-3);
  EXPECT_NEAR(TurnsApart(Record(bullets[16]).Angle, 0.5f + 1.0f / 6), 0, 1e-5);
  Reset();
  auto* turn = Make<CBoss014>(13, 0);
  Prime(turn, CBoss::ActWait);
  turn->PrevKind = CBoss::ActMove;
  turn->Attack();
  bullets = Bullets();
  // Row 40 of the four-way curtain: 0.25 + 0.1, 0.25 - 0.1 turns, leaving 96 ticks late.
  EXPECT_NEAR(Record(bullets[200]).Angle, 0.35f, 1e-5);
  EXPECT_NEAR(Record(bullets[202]).Angle, 0.15f, 1e-5);
  EXPECT_EQ(bullets[200]->Delay, 96);
}

// Through the practice runner: life at zero ends every phase in that frame, and what is left of the bonus
// goes into the score.
TEST_F(KayTest, EveryPhaseEndsAtZeroLife) {
  for (int32_t id = 0; id < 16; ++id) {
    Reset();
    System().SetLevel(2);
    new CBossPractice(BossX, BossY, id);
    Step(TitleEnd + 30);
    TaskHandle<CBossKay> phase(Find<CBossKay>());
    ASSERT_TRUE(phase.IsAlive()) << id;
    EXPECT_EQ(phase.Get()->PhaseId, id);
    phase.Get()->HitPoints = 0;
    Step();
    EXPECT_FALSE(phase.IsAlive()) << id;
    const int32_t bonus = System().GetBonus();
    EXPECT_GT(bonus, 0) << id;
    const int64_t score = System().GetScore();
    Step();
    EXPECT_EQ(System().GetScore(), score + bonus) << id;
    EXPECT_FALSE(System().IsBossAlive()) << id;
  }
}

// The phase no factory row makes: five moves, no attack.
TEST_F(KayTest, GlidingPhaseOnlyMoves) {
  CBoss000* phase = new CBoss000(BossX, BossY, 0);
  EXPECT_EQ(phase->MaxLife, 1500);
  EXPECT_EQ(phase->GroupCount, 5);
  EXPECT_EQ(phase->PatternCount, 5);
  Step(TitleEnd + 400);
  EXPECT_TRUE(Bullets().empty());
  EXPECT_NE(phase->X, BossX);
}

}  // namespace
