// One boss phase or fight run alone through the headless core, as the runner's --phase and --fight do.
#include <gtest/gtest.h>

#include <string>

#include "game/boss/bosscontroler.h"
#include "game/boss/bossphases.h"
#include "test_boss_fixture.h"
#include "test_draw_recorder.h"

namespace {

class BossRunTest : public testing::Test {
 protected:
  void SetUp() override {
    Saved = BossPhaseTable[TestPhaseId];
    BossPhaseTable[TestPhaseId] = {MakeBossPhase<CTestPhase>, "CTestPhase"};
    CTestPhase::Setup = [](CTestPhase* p) {
      p->AddWait(0, 30);
      p->AddMove(0, 300, 150, 60);
    };
  }
  void TearDown() override {
    BossPhaseTable[TestPhaseId] = Saved;
    CTestPhase::Setup = nullptr;
  }
  BOSS_PHASE_ROW Saved{};
};

TEST_F(BossRunTest, PhaseRunsAloneAndIsKilledOnRequest) {
  HeadlessGame game;
  CHeadlessRunner& runner = game.Runner;
  BOSS_RUN run;
  run.PhaseId = TestPhaseId;
  run.Level = 3;
  run.Ship = 2;
  run.Invincible = true;
  run.KillFrames = 400;
  ASSERT_TRUE(runner.StartBossRun(run));
  runner.RunTo(2);
  std::string summary = runner.GetSummary();
  EXPECT_NE(summary.find("level 3\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("organiser CBossPractice at 500 250\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("phase CTestPhase id 16 at 500 250 life 1000/1000 queue 0/2 kind 0 clock"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("ship CNormalArc"), std::string::npos) << summary;
  EXPECT_EQ(Game->Invincible, 1);
  EXPECT_TRUE(Game->GameSystem->IsBossAlive());
  // Made in frame 2, emptied after frame 402, ended in 403 and settled by the runner in 404.
  runner.RunTo(403);
  EXPECT_TRUE(Game->GameSystem->IsBossAlive());
  runner.RunTo(404);
  EXPECT_FALSE(Game->GameSystem->IsBossAlive());
  summary = runner.GetSummary();
  EXPECT_EQ(summary.find("phase "), std::string::npos) << summary;
}

TEST_F(BossRunTest, FightsByNameAndBadRequests) {
  HeadlessGame game;
  CHeadlessRunner& runner = game.Runner;
  BOSS_RUN bad;
  bad.Fight = "CBossControlerXX1a";
  EXPECT_FALSE(runner.StartBossRun(bad));
  bad = {};
  bad.PhaseId = 256;
  EXPECT_FALSE(runner.StartBossRun(bad));
  bad.PhaseId = 1;
  bad.Level = 5;
  EXPECT_FALSE(runner.StartBossRun(bad));
  // Ids the factory makes nothing for, while this test runs: each is passed over, one a frame, until the
  // last normal one ends the fight at level 0.
  struct RowsBack {
    std::array<BOSS_PHASE_ROW, NumBossPhaseIds> Saved = BossPhaseTable;
    ~RowsBack() { BossPhaseTable = Saved; }
  } rowsBack;
  for (const int32_t id : {98, 97, 108}) BossPhaseTable[id] = {};
  BOSS_RUN run;
  run.Fight = "CBossControlerCN1a";
  ASSERT_TRUE(runner.StartBossRun(run));
  runner.RunTo(1);
  EXPECT_NE(runner.GetSummary().find("organiser CBossControlerCN1a at 500 250"), std::string::npos);
  runner.RunTo(3);
  EXPECT_NE(runner.GetSummary().find("organiser"), std::string::npos);
  runner.RunTo(4);
  EXPECT_EQ(runner.GetSummary().find("organiser"), std::string::npos);
}

}  // namespace

namespace {

// The plate of each phase, drawn by the fight controller from the stand-in of its sheet.
TEST_F(BossRunTest, PlatesSlideInFromTheirColumns) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  TestFolder folder;
  ASSERT_TRUE(folder.Link("files/DAT/TX_9108"));
  CHeadlessRunner runner(folder.Path);
  runner.RunTo(1);
  BossPhaseTable[TestPhaseId + 1] = {MakeBossPhase<CTestPhase>, "CTestPhase"};
  Game->SceneList->DeleteAll();
  Game->GameSystem->SetLevel(2);
  class CPlateFight : public CBossControler {
   public:
    CPlateFight() : CBossControler(500, 250) {
      Push(TestPhaseId);
      MarkExtra();
      Push(TestPhaseId + 1);
    }
  };
  new CPlateFight();
  const auto plate = [&runner] {
    DrawRecorder recorder;
    runner.Step();
    for (const RECORDED_DRAW& d : recorder.Draws) {
      if (d.SrcW == 256 && d.SrcH == 32) return d;
    }
    ADD_FAILURE() << "no plate";
    return RECORDED_DRAW{};
  };
  RECORDED_DRAW d = plate();  // first frame of the phase: 1/30 of the way
  EXPECT_NEAR(d.X, 18, 0.01);
  EXPECT_NEAR(d.Y, 60, 0.01);
  EXPECT_EQ(d.Colour >> 24, 8u);
  EXPECT_EQ(d.SrcX, 0);
  runner.RunTo(runner.GetFrame() + 30);
  d = plate();
  EXPECT_NEAR(d.X, 540, 0.01);
  EXPECT_EQ(d.Colour >> 24, 255u);
  EXPECT_EQ(d.SrcX, 0);
  EXPECT_EQ(d.SrcY, 0);
  // The first extra phase: row 0 of column 1.
  runner.RunTo(runner.GetFrame() + 240);
  CTaskIterator it(Game->EnemyList.get());
  while (it.HasNext()) {
    if (auto* phase = dynamic_cast<CTestPhase*>(static_cast<CMover*>(it.Next()))) phase->HitPoints = 0;
  }
  runner.RunTo(runner.GetFrame() + 2);  // ended, then settled
  d = plate();
  EXPECT_NEAR(d.X, 18, 0.01);
  EXPECT_EQ(d.SrcX, 256);
  EXPECT_EQ(d.SrcY, 0);
  BossPhaseTable[TestPhaseId + 1] = {};
}

}  // namespace
