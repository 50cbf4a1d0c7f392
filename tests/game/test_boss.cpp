// The boss phase base and its action machine: the phase's start and title, the group drawn in the
// creation frame, waits and moves with their clocks, the ship waypoint, slowed time, chained handlers,
// the two forms of a phase's Move and the queue's end.
#include <gtest/gtest.h>

#include <cmath>

#include "test_boss_fixture.h"

namespace {

// Frames of a phase made before a frame: the creation frame, then the title's 239 frames.
constexpr int TitleEnd = 240;

CTestPhase* MakePhase(float x, float y) {
  return static_cast<CTestPhase*>(CreateBossPhase(int32_t(x), int32_t(y), TestPhaseId));
}

TEST_F(BossTest, StartSetsTimerBonusByLevelTitleAndDimming) {
  struct Case {
    int Level;
    int32_t Bonus;
  };
  for (const Case& c : {Case{0, 50000}, Case{1, 100000}, Case{2, 200000}, Case{3, 300000}, Case{4, 100000}}) {
    Clear();
    Time().SetSlowKey(false);
    System().SetLevel(c.Level);
    CTestPhase* phase = MakePhase(500, 250);
    ASSERT_NE(phase, nullptr);
    EXPECT_EQ(System().GetBonus(), c.Bonus) << c.Level;
    EXPECT_EQ(System().GetTimer(), 5000);
    EXPECT_EQ(System().GetPhaseFrames(), 0);
    EXPECT_EQ(System().GetPhaseId(), TestPhaseId);
    EXPECT_EQ(phase->GetPhaseId(), TestPhaseId);
  }
  Step(60);
  EXPECT_LT(Game->Fader->GetBrightness(), 80);
}

TEST_F(BossTest, FirstGroupInTheCreationFrameFirstActionAfterTheTitle) {
  CTestPhase::Setup = [](CTestPhase* p) {
    p->AddWait(0, 10);
    p->AddMove(0, 400, 200, 20);
  };
  CTestPhase* phase = MakePhase(300, 300);
  const uint64_t draws = Game->Rng.DrawCount();
  Step();
  EXPECT_EQ(Game->Rng.DrawCount(), draws + 1);
  EXPECT_EQ(phase->ActionCount, 2);
  EXPECT_EQ(phase->ActionQueue[1].X, 500);  // design coordinates scaled by 1.25
  EXPECT_EQ(phase->ActionQueue[1].Y, 250);
  EXPECT_EQ(phase->ActionClock, 2);
  // The title: nothing moves, the clock holds, the idle cycle plays, and no damage sticks.
  for (int frame = 2; frame <= TitleEnd; ++frame) {
    if (frame == 100) phase->HitPoints = -50000;
    ASSERT_TRUE(System().InBossTitle()) << frame;
    Step();
    ASSERT_EQ(phase->ActionClock, 2) << frame;
    ASSERT_EQ(phase->ActionIndex, 0) << frame;
    ASSERT_EQ(phase->HitPoints, 1000) << frame;
    ASSERT_EQ(phase->Alive, 1) << frame;
    ASSERT_EQ(phase->Cell, phase->PhaseClock % 98 / 14) << frame;
  }
  EXPECT_EQ(phase->PhaseClock, 2 * TitleEnd);
  Step();  // frame 241: the wait's first run, two steps on its clock
  EXPECT_FALSE(System().InBossTitle());
  EXPECT_EQ(phase->ActionClock, 4);
  EXPECT_EQ(phase->ActionIndex, 0);
  Step(3);  // clock 10: not yet over
  EXPECT_EQ(phase->ActionIndex, 0);
  Step();  // clock 12 > 10: the wait ends and the move starts in the same frame
  EXPECT_EQ(phase->ActionIndex, 1);
  EXPECT_EQ(phase->ActionClock, 0);
  EXPECT_EQ(phase->ActionStarted, 1);
  EXPECT_EQ(phase->X, 300);
  Step(5);  // clock 10 of 20: halfway
  EXPECT_FLOAT_EQ(phase->X, 400);
  EXPECT_FLOAT_EQ(phase->Y, 275);
  Step(5);  // clock 20: on the waypoint, still moving
  EXPECT_EQ(phase->ActionCount, 2);
  Step();  // clock 22: done, the queue empties and nothing is drawn until the next frame
  EXPECT_EQ(phase->X, 500);
  EXPECT_EQ(phase->Y, 250);
  EXPECT_EQ(phase->ActionCount, 0);
  const uint64_t before = Game->Rng.DrawCount();
  Step();
  EXPECT_EQ(phase->ActionCount, 2);
  EXPECT_EQ(Game->Rng.DrawCount(), before + 1);
}

TEST_F(BossTest, ShipWaypointIsTakenWhenTheMoveStarts) {
  CTestPhase::Setup = [](CTestPhase* p) { p->AddMove(0, CBoss::ShipWaypoint, CBoss::ShipWaypoint, 20); };
  Game->KeepShipPosition(123.5f, 456.25f);
  CTestPhase* phase = MakePhase(600, 300);
  Step(TitleEnd);
  EXPECT_EQ(phase->ActionQueue[0].X, CBoss::ShipWaypoint);  // unscaled until the move starts
  Step();
  Game->KeepShipPosition(700, 100);
  Step(9);
  EXPECT_EQ(phase->X, 123.5f);
  EXPECT_EQ(phase->Y, 456.25f);
}

TEST_F(BossTest, SlowedTimeTakesTwiceTheFrames) {
  CTestPhase::Setup = [](CTestPhase* p) { p->AddMove(0, 400, 200, 40); };
  CTestPhase* phase = MakePhase(300, 300);
  Step(TitleEnd);
  Time().SetLock(1000);
  // Clock 2 from the creation frame, then 1 a frame: 41 exceeds 40 after 39 frames.
  Step(19);
  EXPECT_EQ(phase->ActionClock, 21);
  EXPECT_FLOAT_EQ(phase->X, 300 + 200 * 21.0f / 40);
  Step(20);
  EXPECT_EQ(phase->ActionCount, 0);
  EXPECT_EQ(phase->X, 500);
  EXPECT_EQ(phase->StepTicks, 1);
}

TEST_F(BossTest, ZeroFrameMoveArrivesAtOnce) {
  CTestPhase::Setup = [](CTestPhase* p) {
    p->AddWait(0, 2);
    p->AddMove(0, 400, 200, 0);
    p->AddWait(0, 100);
  };
  CTestPhase* phase = MakePhase(300, 300);
  Step(TitleEnd + 1);  // the wait's first run: clock 4 > 2, the move runs at clock 0
  EXPECT_FALSE(std::isnan(phase->X));
  EXPECT_EQ(phase->X, 500);
  EXPECT_EQ(phase->ActionIndex, 1);
  Step();  // clock 2 > 0: over; the wait, tested before the move, starts next frame
  EXPECT_EQ(phase->ActionIndex, 2);
  EXPECT_EQ(phase->X, 500);
}

TEST_F(BossTest, RemovalFramesOfBothForms) {
  for (bool second : {false, true}) {
    Clear();
    Time().SetSlowKey(false);
    CTestPhase::SecondForm = second;
    CTestPhase::Setup = [](CTestPhase* p) { p->AddWait(0, 1000); };
    CTestPhase* phase = MakePhase(300, 300);
    Step(TitleEnd + 5);
    CTestPhase::Attacks = 0;
    phase->HitPoints = 0;
    Step();
    // The family step cleared the flag; the attack of the first form still ran in that frame.
    EXPECT_EQ(CTestPhase::Attacks, 1) << second;
    EXPECT_EQ(Find<CTestPhase>() != nullptr, !second) << second;
    Step();
    EXPECT_EQ(Find<CTestPhase>(), nullptr) << second;
    EXPECT_EQ(CTestPhase::Attacks, 1) << second;
  }
}

TEST_F(BossTest, TimeRunningOutEndsThePhase) {
  CTestPhase::Setup = [](CTestPhase* p) { p->AddWait(0, 1000); };
  CTestPhase* phase = MakePhase(300, 300);
  Step(TitleEnd + 5);
  System().SetTimer(1);
  Step();  // the timer reaches 0 after the enemies moved
  EXPECT_EQ(phase->Alive, 1);
  Step();
  EXPECT_EQ(phase->Alive, 0);
}

TEST_F(BossTest, NextActionEmptiesTheQueueAtOrPastItsCount) {
  CTestPhase* phase = MakePhase(300, 300);
  for (int i = 0; i < 3; ++i) phase->PushAction(100, 100, 10, 0);
  phase->ActionIndex = 1;
  phase->ActionClock = 7;
  phase->Firing = phase->ActionStarted = 1;
  phase->SoundPlayed = 1;
  phase->ActionCount = 1;  // lowered by the phase mid-queue
  phase->NextAction();
  EXPECT_EQ(phase->ActionCount, 0);
  EXPECT_EQ(phase->ActionIndex, 0);
  EXPECT_EQ(phase->ActionClock, 0);
  EXPECT_EQ(phase->Firing, 0);
  EXPECT_EQ(phase->ActionStarted, 0);
  EXPECT_EQ(phase->SoundPlayed, 1);
  // Entries stay: a phase reading the kind of an empty queue reads entry 0.
  EXPECT_EQ(phase->ActionQueue[0].X, 125);
}

TEST_F(BossTest, OneSoundPerAction) {
  CTestPhase* phase = MakePhase(300, 300);
  phase->SoundPlayed = 1;
  phase->CheckActionChange();
  EXPECT_EQ(phase->SoundPlayed, 1);
  phase->ActionIndex = 1;
  phase->CheckActionChange();
  EXPECT_EQ(phase->SoundPlayed, 0);
  EXPECT_EQ(phase->PrevActionIndex, 1);
}

TEST_F(BossTest, GroupDrawnAtRandomAndMissingGroupsDrawAgain) {
  // Two groups, the second never registered: its frames leave the queue empty and draw again.
  CTestPhase::Setup = [](CTestPhase* p) {
    p->GroupCount = 2;
    p->AddWait(0, 4);
  };
  CTestPhase* phase = MakePhase(300, 300);
  Step(TitleEnd);
  int empty = 0, filled = 0;
  for (int i = 0; i < 200; ++i) {
    Step();
    (phase->ActionCount == 0 ? empty : filled) += 1;
  }
  EXPECT_GT(empty, 0);
  EXPECT_GT(filled, 0);
}

}  // namespace
