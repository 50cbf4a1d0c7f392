// Char's phases through the headless runner with the stand-in pictures: each of ids 64 to 68 alone at
// level 2 as practice mode plays it, and the first-stage fight on Kay's route from start to end at levels 1
// and 2. Screenshots and summaries go to the test temp dir as char_*.png and char_*.txt. Also the two
// phases that time out, run through their 5000 frames without pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/boss/boss_char.h"
#include "game/boss/bosscontroler.h"
#include "game/core/item.h"
#include "game/core/system.h"
#include "test_boss_run_fixture.h"
#include "test_brakel_fixture.h"

namespace {

constexpr int TitleEnd = 240;
// The data-map slot Char's picture volley reads.
constexpr int PictureSlot = 5;

int CountIn(CTaskList* list) { return list->GetNumTask(); }

void Keep(CHeadlessRunner& runner, const std::string& name) { KeepFrame(runner, "char_" + name); }

TEST(LongCharRunTest, EachPhaseAloneMidPattern) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  struct Case {
    int32_t Id;
    const char* Class;
    int Frame;   // after the phase was made: past its first volley
    int Bullets;  // at least this many in the bullet list
    // The game keeps no picture in the slot the phase throws: the run lends it the first data map, so
    // that the volley shows.
    bool LendPicture = false;
  };
  const std::vector<Case> cases = {
      {64, "CBoss201", TitleEnd + 60, 50},
      {65, "CBoss202", TitleEnd + 130, 110},
      {66, "CBoss203", TitleEnd + 200, 60},
      {67, "CBoss204", TitleEnd + 200, 9},
      {68, "CBoss205", TitleEnd + 180, 140, true},
  };
  HeadlessGame game(HeadlessGame::StandIns);
  CHeadlessRunner& runner = game.Runner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Class);
    const int32_t start = StartNextPhaseAtLevelTwo(runner, c.Id);
    ASSERT_GE(start, 0);
    CBitmapData* const lent = Game->Data[size_t(PictureSlot)].Map;
    if (c.LendPicture) Game->Data[size_t(PictureSlot)].Map = Game->Data[0].Map;
    runner.RunTo(start + c.Frame);  // the phase is made in the run's first frame
    Game->Data[size_t(PictureSlot)].Map = lent;
    Keep(runner, c.Class);
    const std::string summary = runner.GetSummary();
    EXPECT_NE(summary.find(std::string("phase ") + c.Class + " id " + std::to_string(c.Id)), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("life 1000/1000"), std::string::npos) << summary;
    EXPECT_NE(summary.find("title " + std::to_string(c.Frame) + "\n"), std::string::npos) << summary;
    EXPECT_GE(CountIn(Game->BulletList.get()), c.Bullets) << summary;
    // Char stands where her phase is and shows a pose of her sheet.
    const CBossChar* phase = FindEnemy<CBossChar>();
    ASSERT_NE(phase, nullptr);
    EXPECT_EQ(Game->CharacterPosition[2].X, phase->X);
  }
}

// The whole fight, each phase beaten 380 frames after it was made (the spread's first volley is out), with the ship invincible and at the
// bottom edge, out of the way of the item that raises the level.
class LongCharFightTest : public testing::Test {
 protected:
  static constexpr int KillFrames = 380;

  struct FIGHT {
    std::vector<int32_t> Ids;  // in the order played
    int32_t EndFrame = 0;      // the frame the controller went in
  };

  static FIGHT Play(int level, const std::string& tag) {
    HeadlessGame game(HeadlessGame::StandIns, BottomEdgePad());
    CHeadlessRunner& runner = game.Runner;
    EXPECT_TRUE(StartFight(runner, "CBossControlerKN1a", level, KillFrames));
    FIGHT fight;
    bool extraPlate = false;
    bool plate = false;
    bool settle = false;
    while (runner.GetFrame() < 5000) {
      runner.Step();
      const CBossControler* controler = FindEnemy<CBossControler>();
      if (!controler) {
        fight.EndFrame = runner.GetFrame();
        break;
      }
      const CBoss* phase = FindEnemy<CBoss>();
      if (phase && controler->PhaseFrames == 1) fight.Ids.push_back(phase->PhaseId);
      // The second phase's plate on its way in.
      if (!plate && controler->PhaseIndex == 1 && controler->PhaseFrames == 15) {
        plate = true;
        Keep(runner, tag + "_plate");
      }
      // The extra phase's plate, from the second column.
      if (controler->PhaseIndex == controler->ExtraMark && controler->PhaseFrames == 15) {
        extraPlate = true;
        Keep(runner, tag + "_extra_plate");
      }
      // The first settle: every bullet of the phase became an item.
      if (!settle && controler->PhaseIndex == 1 && controler->PhaseFrames == 0) {
        settle = true;
        EXPECT_GT(CountIn(Game->ItemList.get()), 50);
        Keep(runner, tag + "_settle");
      }
      if (phase && controler->PhaseFrames == TitleEnd + 100) {
        Keep(runner, tag + "_" + std::to_string(phase->PhaseId));
      }
    }
    EXPECT_TRUE(plate);
    EXPECT_TRUE(settle);
    EXPECT_EQ(extraPlate, level >= 2);
    EXPECT_EQ(Game->GameSystem->GetLevel(), level);
    const CSaveData& save = *Game->GameSystem->SaveData;
    for (const int32_t id : {65, 66, 67}) {
      EXPECT_EQ(save.GetState(id), level + 2) << id;
      EXPECT_EQ(save.GetCaptureCount(id), 1) << id;
      EXPECT_EQ(save.GetChallengeCount(id), 1) << id;
    }
    EXPECT_EQ(save.GetChallengeCount(64), level >= 2 ? 1 : 0);
    EXPECT_EQ(save.GetCaptureCount(64), level >= 2 ? 1 : 0);
    EXPECT_EQ(save.GetChallengeCount(68), 0);
    EXPECT_EQ(FindEnemy<CBoss>(), nullptr);
    return fight;
  }
};

TEST_F(LongCharFightTest, KayFirstStageAtLevelOne) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  const FIGHT fight = Play(1, "kn1a_level1");
  EXPECT_EQ(fight.Ids, (std::vector<int32_t>{65, 66, 67}));
  // Made in frame 2, beaten 380 frames later, ended, settled, and the next made a frame after: 383 a phase.
  EXPECT_EQ(fight.EndFrame, 2 + 3 * 383 - 1);
}

TEST_F(LongCharFightTest, KayFirstStageAtLevelTwoWithTheExtraPhase) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
  const FIGHT fight = Play(2, "kn1a_level2");
  EXPECT_EQ(fight.Ids, (std::vector<int32_t>{65, 66, 67, 64}));
  EXPECT_EQ(fight.EndFrame, 2 + 4 * 383 - 1);
}

// Time runs out after 5000 frames: the phase ends as if beaten, clean, and nothing is left of the bonus.
TEST(LongCharTimeOutTest, FiveThousandFramesEndTheRainAndTheSpread) {
  for (const int32_t id : {64, 65}) {
    SCOPED_TRACE(id);
    HeadlessGame game;
    CHeadlessRunner& runner = game.Runner;
    BOSS_RUN run;
    run.PhaseId = id;
    run.Invincible = true;
    ASSERT_TRUE(runner.StartBossRun(run));
    // Made in frame 2 with 5000 frames; the timer is out after frame 5001, and the phase ends in 5002.
    runner.RunTo(5001);
    TaskHandle<CBoss> phase(FindEnemy<CBoss>());
    ASSERT_TRUE(phase.IsAlive());
    EXPECT_EQ(phase.Get()->HitPoints, 1000);
    EXPECT_TRUE(Game->GameSystem->IsBossAlive());
    runner.RunTo(5002);  // the rain goes in this frame, the spread in the next
    EXPECT_EQ(phase.IsAlive(), id == 65);
    EXPECT_EQ(Game->GameSystem->GetBonus(), 0);
    EXPECT_EQ(Game->GameSystem->GetPhaseResult(), 0);
    runner.RunTo(5003);  // settled by the practice runner
    EXPECT_FALSE(Game->GameSystem->IsBossAlive());
    EXPECT_FALSE(phase.IsAlive());
  }
}

}  // namespace
