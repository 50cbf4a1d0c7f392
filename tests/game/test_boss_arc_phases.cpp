// Arc's attack phases on the real game: what each attack makes by level (class, type, point, angle, speed,
// delay, counts, in creation order) on a fixed generator, on which frames it fires, the title and slowed
// time, the turret waves, and how each phase ends through the practice runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/boss/boss_arc.h"
#include "game/boss/bosspractice.h"
#include "game/enemy/enemies_05_09.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_aim.h"
#include "game/objects/bullets_circ.h"
#include "game/objects/bullets_straight.h"
#include "test_boss_fixture.h"

namespace {

// The creation frame and the title's 239 frames.
constexpr int TitleEnd = 240;
constexpr int WeaponSound = 18;
// The ship off a whole pixel: the rings and spirals aim at the pixel, the aimed ring at the point.
constexpr float ShipX = 160.75f;
constexpr float ShipY = 300.5f;

// The direction of a velocity in turns, 0 to 1.
double Turns(const D3DXVECTOR2& v) {
  const double a = std::atan2(double(v.y), double(v.x)) / (2 * M_PI);
  return a < 0 ? a + 1 : a;
}

// How far apart two directions are, in turns, -0.5 to 0.5.
double TurnGap(double a, double b) { return std::remainder(a - b, 1.0); }

double Length(const D3DXVECTOR2& v) { return std::hypot(double(v.x), double(v.y)); }

class ArcPhaseTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    Game->KeepShipPosition(ShipX, ShipY);
  }

  // Empty lists at the normal step and the level given, the ship placed.
  static void Reset(int level) {
    Clear();
    Time().SetSlowKey(false);
    Game->KeepShipPosition(ShipX, ShipY);
    System().SetLevel(level);
  }
  // The phase of `id` at (500, 250) on empty lists, its creation frame run: its group is queued.
  template <class T>
  static T* Made(int32_t id, int level) {
    Reset(level);
    T* phase = dynamic_cast<T*>(CreateBossPhase(500, 250, id));
    EXPECT_NE(phase, nullptr) << id;
    Step();
    return phase;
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
  template <class T>
  static std::vector<T*> Enemies() {
    std::vector<T*> found;
    CTaskIterator it(Game->EnemyList.get());
    while (it.HasNext()) {
      if (T* e = dynamic_cast<T*>(static_cast<CMover*>(it.Next()))) found.push_back(e);
    }
    return found;
  }
  // Whether the last frame started sound n.
  static bool SoundPlayed(int n) {
    const std::string line = Run->Runner.GetTraceLine();
    const size_t at = line.find(" sounds");
    if (at == std::string::npos) return false;
    std::istringstream in(line.substr(at + 7));
    int number = 0;
    while (in >> number) {
      if (number == n) return true;
    }
    return false;
  }
  // One frame; what the bullet list holds after it is what the frame made (counted by `count`), and it
  // is emptied again, so that nothing leaves the field or turns at an edge between the counts.
  static size_t StepMaking(const std::function<size_t()>& count) {
    Step();
    const size_t n = count();
    Game->BulletList->DeleteAll();
    return n;
  }
  static size_t AllBullets() { return size_t(Count(BULLET_LIST)); }
  // The attack alone, `calls` times at a step of 2.
  template <class T>
  static void Attack(T* phase, int calls = 1) {
    for (int i = 0; i < calls; ++i) {
      phase->StepTicks = 2;
      phase->Attack();
    }
  }
};

TEST_F(ArcPhaseTest, LivesGroupsAndPatternsOfEachPhase) {
  struct Case {
    int32_t Id;
    const char* Name;
    int32_t Life;
    int Groups;
    int Patterns;
    std::vector<uint8_t> FirstGroupKinds;
    // The first group's waypoints, scaled to the play area as queued (99999: the ship's).
    std::vector<std::pair<float, float>> Waypoints;
  };
  const std::vector<Case> cases = {
      {32, "CBoss101", 1500, 3, 6, {0, 1}, {{625, 312.5f}, {500, 125}}},
      {33, "CBoss102", 1100, 1, 2, {1, 0}, {{500, 250}, {625, 312.5f}}},
      {34, "CBoss103", 1000, 5, 5, {1}, {{375, 62.5f}}},
      {35, "CBoss104", 1100, 3, 15, {0, 1, 3, 4, 5}, {{625, 312.5f}, {650, 250}}},
      {36, "CBoss105", 1400, 1, 1, {0}, {{625, 312.5f}}},
      {37, "CBoss106", 1400, 6, 30, {1, 7, 8, 9, 0}, {{625, 99999}}},
      {38, "CBoss107", 1400, 1, 1, {1}, {{437.5f, 312.5f}}},
      {39, "CBoss108", 1400, 1, 1, {1}, {{500, 312.5f}}},
      {40, "CBoss109", 1400, 2, 12, {1, 7, 8, 9}, {{500, 99999}}},
      {41, "CBoss110", 1400, 6, 24, {1, 7, 8, 9}, {{625, 99999}}},
      {42, "CBoss111", 1400, 5, 5, {1}, {{450, 312.5f}}},
      {43, "CBoss112", 1400, 5, 10, {1, 0}, {{450, 312.5f}}},
      {44, "CBoss113", 1800, 4, 20, {1, 7, 8, 9, 0}, {{750, 300}}},
      {55, "CBoss114", 1500, 6, 12, {1, 0}, {{550, 99999}, {625, 312.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset(1);
    EXPECT_STREQ(BossPhaseTable[c.Id].Name, c.Name);
    CBoss* phase = CreateBossPhase(500, 250, c.Id);
    ASSERT_NE(dynamic_cast<CBossArc*>(phase), nullptr);
    EXPECT_EQ(phase->HitPoints, c.Life);
    EXPECT_EQ(phase->MaxLife, c.Life);
    EXPECT_EQ(phase->GroupCount, c.Groups);
    EXPECT_EQ(phase->PatternCount, c.Patterns);
    EXPECT_EQ(System().GetTimer(), 5000);
    std::vector<uint8_t> kinds;
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < phase->PatternCount; ++i) {
      const PATTERN_DATA& p = phase->Patterns[i];
      if (p.Group != 0) continue;
      kinds.push_back(p.Kind);
      const auto scaled = [](float v) { return v == CBoss::ShipWaypoint ? v : v * 1.25f; };
      if (points.size() < c.Waypoints.size()) points.emplace_back(scaled(p.X), scaled(p.Y));
    }
    EXPECT_EQ(kinds, c.FirstGroupKinds);
    EXPECT_EQ(points, c.Waypoints);
  }
  // The presets.
  Reset(3);
  EXPECT_EQ(static_cast<CBoss107*>(CreateBossPhase(500, 250, 38))->AttackTimer[3], -1);
  const auto* curl = static_cast<CBoss111*>(CreateBossPhase(500, 250, 42));
  EXPECT_EQ(curl->Rate, 4);
  EXPECT_EQ(curl->Level, 3);
  EXPECT_EQ(curl->AttackTimer[0], 75);
  const auto* stream = static_cast<CBoss112*>(CreateBossPhase(500, 250, 43));
  EXPECT_EQ(stream->AttackTimer[0], 75);
  EXPECT_EQ(stream->AttackTimer[1], 20);
  const auto* turrets = static_cast<CBoss114*>(CreateBossPhase(500, 250, 55));
  EXPECT_EQ(turrets->AttackTimer[2], 120);
  EXPECT_EQ(turrets->Patterns[1].Frames, 120);
  // The homing phase's third group stands at x 550, queued only on a draw of exactly 1.
  const CBoss* homing = CreateBossPhase(500, 250, 40);
  EXPECT_EQ(homing->Patterns[8].Group, 2);
  EXPECT_EQ(homing->Patterns[8].X, 550);
  EXPECT_EQ(static_cast<const CBoss102*>(CreateBossPhase(500, 250, 33))->SweepDir, 1);
}

// Nothing fired and no clock moved in the title; only the curling rings leave in the creation frame,
// reflecting carriers since the ring count has become 1.
TEST_F(ArcPhaseTest, CreationFrameAndTitle) {
  for (const int32_t id : {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 55}) {
    SCOPED_TRACE(id);
    CBoss* phase = Made<CBoss>(id, 4);
    const int bullets = Count(BULLET_LIST);
    EXPECT_EQ(bullets, id == 42 ? 36 : 0);
    Step();
    int32_t timers[5];
    std::copy(std::begin(phase->AttackTimer), std::end(phase->AttackTimer), timers);
    const int enemies = Count(ENEMY_LIST);
    for (int frame = 3; frame <= TitleEnd; ++frame) {
      Step();
      ASSERT_EQ(Count(ENEMY_LIST), enemies) << frame;
      // The carriers replace themselves one for one.
      ASSERT_LE(Count(BULLET_LIST), bullets) << frame;
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(phase->AttackTimer[i], timers[i]) << i;
  }
  const auto* curl = Made<CBoss111>(42, 2);
  const std::vector<CChangeDirGroup*> ring = Bullets<CChangeDirGroup>();
  ASSERT_EQ(ring.size(), 36u);
  EXPECT_EQ(ring[0]->Spec.BulletClass, 2);
  EXPECT_EQ(curl->AttackTimer[1], 1);
  // Every other phase only advanced its clocks by the normal step.
  const auto* scatter = Made<CBoss105>(36, 2);
  EXPECT_EQ(scatter->AttackTimer[0], 2);
}

TEST_F(ArcPhaseTest, TwinRingEmittersAimAtTheShipPixel) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    auto* phase = Made<CBoss101>(32, level);
    ASSERT_EQ(phase->CurrentKind(), CBoss::ActWait);
    const int r = level + 1;
    phase->AttackTimer[1] = 100 / r - 2;
    phase->Orbit = 99;
    Attack(phase);
    EXPECT_EQ(Count(BULLET_LIST), 0);  // at the threshold, not past it
    phase->AttackTimer[1] = 100 / r - 1;
    Attack(phase);
    EXPECT_EQ(phase->AttackTimer[1], 0);
    EXPECT_EQ(phase->Orbit, 103);
    // Each emitter is a ring burst followed by its 10 r aimed bullets.
    const std::vector<CBullet*> all = Bullets<CBullet>();
    ASSERT_EQ(all.size(), size_t(2 * (10 * r + 1)));
    const double a = 103.0 / 400 * 2 * M_PI;  // Orbit / 400 turns: truncated, the emitters would never turn
    for (int e = 0; e < 2; ++e) {
      const size_t first = size_t(e * (10 * r + 1));
      const float sign = e == 0 ? 1 : -1;
      ASSERT_NE(dynamic_cast<CCircBullet*>(all[first]), nullptr);
      EXPECT_NEAR(all[first]->X, 500 + sign * 150 * std::cos(a), 1e-3);
      EXPECT_NEAR(all[first]->Y, 250 + sign * 150 * std::sin(a), 1e-3);
      const double aim = std::atan2(300 - double(all[first]->Y), 160 - double(all[first]->X)) / (2 * M_PI);
      for (int i = 0; i < 10 * r; ++i) {
        const auto* b = dynamic_cast<CAimBullet*>(all[first + 1 + size_t(i)]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Type, e == 0 ? 9 : 11);
        EXPECT_EQ(b->X, all[first]->X);
        EXPECT_NEAR(TurnGap(Turns(b->Velocity), aim + double(i) / (10 * r)), 0, 1e-4) << i;
        EXPECT_NEAR(Length(b->Velocity), 0.5, 1e-5);
      }
    }
    // The orbit comes round after 400 ticks.
    phase->Orbit = 400;
    Attack(phase);
    EXPECT_EQ(phase->Orbit, 0);
  }
}

// Volleys come only while she waits, every 100 / r ticks (truncated), never during her moves.
TEST_F(ArcPhaseTest, TwinRingsQuietWhileMoving) {
  for (const auto& [level, gap] : {std::pair{0, 51}, std::pair{2, 17}, std::pair{4, 11}}) {
    SCOPED_TRACE(level);
    auto* phase = Made<CBoss101>(32, level);
    Step(TitleEnd - 1);
    int volleys = 0;
    int movingFrames = 0;
    int last = 0;
    for (int frame = 1; frame <= 400; ++frame) {
      const bool fired = StepMaking(AllBullets) > 0;
      if (phase->CurrentKind() == CBoss::ActMove) {
        movingFrames += 1;
        ASSERT_FALSE(fired) << frame;
      }
      if (fired) {
        // Within one wait; the clock carries over a move.
        if (last > 0 && phase->CurrentKind() == CBoss::ActWait && phase->ActionClock >= 2 * gap + 4) {
          EXPECT_EQ(frame - last, gap) << frame;
        }
        last = frame;
        volleys += 1;
      }
    }
    EXPECT_GT(movingFrames, 50);
    EXPECT_GT(volleys, 200 / gap);
  }
}

TEST_F(ArcPhaseTest, SweepingFansByLevel) {
  struct Case {
    int32_t Id;
    int Level;
    int CallsPerVolley;  // at a step of 2: interval 10 / q or 20 / q ticks, truncated
  };
  for (const Case& c : {Case{33, 0, 6}, Case{33, 2, 2}, Case{33, 4, 1}, Case{39, 0, 11}, Case{39, 2, 3},
                        Case{39, 4, 1}}) {
    SCOPED_TRACE(std::to_string(c.Id) + " level " + std::to_string(c.Level));
    CBoss* phase = Made<CBoss>(c.Id, c.Level);
    auto* fans = dynamic_cast<CBoss102*>(phase);
    auto* slowFans = dynamic_cast<CBoss108*>(phase);
    int32_t& sweepDir = fans ? fans->SweepDir : slowFans->SweepDir;
    const auto attack = [fans, slowFans] { fans ? Attack(fans) : Attack(slowFans); };
    phase->AttackTimer[0] = 198;
    attack();  // 200: still quiet
    EXPECT_EQ(phase->AttackTimer[1], 0);
    const size_t perVolley = c.Id == 33 ? 2 : 4;
    std::vector<int> indices;
    std::vector<int> calls;
    int call = 0;
    // Until the cycle starts again past 1000 ticks.
    for (int cycle = 0; cycle == 0 || phase->AttackTimer[0] != 0; ++cycle) {
      ASSERT_LT(cycle, 1000);
      const size_t before = Bullets<CBullet>().size();
      const int s = phase->AttackTimer[2];
      const int dir = sweepDir;
      attack();
      call += 1;
      const std::vector<CBullet*> all = Bullets<CBullet>();
      if (all.size() == before) continue;
      ASSERT_EQ(all.size(), before + perVolley);
      indices.push_back(s);
      calls.push_back(call);
      const double a = double(s) / 18 * 0.25 + 0.875;
      const double b = 1.125 - double(s) / 18 * 0.25;
      if (c.Id == 33) {
        const auto* reflect = dynamic_cast<CDirBulletReflectAim*>(all[before]);
        const auto* straight = dynamic_cast<CDirBullet*>(all[before + 1]);
        ASSERT_NE(reflect, nullptr);
        ASSERT_NE(straight, nullptr);
        EXPECT_EQ(reflect->Type, dir == 1 ? 16 : 18);
        EXPECT_EQ(straight->Type, reflect->Type);
        ASSERT_NEAR(TurnGap(Turns(reflect->Velocity), a), 0, 1e-5) << s;
        EXPECT_FLOAT_EQ(reflect->Speed, float(c.Level + 1));
        EXPECT_NEAR(TurnGap(Turns(straight->Velocity), a + 0.5), 0, 1e-5);
        EXPECT_NEAR(Length(straight->Velocity), c.Level + 2, 1e-5);
      } else {
        const auto* turning = dynamic_cast<CDirBulletReflectDir*>(all[before]);
        const auto* aimed = dynamic_cast<CDirBulletReflectAim*>(all[before + 2]);
        ASSERT_NE(turning, nullptr);
        ASSERT_NE(aimed, nullptr);
        EXPECT_EQ(turning->Type, 18);
        EXPECT_FLOAT_EQ(turning->TurnAngle, 0.5f);
        EXPECT_EQ(all[before + 1]->Type, 19);
        EXPECT_EQ(aimed->Type, 20);
        EXPECT_EQ(all[before + 3]->Type, 21);
        ASSERT_NEAR(TurnGap(Turns(turning->Velocity), a), 0, 1e-5) << s;
        ASSERT_NEAR(TurnGap(Turns(aimed->Velocity), b), 0, 1e-5) << s;
        EXPECT_NEAR(TurnGap(Turns(all[before + 3]->Velocity), b + 0.5), 0, 1e-5);
      }
      EXPECT_EQ(all[before]->X, phase->X);
    }
    // Each volley the given number of calls after the last; the index sweeps 0 to 18 and back.
    ASSERT_GT(calls.size(), 2u);
    for (size_t i = 1; i < calls.size(); ++i) ASSERT_EQ(calls[i] - calls[i - 1], c.CallsPerVolley) << i;
    for (size_t i = 0; i < indices.size(); ++i) {
      const int k = int(i % 36);
      ASSERT_EQ(indices[i], k <= 18 ? k : 36 - k) << i;
    }
    // Past 1000 ticks the cycle starts again, sweeping right.
    EXPECT_EQ(phase->AttackTimer[0], 0);
    EXPECT_EQ(phase->AttackTimer[2], 0);
    EXPECT_EQ(sweepDir, 1);
  }
}

TEST_F(ArcPhaseTest, ReflectingRingsByLevel) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    auto* phase = Made<CBoss103>(34, level);
    const int r = level + 1;
    phase->AttackTimer[0] = 300 / r - 2;
    phase->AttackTimer[1] = 400 / r - 1;
    Attack(phase);
    // Only the second ring: the first clock stands at its threshold.
    std::vector<CBullet*> all = Bullets<CBullet>();
    ASSERT_EQ(all.size(), size_t(10 * r + 1));
    Attack(phase);
    all = Bullets<CBullet>();
    ASSERT_EQ(all.size(), size_t(16 * r + 2));
    const auto check = [&all](size_t first, int32_t type, int count, float speed) {
      ASSERT_NE(dynamic_cast<CCircBullet*>(all[first]), nullptr);
      for (int i = 0; i < count; ++i) {
        const auto* b = dynamic_cast<CDirBulletReflect*>(all[first + 1 + size_t(i)]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Type, type);
        EXPECT_EQ(b->X, 500);
        EXPECT_NEAR(TurnGap(Turns(b->Velocity), double(i) / count), 0, 1e-5);
        EXPECT_FLOAT_EQ(b->Speed, speed);
      }
    };
    check(0, 25, 10 * r, 0.4f * float(r));
    check(size_t(10 * r + 1), 1, 6 * r, 0.2f * float(r));
    EXPECT_EQ(phase->AttackTimer[0], 0);
    EXPECT_EQ(phase->AttackTimer[1], 2);
  }
}

// A volley of spirals 26 ticks after the pose set Firing; one to four emitters by level.
TEST_F(ArcPhaseTest, SpiralEmittersOnFiring) {
  struct Case {
    int Level;
    std::vector<std::pair<int32_t, float>> Spirals;  // type, speed
  };
  for (const Case& c : {Case{0, {{24, 0.5f}}}, Case{2, {{24, 0.5f / 3}, {26, 0.5f}, {29, 0.75f}}},
                        Case{4, {{24, 0.1f}, {26, 0.5f}, {29, 1.25f}, {25, 1.5f}}}}) {
    SCOPED_TRACE(c.Level);
    auto* phase = Made<CBoss104>(35, c.Level);
    Attack(phase, 5);
    EXPECT_EQ(phase->AttackTimer[0], 0);  // no clock without Firing
    phase->Firing = 1;
    Attack(phase, 12);
    EXPECT_EQ(Count(BULLET_LIST), 0);
    Attack(phase);
    const std::vector<CSpiralBullet*> spirals = Bullets<CSpiralBullet>();
    ASSERT_EQ(spirals.size(), c.Spirals.size());
    for (size_t i = 0; i < spirals.size(); ++i) {
      EXPECT_EQ(spirals[i]->Type, c.Spirals[i].first);
      EXPECT_FLOAT_EQ(spirals[i]->Speed, c.Spirals[i].second);
      EXPECT_EQ(spirals[i]->X, 444);
      EXPECT_EQ(spirals[i]->Y, 245);
      EXPECT_EQ(spirals[i]->TargetX, 160);
      EXPECT_EQ(spirals[i]->TargetY, 300);
      EXPECT_EQ(spirals[i]->Shots, 60);
      EXPECT_EQ(spirals[i]->Interval, 2);
    }
    EXPECT_EQ(phase->Firing, 0);
    EXPECT_EQ(phase->AttackTimer[0], 0);
  }
}

TEST_F(ArcPhaseTest, ScatterDrawsSpeedAngleTypeAndTurnsTogether) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    auto* phase = Made<CBoss105>(36, level);
    const int r = level + 1;
    phase->AttackTimer[0] = 198;
    phase->AttackTimer[1] = 2;
    Attack(phase);
    EXPECT_EQ(Count(BULLET_LIST), 0);
    EXPECT_EQ(phase->AttackTimer[1], 2);
    CRandom rng = Game->Rng;
    Attack(phase);
    const std::vector<CDir2AimBullet*> scatter = Bullets<CDir2AimBullet>();
    ASSERT_EQ(scatter.size(), size_t(r));
    for (const CDir2AimBullet* b : scatter) {
      const float speed = Random(rng) * float(r) + 1;
      const float angle = Random(rng);
      const int32_t type = int32_t(Random(rng) * 6 + 16);
      EXPECT_EQ(b->Type, type);
      EXPECT_EQ(b->AimType, 22);
      EXPECT_FLOAT_EQ(b->Speed, speed);
      EXPECT_NEAR(TurnGap(Turns(b->Velocity), angle), 0, 1e-5);
      EXPECT_EQ(b->TurnSteps, 440 - 202);
      EXPECT_EQ(b->AimWait, 240);
      EXPECT_EQ(b->X, 500);
    }
    // Later bullets of the cycle turn sooner: all at the clock's 440.
    phase->AttackTimer[0] = 438;
    phase->AttackTimer[1] = 2;
    Attack(phase);
    EXPECT_EQ(Bullets<CDir2AimBullet>().back()->TurnSteps, 0);
    EXPECT_EQ(phase->AttackTimer[0], 440);
    phase->AttackTimer[1] = 0;
    Attack(phase);
    EXPECT_EQ(phase->AttackTimer[0], 0);
  }
}

TEST_F(ArcPhaseTest, StarWallAndGasByKind) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    auto* phase = Made<CBoss106>(37, level);
    const int r = level + 1;
    const float w = 0.07f * float(r);
    // The queue: move, swing hold (7), swing (8), put away, wait.
    phase->ActionIndex = 1;
    phase->AttackTimer[0] = 12 / r - 1;
    CRandom rng = Game->Rng;
    Attack(phase);
    std::vector<CDirBulletNew*> stars = Bullets<CDirBulletNew>();
    ASSERT_EQ(stars.size(), 1u);
    {
      const float angle = Random(rng) * w + 0.5f - w / 2;
      const float y = Random(rng) * 600;
      const int32_t type = int32_t(Random(rng) * 3 + 128);
      EXPECT_EQ(stars[0]->Type, type);
      EXPECT_EQ(stars[0]->X, 810);
      EXPECT_EQ(stars[0]->Y, y);
      EXPECT_NEAR(TurnGap(Turns(stars[0]->Velocity), angle), 0, 1e-5);
      EXPECT_EQ(stars[0]->StartSpeed, 1);
      EXPECT_EQ(stars[0]->EndSpeed, 1.5f);
      EXPECT_EQ(stars[0]->RampSteps, 120);
      EXPECT_EQ(stars[0]->Delay, 0);
    }
    EXPECT_EQ(phase->LastKind, CBossArc::ActWeaponB1);
    // Stars every 12 / r ticks, truncated.
    int calls = 0;
    while (Bullets<CDirBulletNew>().size() == 1) {
      Attack(phase);
      calls += 1;
    }
    EXPECT_EQ(calls, 12 / r / 2 + 1);
    // The swing: the sound on its first frame, then 10 r clouds every other call.
    Game->BulletList->DeleteAll();
    phase->ActionIndex = 2;
    phase->AttackTimer[0] = 1;
    rng = Game->Rng;
    Attack(phase);
    const std::vector<CDirBulletGus*> gas = Bullets<CDirBulletGus>();
    ASSERT_EQ(gas.size(), size_t(10 * r));
    for (const CDirBulletGus* g : gas) {
      const float s = Random(rng) * 3;
      const float angle = Random(rng) * w + 0.5f - w / 2;
      ASSERT_EQ(g->StartSpeed, s + 5);
      ASSERT_EQ(g->EndSpeed, s + 8);
      ASSERT_NEAR(TurnGap(Turns(g->Velocity), angle), 0, 1e-5);
      ASSERT_EQ(g->Type, 0);
      ASSERT_EQ(g->X, phase->X - 90);
      ASSERT_EQ(g->RampSteps, 120);
      ASSERT_EQ(g->Life, 120);
    }
    Attack(phase);
    EXPECT_EQ(Bullets<CDirBulletGus>().size(), size_t(10 * r));
    Attack(phase);
    EXPECT_EQ(Bullets<CDirBulletGus>().size(), size_t(20 * r));
    EXPECT_EQ(phase->CBossArc::LastKind, 0);  // the family's field stays untouched
  }
}

// The swing's sound once, on its first frame.
TEST_F(ArcPhaseTest, GasSoundOnTheSwingsFirstFrame) {
  auto* phase = Made<CBoss106>(37, 2);
  Step(TitleEnd);
  int sounds = 0;
  int swingFrames = 0;
  for (int frame = 0; frame < 300; ++frame) {
    Step();
    swingFrames += phase->CurrentKind() == CBossArc::ActWeaponB2;
    sounds += SoundPlayed(WeaponSound);
  }
  EXPECT_GT(swingFrames, 100);
  EXPECT_EQ(sounds, 1);
}

// Pairs every third frame at level 0 (two steps of 2 against 9), every second above; 73 pairs a sense, the
// spin -1 spiral turning back by 1 / 72 a pair; the aimed ring at each change only from level 1.
TEST_F(ArcPhaseTest, DoubleSpiralPeriodSensesAndRing) {
  struct Case {
    int Level;
    int Gap;
    size_t Ring;
  };
  for (const Case& c : {Case{0, 3, 0}, Case{2, 2, 12}, Case{4, 2, 20}}) {
    SCOPED_TRACE(c.Level);
    auto* phase = Made<CBoss107>(38, c.Level);
    Step(TitleEnd - 1);
    // Whole frames: a pair every Gap frames.
    std::vector<int> pairFrames;
    for (int frame = 1; frame <= 30; ++frame) {
      if (StepMaking(AllBullets) > 0) pairFrames.push_back(frame);
    }
    ASSERT_GT(pairFrames.size(), 8u);
    for (size_t i = 1; i < pairFrames.size(); ++i) EXPECT_EQ(pairFrames[i] - pairFrames[i - 1], c.Gap) << i;
    // What two senses make, one attack a frame.
    Game->BulletList->DeleteAll();
    phase->AttackTimer[0] = 0;
    phase->AttackTimer[2] = 0;
    phase->AttackTimer[3] = -1;
    std::vector<CDirBulletReflect*> pairs;
    for (int call = 0; pairs.size() < 4 * 73; ++call) {
      ASSERT_LT(call, 1000);
      Attack(phase);
      pairs = Bullets<CDirBulletReflect>();
    }
    for (size_t k = 0; k < pairs.size() / 2; ++k) {
      const bool back = k < 73;  // spin -1 first
      const double s = double(k % 73);
      const double a = back ? -s / 72 : s / 72;
      ASSERT_EQ(pairs[2 * k]->Type, back ? 28 : 26) << k;
      ASSERT_EQ(pairs[2 * k + 1]->Type, back ? 28 : 26) << k;
      ASSERT_NEAR(TurnGap(Turns(pairs[2 * k]->Velocity), a), 0, 1e-4) << k;
      ASSERT_NEAR(TurnGap(Turns(pairs[2 * k + 1]->Velocity), a + 0.5), 0, 1e-4) << k;
      ASSERT_EQ(pairs[2 * k]->Speed, 1);
    }
    EXPECT_EQ(phase->AttackTimer[3], -1);
    // A ring at each change, aimed at the ship's point: type 34 on turning to spin 1, 32 back to -1.
    const std::vector<CDirBulletNew*> ring = Bullets<CDirBulletNew>();
    ASSERT_EQ(ring.size(), 2 * c.Ring);
    const float v = 0.1f * float(c.Ring) + 2;
    const double aim = std::atan2(double(ShipY) - phase->Y, double(ShipX) - phase->X) / (2 * M_PI);
    for (size_t i = 0; i < ring.size(); ++i) {
      EXPECT_EQ(ring[i]->Type, i < c.Ring ? 34 : 32);
      EXPECT_NEAR(TurnGap(Turns(ring[i]->Velocity), aim + double(i % c.Ring) / double(c.Ring)), 0, 1e-4) << i;
      EXPECT_FLOAT_EQ(ring[i]->StartSpeed, v);
      EXPECT_FLOAT_EQ(ring[i]->EndSpeed, v / 3);
      EXPECT_EQ(ring[i]->RampSteps, 120);
      EXPECT_EQ(ring[i]->Delay, 120);
    }
  }
}

TEST_F(ArcPhaseTest, LockOnGroupsOnePerLevelStep) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    auto* phase = Made<CBoss109>(40, level);
    Attack(phase);
    EXPECT_EQ(Count(BULLET_LIST), 0);
    phase->Firing = 1;
    Attack(phase);
    const std::vector<CLockonHomingGroup*> groups = Bullets<CLockonHomingGroup>();
    ASSERT_EQ(groups.size(), size_t(level + 1));
    for (const CLockonHomingGroup* g : groups) {
      EXPECT_EQ(g->Type, 4);
      EXPECT_EQ(g->X, 410);
      EXPECT_EQ(g->Y, 250);
      EXPECT_EQ(g->TargetX, ShipX);
    }
    EXPECT_EQ(phase->Firing, 0);
  }
}

TEST_F(ArcPhaseTest, ThreeLayerBurstByLevel) {
  for (const auto& [level, m] : {std::pair{0, 1}, std::pair{2, 4}, std::pair{4, 10}}) {
    SCOPED_TRACE(level);
    auto* phase = Made<CBoss110>(41, level);
    phase->AttackTimer[0] = 7;
    phase->Firing = 1;
    CRandom rng = Game->Rng;
    Attack(phase);
    const std::vector<CDirBullet*> burst = Bullets<CDirBullet>();
    ASSERT_EQ(burst.size(), size_t(50 * m));
    struct Layer {
      int Count;
      int32_t TypeBase;
      float Spread;
      float From;
    };
    size_t k = 0;
    for (const Layer& layer : {Layer{9 * m, 32, 0.5f, 0.25f}, Layer{16 * m, 0, 0.5f, 0.25f}, Layer{25 * m, 24, 1, 0}}) {
      for (int i = 0; i < layer.Count; ++i, ++k) {
        const float speed = Random(rng) * 3 + 1;
        const float angle = Random(rng) * layer.Spread + layer.From;
        ASSERT_EQ(burst[k]->Type, layer.TypeBase + i % 6) << k;
        ASSERT_NEAR(TurnGap(Turns(burst[k]->Velocity), angle), 0, 1e-5) << k;
        ASSERT_NEAR(Length(burst[k]->Velocity), speed, 1e-5) << k;
        ASSERT_EQ(burst[k]->X, 410);
        ASSERT_EQ(burst[k]->Delay, 0);
      }
    }
    EXPECT_EQ(phase->Firing, 0);
    EXPECT_EQ(phase->AttackTimer[0], 0);
  }
}

// The carriers' own record: aimed and turning one way, or reflecting and turning the other, by the
// parity of the ring count; a pause of 300 ticks after 2 Rate + 1 rings.
TEST_F(ArcPhaseTest, CurlingRingsAlternateAndPause) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    auto* phase = Made<CBoss111>(42, level);
    const int rate = level + 1;
    Game->BulletList->DeleteAll();
    std::vector<int> rings;
    for (int call = 1; call <= 1000 && rings.size() < size_t(2 * rate + 1); ++call) {
      const size_t before = Bullets<CChangeDirGroup>().size();
      Attack(phase);
      const std::vector<CChangeDirGroup*> all = Bullets<CChangeDirGroup>();
      if (all.size() == before) continue;
      rings.push_back(call);
      ASSERT_EQ(all.size(), before + 36);
      const bool aimed = phase->AttackTimer[1] % 2 == 0;
      for (size_t i = 0; i < 36; ++i) {
        const CChangeDirGroup* g = all[before + i];
        ASSERT_EQ(g->Type, 22);
        ASSERT_FLOAT_EQ(g->Angle, float(i) / 36);
        ASSERT_EQ(g->Speed, 1);
        ASSERT_EQ(g->AccelValue, 0);
        ASSERT_EQ(g->TurnAngle, aimed ? -0.005f : 0.005f);
        ASSERT_EQ(g->SegmentSteps, 2);
        ASSERT_EQ(g->Turns, 100);
        ASSERT_EQ(g->FireInterval, 0);
        ASSERT_EQ(g->ReleaseDelay, aimed ? 160 : 0);
        ASSERT_EQ(g->Spec.BulletClass, aimed ? 5 : 2);
        ASSERT_EQ(g->Spec.Type, 22);
        ASSERT_EQ(g->Spec.Delay, 60);
        ASSERT_FLOAT_EQ(g->Spec.Angle, aimed ? 0 : float(i) / 36 + 0.5f);
        ASSERT_EQ(g->Spec.Speed, 1);
        ASSERT_EQ(g->Spec.Accel, 0.001f);
      }
    }
    // The creation frame made ring 1; the calls make rings 2 to 2 rate + 1, the last of which sets the
    // pause, then ring 1 of the next run.
    const int every = 300 / rate / 2 + 1;
    ASSERT_EQ(rings.size(), size_t(2 * rate + 1));
    EXPECT_EQ(rings[0], every);
    for (size_t i = 1; i + 1 < rings.size(); ++i) EXPECT_EQ(rings[i] - rings[i - 1], every) << i;
    EXPECT_EQ(rings.back() - rings[rings.size() - 2], (300 + 300 / rate) / 2 + 1);
  }
}

// The last carriers fire with what is left of the release countdown, none after a hundred turns: the
// record's delay of 60 is not what the bullets get.
TEST_F(ArcPhaseTest, CurledBulletsCarryTheCountdownLeft) {
  auto* phase = Made<CBoss111>(42, 0);
  Game->BulletList->DeleteAll();
  phase->AttackTimer[1] = 1;  // the next ring is the aimed one
  phase->AttackTimer[0] = 300;
  Attack(phase);
  ASSERT_EQ(Bullets<CChangeDirGroup>().size(), 36u);
  ASSERT_EQ(Bullets<CChangeDirGroup>()[0]->ReleaseDelay, 160);
  phase->Kill();
  int frames = 0;
  while (!Bullets<CChangeDirGroup>().empty() && frames < 400) {
    Step();
    frames += 1;
  }
  EXPECT_GT(frames, 100);
  const std::vector<CAimBullet*> bullets = Bullets<CAimBullet>();
  ASSERT_EQ(bullets.size(), 36u);
  for (const CAimBullet* b : bullets) EXPECT_EQ(b->Delay, 0);
}

// A level change during the phase keeps the rate taken when it was made.
TEST_F(ArcPhaseTest, CurlAndStreamKeepTheirRate) {
  auto* curl = Made<CBoss111>(42, 1);
  auto* stream = static_cast<CBoss112*>(CreateBossPhase(500, 250, 43));
  System().SetLevel(4);
  Game->BulletList->DeleteAll();
  curl->AttackTimer[0] = 148;
  Attack(curl);
  EXPECT_EQ(Count(BULLET_LIST), 0);  // 150 = 300 / 2, not past it
  Attack(curl);
  EXPECT_EQ(Count(BULLET_LIST), 36);
  // Two rings at level 1's rate of 2, one of 12 only.
  stream->ActionIndex = 1;
  stream->ActionCount = 2;
  stream->ActionQueue[1].Kind = CBoss::ActWait;
  stream->AttackTimer[0] = 0;
  stream->AttackTimer[1] = 100;
  Attack(stream);
  EXPECT_EQ(Bullets<CDirBulletNew>().size(), 12u);
}

// Up for 120 ticks, then through the left (0.5) to down (0.25) over 180; held back 300 / Rate ticks after
// each sweep. Rings every 100 ticks: none at level 0, rings of 12 to 12 (Rate - 1) bullets above.
TEST_F(ArcPhaseTest, StreamSweepsUpLeftDownWithRings) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    auto* phase = Made<CBoss112>(43, level);
    const int rate = level + 1;
    ASSERT_EQ(phase->CurrentKind(), CBoss::ActMove);
    EXPECT_EQ(phase->AttackTimer[0], 300);
    phase->ActionIndex = 1;
    ASSERT_EQ(phase->CurrentKind(), CBoss::ActWait);
    CRandom rng = Game->Rng;
    size_t streamed = 0;
    size_t ringBullets = 0;
    int ringCalls = 0;
    for (int call = 1; call <= 160; ++call) {
      const size_t before = Bullets<CBullet>().size();
      Attack(phase);
      const std::vector<CBullet*> all = Bullets<CBullet>();
      const int32_t t = 2 * call;
      if (call <= 151) {
        ASSERT_GE(all.size(), before + 2) << call;
        const double a = t <= 120 ? 0.75 : 0.75 - double(t - 120) / 180 * 0.5;
        for (size_t i = before; i < before + 2; ++i) {
          const float spread = Random(rng) * 0.1f - 0.05f;
          ASSERT_EQ(all[i]->Type, 67);
          ASSERT_NEAR(TurnGap(Turns(all[i]->Velocity), a + spread), 0, 1e-4) << call;
          ASSERT_NEAR(Length(all[i]->Velocity), 3, 1e-5);
        }
        streamed += 2;
      }
      for (size_t i = before; i < all.size(); ++i) {
        const auto* b = dynamic_cast<CDirBulletNew*>(all[i]);
        if (!b) continue;
        if (ringBullets == 0) ringCalls = call;
        ringBullets += 1;
      }
    }
    // Past 300 ticks of sweep it is held back 300 / Rate ticks: none in the last nine calls.
    EXPECT_EQ(streamed, 302u);
    EXPECT_EQ(Bullets<CDirBullet>().size(), streamed);
    // Rings after 102 ticks of waiting, and every 102 after: three in 160 calls.
    const size_t ring = size_t(12 * (rate - 1) * rate / 2);
    EXPECT_EQ(ringBullets, 3 * ring);
    if (level > 0) {
      EXPECT_EQ(ringCalls, 51);
    }
  }
  // The rings at level 4: 12, 24, 36 and 48 bullets, j / 12 (i + 1) of a turn apart.
  auto* phase = Made<CBoss112>(43, 4);
  phase->ActionIndex = 1;
  phase->AttackTimer[0] = 0;
  phase->AttackTimer[1] = 99;
  Attack(phase);
  const std::vector<CDirBulletNew*> rings = Bullets<CDirBulletNew>();
  ASSERT_EQ(rings.size(), 120u);
  size_t k = 0;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 12 * (i + 1); ++j, ++k) {
      ASSERT_EQ(rings[k]->Type, 54);
      ASSERT_NEAR(TurnGap(Turns(rings[k]->Velocity), double(j) / (12 * (i + 1))), 0, 1e-5) << k;
      ASSERT_FLOAT_EQ(rings[k]->StartSpeed, 0.5f * float(i) + 1);
      ASSERT_FLOAT_EQ(rings[k]->EndSpeed, 0.5f * float(i) + 0.5f);
      ASSERT_EQ(rings[k]->RampSteps, 120);
      ASSERT_EQ(rings[k]->Delay, 0);
    }
  }
}

TEST_F(ArcPhaseTest, RingsAndPictureGroupOnFiring) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    auto* phase = Made<CBoss113>(44, level);
    Attack(phase);
    EXPECT_EQ(Count(BULLET_LIST), 0);
    phase->Firing = 1;
    Attack(phase);
    EXPECT_EQ(phase->Firing, 0);
    const std::vector<CBullet*> all = Bullets<CBullet>();
    ASSERT_EQ(all.size(), size_t(36 * level + 1));
    for (int i = 0; i < level; ++i) {
      for (int j = 0; j < 36; ++j) {
        const auto* b = dynamic_cast<CDirBulletNew*>(all[size_t(36 * i + j)]);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->Type, 2);
        ASSERT_NEAR(TurnGap(Turns(b->Velocity), double(j) / 36), 0, 1e-5);
        ASSERT_EQ(b->StartSpeed, float(i + 1));
        ASSERT_EQ(b->EndSpeed, 0.5f * float(i) + 1);
        ASSERT_EQ(b->RampSteps, 120);
      }
    }
    const auto* picture = dynamic_cast<CDrawGroup*>(all.back());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->X, 500);
    EXPECT_EQ(picture->Baseline, 100);
    EXPECT_EQ(picture->Scale, 3.5f);
    EXPECT_EQ(picture->PictureSlot, 0);
  }
}

// Whole frames: the Firing phases fire once per weapon pose, with the sound, and at step 1 the same volley.
TEST_F(ArcPhaseTest, FiringVolleysOncePerWeaponPose) {
  struct Case {
    int32_t Id;
    std::function<size_t()> Made;  // what a volley makes in its frame
    size_t Volley;                 // at level 2
  };
  const std::vector<Case> cases = {
      {35, [] { return Bullets<CSpiralBullet>().size(); }, 3},
      {40, [] { return Bullets<CLockonHomingGroup>().size(); }, 3},
      {41, [] { return Bullets<CDirBullet>().size(); }, 200},
      {44, [] { return Bullets<CDirBulletNew>().size(); }, 72},
  };
  for (const bool slowed : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.Id) + (slowed ? " slowed" : ""));
      CBoss* phase = Made<CBoss>(c.Id, 2);
      Step(TitleEnd - 1);
      if (slowed) Time().SetLock(100000);
      bool inPose = false;
      std::vector<size_t> volleys;
      for (int frame = 0; frame < (slowed ? 1800 : 900); ++frame) {
        const size_t made = StepMaking(c.Made);
        const uint8_t kind = phase->CurrentKind();
        const bool pose = kind == CBossArc::ActWeaponA2 || kind == CBossArc::ActWeaponB2;
        if (pose && !inPose) volleys.push_back(0);
        inPose = pose;
        if (made == 0) continue;
        ASSERT_TRUE(pose) << frame;
        volleys.back() += made;
        EXPECT_TRUE(SoundPlayed(WeaponSound)) << frame;
      }
      ASSERT_GE(volleys.size(), 2u);
      // A pose still running at the end may not have fired yet.
      for (size_t i = 0; i + 1 < volleys.size(); ++i) EXPECT_EQ(volleys[i], c.Volley) << i;
    }
  }
}

// The timer-driven attacks make about half as much per frame while time is slowed (at levels whose
// thresholds are long enough that a tick more or less to pass one does not count).
TEST_F(ArcPhaseTest, SlowedTimeHalvesTheTimerDrivenAttacks) {
  for (const auto& [id, level] : {std::pair{33, 0}, std::pair{34, 2}, std::pair{39, 0}, std::pair{42, 2}}) {
    SCOPED_TRACE(id);
    size_t made[2] = {};
    for (const bool slowed : {false, true}) {
      Made<CBoss>(id, level);
      Step(TitleEnd - 1);
      if (slowed) Time().SetLock(100000);
      // 1760 ticks at the normal step, close to two cycles of the fans.
      for (int frame = 0; frame < 880; ++frame) made[slowed] += StepMaking(AllBullets);
    }
    EXPECT_GT(made[1], 0u);
    EXPECT_NEAR(double(made[0]) / double(made[1]), 2, 0.2);
  }
}

// The first wait is wave 1, a ring round her; the second, pairs to her right. A wave's turrets fire together
// about 150 ticks after it began.
TEST_F(ArcPhaseTest, TurretWavesRingFirstThenPairsFiringTogether) {
  auto* phase = Made<CBoss114>(55, 2);
  Step(TitleEnd - 1);
  struct Placed {
    TaskHandle<CEnemy09> Turret;
    int Wave;
    float X, Y, Angle, BossX, BossY;
    int Fired = -1;
  };
  std::vector<Placed> placed;
  std::vector<int> waveStart(3, -1);
  for (int frame = 1; frame < 700 && phase->Wave < 3; ++frame) {
    // The attack runs before the family Move: it places from where she stood.
    const float bx = phase->X;
    const float by = phase->Y;
    const int wave = phase->Wave;
    Step();
    if (phase->Wave != wave && phase->Wave < 3) waveStart[size_t(phase->Wave)] = frame;
    for (Placed& p : placed) {
      if (p.Fired < 0 && (!p.Turret.IsAlive() || !p.Turret.Get()->Armed)) p.Fired = frame;
    }
    for (CEnemy09* t : Enemies<CEnemy09>()) {
      bool known = false;
      for (const Placed& p : placed) known = known || (p.Turret.IsAlive() && p.Turret.Get() == t);
      if (!known) {
        EXPECT_EQ(t->BurstKind, 1);
        placed.push_back({TaskHandle<CEnemy09>(t), phase->Wave, t->X, t->Y, t->Angle, bx, by});
      }
    }
  }
  ASSERT_GT(waveStart[1], 0);
  ASSERT_GT(waveStart[2], waveStart[1]);
  int ring = 0;
  int pairs = 0;
  for (const Placed& p : placed) {
    if (p.Wave == 1) {
      ring += 1;
      EXPECT_NEAR(std::hypot(p.X - p.BossX, p.Y - p.BossY), 100, 1e-3);
      const double facing = std::atan2(double(p.Y - p.BossY), double(p.X - p.BossX)) / (2 * M_PI);
      EXPECT_NEAR(TurnGap(p.Angle, facing + 0.5), 0, 1e-4);
    } else {
      pairs += 1;
      EXPECT_GE(p.X, p.BossX + 150);
      EXPECT_LE(p.X, p.BossX + 200);
      EXPECT_EQ(p.Angle, 0);
    }
    // About 150 ticks, 75 frames, after its wave began.
    EXPECT_NEAR(p.Fired - waveStart[size_t(p.Wave)], 75, 2);
  }
  // 120 ticks a wait, a turret past every 10 ticks: ten places a wave, one turret or two.
  EXPECT_EQ(ring, 10);
  EXPECT_EQ(pairs, 20);
}

TEST_F(ArcPhaseTest, TurretPlacesAndOpeningTimes) {
  auto* phase = Made<CBoss114>(55, 4);
  // A wait of wave 2 begins: the kind seen last was not a wait.
  phase->ActionIndex = 1;
  phase->CBossArc::LastKind = CBoss::ActMove;
  phase->Wave = 1;
  phase->AttackTimer[0] = phase->AttackTimer[1] = phase->AttackTimer[3] = 50;
  Attack(phase);
  EXPECT_EQ(phase->Wave, 2);
  EXPECT_EQ(phase->AttackTimer[1], 2);
  EXPECT_EQ(Enemies<CEnemy09>().size(), 0u);  // 2 is not past 120 / 36 = 3
  CRandom rng = Game->Rng;
  Attack(phase);
  const std::vector<CEnemy09*> pair = Enemies<CEnemy09>();
  ASSERT_EQ(pair.size(), 2u);
  // K = 4 / 120, real: truncated the pair would stand on her line and open 120 ticks.
  const float k = 4.0f / 120;
  const int32_t open = int32_t((1 - k) * 120);
  EXPECT_EQ(pair[0]->X, phase->X + 150 + Random(rng) * 50);
  EXPECT_FLOAT_EQ(pair[0]->Y, phase->Y + 400 * k);
  EXPECT_EQ(pair[1]->X, phase->X + 150 + Random(rng) * 50);
  EXPECT_FLOAT_EQ(pair[1]->Y, phase->Y - 400 * k);
  EXPECT_EQ(pair[0]->OpenTicks, open);
  EXPECT_GT(open, 100);
  EXPECT_EQ(phase->AttackTimer[4], 1);
  // Wave 3, a ring: E = AttackTimer[3] / 120 of a turn round her.
  phase->Wave = 2;
  phase->CBossArc::LastKind = CBoss::ActMove;
  Attack(phase, 2);
  const CEnemy09* ringTurret = Enemies<CEnemy09>().back();
  const double e = 4.0 / 120;
  EXPECT_NEAR(ringTurret->X, phase->X + 100 * std::cos(e * 2 * M_PI), 1e-3);
  EXPECT_NEAR(ringTurret->Y, phase->Y + 100 * std::sin(e * 2 * M_PI), 1e-3);
  EXPECT_FLOAT_EQ(ringTurret->Angle, float(e) + 0.5f);
}

// The turrets not yet fired go with the phase, without a shot or an item.
TEST_F(ArcPhaseTest, UnfiredTurretsGoWithThePhase) {
  TaskHandle<CBoss> phase(Made<CBoss114>(55, 2));
  Step(TitleEnd - 1);
  while (Enemies<CEnemy09>().size() < 4) Step();
  phase.Get()->HitPoints = 0;
  Step();
  EXPECT_FALSE(phase.IsAlive());
  Step(100);
  EXPECT_EQ(Enemies<CEnemy09>().size(), 0u);
  EXPECT_EQ(Count(BULLET_LIST), 0);
  EXPECT_EQ(Count(ITEM_LIST), 0);
}

// Through the practice runner: life at zero (the turret phase goes in that frame, the others in the next),
// the bonus left credited; and the time running out, which is no capture (the whole 5000 frames, with
// nothing left of the bonus, are a long run).
TEST_F(ArcPhaseTest, EndsThroughThePracticeRunner) {
  for (const int32_t id : {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 55}) {
    SCOPED_TRACE(id);
    Reset(2);
    new CBossPractice(500, 250, id);
    Step(TitleEnd + 100);
    TaskHandle<CBoss> phase(Find<CBoss>());
    ASSERT_TRUE(phase.IsAlive());
    ASSERT_EQ(phase.Get()->PhaseId, id);
    phase.Get()->HitPoints = 0;
    Step();
    EXPECT_EQ(phase.IsAlive(), id != 55);
    const int32_t bonus = System().GetBonus();
    EXPECT_GT(bonus, 190000);
    const int64_t score = System().GetScore();
    Step();
    EXPECT_FALSE(phase.IsAlive());
    EXPECT_EQ(System().GetScore(), score + bonus);
    EXPECT_FALSE(System().IsBossAlive());
  }
  for (const int32_t id : {32, 55}) {
    SCOPED_TRACE(id);
    Reset(2);
    new CBossPractice(500, 250, id);
    Step(TitleEnd + 100);
    TaskHandle<CBoss> phase(Find<CBoss>());
    System().SetTimer(1);
    Step();
    EXPECT_TRUE(phase.IsAlive());
    Step();
    EXPECT_EQ(phase.IsAlive(), id != 55);
    EXPECT_EQ(System().GetPhaseResult(), 0);
    Step(2);
    EXPECT_FALSE(phase.IsAlive());
    EXPECT_FALSE(System().IsBossAlive());
  }
}

}  // namespace
