// Kecha on the real game: her entries of no length, the dash and pose with their sounds and cells, the cell
// reset, the clamp and the drawing; each phase's attack by level on a fixed generator, when it comes, and
// how each phase ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/boss/boss_kecha.h"
#include "game/boss/bosspractice.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_straight.h"
#include "test_boss_fixture.h"
#include "test_draw_recorder.h"

namespace {

constexpr int TitleEnd = 240;
constexpr int DashSound = 18;
constexpr int PoseSound = 38;

using CKechaProbe = CBossProbe<CBossKecha>;
static_assert(FitsSlot<CKechaProbe, EnemySlotSize>);

// One bullet or spawner as the attack made it: class, type, position, direction (turns), speed, delay.
struct SHOT {
  std::string Class;
  int32_t Type;
  float X, Y, Angle, Speed;
  int32_t Delay;
};

std::ostream& operator<<(std::ostream& os, const SHOT& s) {
  return os << s.Class << " type " << s.Type << " at " << s.X << "," << s.Y << " angle " << s.Angle << " speed "
            << s.Speed << " delay " << s.Delay;
}

float Turns(const D3DXVECTOR2& v) { return std::atan2(v.y, v.x) / (2 * float(M_PI)); }

// The bullet list in creation order.
std::vector<SHOT> Shots() {
  std::vector<SHOT> shots;
  CTaskIterator it(Game->BulletList.get());
  while (it.HasNext()) {
    auto* b = static_cast<CBullet*>(static_cast<CMover*>(it.Next()));
    SHOT s{typeid(*b).name(), b->Type, b->X, b->Y, Turns(b->Velocity), std::hypot(b->Velocity.x, b->Velocity.y),
           b->Delay};
    if (auto* n = dynamic_cast<CDirBulletNew*>(b)) s.Speed = n->StartSpeed;
    shots.push_back(s);
  }
  return shots;
}

// Angles compared round the circle.
void ExpectShot(const SHOT& got, const SHOT& want, size_t i) {
  EXPECT_EQ(got.Class, want.Class) << i;
  EXPECT_EQ(got.Type, want.Type) << i;
  EXPECT_FLOAT_EQ(got.X, want.X) << i;
  EXPECT_FLOAT_EQ(got.Y, want.Y) << i;
  EXPECT_NEAR(std::remainder(got.Angle - want.Angle, 1.0f), 0, 1e-4) << i << " " << got;
  EXPECT_NEAR(got.Speed, want.Speed, 1e-4) << i;
  EXPECT_EQ(got.Delay, want.Delay) << i;
}

void ExpectShots(const std::vector<SHOT>& want) {
  const std::vector<SHOT> got = Shots();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) ExpectShot(got[i], want[i], i);
}

template <class T>
std::string Name() {
  return typeid(T).name();
}

float AngleTo(float x, float y, float tx, float ty) { return std::atan2(ty - y, tx - x) / (2 * float(M_PI)); }

// The attack of any Kecha phase.
void AttackOf(CBoss* phase) {
  if (auto* p = dynamic_cast<CBoss301*>(phase)) p->Attack();
  if (auto* p = dynamic_cast<CBoss304*>(phase)) p->Attack();
  if (auto* p = dynamic_cast<CBoss312*>(phase)) p->Attack();
  if (auto* p = dynamic_cast<CBoss313*>(phase)) p->Attack();
}

int32_t& PrevKindOf(CBoss* phase) {
  if (auto* p = dynamic_cast<CBoss312*>(phase)) return p->PrevKind;
  return dynamic_cast<CBoss313*>(phase)->PrevKind;
}

class KechaTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    CKechaProbe::Setup = nullptr;
    Game->KeepShipPosition(160, 300);
  }
  static void Reset(int level = 1) {
    Clear();
    Time().SetSlowKey(false);
    System().SetLevel(level);
    Game->KeepShipPosition(160, 300);
  }
  // The sounds started in the last frame.
  static std::set<int> Sounds() {
    std::set<int> sounds;
    const std::string line = Run->Runner.GetTraceLine();
    const size_t at = line.find(" sounds ");
    if (at == std::string::npos) return sounds;
    std::istringstream in(line.substr(at + 8));
    std::string list;
    in >> list;
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
      if (item != "-") sounds.insert(std::stoi(item));
    }
    return sounds;
  }
  // A phase made by the factory at (400, 300), its queue holding one entry of `kind`.
  template <class T>
  static T* MakeAt(int32_t id, uint8_t kind, float x = 400, float y = 300) {
    T* phase = dynamic_cast<T*>(CreateBossPhase(int32_t(x), int32_t(y), id));
    EXPECT_NE(phase, nullptr) << id;
    SetKind(phase, kind);
    return phase;
  }
  static void SetKind(CBoss* phase, uint8_t kind) {
    phase->ActionIndex = 0;
    phase->ActionCount = 1;
    phase->ActionQueue[0].Kind = kind;
  }
};

// ---- the family ----

TEST_F(KechaTest, ZeroFrameEntriesStandOnTheTargetAndEndInTheirFirstFrameOrTheNext) {
  CKechaProbe::Setup = [](CKechaProbe* p) {
    p->AddWait(0, 2);                   // the title's entry
    p->AddMove(0, 200, 100, 0);         // 1
    p->AddWait(0, 0);                   // 2
    p->AddDash(0, 400, 200, 0);         // 3
    p->AddPose(0, 100, 300, 0);         // 4
    p->AddWait(0, 1000);                // 5
  };
  CKechaProbe* phase = new CKechaProbe(300, 300, TestPhaseId);
  Step(TitleEnd);
  Step();  // the opening wait ends and the chain starts the move at clock 0: on its target at once
  ASSERT_EQ(phase->ActionIndex, 1);
  EXPECT_EQ(phase->ActionClock, 0);
  EXPECT_EQ(phase->X, 250);
  EXPECT_EQ(phase->Y, 125);
  Step();  // over in the next frame; the wait comes earlier in the chain, so it starts in the frame after
  EXPECT_EQ(phase->ActionIndex, 2);
  Step();  // the wait ends, and the chain starts the dash with its clock at 0
  EXPECT_EQ(phase->ActionIndex, 3);
  EXPECT_EQ(phase->ActionClock, 0);
  EXPECT_EQ(phase->X, 500);
  EXPECT_EQ(phase->Y, 250);
  EXPECT_EQ(Sounds().count(DashSound), 1u);
  EXPECT_EQ(phase->Cell, 10);  // dashing right
  Step();  // the dash ends in the next frame and the pose follows in the same one
  EXPECT_EQ(phase->ActionIndex, 4);
  EXPECT_EQ(phase->X, 125);
  EXPECT_EQ(phase->Y, 375);
  EXPECT_EQ(Sounds().count(PoseSound), 1u);
  Step();
  EXPECT_EQ(phase->ActionIndex, 5);
}

TEST_F(KechaTest, DashAndPoseCellsAndSounds) {
  CKechaProbe::Setup = [](CKechaProbe* p) {
    p->AddWait(0, 2);
    p->AddDash(0, 100, 240, 40);  // left
    p->AddDash(0, 500, 240, 40);  // right
    p->AddPose(0, 500, 240, 40);
    p->AddWait(0, 1000);
  };
  CKechaProbe* phase = new CKechaProbe(400, 300, TestPhaseId);
  Step(TitleEnd + 1);
  struct Frame {
    int Entry, Clock, Cell;
    bool Dash, Pose;
  };
  // Clock 0 after an end: the sound again, and the cell read at that clock.
  // The wait hands over to the first dash in the same frame; a sound does not restart within 5 frames.
  const std::vector<Frame> frames = {
      {1, 0, 8, true, false},   {1, 2, 8, false, false},  {1, 8, 9, false, false},
      {1, 16, 8, false, false}, {2, 0, 8, true, false},   {2, 2, 10, false, false},
      {2, 8, 11, false, false}, {3, 0, 16, true, true},   {3, 4, 17, false, false},
      {3, 12, 19, false, false}, {4, 0, 16, false, true},
  };
  for (const Frame& f : frames) {
    while (!(phase->ActionIndex == f.Entry && phase->ActionClock == f.Clock)) {
      Step();
      ASSERT_LT(phase->PhaseClock, 2000);
    }
    SCOPED_TRACE("entry " + std::to_string(f.Entry) + " clock " + std::to_string(f.Clock));
    EXPECT_EQ(phase->Cell, f.Cell);
    EXPECT_EQ(Sounds().count(DashSound) == 1, f.Dash);
    EXPECT_EQ(Sounds().count(PoseSound) == 1, f.Pose);
  }
}

TEST_F(KechaTest, CellIsZeroInFramesWithoutAHandlerCell) {
  CKechaProbe::Setup = [](CKechaProbe* p) {
    p->AddWait(0, 2);
    p->AddPattern(0, 0, 0, 100, 9);  // a kind she does not know: no handler runs
  };
  CKechaProbe* phase = new CKechaProbe(400, 300, TestPhaseId);
  Step(TitleEnd + 2);
  ASSERT_EQ(phase->ActionIndex, 1);
  phase->Cell = 42;
  Step();
  EXPECT_EQ(phase->Cell, 0);
  // The frame that draws a group sets none either.
  phase->ActionCount = 0;
  phase->ActionIndex = 0;
  phase->Cell = 42;
  Step();
  EXPECT_EQ(phase->ActionCount, 2);
  EXPECT_EQ(phase->Cell, 0);
}

TEST_F(KechaTest, ClampDrawAndGauge) {
  CKechaProbe::Setup = [](CKechaProbe* p) { p->AddWait(0, 1000); };
  CKechaProbe* phase = new CKechaProbe(300, 300, TestPhaseId);
  EXPECT_EQ(phase->CrashKind, 2);
  EXPECT_EQ(phase->HitRect.Left, -10);
  EXPECT_EQ(phase->HitRect.Top, -50);
  EXPECT_EQ(phase->HitRect.Right, 30);
  EXPECT_EQ(phase->HitRect.Bottom, 36);
  struct Case {
    float X, Y, ClampedX, ClampedY;
  };
  for (const Case& c : {Case{771, 581, 770, 580}, Case{-201, -201, -200, -200}, Case{770, 580, 770, 580}}) {
    phase->X = c.X;
    phase->Y = c.Y;
    Step();
    EXPECT_EQ(phase->X, c.ClampedX);
    EXPECT_EQ(phase->Y, c.ClampedY);
    EXPECT_EQ(Game->CharacterPosition[3].X, c.X);
  }
  phase->X = 400;
  phase->Y = 300;
  phase->Cell = 17;
  DrawRecorder recorder;
  phase->Draw();
  ASSERT_EQ(recorder.Draws.size(), 2u);
  EXPECT_EQ(recorder.Draws[0].X, 330);
  EXPECT_EQ(recorder.Draws[0].Y, 247);
  EXPECT_EQ(recorder.Draws[1].X, 70);
}

// ---- the phases ----

TEST_F(KechaTest, EachPhaseLifeGroupsAndBonus) {
  struct Case {
    int32_t Id;
    std::string Class;
    int32_t Life;
    int Groups;
    int Patterns;
    int32_t Bonus;
  };
  const std::vector<Case> cases = {
      {96, Name<CBoss301>(), 700, 3, 12, 100000},   {97, Name<CBoss302>(), 700, 6, 24, 100000},
      {98, Name<CBoss303>(), 1000, 2, 18, 100000},  {99, Name<CBoss304>(), 1000, 2, 26, 100000},
      {100, Name<CBoss305>(), 1500, 1, 2, 150000},  {101, Name<CBoss306>(), 1200, 5, 10, 100000},
      {102, Name<CBoss307>(), 1200, 5, 10, 100000}, {103, Name<CBoss308>(), 900, 5, 10, 100000},
      {104, Name<CBoss309>(), 1200, 5, 10, 100000}, {105, Name<CBoss310>(), 1200, 3, 9, 100000},
      {106, Name<CBoss311>(), 1200, 3, 9, 100000},  {107, Name<CBoss312>(), 700, 2, 28, 100000},
      {108, Name<CBoss313>(), 700, 2, 28, 100000},
  };
  for (const Case& c : cases) {
    Reset();
    CBoss* phase = CreateBossPhase(500, 250, c.Id);
    ASSERT_NE(phase, nullptr) << c.Id;
    EXPECT_EQ(typeid(*phase).name(), c.Class);
    EXPECT_EQ(phase->HitPoints, c.Life) << c.Id;
    EXPECT_EQ(phase->MaxLife, c.Life) << c.Id;
    EXPECT_EQ(phase->GroupCount, c.Groups) << c.Id;
    EXPECT_EQ(phase->PatternCount, c.Patterns) << c.Id;
    EXPECT_EQ(System().GetBonus(), c.Bonus) << c.Id;  // level 1 scales by 1
    EXPECT_EQ(System().GetTimer(), 5000);
  }
  // The runs of the dash phases: group 1 of CBoss304 ends with its sweep and final wait.
  Reset();
  const CBoss* rings = CreateBossPhase(500, 250, 99);
  const PATTERN_DATA& jump = rings->Patterns[11];
  EXPECT_EQ(jump.Kind, CBossKecha::ActDash);
  EXPECT_EQ(jump.Frames, 0);
  EXPECT_EQ(jump.X, 600);
  EXPECT_EQ(jump.Y, -100);
  EXPECT_EQ(rings->Patterns[10].Frames, 1);
  EXPECT_EQ(rings->Patterns[10].Y, 400);
  EXPECT_EQ(rings->Patterns[12].Frames, 280);
  EXPECT_EQ(rings->Patterns[13].Y, 120);
  Reset();
  CBoss300* idle = new CBoss300(500, 250, 0);
  EXPECT_EQ(idle->MaxLife, 1000);
  EXPECT_EQ(idle->GroupCount, 5);
  EXPECT_EQ(idle->PatternCount, 13);
}

// The rings of CBoss301 and CBoss304 by level: 8n and 8n - 8 bullets spread round the circle.
TEST_F(KechaTest, RingsSpreadRoundTheCircleByLevel) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    Reset(level);
    const int n = level + 1;
    auto* aimed = MakeAt<CBoss301>(96, CBossKecha::ActDash);
    aimed->AttackTimer[0] = 30 / n - 2;
    aimed->StepTicks = 2;
    aimed->Attack();  // at 30 / n: not yet
    EXPECT_TRUE(Shots().empty());
    aimed->Attack();
    const float aim = AngleTo(400, 300, 160, 300);
    std::vector<SHOT> want;
    for (int i = 0; i < 8 * n; ++i) want.push_back({Name<CDirBulletNew>(), 12, 400, 300, aim + float(i) / float(8 * n), 6, 0});
    ExpectShots(want);
    EXPECT_EQ(aimed->AttackTimer[0], 0);

    Reset(level);
    const int m = level + 3;
    auto* laid = MakeAt<CBoss304>(99, CBossKecha::ActDash);
    laid->StepTicks = 2;
    want.clear();
    for (int ring = 0; ring < 2; ++ring) {
      laid->AttackTimer[0] = 180 / m - 1;
      laid->Attack();
      const bool red = ring == 1;
      for (int i = 0; i < 8 * m - 8; ++i) {
        want.push_back({Name<CDirBulletNew>(), red ? 9 : 12, 400, 300,
                        (red ? aim : 0) + float(i) / float(8 * m - 8), 5, 240});
      }
    }
    ExpectShots(want);
  }
}

// Both timers stand while she is more than 16 pixels off the field; on its edge they count.
TEST_F(KechaTest, DashTimersStandOffScreen) {
  struct Case {
    int32_t Id;
    float X, Y;
    int32_t Timer;
  };
  for (const int32_t id : {96, 99, 107, 108}) {
    for (const Case& c : {Case{id, -17, 300, 0}, Case{id, 400, 617, 0}, Case{id, -16, 616, 2}}) {
      Reset();
      CBoss* phase = MakeAt<CBoss>(c.Id, CBossKecha::ActDash, c.X, c.Y);
      phase->X = c.X;
      phase->Y = c.Y;
      phase->StepTicks = 2;
      AttackOf(phase);
      EXPECT_EQ(phase->AttackTimer[0], c.Timer) << id << " " << c.X << "," << c.Y;
    }
  }
}

TEST_F(KechaTest, SprayDrawsInArgumentOrderBackToFront) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    Reset(level);
    auto* spray = MakeAt<CBoss302>(97, CBossKecha::ActDash);
    CRandom rng = Game->Rng;
    spray->Attack();
    static constexpr int32_t Colours[5] = {1, 2, 4, 5, 6};
    std::vector<SHOT> want;
    for (int i = 0; i <= level; ++i) {
      for (int b = 0; b < 2; ++b) {
        Random(rng);  // end speed
        const float start = Random(rng) + 1.2f;
        const float angle = 0.5f * Random(rng) - 0.25f;
        want.push_back({Name<CDirBulletNew>(), 8 + Colours[i], 400, 300, angle, start, 0});
      }
    }
    ExpectShots(want);
    // Not in a move.
    Reset(level);
    MakeAt<CBoss302>(97, CBossKecha::ActMove)->Attack();
    EXPECT_TRUE(Shots().empty());
  }
}

TEST_F(KechaTest, RiseSprayEveryFrameDashSprayEveryThird) {
  Reset(2);
  auto* phase = MakeAt<CBoss303>(98, CBossKecha::ActPose);
  for (int f = 0; f < 3; ++f) phase->Attack();
  EXPECT_EQ(Shots().size(), 9u);
  EXPECT_EQ(Shots()[0].Type, 17);
  EXPECT_EQ(phase->AttackTimer[0], 0);  // counted the frames all the same
  Reset(2);
  phase = MakeAt<CBoss303>(98, CBossKecha::ActDash);
  phase->StepTicks = 0;  // frames, not ticks: the title does not stop it
  for (int f = 0; f < 6; ++f) phase->Attack();
  const std::vector<SHOT> shots = Shots();
  ASSERT_EQ(shots.size(), 6u);
  EXPECT_EQ(shots[0].Type, 16);
  EXPECT_EQ(shots[0].Delay, 0);
}

TEST_F(KechaTest, SpawnerPairsEvery180TicksCyclingColours) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    Reset(level);
    auto* phase = MakeAt<CBoss305>(100, CBossKecha::ActWait);
    phase->StepTicks = 2;
    const int k = level + 3;
    const float aim = AngleTo(400, 300, 160, 300);
    const int32_t types[6] = {17, 20, 21, 16, 16, 17};
    for (int volley = 0; volley < 6; ++volley) {
      Game->BulletList->DeleteAll();
      phase->AttackTimer[0] = 180;
      phase->Attack();
      std::vector<CRadiusDirGroup*> groups;
      CTaskIterator it(Game->BulletList.get());
      while (it.HasNext()) groups.push_back(dynamic_cast<CRadiusDirGroup*>(static_cast<CMover*>(it.Next())));
      ASSERT_EQ(groups.size(), size_t(2 * k));
      for (size_t g = 0; g < groups.size(); ++g) {
        ASSERT_NE(groups[g], nullptr);
        EXPECT_EQ(groups[g]->Spec.Type, types[volley]);
        EXPECT_FLOAT_EQ(groups[g]->Spec.Angle, float(g / 2) / float(k));
        EXPECT_FLOAT_EQ(groups[g]->SweepBase, aim);
        EXPECT_FLOAT_EQ(groups[g]->SweepOther, aim + (g % 2 == 0 ? 0.25f : -0.25f));
        EXPECT_EQ(groups[g]->FireInterval, 60 - 10 * level);
        EXPECT_EQ(groups[g]->Life, 720);
      }
      EXPECT_EQ(groups[0]->Spec.BulletClass, 8);
      EXPECT_FLOAT_EQ(groups[0]->Spec.Speed, 3.5f);
      EXPECT_FLOAT_EQ(groups[0]->Spec.EndSpeed, 0.8f);
      EXPECT_EQ(groups[0]->Spec.RampSteps, 120);
    }
  }
}

// The carrier fans: when they come (the first frame for CBoss306, the first wait for CBoss308 and CBoss309),
// and what they are.
TEST_F(KechaTest, WaitVolleysComeAsAWaitBegins) {
  struct Case {
    int32_t Id;
    size_t FirstFrameCount;
  };
  for (const Case& c : {Case{101, 24}, Case{103, 0}, Case{104, 0}}) {
    Reset(0);
    CBoss* phase = CreateBossPhase(400, 300, c.Id);
    Step();  // the creation frame
    EXPECT_EQ(Shots().size(), c.FirstFrameCount) << c.Id;
    Game->BulletList->DeleteAll();
    Step(TitleEnd);
    EXPECT_TRUE(Shots().empty()) << c.Id;
    // The move of the first group, then the wait's first frame: its attack runs in the frame after.
    while (phase->CurrentKind() != CBossKecha::ActWait) Step();
    EXPECT_TRUE(Shots().empty());
    Step();
    EXPECT_GT(Shots().size(), 0u) << c.Id;
  }
}

TEST_F(KechaTest, CarrierFansByLevel) {
  struct Case {
    int Level;
    int32_t Interval;
    std::vector<float> Offsets;
  };
  const std::vector<Case> cases = {
      {0, 60, {0.25f, 0.75f}},
      {2, 35, {0.25f, 0.75f, 0.375f, 0.625f}},
      {4, 25, {0.25f, 0.75f, 0.5f, 0.375f, 0.625f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Level);
    Reset(c.Level);
    Game->KeepShipPosition(100, 500);
    auto* phase = MakeAt<CBoss306>(101, CBossKecha::ActWait);
    CRandom rng = Game->Rng;
    phase->Attack();
    const int32_t type = 8 + int32_t(6 * Random(rng));
    const float away = AngleTo(400, 300, 100, 500) + 0.5f;
    std::vector<CAimGroup*> groups;
    CTaskIterator it(Game->BulletList.get());
    while (it.HasNext()) groups.push_back(dynamic_cast<CAimGroup*>(static_cast<CMover*>(it.Next())));
    ASSERT_EQ(groups.size(), 12 * c.Offsets.size());
    for (size_t g = 0; g < groups.size(); ++g) {
      const float u = 0.08333333f * float(g / c.Offsets.size());
      ASSERT_NE(groups[g], nullptr);
      EXPECT_EQ(groups[g]->Spec.Type, type);
      EXPECT_FLOAT_EQ(groups[g]->AngleOffset, u);
      EXPECT_FLOAT_EQ(groups[g]->Spec.Angle, away + c.Offsets[g % c.Offsets.size()] + u) << g;
      EXPECT_EQ(groups[g]->FireInterval, c.Interval);
      EXPECT_EQ(groups[g]->Spec.Delay, 60);
      EXPECT_FLOAT_EQ(groups[g]->Spec.Accel, 0.005f);
    }
    // Once per wait: the next frame of the same wait makes none.
    phase->Attack();
    EXPECT_EQ(Shots().size(), groups.size());
  }
}

TEST_F(KechaTest, FortyEightCarriersAtRightAnglesAtEveryLevel) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    Reset(level);
    auto* phase = MakeAt<CBoss308>(103, CBossKecha::ActMove);
    phase->Attack();
    SetKind(phase, CBossKecha::ActWait);
    phase->Attack();
    std::vector<CAimGroup*> groups;
    CTaskIterator it(Game->BulletList.get());
    while (it.HasNext()) groups.push_back(dynamic_cast<CAimGroup*>(static_cast<CMover*>(it.Next())));
    ASSERT_EQ(groups.size(), 48u);
    for (size_t g = 0; g < groups.size(); ++g) {
      const float u = 0.08333333f * float(g / 4);
      EXPECT_FLOAT_EQ(groups[g]->Spec.Angle, u + float(g % 4) / 4) << g;
      EXPECT_EQ(groups[g]->FireInterval, 30);
      EXPECT_FLOAT_EQ(groups[g]->Spec.Accel, 0.01f);
    }
  }
}

TEST_F(KechaTest, TurningLineByANinthEveryTenthFrame) {
  Reset(2);
  auto* phase = MakeAt<CBoss307>(102, CBossKecha::ActWait);
  std::vector<SHOT> want;
  for (int volley = 0; volley < 11; ++volley) {
    for (int f = 0; f < 10; ++f) phase->Attack();
    const float angle = float(volley % 10) / 9 + 0.5f;
    for (int i = 0; i < 5; ++i) want.push_back({Name<CDirBulletReflectAim>(), 13, 400, 300, angle, 1.5f + 0.3f * float(i), 0});
  }
  ExpectShots(want);
  // A move resets both.
  SetKind(phase, CBossKecha::ActMove);
  phase->Attack();
  EXPECT_EQ(phase->AttackTimer[0], 0);
  EXPECT_EQ(phase->AttackTimer[1], 0);
}

TEST_F(KechaTest, ConcentricRingsByLevel) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    Reset(level);
    auto* phase = MakeAt<CBoss309>(104, CBossKecha::ActWait);
    phase->PrevKind = CBossKecha::ActMove;
    phase->Attack();
    const int n = level + 1;
    std::vector<SHOT> want;
    for (int i = 0; i <= n + 3; ++i) {
      for (int j = 0; j < 8 * n; ++j) {
        want.push_back({Name<CDirBulletReflectAim>(), 12, 400, 300, float(j) / float(8 * n), 4 + 0.4f * float(i), 120});
      }
    }
    ExpectShots(want);
  }
}

TEST_F(KechaTest, FountainAndReturningBulletsThroughThePose) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    Reset(level);
    auto* fountain = MakeAt<CBoss310>(105, CBossKecha::ActPose);
    fountain->StepTicks = 2;
    fountain->AttackTimer[0] = 8 / (level + 1) - 1;
    CRandom rng = Game->Rng;
    fountain->Attack();
    std::vector<SHOT> want;
    for (const int32_t type : {19, 21, 19, 21}) {
      want.push_back({Name<CDirBulletWithGravity>(), type, 410, 282, -(0.3f * Random(rng) + 0.1f), 7, 60});
    }
    ExpectShots(want);

    Reset(level);
    auto* back = MakeAt<CBoss311>(106, CBossKecha::ActPose);
    back->StepTicks = 2;
    back->AttackTimer[0] = 8 / (level + 2) - 1;
    rng = Game->Rng;
    back->Attack();
    const float f = 0.5f * float(level + 2) + 2.2f;
    const float y1 = 600 * Random(rng);
    const float y2 = 600 * Random(rng);
    ExpectShots({{Name<CDirBulletNew>(), 17, 400, y1, 0.5f, f, 120}, {Name<CDirBulletNew>(), 20, 400, y2, 0, f, 120}});
  }
}

// The columns and fans of a dash run: counts by level, and a delay that shrinks through the run so that
// the bullets leave together.
TEST_F(KechaTest, DashRunColumnsShrinkTheirDelay) {
  struct Case {
    int32_t Id;
    int Level;
    size_t Count;
  };
  // CBoss312: a column of m = 4n - 4 and n - 2 pairs of fans of m; CBoss313: the column alone.
  for (const Case& c : {Case{107, 0, 8 + 16}, Case{107, 2, 16 + 3 * 32}, Case{107, 4, 24 + 5 * 48}, Case{108, 0, 8},
                        Case{108, 4, 24}}) {
    SCOPED_TRACE(std::to_string(c.Id) + " level " + std::to_string(c.Level));
    Reset(c.Level);
    CBoss* phase = MakeAt<CBoss>(c.Id, CBossKecha::ActDash);
    phase->StepTicks = 2;
    const int n = c.Level + 3;
    const int interval = (c.Id == 107 ? 240 : 180) / n;
    // The run begins: both timers from 0.
    phase->AttackTimer[0] = 99;
    phase->AttackTimer[2] = 99;
    AttackOf(phase);
    EXPECT_EQ(phase->AttackTimer[0], 2);
    EXPECT_EQ(phase->AttackTimer[2], 2);
    EXPECT_EQ(PrevKindOf(phase), CBossKecha::ActDash);
    phase->AttackTimer[0] = interval;
    phase->AttackTimer[2] = 258;  // 260 into the run: half the delay left
    AttackOf(phase);
    const std::vector<SHOT> shots = Shots();
    ASSERT_EQ(shots.size(), c.Count);
    const float aim = AngleTo(400, 300, 160, 300);
    for (const SHOT& s : shots) EXPECT_EQ(s.Delay, 260);
    EXPECT_NEAR(std::remainder(shots[0].Angle - aim, 1.0f), 0, 1e-5);
    if (c.Id == 107 && c.Level == 4) {
      // After the column of 24, the pairs at +-0.2 k / 5.
      EXPECT_NEAR(std::remainder(shots[24].Angle - (aim + 0.04f), 1.0f), 0, 1e-5);
      EXPECT_NEAR(std::remainder(shots[25].Angle - (aim - 0.04f), 1.0f), 0, 1e-5);
      EXPECT_FLOAT_EQ(shots[23].Speed, 2 + 0.3f * 23);
      EXPECT_FLOAT_EQ(shots[26].Speed, 2.2f);
    }
  }
}

TEST_F(KechaTest, MoveBreaksTheDashRun) {
  Reset(2);
  auto* phase = MakeAt<CBoss312>(107, CBossKecha::ActDash);
  phase->StepTicks = 2;
  phase->PrevKind = CBossKecha::ActDash;
  phase->AttackTimer[0] = 30;
  phase->AttackTimer[2] = 300;
  phase->Attack();
  EXPECT_EQ(phase->AttackTimer[2], 302);  // the run goes on
  SetKind(phase, CBossKecha::ActMove);
  phase->Attack();
  EXPECT_EQ(phase->AttackTimer[2], 302);
  SetKind(phase, CBossKecha::ActDash);
  phase->Attack();
  EXPECT_EQ(phase->AttackTimer[0], 2);
  EXPECT_EQ(phase->AttackTimer[2], 2);
}

// A list that fills part-way takes what it can; the phase goes on.
TEST_F(KechaTest, FullBulletListPartWay) {
  Reset(4);
  auto* phase = MakeAt<CBoss309>(104, CBossKecha::ActWait);
  phase->PrevKind = CBossKecha::ActMove;
  while (Count(BULLET_LIST) < 5000 - 10) new CDirBullet(0, 400, 300, 0, 0, 0, 0);
  phase->Attack();
  EXPECT_EQ(Count(BULLET_LIST), 5000);
  EXPECT_EQ(phase->PrevKind, CBossKecha::ActWait);
  Step();
  EXPECT_TRUE(phase->Alive);
}

TEST_F(KechaTest, LifeAtZeroRemovesInTheSameFrame) {
  for (int32_t id = 96; id <= 108; ++id) {
    Reset();
    TaskHandle<CBoss> phase(CreateBossPhase(500, 250, id));
    Step(TitleEnd + 10);
    ASSERT_TRUE(phase.IsAlive()) << id;
    phase.Get()->HitPoints = 0;
    Step();
    EXPECT_FALSE(phase.IsAlive()) << id;
  }
}

// Through the practice runner: what is left of the bonus when the phase is beaten goes into the score,
// CBoss305 at its own bonus.
TEST_F(KechaTest, EarlyDefeatCreditsTheBonusLeft) {
  for (const int32_t id : {100, 104}) {
    Reset(2);
    new CBossPractice(500, 250, id);
    Step(TitleEnd + 100);
    CBossKecha* phase = Find<CBossKecha>();
    ASSERT_NE(phase, nullptr);
    phase->HitPoints = 0;
    Step();  // the phase ends
    const int32_t bonus = System().GetBonus();
    EXPECT_GT(bonus, id == 100 ? 280000 : 190000) << id;
    const int64_t score = System().GetScore();
    Step();  // settled
    EXPECT_EQ(System().GetScore(), score + bonus) << id;
    EXPECT_FALSE(System().IsBossAlive());
  }
}

}  // namespace
