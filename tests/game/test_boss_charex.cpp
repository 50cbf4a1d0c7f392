// Char's extra form on the real game: the family (poses, dashes, one handler a frame, the wide clamp, the
// title, the drawing), the patterns of every phase, and the attacks of the phases of ids 160 to 166 by
// level and by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_aim.h"
#include "game/objects/bullets_circ.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_laser.h"
#include "game/objects/bullets_straight.h"
#include "test_boss_charex_fixture.h"
#include "test_draw_recorder.h"

namespace {

// One entry: the clock of its last frame, whether it holds Firing, and some cells by clock, at step 2.
struct PoseCase {
  uint8_t Kind;
  int32_t Frames;
  int LastClock;
  bool Fires;
  std::vector<std::pair<int, int>> Cells;  // (clock, cell)
};

TEST_F(CharExTest, PosesCellsEndsAndFiringOneHandlerAFrame) {
  using B = CBossCharEx;
  const std::vector<PoseCase> cases = {
      {B::ActPoseA1, 0, 146, false, {{2, 8}, {12, 9}, {70, 13}, {72, 14}, {84, 15}, {146, 14}}},
      {B::ActPoseA2, 320, 322, true, {{2, 14}, {12, 15}, {322, 16}}},
      {B::ActPoseA3, 0, 2, false, {{2, 20}}},
      {B::ActPoseB1, 0, 146, false, {{2, 24}, {70, 29}, {72, 30}}},
      {B::ActPoseB2, 320, 322, true, {{2, 30}}},
      {B::ActPoseB3, 0, 2, false, {{2, 36}}},
      {B::ActPoseC1, 0, 146, false, {{2, 40}, {118, 49}, {120, 50}, {132, 51}, {146, 50}}},
      {B::ActPoseC2, 600, 602, true, {{2, 50}, {12, 51}, {24, 50}}},
      {B::ActPoseC3, 0, 132, false, {{2, 51}, {12, 50}, {130, 41}, {132, 41}}},
      // A longer wind-up keeps its own 144 ticks on top.
      {B::ActPoseA1, 100, 246, false, {}},
      {B::ActMove, 60, 62, false, {{2, 0}, {12, 1}, {62, 5}}},
      {B::ActWait, 30, 32, false, {}},
  };
  CCharExProbe::Setup = [&cases](CCharExProbe* p) {
    // Through the title the wait handler runs on the first entry: 2 holds it.
    p->AddWait(0, 2);
    for (const PoseCase& c : cases) p->AddPattern(0, 400, 240, c.Frames, c.Kind);
    p->AddWait(0, 10000);
  };
  CCharExProbe* phase = new CCharExProbe(300, 300, TestPhaseId);
  Step(TitleEnd);
  Step();  // the opening wait ends; its successor waits for the next frame
  ASSERT_EQ(phase->ActionIndex, 1);
  for (size_t n = 0; n < cases.size(); ++n) {
    const PoseCase& c = cases[n];
    const int entry = int(n) + 1;
    SCOPED_TRACE("kind " + std::to_string(c.Kind) + " frames " + std::to_string(c.Frames));
    int clock = 0;
    size_t cell = 0;
    for (;;) {
      ASSERT_EQ(phase->ActionIndex, entry);
      Step();
      clock += 2;
      if (cell < c.Cells.size() && c.Cells[cell].first == clock) {
        EXPECT_EQ(phase->AnimFrame, c.Cells[cell].second) << "clock " << clock;
        cell += 1;
      }
      if (phase->ActionIndex != entry) break;
      ASSERT_EQ(phase->ActionClock, clock);
      ASSERT_EQ(phase->Firing, c.Fires) << clock;
      ASSERT_LT(clock, 1000);
    }
    EXPECT_EQ(clock, c.LastClock);
    EXPECT_EQ(cell, c.Cells.size());
    // The next entry starts only in the next frame.
    EXPECT_EQ(phase->ActionClock, 0);
    EXPECT_EQ(phase->ActionStarted, 0);
    EXPECT_EQ(phase->Firing, 0);
  }
}

TEST_F(CharExTest, DashSoundsOnArrivalOnlyAndShowsItsSide) {
  CCharExProbe::Setup = [](CCharExProbe* p) {
    p->AddWait(0, 2);
    p->AddDash(0, 400, 240, 30);  // (500, 300) scaled: to the right
    p->AddDash(0, 100, 240, 30);  // to the left
    p->AddWait(0, 10000);
  };
  CCharExProbe* phase = new CCharExProbe(300, 300, TestPhaseId);
  Step(TitleEnd + 1);
  struct Side {
    int Base;
    float EndX;
  };
  for (const Side& side : {Side{58, 500}, Side{56, 125}}) {
    const int entry = phase->ActionIndex;
    for (int clock = 2; clock <= 30; clock += 2) {
      Step();
      ASSERT_EQ(phase->ActionIndex, entry);
      ASSERT_FALSE(SoundPlayed(DashSound)) << clock;
      ASSERT_EQ(phase->AnimFrame, side.Base + clock % 16 / 8) << clock;
    }
    Step();  // clock 32: arrived
    EXPECT_TRUE(SoundPlayed(DashSound));
    EXPECT_EQ(phase->X, side.EndX);
    EXPECT_EQ(phase->ActionIndex, entry + 1);
  }
  Step();
  EXPECT_FALSE(SoundPlayed(DashSound));
}

TEST_F(CharExTest, WideClampAfterAMoveBeyondIt) {
  CCharExProbe::Setup = [](CCharExProbe* p) {
    p->AddWait(0, 2);
    p->AddMove(0, 1000, -200, 30);  // (1250, -250) scaled
    p->AddWait(0, 10000);
  };
  CCharExProbe* phase = new CCharExProbe(300, 300, TestPhaseId);
  EXPECT_EQ(phase->CrashKind, 5);
  EXPECT_EQ(phase->HitRect.Left, -10);
  EXPECT_EQ(phase->HitRect.Top, -40);
  EXPECT_EQ(phase->HitRect.Right, 22);
  EXPECT_EQ(phase->HitRect.Bottom, 28);
  Step(TitleEnd + 1 + 16);  // the opening wait, then the move to clock 32
  EXPECT_EQ(phase->X, 1250);
  EXPECT_EQ(phase->Y, -250);
  Step();
  EXPECT_EQ(phase->X, 970);
  EXPECT_EQ(phase->Y, -190);
  struct Case {
    float X, Y, ClampedX, ClampedY;
  };
  // Char's first area (10 .. 770 by 10 .. 580) is well inside.
  for (const Case& c : {Case{971, 781, 970, 780}, Case{-191, -191, -190, -190}, Case{800, 600, 800, 600},
                        Case{0, 0, 0, 0}}) {
    phase->X = c.X;
    phase->Y = c.Y;
    Step();
    EXPECT_EQ(phase->X, c.ClampedX);
    EXPECT_EQ(phase->Y, c.ClampedY);
    EXPECT_EQ(Game->CharacterPosition[2].X, c.X);
  }
}

TEST_F(CharExTest, TitleShowsIdleCellsByThePhaseClock) {
  System().SetLevel(2);
  CBoss* phase = CreateBossPhase(500, 250, 161);
  ASSERT_NE(dynamic_cast<CBoss602*>(phase), nullptr);
  // The creation frame draws the first group and runs no handler.
  Step();
  EXPECT_EQ(phase->ActionCount, 4);
  EXPECT_EQ(phase->ActionClock, 2);
  for (int frame = 2; frame <= TitleEnd; ++frame) {
    Step();
    ASSERT_EQ(phase->AnimFrame, CycleCell(phase->PhaseClock, 6, 12)) << frame;
    ASSERT_EQ(phase->StepTicks, 0);
    ASSERT_EQ(phase->ActionClock, 2);
    ASSERT_EQ(phase->X, 500);
  }
  EXPECT_EQ(Game->CharacterPosition[2].X, 500);
}

TEST_F(CharExTest, DrawsTheSheetCellThenTheGauge) {
  CCharExProbe::Setup = [](CCharExProbe* p) { p->AddWait(0, 1000); };
  CCharExProbe* phase = new CCharExProbe(400, 300, TestPhaseId);
  phase->AnimFrame = 36;
  phase->HitPoints = 500;
  DrawRecorder recorder;
  phase->Draw();
  ASSERT_EQ(recorder.Draws.size(), 2u);
  EXPECT_EQ(recorder.Draws[0].X, 344);
  EXPECT_EQ(recorder.Draws[0].Y, 235);
  EXPECT_EQ(recorder.Draws[1].X, 70);
  EXPECT_FLOAT_EQ(recorder.Draws[1].W, 248.5f * 1.32f);
}

TEST_F(CharExTest, PatternsOfEachPhase) {
  using B = CBossCharEx;
  struct Case {
    int32_t Id;
    int32_t Life;
    int Groups;
    int Patterns;
    int32_t TimeLimit;
    std::vector<uint8_t> FirstGroupKinds;
  };
  const std::vector<uint8_t> poseA = {B::ActMove, B::ActPoseA1, B::ActPoseA2, B::ActPoseA3};
  const std::vector<uint8_t> dashes = {B::ActMove, B::ActWait, B::ActDash, B::ActDash,
                                       B::ActDash, B::ActDash, B::ActMove, B::ActWait};
  const std::vector<Case> cases = {
      {160, 1500, 5, 5, 5000, {B::ActMove}},
      {161, 1500, 5, 20, 5000, poseA},
      {162, 1500, 5, 10, 5000, {B::ActMove, B::ActWait}},
      {163, 1000, 5, 5, 5000, {B::ActMove}},
      {164, 1400, 2, 2, 5000, {B::ActMove}},
      {165, 1000, 4, 4, 5000, {B::ActMove}},
      {166, 1000, 3, 6, 5000, {B::ActMove, B::ActWait}},
      {167, 1000, 1, 2, 99999, {B::ActMove, B::ActWait}},
      {168, 1500, 2, 8, 5000, {B::ActMove, B::ActPoseC1, B::ActPoseC2, B::ActPoseC3}},
      {169, 1500, 5, 48, 5000, dashes},
      {170, 1500, 5, 20, 5000, {B::ActMove, B::ActPoseB1, B::ActPoseB2, B::ActPoseB3}},
      {171, 2000, 5, 20, 5000, poseA},
      {172, 1000, 4, 8, 99999, {B::ActMove, B::ActWait}},
      {173, 1000, 5, 12, 5000, {B::ActMove, B::ActWait}},
      {174, 1000, 2, 16, 5000, {B::ActMove, B::ActDash, B::ActMove, B::ActDash, B::ActMove, B::ActMove,
                                B::ActMove, B::ActWait}},
  };
  for (const Case& c : cases) {
    CBoss* phase = Make<CBossCharEx>(c.Id, 2);
    ASSERT_NE(phase, nullptr);
    EXPECT_EQ(phase->MaxLife, c.Life) << c.Id;
    EXPECT_EQ(phase->HitPoints, c.Life);
    EXPECT_EQ(phase->GroupCount, c.Groups) << c.Id;
    EXPECT_EQ(phase->PatternCount, c.Patterns) << c.Id;
    EXPECT_EQ(System().GetTimer(), c.TimeLimit) << c.Id;
    std::vector<uint8_t> kinds;
    for (int i = 0; i < phase->PatternCount; ++i) {
      if (phase->Patterns[i].Group == 0) kinds.push_back(phase->Patterns[i].Kind);
    }
    EXPECT_EQ(kinds, c.FirstGroupKinds) << c.Id;
    for (int i = 0; i < phase->PatternCount; ++i) {
      const PATTERN_DATA& p = phase->Patterns[i];
      if (p.Kind == B::ActPoseA2 || p.Kind == B::ActPoseB2) {
        EXPECT_EQ(p.Frames, 320);
      } else if (p.Kind == B::ActPoseC2) {
        EXPECT_EQ(p.Frames, 600);
      } else if (p.Kind == B::ActPoseA1 || p.Kind == B::ActPoseB1 || p.Kind == B::ActPoseC1) {
        EXPECT_EQ(p.Frames, 0);
      }
    }
  }
  // The waits of the picture phase by level: 1.1 d cut to a whole number, d = 150 / n.
  const int32_t waits[5] = {165, 82, 55, 40, 33};
  for (int level = 0; level < 5; ++level) {
    CBoss* phase = Make<CBoss621>(173, level);
    EXPECT_EQ(phase->AttackTimer[1], 150 / (level + 1));
    EXPECT_EQ(phase->Patterns[0].Frames, 150 / (level + 1));
    EXPECT_EQ(phase->Patterns[1].Frames, waits[level]) << level;
  }
  // The two that nothing makes.
  Reset();
  CBoss600* idle = new CBoss600(500, 250, 0);
  EXPECT_EQ(idle->MaxLife, 1500);
  EXPECT_EQ(idle->GroupCount, 7);
  EXPECT_EQ(idle->PatternCount, 7);
  CBoss603* outline = new CBoss603(500, 250, 0);
  EXPECT_EQ(outline->MaxLife, 1200);
  EXPECT_EQ(outline->GroupCount, 5);
  EXPECT_EQ(CreateBossPhase(500, 250, 175), nullptr);
}

TEST_F(CharExTest, RecordBuildersFillTheFieldsInOrder) {
  const BULLET_SPEC s = MakeBulletData(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  EXPECT_EQ(s.BulletClass, 1);
  EXPECT_EQ(s.Type, 2);
  EXPECT_EQ(s.Reserved, 3);
  EXPECT_EQ(s.AimWait, 4);
  EXPECT_EQ(s.Delay, 5);
  EXPECT_EQ(s.X, 6);
  EXPECT_EQ(s.Y, 7);
  EXPECT_EQ(s.TargetX, 8);
  EXPECT_EQ(s.TargetY, 9);
  EXPECT_EQ(s.Angle, 10);
  EXPECT_EQ(s.Speed, 11);
  EXPECT_EQ(s.EndSpeed, 12);
  EXPECT_EQ(s.Accel, 13);
  EXPECT_EQ(s.Reserved2, 14);
  EXPECT_EQ(s.RampSteps, 15);
  const BULLET_SPEC a = MakeAimBulletData(81, 1, 2, 3, 4, 0.25f, 1, 0.001f, 7, 60);
  EXPECT_EQ(a.BulletClass, 5);
  EXPECT_EQ(a.Type, 81);
  EXPECT_EQ(a.AimWait, 7);
  EXPECT_EQ(a.Delay, 60);
  EXPECT_EQ(a.TargetY, 4);
  EXPECT_EQ(a.Angle, 0.25f);
  EXPECT_EQ(a.Speed, 1);
  EXPECT_EQ(a.EndSpeed, 0);
  EXPECT_EQ(a.Accel, 0.001f);
  EXPECT_EQ(a.Reserved, 0);
  EXPECT_EQ(a.RampSteps, 0);
}

// n carriers spread by i / n round the ship's whole-pixel position, turned by 6 r2; type (int)(6 r1).
TEST_F(CharExTest, BouncingCarriersByLevel) {
  for (const int level : {0, 2, 4}) {
    auto* phase = Make<CBoss601>(160, level);
    Game->KeepShipPosition(160.75f, 300.5f);
    phase->AttackTimer[0] = 718;
    AttackIn(phase, CBoss::ActMove);
    EXPECT_EQ(Bullets<CReflectGroup>().size(), 0u);  // 720 is not past 720
    CRandom rng = Game->Rng;
    AttackIn(phase, CBoss::ActMove);
    const float r1 = Random(rng);
    const float r2 = Random(rng);
    const std::vector<CReflectGroup*> carriers = Bullets<CReflectGroup>();
    const int n = level + 1;
    ASSERT_EQ(carriers.size(), size_t(n)) << level;
    EXPECT_EQ(phase->AttackTimer[0], 0);
    for (int i = 0; i < n; ++i) {
      const CReflectGroup* g = carriers[size_t(i)];
      EXPECT_FLOAT_EQ(g->AngleOffset, float(i) / float(n) + 6 * r2) << i;
      const float toShip = std::atan2(300.0f - 250, 160.0f - 500);
      EXPECT_NEAR(std::remainder(g->Direction - toShip - g->AngleOffset * 2 * float(M_PI), 2 * M_PI), 0, 1e-4);
      EXPECT_EQ(g->Speed, 2);
      EXPECT_EQ(g->FireInterval, 25);
      EXPECT_EQ(g->StartWait, 0);
      EXPECT_EQ(g->Bounces, n);
      EXPECT_EQ(g->RespawnMode, 1);
      EXPECT_EQ(g->Spec.BulletClass, 5);
      EXPECT_EQ(g->Spec.Type, int32_t(6 * r1));
      EXPECT_EQ(g->Spec.AimWait, 240);
      EXPECT_EQ(g->Spec.Delay, 60);
      EXPECT_EQ(g->Spec.Speed, 0);
      EXPECT_EQ(g->Spec.Accel, 0.005f);
    }
  }
}

// The counter starts at 600 and gains the steps of the creation frame and the title's first frame.
TEST_F(CharExTest, BouncingCarriersFirstComeJustBeforeTheTitleEndsPlus120) {
  auto* phase = Make<CBoss601>(160, 0);
  Step(TitleEnd);
  EXPECT_EQ(phase->AttackTimer[0], 604);
  // The title's last frame left a step of 0: 59 frames give 116 ticks.
  Step(59);
  EXPECT_EQ(phase->AttackTimer[0], 720);
  EXPECT_EQ(Bullets<CReflectGroup>().size(), 0u);
  Step();
  EXPECT_EQ(Bullets<CReflectGroup>().size(), 1u);
}

TEST_F(CharExTest, AimedFansInTheWindUpLasersInTheHold) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    const int n = level + 1;
    auto* phase = Make<CBoss602>(161, level);
    const int32_t fan = 120 / (3 * n);
    phase->AttackTimer[0] = fan - 2;
    AttackIn(phase, CBossCharEx::ActPoseA1);
    EXPECT_EQ(Bullets<CDirBulletNew>().size(), 0u);
    AttackIn(phase, CBossCharEx::ActPoseA1);
    const std::vector<CDirBulletNew*> bullets = Bullets<CDirBulletNew>();
    ASSERT_EQ(bullets.size(), size_t(1 + 2 * n));
    const float aim = AimFrom(500, 250);
    struct Expect {
      float Angle, Start;
    };
    std::vector<Expect> expect = {{aim, 6}};
    for (int i = 0; i < n; ++i) {
      expect.push_back({aim - 0.1f * float(i), 4});
      expect.push_back({aim + 0.1f * float(i), 6});
    }
    for (size_t k = 0; k < bullets.size(); ++k) {
      EXPECT_EQ(bullets[k]->Type, 185);
      EXPECT_LT(Apart(Turns(bullets[k]->Velocity), expect[k].Angle), 1e-5) << k;
      EXPECT_EQ(bullets[k]->StartSpeed, expect[k].Start) << k;
      EXPECT_EQ(bullets[k]->EndSpeed, 4);
      EXPECT_EQ(bullets[k]->RampSteps, 120);
      EXPECT_EQ(bullets[k]->Delay, 120);
    }
    // The hold: a laser from the right edge at the ship, at 120 / (2n + 4).
    phase->AttackTimer[0] = 120 / (2 * n + 4) - 2;
    AttackIn(phase, CBossCharEx::ActPoseA2);
    EXPECT_EQ(Bullets<CLineBullet>().size(), 0u);
    CRandom rng = Game->Rng;
    AttackIn(phase, CBossCharEx::ActPoseA2);
    const std::vector<CLineBullet*> lasers = Bullets<CLineBullet>();
    ASSERT_EQ(lasers.size(), 1u);
    const float ly = 60 + 360 * Random(rng);
    EXPECT_EQ(lasers[0]->X, 800);
    EXPECT_EQ(lasers[0]->Y, ly);
    EXPECT_LT(Apart(Turns(lasers[0]->Velocity), std::atan2(ShipY - ly, ShipX - 800) / (2 * float(M_PI))), 1e-5);
    EXPECT_EQ(lasers[0]->StartSpeed, 8);
    EXPECT_EQ(lasers[0]->EndSpeed, 6);
    EXPECT_EQ(lasers[0]->Scale, 2);
    EXPECT_EQ(lasers[0]->RampSteps, 120);
    EXPECT_EQ(lasers[0]->Segments, 30);
    // Any other kind sets the counter back.
    phase->AttackTimer[0] = 5;
    AttackIn(phase, CBossCharEx::ActPoseA3);
    EXPECT_EQ(phase->AttackTimer[0], 0);
  }
}

// A ring of 12n at i / (12n) and a picture at each arrival, the wait shortened by 15 (n - 1).
TEST_F(CharExTest, ArrivalVolleyShortensTheWait) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    const int n = level + 1;
    auto* phase = Make<CBoss615>(162, level);
    phase->PrevKind = CBoss::ActMove;
    phase->AttackTimer[0] = 8;
    phase->ActionClock = 10;
    AttackIn(phase, CBoss::ActWait);
    EXPECT_EQ(phase->ActionClock, 10 + 15 * (n - 1));
    EXPECT_EQ(phase->AttackTimer[0], 2);
    const std::vector<CDrawGroup*> pictures = Bullets<CDrawGroup>();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->PictureSlot, 1);
    EXPECT_EQ(pictures[0]->Baseline, 100);
    EXPECT_EQ(pictures[0]->Scale, 1);
    const std::vector<CDirBulletNew*> ring = Bullets<CDirBulletNew>();
    ASSERT_EQ(ring.size(), size_t(12 * n));
    const float aim = AimFrom(500, 250);
    for (size_t i = 0; i < ring.size(); ++i) {
      EXPECT_EQ(ring[i]->Type, 198);
      EXPECT_LT(Apart(Turns(ring[i]->Velocity), aim + float(i) / float(12 * n)), 1e-5) << i;
      EXPECT_EQ(ring[i]->StartSpeed, 1);
      EXPECT_EQ(ring[i]->RampSteps, 60);
      EXPECT_EQ(ring[i]->Delay, 0);
    }
    // Once a wait: the counter is running.
    phase->PrevKind = CBoss::ActWait;
    AttackIn(phase, CBoss::ActWait);
    EXPECT_EQ(Bullets<CDirBulletNew>().size(), size_t(12 * n));
    AttackIn(phase, CBoss::ActMove);
    EXPECT_EQ(Bullets<CDirBulletNew>().size(), size_t(12 * n));
  }
}

// The first frame reads the cleared queue as a wait: a volley, and its shortening lands on the first
// group's move. At level 4 that move is over in the title's first frame and the wait after it takes three
// more volleys with the title's step of 0.
TEST_F(CharExTest, ArrivalVolleysOnTheCreationAndTitleFrames) {
  struct Case {
    int Level;
    std::vector<size_t> RingsByFrame;  // after frames 1 to 6
  };
  for (const Case& c : {Case{0, {1, 1, 1, 1, 1, 1}}, Case{2, {1, 1, 1, 1, 1, 1}}, Case{4, {1, 1, 2, 3, 4, 4}}}) {
    SCOPED_TRACE(c.Level);
    auto* phase = Make<CBoss615>(162, c.Level);
    const size_t ring = size_t(12 * (c.Level + 1));
    for (size_t frame = 0; frame < c.RingsByFrame.size(); ++frame) {
      Step();
      if (frame == 0) {
        EXPECT_EQ(phase->ActionClock, 2 + 15 * c.Level);
      }
      EXPECT_EQ(Bullets<CDirBulletNew>().size(), ring * c.RingsByFrame[frame]) << frame + 1;
    }
    EXPECT_EQ(phase->ActionCount, c.Level == 4 ? 0 : 2);
  }
}

TEST_F(CharExTest, AimingCarriersAndLeftSprayByLevel) {
  const float offsets[3] = {0.0f, 0.083f, -0.083f};
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    const int n = level + 1;
    auto* phase = Make<CBoss604>(163, level);
    phase->AttackTimer[0] = 238;
    AttackIn(phase, CBoss::ActMove);
    EXPECT_EQ(Bullets<CAimGroup>().size(), 0u);
    CRandom rng = Game->Rng;
    AttackIn(phase, CBoss::ActMove);
    const std::vector<CAimGroup*> carriers = Bullets<CAimGroup>();
    ASSERT_EQ(carriers.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(carriers[i]->Speed, 0);
      EXPECT_EQ(carriers[i]->FireInterval, 20 / n);
      EXPECT_EQ(carriers[i]->StartWait, 0);
      EXPECT_EQ(carriers[i]->Life, 180);
      EXPECT_EQ(carriers[i]->Spec.BulletClass, 5);
      EXPECT_EQ(carriers[i]->Spec.Type, 33);
      EXPECT_EQ(carriers[i]->Spec.Delay, 60);
      EXPECT_EQ(carriers[i]->Spec.Angle, offsets[i]);
      EXPECT_EQ(carriers[i]->Spec.Speed, 3.5f);
    }
    const std::vector<CDirBullet*> spray = Bullets<CDirBullet>();
    ASSERT_EQ(spray.size(), size_t(25 * (n - 1)));
    for (const CDirBullet* b : spray) {
      const float r1 = Random(rng);
      const float r2 = Random(rng);
      ASSERT_EQ(b->Type, 25);
      ASSERT_LT(Apart(Turns(b->Velocity), 0.25f + 0.5f * r1), 1e-5);
      ASSERT_NEAR(std::hypot(b->Velocity.x, b->Velocity.y), 1 + 2 * r2, 1e-5);
    }
  }
}

TEST_F(CharExTest, TriangleCarriersAndAimedRingsByLevel) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    auto* phase = Make<CBoss605>(164, level);
    phase->AttackTimer[0] = 499;
    AttackIn(phase, CBoss::ActMove);
    const std::vector<CChangeDirGroup*> carriers = Bullets<CChangeDirGroup>();
    ASSERT_EQ(carriers.size(), 2u);
    const float xs[2] = {310, 730};
    const float ys[2] = {150, 350};
    const float speeds[2] = {4, -4};
    for (size_t i = 0; i < 2; ++i) {
      const CChangeDirGroup* g = carriers[i];
      EXPECT_EQ(g->Type, 5);
      EXPECT_EQ(g->X, xs[i]);
      EXPECT_EQ(g->Y, ys[i]);
      EXPECT_EQ(g->Angle, 0);
      EXPECT_EQ(g->Speed, speeds[i]);
      EXPECT_EQ(g->TurnAngle, 0.333f);
      EXPECT_EQ(g->SegmentSteps, 100);
      EXPECT_EQ(g->Turns, 2);
      EXPECT_EQ(g->FireInterval, 40 / (level + 1));
      EXPECT_EQ(g->ReleaseDelay, 300);
      EXPECT_EQ(g->Spec.BulletClass, 5);
      EXPECT_EQ(g->Spec.Type, 1);
      EXPECT_EQ(g->Spec.Delay, 60);
      EXPECT_EQ(g->Spec.Speed, 1);
      EXPECT_EQ(g->Spec.Accel, 0.001f);
    }
    const std::vector<CAimBullet*> rings = Bullets<CAimBullet>();
    ASSERT_EQ(rings.size(), size_t(72 * level));
    for (size_t k = 0; k < rings.size(); ++k) {
      ASSERT_EQ(rings[k]->Type, 19);
      ASSERT_NEAR(std::hypot(rings[k]->Velocity.x, rings[k]->Velocity.y), float(k / 72 + 1) * 0.5f, 1e-5);
    }
    EXPECT_EQ(Bullets<CCircBullet>().size(), 0u);
  }
}

// The carriers' bullets stand until the countdown their carrier had left runs out, whatever the record's
// delay of 60, and then leave together; one fired after it ran out, if any, moves at once (the triangle's
// path ends with its countdown). The curving carriers' legs of 4 steps each count their countdown down
// faster: a leg made during the list's walk moves in the frame that made it.
TEST_F(CharExTest, CarrierBulletsLeaveTogetherAtTheEndOfTheCountdown) {
  struct Case {
    int32_t Id;
    int32_t Countdown;
  };
  struct Watched {
    TaskHandle<CAimBullet> Bullet;
    D3DXVECTOR2 At;
    int SeenAt;
    int MovedAt;
  };
  for (const Case& c : {Case{164, 300}}) {
    SCOPED_TRACE(c.Id);
    auto* phase = Make<CBossCharEx>(c.Id, 2);
    Step(TitleEnd);
    phase->AttackTimer[0] = 1000;
    phase->AttackTimer[1] = 0;
    std::vector<Watched> early;
    std::vector<Watched> late;
    std::set<CAimBullet*> seen;
    // Ticks since the carriers were made, the frame that made them included.
    for (int32_t ticks = 2; ticks <= c.Countdown + 130; ticks += 2) {
      Step();
      phase->AttackTimer[0] = -10000;  // no more carriers
      for (CAimBullet* b : Bullets<CAimBullet>()) {
        // The aimed rings of type 19 are no carrier's.
        if (b->Type == 19 || !seen.insert(b).second) continue;
        Watched w{TaskHandle<CAimBullet>(b), {b->X, b->Y}, ticks, 0};
        if (ticks < c.Countdown - 60) early.push_back(w);
        if (ticks > c.Countdown + 4) late.push_back(w);
      }
      for (std::vector<Watched>* list : {&early, &late}) {
        for (Watched& w : *list) {
          const CAimBullet* b = w.Bullet.Get();
          if (w.MovedAt == 0 && w.Bullet.IsAlive() && (b->X != w.At.x || b->Y != w.At.y)) w.MovedAt = ticks;
        }
      }
    }
    ASSERT_GT(early.size(), 5u);
    // Together within one frame: a bullet made before its carrier's Move in the list counts one step more.
    for (const Watched& w : early) {
      EXPECT_NEAR(w.MovedAt, c.Countdown, 2);
    }
    // Seen in the frame that made it, moving from the next.
    for (const Watched& w : late) {
      EXPECT_EQ(w.MovedAt, w.SeenAt + 2);
    }
  }
}

// Series of p = L + 3 carriers 40 ticks apart, types 81 .. 80 + p - 1 and then 80, turning by parity.
TEST_F(CharExTest, CurvingCarrierSeriesByLevel) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    const int p = level + 3;
    auto* phase = Make<CBoss606>(165, level);
    for (int k = 1; k <= p; ++k) {
      const int32_t kind = k < p ? k : 0;
      phase->AttackTimer[0] = 39;
      CRandom rng = Game->Rng;
      AttackIn(phase, CBoss::ActMove);
      const float heading = 0.125f * Random(rng);
      const std::vector<CChangeDirGroup*> carriers = Bullets<CChangeDirGroup>();
      ASSERT_EQ(carriers.size(), size_t(k));
      const CChangeDirGroup* g = carriers.back();
      EXPECT_EQ(g->Type, kind);
      EXPECT_EQ(g->Spec.Type, 80 + kind);
      EXPECT_EQ(g->Spec.BulletClass, 5);
      EXPECT_EQ(g->Spec.Delay, 60);
      EXPECT_EQ(g->Spec.Accel, 0.001f);
      EXPECT_FLOAT_EQ(g->Angle, heading + (kind % 2 ? 0.25f : 0.625f));
      EXPECT_EQ(g->TurnAngle, kind % 2 ? 0.005f : -0.005f);
      EXPECT_EQ(g->Speed, 3);
      EXPECT_EQ(g->SegmentSteps, 4);
      EXPECT_EQ(g->Turns, 60);
      EXPECT_EQ(g->FireInterval, 120);
      EXPECT_EQ(g->ReleaseDelay, 240);
      EXPECT_EQ(phase->AttackTimer[0], k < p ? 0 : -200);
    }
  }
}

TEST_F(CharExTest, FallingBulletsByLevel) {
  for (const int level : {0, 2, 4}) {
    auto* phase = Make<CBoss607>(166, level);
    phase->AttackTimer[0] = 30 / (level + 1) - 2;
    AttackIn(phase, CBoss::ActWait);
    EXPECT_EQ(Bullets<CHomingBullet>().size(), 0u);
    CRandom rng = Game->Rng;
    AttackIn(phase, CBoss::ActWait);
    const std::vector<CHomingBullet*> bullets = Bullets<CHomingBullet>();
    ASSERT_EQ(bullets.size(), 1u) << level;
    const float rx = 800 * Random(rng);
    EXPECT_EQ(bullets[0]->Type, 9);
    EXPECT_EQ(bullets[0]->X, rx);
    EXPECT_EQ(bullets[0]->Y, -99);
    EXPECT_EQ(bullets[0]->TargetX, rx);
    EXPECT_EQ(bullets[0]->TargetY, 600);
    EXPECT_EQ(bullets[0]->Speed, 3);
    EXPECT_EQ(bullets[0]->AccelValue, 0.05f);
    EXPECT_EQ(bullets[0]->HomingSteps, 0);
  }
}

}  // namespace
