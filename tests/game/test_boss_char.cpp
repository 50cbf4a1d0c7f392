// Char in her first body on the real game: the eleven poses (cells by clock, ends, starts, one handler a
// frame), the clamp and the drawing, each phase's attack by level, the order of the homing swarm's draws,
// and how each phase ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/boss/boss_char.h"
#include "game/boss/bosspractice.h"
#include "game/core/bitmapdata.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_straight.h"
#include "test_boss_fixture.h"
#include "test_draw_recorder.h"

namespace {

constexpr int TitleEnd = 240;
constexpr int ChargeSound = 37;
constexpr int32_t PictureSlot = 5;  // asked for by the picture phase; the game fills no map there

// A Char phase of the tests' own: entries set by the test, the first form of Move, and an attack that takes
// Firing as a phase does and notes the clock it saw it at.
class CCharProbe : public CBossChar {
 public:
  static inline std::function<void(CCharProbe*)> Setup;
  static inline bool TakeFiring = true;
  // Per queue entry: the clocks at which the attack found Firing set.
  static inline std::vector<std::vector<int>> Volleys;

  CCharProbe(float x, float y, int32_t phaseId) : CBossChar(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
    HitPoints = MaxLife = 1000;
    GroupCount = 1;
    if (Setup) Setup(this);
  }
  bool Move() override {
    if (!Alive) return false;
    FamilyMove();
    // An action that ends clears Firing: a volley is always seen in its own action.
    if (TakeFiring && Firing) {
      Firing = 0;
      Volleys.resize(std::max(Volleys.size(), size_t(ActionIndex) + 1));
      Volleys[size_t(ActionIndex)].push_back(ActionClock);
    }
    return true;
  }
};

static_assert(FitsSlot<CCharProbe, EnemySlotSize>);

class CharTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    CCharProbe::Setup = nullptr;
    CCharProbe::TakeFiring = true;
    CCharProbe::Volleys.clear();
    Game->KeepShipPosition(160, 300);
  }
  void TearDown() override {
    Game->Data[PictureSlot].Map = nullptr;
    BossTest::TearDown();
  }
  // Empty lists between the cases of a table, at the normal step.
  static void Reset() {
    Clear();
    Time().SetSlowKey(false);
    Game->KeepShipPosition(160, 300);
  }
  static bool ChargeSoundPlayed() {
    return Run->Runner.GetTraceLine().find(" sounds " + std::to_string(ChargeSound)) != std::string::npos;
  }
  template <class T>
  static std::vector<T*> Bullets() {
    std::vector<T*> found;
    CTaskIterator it(Game->BulletList.get());
    while (it.HasNext()) {
      if (T* b = dynamic_cast<T*>(static_cast<CMover*>(it.Next()))) found.push_back(b);
    }
    return found;
  }
};

// One pose entry: the clock of its last frame, its volleys (clock of each), its charge sounds and some
// cells by clock, at the normal step of 2.
struct PoseCase {
  uint8_t Kind;
  int32_t Frames;
  int LastClock;
  std::vector<int> Volleys;
  int Sounds;
  std::vector<std::pair<int, int>> Cells;  // (clock, cell)
};

TEST_F(CharTest, PosesCellsEndsAndStartsOneHandlerAFrame) {
  const std::vector<PoseCase> cases = {
      {CBossChar::ActWindUp, 0, 48, {}, 1, {{2, 16}, {12, 17}, {24, 18}, {46, 19}, {48, 20}}},
      {CBossChar::ActWindUp, 100, 102, {}, 1, {{48, 20}, {102, 20}}},
      {CBossChar::ActHold, 120, 122, {}, 0, {{2, 19}, {6, 20}, {12, 19}, {122, 19}}},
      {CBossChar::ActShot, 0, 24, {2}, 0, {{2, 21}, {12, 22}, {22, 22}, {24, 23}}},
      {CBossChar::ActShot, 50, 52, {2}, 0, {{52, 23}}},
      {CBossChar::ActRecover, 0, 36, {}, 0, {{2, 24}, {12, 25}, {34, 26}, {36, 26}}},
      {CBossChar::ActRecover, 500, 36, {}, 0, {}},
      {CBossChar::ActCharge, 120, 164, {}, 1, {{2, 32}, {40, 38}, {42, 39}, {44, 40}, {48, 39}, {164, 40}}},
      {CBossChar::ActCast, 10, 54, {2}, 0, {{2, 41}, {18, 44}, {20, 44}, {24, 43}, {54, 44}}},
      {CBossChar::ActSnap, 100, 2, {}, 0, {{2, 42}}},
      {CBossChar::ActRelease, 120, 36, {2}, 0, {{2, 48}, {12, 50}, {34, 53}, {36, 53}}},
      {CBossChar::ActChannel, 200, 202, {62}, 0, {{2, 56}, {202, 56}}},
      // Too short to fire: it ends in the frame that sets Firing, and the end clears it.
      {CBossChar::ActChannel, 60, 62, {}, 0, {{62, 56}}},
      {CBossChar::ActMove, 60, 62, {}, 0, {{2, 0}, {6, 1}, {54, 0}, {60, 1}}},
      {CBossChar::ActWait, 30, 32, {}, 0, {}},
  };
  CCharProbe::Setup = [&cases](CCharProbe* p) {
    // Through the title the wait handler runs on the first entry: 2 holds it, 0 would end it there.
    p->AddWait(0, 2);
    for (const PoseCase& c : cases) p->AddPattern(0, 400, 240, c.Frames, c.Kind);
    p->AddWait(0, 10000);
  };
  CCharProbe* phase = new CCharProbe(300, 300, TestPhaseId);
  Step(TitleEnd);
  Step();  // the opening wait: clock 4 > 2, over; its successor waits for the next frame
  ASSERT_EQ(phase->ActionIndex, 1);
  for (size_t n = 0; n < cases.size(); ++n) {
    const PoseCase& c = cases[n];
    const int entry = int(n) + 1;
    SCOPED_TRACE("kind " + std::to_string(c.Kind) + " frames " + std::to_string(c.Frames));
    int sounds = 0;
    int clock = 0;
    size_t cell = 0;
    for (;;) {
      ASSERT_EQ(phase->ActionIndex, entry);
      Step();
      clock += 2;
      sounds += ChargeSoundPlayed();
      if (cell < c.Cells.size() && c.Cells[cell].first == clock) {
        EXPECT_EQ(phase->AnimFrame, c.Cells[cell].second) << "clock " << clock;
        cell += 1;
      }
      if (phase->ActionIndex != entry) break;
      ASSERT_EQ(phase->ActionClock, clock);
      ASSERT_LT(clock, 1000);
    }
    EXPECT_EQ(clock, c.LastClock);
    EXPECT_EQ(cell, c.Cells.size());
    EXPECT_EQ(sounds, c.Sounds);
    // The next entry starts only in the next frame.
    EXPECT_EQ(phase->ActionClock, 0);
    EXPECT_EQ(phase->ActionStarted, 0);
    EXPECT_EQ(phase->Firing, 0);
    const std::vector<int> volleys =
        size_t(entry) < CCharProbe::Volleys.size() ? CCharProbe::Volleys[size_t(entry)] : std::vector<int>{};
    EXPECT_EQ(volleys, c.Volleys);
  }
}

TEST_F(CharTest, FiringHoldsUntilItsActionEnds) {
  CCharProbe::TakeFiring = false;
  CCharProbe::Setup = [](CCharProbe* p) {
    p->AddWait(0, 2);
    p->AddReleaseSequence(0, 0, 120);
    p->AddWait(0, 1000);
  };
  CCharProbe* phase = new CCharProbe(300, 300, TestPhaseId);
  Step(TitleEnd + 1 + 22);  // the opening wait, then the charge: clock 2 to 44 > 0 + 42
  ASSERT_EQ(phase->ActionIndex, 2);
  for (int clock = 2; clock < 36; clock += 2) {
    Step();
    ASSERT_EQ(phase->Firing, 1) << clock;
  }
  Step();
  EXPECT_EQ(phase->ActionIndex, 3);
  EXPECT_EQ(phase->Firing, 0);
}

TEST_F(CharTest, SlowedStepKeepsTheLengthsInTicks) {
  CCharProbe::Setup = [](CCharProbe* p) {
    p->AddWait(0, 2);
    p->AddPattern(0, 0, 0, 500, CBossChar::ActRecover);
    p->AddPattern(0, 0, 0, 500, CBossChar::ActSnap);
    p->AddWait(0, 1000);
  };
  CCharProbe* phase = new CCharProbe(300, 300, TestPhaseId);
  Step(TitleEnd + 1);
  Time().SetLock(1000);
  Step(35);
  EXPECT_EQ(phase->ActionIndex, 1);
  EXPECT_EQ(phase->AnimFrame, 26);
  Step();  // clock 36
  EXPECT_EQ(phase->ActionIndex, 2);
  Step();
  EXPECT_EQ(phase->ActionIndex, 3);
  EXPECT_EQ(phase->AnimFrame, 42);
}

TEST_F(CharTest, TitleIdlesByThePhaseClockAndFiresNothing) {
  System().SetLevel(3);
  CBoss* phase = CreateBossPhase(500, 250, 64);
  ASSERT_NE(dynamic_cast<CBoss201*>(phase), nullptr);
  Step();
  for (int frame = 2; frame <= TitleEnd; ++frame) {
    Step();
    ASSERT_EQ(phase->AnimFrame, phase->PhaseClock % 54 / 6) << frame;
    ASSERT_EQ(phase->StepTicks, 0);
  }
  // The steps of the creation frame and of the title's first frame (the previous frame's) reached the
  // timers, 4 ticks: at level 3 no volley.
  EXPECT_EQ(Bullets<CDirBullet>().size(), 0u);
  EXPECT_EQ(phase->AttackTimer[0], 4);
  EXPECT_EQ(Game->CharacterPosition[2].X, 500);
  // At level 4 those 4 ticks pass the threshold of 2: one volley as the title begins, then none.
  Reset();
  System().SetLevel(4);
  CBoss* rain = CreateBossPhase(500, 250, 64);
  Step(2);
  EXPECT_EQ(Bullets<CDirBullet>().size(), 5u);
  for (int frame = 3; frame <= TitleEnd; ++frame) {
    Step();
    ASSERT_LE(Bullets<CDirBullet>().size(), 5u) << frame;
  }
  for (const int32_t timer : rain->AttackTimer) EXPECT_EQ(timer, 0);
}

TEST_F(CharTest, ClampDrawAndGauge) {
  CCharProbe::Setup = [](CCharProbe* p) { p->AddWait(0, 1000); };
  CCharProbe* phase = new CCharProbe(300, 300, TestPhaseId);
  EXPECT_EQ(phase->CrashKind, 4);
  EXPECT_EQ(phase->HitRect.Left, -10);
  EXPECT_EQ(phase->HitRect.Top, -40);
  EXPECT_EQ(phase->HitRect.Right, 22);
  EXPECT_EQ(phase->HitRect.Bottom, 28);
  struct Case {
    float X, Y, ClampedX, ClampedY;
  };
  for (const Case& c : {Case{771, 581, 770, 580}, Case{9, 9, 10, 10}, Case{770, 10, 770, 10}}) {
    phase->X = c.X;
    phase->Y = c.Y;
    Step();
    EXPECT_EQ(phase->X, c.ClampedX);
    EXPECT_EQ(phase->Y, c.ClampedY);
    // The position published is the one the frame began with.
    EXPECT_EQ(Game->CharacterPosition[2].X, c.X);
  }
  phase->X = 400;
  phase->Y = 300;
  phase->AnimFrame = 20;
  phase->HitPoints = 500;
  {
    DrawRecorder recorder;
    phase->Draw();
    ASSERT_EQ(recorder.Draws.size(), 2u);
    EXPECT_EQ(recorder.Draws[0].X, 322);
    EXPECT_EQ(recorder.Draws[0].Y, 238);
    EXPECT_EQ(recorder.Draws[1].X, 70);
    EXPECT_FLOAT_EQ(recorder.Draws[1].W, 248.5f * 1.32f);
  }
  phase->HitPoints = -1;
  DrawRecorder recorder;
  phase->Draw();
  EXPECT_EQ(recorder.Draws.size(), 1u);  // no reversed gauge
}

TEST_F(CharTest, PatternsOfEachPhase) {
  struct Case {
    int32_t Id;
    int Groups;
    int Patterns;
    int32_t TimeLimit;
    std::vector<uint8_t> FirstGroupKinds;
  };
  const std::vector<Case> cases = {
      {64, 5, 5, 5000, {1}},
      {65, 8, 24, 5000, {1, 6, 10}},
      {66, 4, 20, 99999, {1, 2, 5, 3, 4}},
      {67, 4, 12, 99999, {1, 6, 10}},
      {68, 1, 3, 99999, {1, 2, 9}},
  };
  for (const Case& c : cases) {
    Reset();
    CBoss* phase = CreateBossPhase(500, 250, c.Id);
    ASSERT_NE(phase, nullptr) << c.Id;
    EXPECT_EQ(phase->HitPoints, 1000);
    EXPECT_EQ(phase->MaxLife, 1000);
    EXPECT_EQ(phase->GroupCount, c.Groups);
    EXPECT_EQ(phase->PatternCount, c.Patterns);
    EXPECT_EQ(System().GetTimer(), c.TimeLimit);
    std::vector<uint8_t> kinds;
    for (int i = 0; i < phase->PatternCount; ++i) {
      if (phase->Patterns[i].Group == 0) kinds.push_back(phase->Patterns[i].Kind);
    }
    EXPECT_EQ(kinds, c.FirstGroupKinds) << c.Id;
  }
  // Frames of the poses: release 120 120 after a 60-tick move; shot 0 120 0 after 200; channel 0 800.
  Reset();
  const CBoss* spread = CreateBossPhase(500, 250, 65);
  EXPECT_EQ(spread->Patterns[2].Frames, 120);
  EXPECT_EQ(spread->Patterns[3].X, 470);
  EXPECT_EQ(spread->Patterns[3].Frames, 60);
  Reset();
  const CBoss* channel = CreateBossPhase(500, 250, 68);
  EXPECT_EQ(channel->Patterns[0].X, 400);
  EXPECT_EQ(channel->Patterns[2].Frames, 800);
  // The pose-only phase nothing makes.
  Reset();
  CBoss200* idle = new CBoss200(500, 250, 0);
  EXPECT_EQ(idle->MaxLife, 1500);
  EXPECT_EQ(idle->GroupCount, 7);
  EXPECT_EQ(idle->PatternCount, 14);
  EXPECT_EQ(idle->AttackTimer[0], 720);
  EXPECT_EQ(CreateBossPhase(500, 250, 69), nullptr);
}

TEST_F(CharTest, BorderPointWalksTheTopThenTheRightEdge) {
  struct Case {
    float T, X, Y;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{0.5f, 560, 0}, Case{800.0f / 1120, 800, 0}, Case{0.75f, 800, 40},
                        Case{1, 800, 320}}) {
    const D3DXVECTOR2 p = CBoss201::BorderPoint(c.T);
    EXPECT_FLOAT_EQ(p.x, c.X) << c.T;
    EXPECT_FLOAT_EQ(p.y, c.Y) << c.T;
  }
}

TEST_F(CharTest, BorderRainByLevel) {
  const float angles[5] = {0.458f, 0.417f, 0.375f, 0.333f, 0.292f};
  // Timers that stand at the threshold fire on the next step of 2.
  for (const auto& [level, threshold] : {std::pair{0, 40}, std::pair{1, 20}, std::pair{2, 6}, std::pair{3, 4},
                                         std::pair{4, 2}}) {
    Reset();
    System().SetLevel(level);
    auto* phase = static_cast<CBoss201*>(CreateBossPhase(500, 250, 64));
    phase->StepTicks = 2;
    for (int32_t& t : phase->AttackTimer) t = threshold - 2;
    phase->AttackTimer[3] = threshold - 4;
    phase->Attack();
    EXPECT_EQ(Bullets<CDirBullet>().size(), 0u) << level;
    CRandom rng = Game->Rng;
    phase->Attack();
    const std::vector<CDirBullet*> volley = Bullets<CDirBullet>();
    ASSERT_EQ(volley.size(), 4u) << level;  // timer 3 is two ticks behind
    int i = 0;
    for (const CDirBullet* b : volley) {
      if (i == 3) i += 1;
      const D3DXVECTOR2 p = CBoss201::BorderPoint(Random(rng));
      EXPECT_EQ(b->Type, 17 + i);
      EXPECT_EQ(b->X, p.x);
      EXPECT_EQ(b->Y, p.y);
      EXPECT_NEAR(std::atan2(b->Velocity.y, b->Velocity.x) / (2 * M_PI), angles[i], 1e-5) << i;
      EXPECT_FLOAT_EQ(std::hypot(b->Velocity.x, b->Velocity.y), 2);
      EXPECT_EQ(b->Delay, 0);
      i += 1;
    }
    EXPECT_EQ(phase->AttackTimer[0], 0);
    EXPECT_EQ(phase->AttackTimer[3], threshold);
  }
}

TEST_F(CharTest, DelayedSpreadCyclesTypesAndDelays) {
  struct Case {
    int Level;
    size_t Count;
  };
  for (const Case& c : {Case{0, 6 * 7}, Case{2, 10 * 11}, Case{4, 14 * 15}}) {
    Reset();
    Game->KeepShipPosition(155, 460);  // down-left of the origin (455, 210)
    System().SetLevel(c.Level);
    auto* phase = static_cast<CBoss202*>(CreateBossPhase(500, 250, 65));
    const int32_t types[4] = {154, 156, 152, 154};
    const int32_t delays[4] = {540, 270, 0, 540};
    for (int volley = 0; volley < 4; ++volley) {
      phase->Firing = 1;
      phase->Attack();
      EXPECT_EQ(phase->Firing, 0);
      const std::vector<CDirBulletReflectNew*> bullets = Bullets<CDirBulletReflectNew>();
      ASSERT_EQ(bullets.size(), c.Count * size_t(volley + 1)) << c.Level;
      const CDirBulletReflectNew* first = bullets[c.Count * size_t(volley)];
      EXPECT_EQ(first->Type, types[volley]);
      EXPECT_EQ(first->Delay, delays[volley]);
    }
    // The first speed's bullets of the first volley: three on the aim, then pairs at 0.3 j / (r + 2).
    const std::vector<CDirBulletReflectNew*> bullets = Bullets<CDirBulletReflectNew>();
    const int r = c.Level + 1;
    const float aim = std::atan2(210.0f - 460, 455.0f - 155) / (2 * float(M_PI)) + 0.5f;
    const auto off = [&bullets](size_t k, float turns) {
      return std::remainder(std::atan2(bullets[k]->Velocity.y, bullets[k]->Velocity.x) / (2 * M_PI) - turns, 1.0);
    };
    EXPECT_NEAR(off(0, aim), 0, 1e-5);
    EXPECT_NEAR(off(1, aim), 0, 1e-5);
    EXPECT_NEAR(off(2, aim), 0, 1e-5);
    const float f = 0.3f * float(r + 1) / float(r + 2);
    EXPECT_NEAR(off(size_t(2 * r + 3), aim + f), 0, 1e-5);
    EXPECT_NEAR(off(size_t(2 * r + 4), aim - f), 0, 1e-5);
    for (size_t k = 0; k < c.Count; ++k) {
      const float v = 1 + 0.3f * float(k / size_t(2 * r + 5));
      ASSERT_FLOAT_EQ(bullets[k]->StartSpeed, v) << k;
      ASSERT_FLOAT_EQ(bullets[k]->EndSpeed, v);
      ASSERT_EQ(bullets[k]->X, 455);
      ASSERT_EQ(bullets[k]->Y, 210);
    }
  }
}

TEST_F(CharTest, HomingSwarmDrawsCurlOffsetStepsTypeInThatOrder) {
  System().SetLevel(4);
  Game->KeepShipPosition(100, 200);
  auto* phase = static_cast<CBoss203*>(CreateBossPhase(500, 250, 66));
  Game->Rng = CRandom();
  CRandom rng;
  phase->Firing = 1;
  phase->Attack();
  const std::vector<CHomingBullet*> swarm = Bullets<CHomingBullet>();
  ASSERT_EQ(swarm.size(), 120u);
  int left = 0;
  for (size_t i = 0; i < swarm.size(); ++i) {
    const CHomingBullet* b = swarm[i];
    float c = Random(rng) * 0.5f + 0.25f;
    if (i % 2 == 0) c = -c;
    const float e = Random(rng) * 0.05f - 0.025f;
    const int32_t h = int32_t(Random(rng) * 120);
    const int32_t t = int32_t(Random(rng) * 7);
    ASSERT_EQ(b->Curl, c) << i;
    ASSERT_EQ(b->AngleOffset, e) << i;
    ASSERT_EQ(b->HomingSteps, h) << i;
    ASSERT_EQ(b->Type, t) << i;
    ASSERT_EQ(b->Speed, 7);  // 0.5 b + 4 with b = 6
    ASSERT_EQ(b->TargetX, 100);
    ASSERT_EQ(b->TargetY, 200);
    ASSERT_EQ(b->X, 500);
    left += b->Curl < 0;
  }
  EXPECT_EQ(left, 60);
  EXPECT_EQ(Game->Rng.DrawCount(), 480u);
  // Fewer at the lower levels: 20 b.
  for (const auto& [level, count] : {std::pair{0, 20u}, std::pair{3, 80u}}) {
    Reset();
    System().SetLevel(level);
    auto* low = static_cast<CBoss203*>(CreateBossPhase(500, 250, 66));
    low->Firing = 1;
    low->Attack();
    EXPECT_EQ(Bullets<CHomingBullet>().size(), count);
  }
}

// A list that fills part-way through a volley takes what it can; the rest is skipped, the draws of every
// bullet are still made, and the phase goes on.
TEST_F(CharTest, FullBulletListPartWay) {
  System().SetLevel(4);
  auto* swarm = static_cast<CBoss203*>(CreateBossPhase(500, 250, 66));
  auto* spread = static_cast<CBoss202*>(CreateBossPhase(500, 250, 65));
  while (Count(BULLET_LIST) < 5000 - 10) new CDirBullet(0, 400, 300, 0, 0, 0, 0);
  const uint64_t draws = Game->Rng.DrawCount();
  swarm->Firing = 1;
  swarm->Attack();
  EXPECT_EQ(Bullets<CHomingBullet>().size(), 10u);
  EXPECT_EQ(Game->Rng.DrawCount(), draws + 480);
  EXPECT_EQ(swarm->Firing, 0);
  spread->Firing = 1;
  spread->Attack();
  EXPECT_EQ(Bullets<CDirBulletReflectNew>().size(), 0u);
  EXPECT_EQ(spread->AttackTimer[0], 1);
  Step();
  EXPECT_TRUE(swarm->Alive);
  EXPECT_TRUE(spread->Alive);
}

TEST_F(CharTest, MineFanByLevel) {
  struct Case {
    int Level;
    std::vector<float> Angles;
    std::vector<float> Speeds;
  };
  const std::vector<Case> cases = {
      {0, {0.625f, 0.8125f, 1.0f}, {5, 5.1875f, 5.375f}},
      {4, {}, {}},
  };
  for (const Case& c : cases) {
    Reset();
    System().SetLevel(c.Level);
    auto* phase = static_cast<CBoss204*>(CreateBossPhase(500, 250, 67));
    phase->Firing = 1;
    phase->Attack();
    const std::vector<CLaunchMineGroup*> mines = Bullets<CLaunchMineGroup>();
    ASSERT_EQ(mines.size(), size_t(3 * (c.Level + 1)));
    for (size_t i = 0; i < c.Angles.size(); ++i) {
      const float a = c.Angles[i] * 2 * float(M_PI);
      EXPECT_NEAR(mines[i]->Velocity.x, c.Speeds[i] * std::cos(a), 1e-4) << i;
      EXPECT_NEAR(mines[i]->Velocity.y, c.Speeds[i] * std::sin(a), 1e-4) << i;
    }
    for (const CLaunchMineGroup* m : mines) {
      EXPECT_EQ(m->Type, 108);
      EXPECT_EQ(m->BurstCount, 72);
      EXPECT_FLOAT_EQ(m->Gravity, 0.1f);
      EXPECT_EQ(m->X, 500);
    }
    // The last mine at level 4: 0.625 + 14 x 0.0375 turns, speed 5.525.
    if (c.Level == 4) {
      const float a = (0.625f + 0.525f) * 2 * float(M_PI);
      EXPECT_NEAR(mines.back()->Velocity.x, 5.525 * std::cos(a), 1e-4);
    }
  }
}

TEST_F(CharTest, PictureGroupAsksForSlotFiveAndMakesNothingWithoutIt) {
  System().SetLevel(2);
  auto* phase = static_cast<CBoss205*>(CreateBossPhase(500, 250, 68));
  phase->Firing = 1;
  phase->Attack();
  const std::vector<CDrawEnhanceGroup*> groups = Bullets<CDrawEnhanceGroup>();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->X, 451);
  EXPECT_EQ(groups[0]->Y, 208);
  EXPECT_EQ(groups[0]->CentreX, 34);
  EXPECT_EQ(groups[0]->CentreY, 25);
  EXPECT_EQ(groups[0]->PictureSlot, 5);
  EXPECT_EQ(phase->Firing, 0);
  Step();
  EXPECT_EQ(Count(BULLET_LIST), 0);
}

// The channel's volley 60 ticks in, through whole frames: the phase fires before its family Move, so the
// picture comes the frame after the pose set Firing. A picture put in slot 5 for the test is thrown.
TEST_F(CharTest, PictureComesSixtyTicksIntoTheChannel) {
  // A solid 12 x 12 picture: at level 2 a grid of 4 pixels, 3 x 3 bullets.
  const std::string path = testing::TempDir() + "vurna_char_picture.bmp";
  {
    std::vector<uint8_t> b(54 + 12 * 36, 60);
    const auto put = [&b](size_t at, uint32_t v) {
      for (size_t i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(18, 12);
    put(22, 12);
    b[28] = 24;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  CBitmapData picture;
  ASSERT_TRUE(picture.Load(path));
  Game->Data[PictureSlot].Map = &picture;
  System().SetLevel(2);
  auto* phase = static_cast<CBoss205*>(CreateBossPhase(500, 250, 68));
  Step(TitleEnd);
  // Move 120 ticks (60 frames from clock 4), wind-up 48 ticks (24 frames), then the channel: clock 62
  // after 31 frames.
  Step(60 + 24 + 31);
  EXPECT_EQ(phase->CurrentKind(), CBossChar::ActChannel);
  EXPECT_EQ(phase->ActionClock, 62);
  EXPECT_EQ(phase->Firing, 1);
  EXPECT_EQ(Bullets<CDirBulletNew>().size(), 0u);
  Step();
  EXPECT_EQ(phase->Firing, 0);
  const std::vector<CDirBulletNew*> bullets = Bullets<CDirBulletNew>();
  ASSERT_EQ(bullets.size(), 9u);
  EXPECT_EQ(bullets[0]->X, phase->X - 49);
  EXPECT_EQ(bullets[0]->Delay, 120);
  Game->Data[PictureSlot].Map = nullptr;
  std::remove(path.c_str());
}

TEST_F(CharTest, LifeAtZeroRemovesByForm) {
  struct Case {
    int32_t Id;
    bool SameFrame;
  };
  for (const Case& c : {Case{64, true}, Case{65, false}, Case{66, false}, Case{67, false}, Case{68, true}}) {
    Reset();
    TaskHandle<CBoss> phase(CreateBossPhase(500, 250, c.Id));
    Step(TitleEnd + 10);
    ASSERT_TRUE(phase.IsAlive());
    phase.Get()->HitPoints = 0;
    Step();
    EXPECT_EQ(phase.IsAlive(), !c.SameFrame) << c.Id;
    Step();
    EXPECT_FALSE(phase.IsAlive()) << c.Id;
  }
}

// Through the practice runner: what is left of the bonus when the phase is beaten goes into the score.
TEST_F(CharTest, EarlyDefeatCreditsTheBonusLeft) {
  System().SetLevel(2);
  new CBossPractice(500, 250, 67);
  Step(TitleEnd + 100);
  CBoss204* phase = Find<CBoss204>();
  ASSERT_NE(phase, nullptr);
  phase->HitPoints = 0;
  Step();  // the phase ends
  const int32_t bonus = System().GetBonus();
  EXPECT_GT(bonus, 190000);
  const int64_t score = System().GetScore();
  Step();  // settled
  EXPECT_EQ(System().GetScore(), score + bonus);
  EXPECT_FALSE(System().IsBossAlive());
}

}  // namespace
