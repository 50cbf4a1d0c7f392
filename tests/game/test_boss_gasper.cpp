// Gasper on the real game: the clamp and drawing, the wind-up's minimum length and its hand-over to the
// cast, the counters that keep their values between casts, what each phase calls in (and in which order it
// draws), the burst and the lasers, and how each phase ends and takes its summons with it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/boss/boss_gasper.h"
#include "game/boss/bosspractice.h"
#include "game/enemy/enemies_00_04.h"
#include "game/enemy/enemies_05_09.h"
#include "game/objects/bullets_laser.h"
#include "test_boss_fixture.h"
#include "test_draw_recorder.h"

namespace {

constexpr int TitleEnd = 240;
constexpr int WindUpSound = 15;

using CGasperProbe = CBossProbe<CBossGasper>;
static_assert(FitsSlot<CGasperProbe, EnemySlotSize>);

// One small enemy as it came in: class, type (the minion's kind), position, heading (turns) and speed.
struct SUMMON {
  std::string Class;
  int32_t Type;
  float X, Y, Angle, Speed;
};

std::ostream& operator<<(std::ostream& os, const SUMMON& s) {
  return os << s.Class << " type " << s.Type << " at " << s.X << "," << s.Y << " angle " << s.Angle << " speed "
            << s.Speed;
}

template <class T>
std::string Name() {
  return typeid(T).name();
}

// The small enemies of the enemy list in creation order.
std::vector<SUMMON> Summons() {
  std::vector<SUMMON> found;
  CTaskIterator it(Game->EnemyList.get());
  while (it.HasNext()) {
    auto* e = dynamic_cast<CSmallEnemy*>(static_cast<CMover*>(it.Next()));
    if (!e) continue;
    SUMMON s{typeid(*e).name(), e->EnemyType, e->X, e->Y, e->Angle, std::hypot(e->VelX, e->VelY)};
    if (auto* m = dynamic_cast<CEnemy05*>(e)) s.Type = m->FireKind;
    found.push_back(s);
  }
  return found;
}

void ExpectSummons(const std::vector<SUMMON>& want) {
  const std::vector<SUMMON> got = Summons();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].Class, want[i].Class) << i;
    EXPECT_EQ(got[i].Type, want[i].Type) << i << " " << got[i];
    EXPECT_FLOAT_EQ(got[i].X, want[i].X) << i << " " << got[i];
    EXPECT_FLOAT_EQ(got[i].Y, want[i].Y) << i << " " << got[i];
    EXPECT_FLOAT_EQ(got[i].Angle, want[i].Angle) << i;
    EXPECT_NEAR(got[i].Speed, want[i].Speed, 1e-5) << i;
  }
}

// The summons of the shorthands, drawing from a copy of the generator as the phase does.
struct EXPECTED {
  CRandom Rng;
  float BossY;
  std::vector<SUMMON> List;

  void Minion(int32_t k) { List.push_back({Name<CEnemy05>(), k, 860, BossY, -0.5f, 1 + 3 * Random(Rng)}); }
  void Diver(int32_t t) {
    const float y = -16 * Random(Rng);
    const float x = 320 + 320 * Random(Rng);
    List.push_back({Name<CEnemy03>(), t, x, y, 0.25f, 1.5f});
  }
  void Lower(int32_t t) {
    for (const float x : {900.0f, 850.0f}) List.push_back({Name<CEnemy04>(), t, x, 566 + 16 * Random(Rng), 0.5f, 1.8f});
  }
  void Turner(int32_t t, float y, float) { List.push_back({Name<CEnemy00>(), t, 900, y, 0.5f, 3}); }
  void Wave(int32_t t) {
    static constexpr float Ys[3][2] = {{150, 330}, {100, 380}, {200, 280}};
    Turner(t, Ys[t][0], 0);
    Turner(t, Ys[t][1], 0);
    Lower(t);
  }
  void Pair(int32_t t) {
    List.push_back({Name<CEnemy02>(), t, 800, 60 + 360 * Random(Rng), 0.5f, 1.8f});
    List.push_back({Name<CEnemy01>(), t, 800, 250 + 160 * Random(Rng), 0.6f, 1.5f});
  }
};

class GasperTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    CGasperProbe::Setup = nullptr;
    Game->KeepShipPosition(160, 300);
  }
  static void Reset(int level = 1) {
    Clear();
    Time().SetSlowKey(false);
    System().SetLevel(level);
    Game->KeepShipPosition(160, 300);
  }
  static bool WindUpSoundPlayed() {
    return Run->Runner.GetTraceLine().find(" sounds " + std::to_string(WindUpSound)) != std::string::npos;
  }
  template <class T>
  static T* Make(int32_t id) {
    T* phase = dynamic_cast<T*>(CreateBossPhase(625, 450, id));
    EXPECT_NE(phase, nullptr) << id;
    return phase;
  }
  static int Enemies() { return Count(ENEMY_LIST); }
};

// ---- the family ----

TEST_F(GasperTest, ClampDrawAndHitBox) {
  CGasperProbe::Setup = [](CGasperProbe* p) { p->AddWait(0, 1000); };
  CGasperProbe* phase = new CGasperProbe(625, 698.75f, TestPhaseId);
  EXPECT_EQ(phase->CrashKind, 6);
  EXPECT_EQ(phase->HitRect.Left, -10);
  EXPECT_EQ(phase->HitRect.Bottom, 36);
  struct Case {
    float X, Y, ClampedX, ClampedY;
  };
  for (const Case& c : {Case{625, 698.75f, 625, 560}, Case{771, 561, 770, 560}, Case{-201, 9, -200, 10},
                        Case{770, 560, 770, 560}}) {
    phase->X = c.X;
    phase->Y = c.Y;
    Step();
    EXPECT_EQ(phase->X, c.ClampedX);
    EXPECT_EQ(phase->Y, c.ClampedY);
    EXPECT_EQ(Game->CharacterPosition[4].X, c.X);
    EXPECT_EQ(phase->Cell, 0);
  }
  phase->X = 400;
  phase->Y = 300;
  phase->Cell = 31;
  DrawRecorder recorder;
  phase->Draw();
  ASSERT_EQ(recorder.Draws.size(), 2u);
  EXPECT_EQ(recorder.Draws[0].X, 350);
  EXPECT_EQ(recorder.Draws[0].Y, 235);
  EXPECT_EQ(recorder.Draws[1].X, 70);
}

// The wind-up lasts until its cells run out at clock 64, however short its length; it hands over to the
// cast in the frame it ends, and the cast to its move in the frame after its own end.
TEST_F(GasperTest, WindUpAtLeast64TicksThenCastThenMove) {
  struct Case {
    int32_t Frames;
    int LastClock;
  };
  for (const Case& c : {Case{0, 64}, Case{60, 64}, Case{100, 102}}) {
    SCOPED_TRACE(c.Frames);
    Reset();
    CGasperProbe::Setup = [&c](CGasperProbe* p) {
      p->AddWait(0, 2);
      p->AddWindUp(0, c.Frames);
      p->AddCast(0, 10);
      p->AddMove(0, 400, 300, 100);
    };
    CGasperProbe* phase = new CGasperProbe(400, 300, TestPhaseId);
    Step(TitleEnd);
    Step();  // the wait ends and the wind-up starts at clock 0 in the same frame
    ASSERT_EQ(phase->CurrentKind(), CBossGasper::ActWindUp);
    EXPECT_TRUE(WindUpSoundPlayed());
    EXPECT_EQ(phase->Cell, 24);
    int clock = 0;
    while (phase->CurrentKind() == CBossGasper::ActWindUp) {
      Step();
      clock += 2;
      if (clock == 8) {
        EXPECT_EQ(phase->Cell, 25);
      }
      if (clock == 62) {
        EXPECT_EQ(phase->Cell, 31);
      }
      ASSERT_LT(clock, 500);
    }
    EXPECT_EQ(clock, c.LastClock);
    // The cast began in the same frame.
    EXPECT_EQ(phase->CurrentKind(), CBossGasper::ActCast);
    EXPECT_EQ(phase->ActionClock, 0);
    EXPECT_EQ(phase->Firing, 1);
    EXPECT_EQ(phase->Cell, 31);
    Step(6);  // clock 12 > 10: over, and Firing with it
    EXPECT_EQ(phase->ActionIndex, 3);
    EXPECT_EQ(phase->ActionClock, 0);
    EXPECT_EQ(phase->Firing, 0);
    Step();  // the move starts in the next frame, to the right: cells from 16
    EXPECT_EQ(phase->ActionClock, 2);
    EXPECT_EQ(phase->Cell, 16);
  }
}

TEST_F(GasperTest, MoveCellsFaceTheWayOfThisMove) {
  CGasperProbe::Setup = [](CGasperProbe* p) {
    p->AddWait(0, 2);
    p->AddMove(0, 400, 240, 100);  // right
    p->AddMove(0, 200, 240, 100);  // left
    p->AddWait(0, 1000);
  };
  CGasperProbe* phase = new CGasperProbe(300, 300, TestPhaseId);
  Step(TitleEnd + 1);
  ASSERT_EQ(phase->ActionIndex, 1);
  EXPECT_EQ(phase->Cell, 16);  // started by the chain at clock 0, already facing right
  Step(4);
  EXPECT_EQ(phase->Cell, 17);  // clock 8
  while (phase->ActionIndex == 1) Step();
  Step();
  EXPECT_EQ(phase->ActionIndex, 2);
  EXPECT_EQ(phase->Cell, 8);
}

// ---- the phases ----

TEST_F(GasperTest, EachPhaseLifeGroupsAndPresets) {
  for (int32_t id = 128; id <= 137; ++id) {
    Reset();
    CBoss* phase = CreateBossPhase(625, 698, id);
    ASSERT_NE(phase, nullptr) << id;
    EXPECT_EQ(phase->MaxLife, 1500);
    EXPECT_EQ(phase->GroupCount, id == 137 ? 1 : 3);
    EXPECT_EQ(phase->PatternCount, id == 137 ? 3 : 9);
    EXPECT_EQ(phase->Patterns[1].Kind, CBossGasper::ActCast);
    EXPECT_EQ(phase->Patterns[1].Frames, id == 137 ? 400 : 360);
    EXPECT_EQ(phase->Patterns[2].Y, 446);
    EXPECT_EQ(phase->Firing, 0);
    EXPECT_EQ(System().GetTimer(), 5000);
    EXPECT_EQ(System().GetBonus(), 100000);
    const int32_t preset = id == 134 ? 100 : 0;
    EXPECT_EQ(phase->AttackTimer[0], preset);
    EXPECT_EQ(phase->AttackTimer[2], preset);
  }
  Reset();
  EXPECT_EQ(Make<CBoss>(130)->Patterns[8].X, 580);
  CBoss400* idle = new CBoss400(500, 250, 0);
  EXPECT_EQ(idle->GroupCount, 5);
  EXPECT_EQ(idle->PatternCount, 5);
  EXPECT_EQ(idle->AttackTimer[0], 720);
}

// Every counter one step short of its period: one frame of casting calls in each summon, in counter order.
TEST_F(GasperTest, CountersCallInTheirSummonsInOrder) {
  struct Case {
    int32_t Id;
    std::vector<int32_t> Periods;
    void (*Expect)(EXPECTED& e);
  };
  const std::vector<Case> cases = {
      {128, {15}, [](EXPECTED& e) { e.Minion(1); }},
      {129, {15, 25}, [](EXPECTED& e) { e.Minion(2);
         e.Minion(1); }},
      {130, {20, 25}, [](EXPECTED& e) { e.Diver(0);
         e.Minion(1); }},
      {131, {90, 35, 40},
       [](EXPECTED& e) {
         e.List.push_back({Name<CEnemy02>(), 0, 800, 160 + 720 * RandomSigned(e.Rng), 0.5f, 3});
         e.Minion(1);
         e.Minion(2);
       }},
      {132, {48, 35, 40, 40},
       [](EXPECTED& e) {
         e.List.push_back({Name<CEnemy01>(), 0, 800, 240 + 600 * RandomSigned(e.Rng), 0.6f, 4});
         e.Minion(3);
         e.Minion(2);
         e.Diver(0);
       }},
      {133, {200 - 2, 240, 280}, [](EXPECTED& e) { e.Pair(0);
         e.Pair(1);
         e.Pair(2); }},
      {134, {200, 240, 280}, [](EXPECTED& e) { e.Wave(0);
         e.Wave(1);
         e.Wave(2); }},
      {135, {200, 20, 280, 60},
       [](EXPECTED& e) {
         e.Wave(0);
         const float y = -16 * Random(e.Rng);
         const float x = 320 + 320 * Random(e.Rng);
         e.List.push_back({Name<CEnemy03>(), int32_t(3 * Random(e.Rng)), x, y, 0.25f, 1.5f});
         e.Wave(2);
         e.Minion(2);
       }},
  };
  for (const int level : {0, 2, 4}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.Id) + " level " + std::to_string(level));
      Reset(level);
      CBoss* phase = CreateBossPhase(625, 450, c.Id);
      phase->StepTicks = 2;
      for (size_t i = 0; i < c.Periods.size(); ++i) phase->AttackTimer[i] = c.Periods[i] - 1;
      // Nothing without Firing, and the counters stand.
      static_cast<CBossGasper*>(phase)->Move();
      phase->ActionCount = 0;
      phase->StepTicks = 2;
      for (size_t i = 0; i < c.Periods.size(); ++i) ASSERT_EQ(phase->AttackTimer[i], c.Periods[i] - 1);
      ASSERT_TRUE(Summons().empty());
      phase->Firing = 1;
      EXPECTED e{Game->Rng, phase->Y, {}};
      c.Expect(e);
      switch (c.Id) {
        case 128: static_cast<CBoss401*>(phase)->Attack(); break;
        case 129: static_cast<CBoss402*>(phase)->Attack(); break;
        case 130: static_cast<CBoss403*>(phase)->Attack(); break;
        case 131: static_cast<CBoss404*>(phase)->Attack(); break;
        case 132: static_cast<CBoss405*>(phase)->Attack(); break;
        case 133: static_cast<CBoss406*>(phase)->Attack(); break;
        case 134: static_cast<CBoss407*>(phase)->Attack(); break;
        default: static_cast<CBoss408*>(phase)->Attack(); break;
      }
      ExpectSummons(e.List);
      EXPECT_EQ(Game->Rng.DrawCount(), e.Rng.DrawCount());
      for (size_t i = 0; i < c.Periods.size(); ++i) EXPECT_EQ(phase->AttackTimer[i], 0) << i;
    }
  }
}

TEST_F(GasperTest, PairOfTypeZeroCountsTwiceAsFast) {
  auto* phase = Make<CBoss406>(133);
  phase->Firing = 1;
  phase->StepTicks = 2;
  phase->Attack();
  EXPECT_EQ(phase->AttackTimer[0], 4);
  EXPECT_EQ(phase->AttackTimer[1], 2);
  phase->StepTicks = 1;  // time slowed: 1 a frame, twice that for the first
  phase->Attack();
  EXPECT_EQ(phase->AttackTimer[0], 6);
  EXPECT_EQ(phase->AttackTimer[1], 3);
}

// Through whole frames: nothing before the first cast; the first minion 8 frames into it (the counter
// passes 15 at 16); the counter stands through the move and wind-up and goes on in the next cast.
TEST_F(GasperTest, NothingBeforeTheCastAndCountersKeptBetweenCasts) {
  auto* phase = Make<CBoss401>(128);
  int frame = 0;
  while (!phase->Firing) {
    Step();
    frame += 1;
    ASSERT_EQ(Summons().size(), 0u) << frame;
    ASSERT_LT(frame, 400);
  }
  // The creation frame and the title, then the wind-up from clock 4 to 64.
  EXPECT_EQ(frame, TitleEnd + 31);
  Step(7);
  EXPECT_EQ(Summons().size(), 0u);
  Step();
  EXPECT_EQ(Summons().size(), 1u);
  // To the cast's end: 362 ticks in 181 frames, the last one counted before the end.
  while (phase->CurrentKind() == CBossGasper::ActCast) Step();
  const int32_t kept = phase->AttackTimer[0];
  EXPECT_EQ(kept, 181 * 2 % 16);
  while (phase->CurrentKind() != CBossGasper::ActCast) {
    Step();
    ASSERT_EQ(phase->AttackTimer[0], kept);
  }
  Step();
  EXPECT_EQ(phase->AttackTimer[0], kept + 2);
}

TEST_F(GasperTest, BurstOfEveryKindOncePerCast) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    Reset(level);
    auto* phase = Make<CBoss409>(136);
    phase->Firing = 1;
    CRandom rng = Game->Rng;
    phase->Attack();
    EXPECT_EQ(phase->Firing, 0);
    std::vector<SUMMON> want = {
        {Name<CEnemy00>(), 0, 900, 100, 0.5f, 3},
        {Name<CEnemy00>(), 1, 900, 200, 0.5f, 3},
        {Name<CEnemy00>(), 2, 900, 300, 0.5f, 3},
    };
    for (int32_t t = 0; t < 3; ++t) want.push_back({Name<CEnemy01>(), t, 800, 250 + 160 * Random(rng), 0.6f, 1.5f});
    want.push_back({Name<CEnemy02>(), 0, 850, 150, 0.5f, 1.8f});
    want.push_back({Name<CEnemy02>(), 1, 900, 250, 0.5f, 1.8f});
    want.push_back({Name<CEnemy02>(), 2, 950, 350, 0.5f, 1.8f});
    want.push_back({Name<CEnemy03>(), 0, 400, -32, 0.25f, 1.5f});
    want.push_back({Name<CEnemy03>(), 1, 600, -64, 0.25f, 1.5f});
    want.push_back({Name<CEnemy03>(), 2, 560, -96, 0.25f, 1.5f});
    for (int32_t t = 0; t < 3; ++t) {
      want.push_back({Name<CEnemy04>(), t, 850 + 50 * float(t), 566 + 16 * Random(rng), 0.5f, 1.8f});
    }
    for (int32_t k = 0; k < 3; ++k) want.push_back({Name<CEnemy05>(), k, 860, 450, -0.5f, 1 + 2 * Random(rng)});
    ExpectSummons(want);
    // Once a cast.
    phase->Attack();
    EXPECT_EQ(Summons().size(), want.size());
  }
}

TEST_F(GasperTest, LaserLinesByLevelTheLastAimed) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    Reset(level);
    Game->KeepShipPosition(300, 100);
    auto* phase = Make<CBoss410>(137);
    phase->Firing = 1;
    CRandom rng = Game->Rng;
    phase->Attack();
    std::vector<CLineBullet*> lasers;
    CTaskIterator it(Game->BulletList.get());
    while (it.HasNext()) lasers.push_back(dynamic_cast<CLineBullet*>(static_cast<CMover*>(it.Next())));
    const size_t n = size_t(3 * (level + 1));
    ASSERT_EQ(lasers.size(), n + 1);
    for (size_t i = 0; i < n; ++i) {
      const float angle = -0.5f * Random(rng);
      const float x = 625 + 200 * Random(rng) - 100;
      EXPECT_FLOAT_EQ(lasers[i]->X, x) << i;
      EXPECT_EQ(lasers[i]->Y, 600);
      EXPECT_NEAR(std::atan2(lasers[i]->Velocity.y, lasers[i]->Velocity.x) / (2 * M_PI), angle, 1e-5) << i;
      EXPECT_EQ(lasers[i]->Segments, 40);
      EXPECT_EQ(lasers[i]->Delay, 180);
    }
    const CLineBullet* aimed = lasers.back();
    EXPECT_FLOAT_EQ(aimed->X, 625 + 200 * Random(rng) - 100);
    EXPECT_EQ(aimed->Segments, 60);
    EXPECT_NEAR(std::atan2(aimed->Velocity.y, aimed->Velocity.x), std::atan2(100.0f - 450, 300.0f - 625), 1e-5);
    phase->Attack();
    EXPECT_EQ(Count(BULLET_LIST), int(n + 1));
  }
}

// An enemy list that fills part-way: the rest of the burst is skipped, every draw is still made.
TEST_F(GasperTest, FullEnemyListPartWay) {
  auto* phase = Make<CBoss409>(136);
  while (Enemies() < 200 - 5) new CEnemy05(860, 300, -0.5f, 1, 0, 0, 1);
  const uint64_t draws = Game->Rng.DrawCount();
  phase->Firing = 1;
  phase->Attack();
  EXPECT_EQ(Enemies(), 200);
  EXPECT_EQ(Game->Rng.DrawCount(), draws + 9);
  Step();
  EXPECT_TRUE(phase->Alive);
}

TEST_F(GasperTest, LifeAtZeroEndsInTheSameFrameAndTakesTheSummons) {
  for (int32_t id = 128; id <= 137; ++id) {
    Reset();
    TaskHandle<CBoss> phase(CreateBossPhase(625, 450, id));
    Step(TitleEnd + 10);
    ASSERT_TRUE(phase.IsAlive()) << id;
    new CEnemy05(860, 300, -0.5f, 1, 0, 0, 1);
    phase.Get()->HitPoints = 0;
    Step();
    EXPECT_FALSE(phase.IsAlive()) << id;
    Step();
    EXPECT_EQ(Summons().size(), 0u) << id;
  }
}

TEST_F(GasperTest, EarlyDefeatCreditsTheBonusLeft) {
  Reset(2);
  new CBossPractice(625, 698.75f, 132);
  Step(TitleEnd + 100);
  CBossGasper* phase = Find<CBossGasper>();
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(phase->Y, 560);
  phase->HitPoints = 0;
  Step();
  const int32_t bonus = System().GetBonus();
  EXPECT_GT(bonus, 190000);
  const int64_t score = System().GetScore();
  Step();
  EXPECT_EQ(System().GetScore(), score + bonus);
  EXPECT_FALSE(System().IsBossAlive());
}

}  // namespace
