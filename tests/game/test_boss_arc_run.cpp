// Arc's attack phases through the headless runner with the stand-in pictures: each of ids 32 to 44 and 55
// alone at level 2 as practice mode plays it, and the third-stage fight on Char's route from start to end.
// Screenshots and summaries go to the test temp dir as arc_*.png and arc_*.txt. Also the two forms of
// phase running out of time after their 5000 frames.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/boss/boss_arc.h"
#include "game/boss/bosscontroler.h"
#include "game/core/item.h"
#include "game/core/system.h"
#include "test_boss_run_fixture.h"
#include "test_brakel_fixture.h"

namespace {

constexpr int TitleEnd = 240;

void Keep(CHeadlessRunner& runner, const std::string& name) { KeepFrame(runner, "arc_" + name); }

TEST(LongArcRunTest, EachPhaseAloneMidPattern) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  struct Case {
    int32_t Id;
    const char* Class;
    int Frame;    // after the phase was made: mid-pattern, past the title
    int Bullets;  // at least this many in the bullet list
    bool Pose;    // in the firing action of a weapon pose
  };
  const std::vector<Case> cases = {
      {32, "CBoss101", TitleEnd + 150, 50, false}, {33, "CBoss102", TitleEnd + 200, 50, false},
      {34, "CBoss103", TitleEnd + 200, 50, false}, {35, "CBoss104", TitleEnd + 175, 3, true},
      {36, "CBoss105", TitleEnd + 200, 50, false}, {37, "CBoss106", TitleEnd + 220, 50, true},
      {38, "CBoss107", TitleEnd + 150, 50, false}, {39, "CBoss108", TitleEnd + 200, 50, false},
      {40, "CBoss109", TitleEnd + 230, 10, true},  {41, "CBoss110", TitleEnd + 250, 100, true},
      {42, "CBoss111", TitleEnd + 150, 50, false}, {43, "CBoss112", TitleEnd + 120, 50, false},
      {44, "CBoss113", TitleEnd + 190, 50, true},  {55, "CBoss114", TitleEnd + 145, 10, false},
  };
  HeadlessGame game(HeadlessGame::StandIns);
  CHeadlessRunner& runner = game.Runner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Class);
    const int32_t start = StartNextPhaseAtLevelTwo(runner, c.Id);
    ASSERT_GE(start, 0);
    runner.RunTo(start + c.Frame);
    Keep(runner, c.Class);
    const std::string summary = runner.GetSummary();
    EXPECT_NE(summary.find(std::string("phase ") + c.Class + " id " + std::to_string(c.Id)), std::string::npos)
        << summary;
    EXPECT_GE(Game->BulletList->GetNumTask(), c.Bullets) << summary;
    const CBossArc* phase = FindEnemy<CBossArc>();
    ASSERT_NE(phase, nullptr);
    const uint8_t kind = phase->CurrentKind();
    EXPECT_EQ(kind == CBossArc::ActWeaponA2 || kind == CBossArc::ActWeaponB2, c.Pose) << int(kind);
    if (c.Id == 55) {
      EXPECT_GT(Game->EnemyList->GetNumTask(), 5);
    }
  }
}

// Char's third stage: seven of Arc's phases at level 2, each beaten 400 frames after it was made, the ship
// invincible at the bottom edge. The homing phase ends on the ship's line and the item that raises the level
// flies left from where a phase ended, so those items are taken away as they appear.
TEST(LongArcFightTest, CharThirdStageAtLevelTwo) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  constexpr int Level = 2;
  HeadlessGame game(HeadlessGame::StandIns, BottomEdgePad());
  CHeadlessRunner& runner = game.Runner;
  ASSERT_TRUE(StartFight(runner, "CBossControlerCN3a", Level));
  std::vector<int32_t> ids;
  int32_t endFrame = 0;
  while (runner.GetFrame() < 3000) {
    runner.Step();
    RemoveLevelItems();
    const CBossControler* controler = FindEnemy<CBossControler>();
    if (!controler) {
      endFrame = runner.GetFrame();
      break;
    }
    const CBoss* phase = FindEnemy<CBoss>();
    if (phase && controler->PhaseFrames == 1) ids.push_back(phase->PhaseId);
    if (phase && controler->PhaseFrames == TitleEnd + 100) Keep(runner, "cn3a_" + std::to_string(phase->PhaseId));
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{34, 35, 36, 39, 32, 40, 42}));
  EXPECT_GT(endFrame, 0);
  runner.RunTo(3000);
  const std::string summary = runner.GetSummary();
  EXPECT_EQ(summary.find("phase "), std::string::npos) << summary;
  EXPECT_EQ(summary.find("organiser "), std::string::npos) << summary;
  EXPECT_EQ(Game->GameSystem->GetLevel(), Level);
  const CSaveData& save = *Game->GameSystem->SaveData;
  for (const int32_t id : {34, 35, 36, 39, 32, 40, 42}) {
    EXPECT_EQ(save.GetState(id), Level + 2) << id;
    EXPECT_EQ(save.GetCaptureCount(id), 1) << id;
    EXPECT_EQ(save.GetChallengeCount(id), 1) << id;
  }
}

// Time runs out after 5000 frames: the phase ends with nothing left of the bonus, the turret phase in that
// frame and the ring emitters in the next.
TEST(LongArcTimeOutTest, FiveThousandFramesEndTheEmittersAndTheTurrets) {
  for (const int32_t id : {32, 55}) {
    SCOPED_TRACE(id);
    HeadlessGame game;
    CHeadlessRunner& runner = game.Runner;
    BOSS_RUN run;
    run.PhaseId = id;
    run.Invincible = true;
    ASSERT_TRUE(runner.StartBossRun(run));
    runner.RunTo(5001);
    TaskHandle<CBoss> phase(FindEnemy<CBoss>());
    ASSERT_TRUE(phase.IsAlive());
    EXPECT_EQ(phase.Get()->HitPoints, phase.Get()->MaxLife);
    runner.RunTo(5002);
    EXPECT_EQ(phase.IsAlive(), id == 32);
    EXPECT_EQ(Game->GameSystem->GetBonus(), 0);
    EXPECT_EQ(Game->GameSystem->GetPhaseResult(), 0);
    runner.RunTo(5004);
    EXPECT_FALSE(Game->GameSystem->IsBossAlive());
    EXPECT_FALSE(phase.IsAlive());
  }
}

}  // namespace
