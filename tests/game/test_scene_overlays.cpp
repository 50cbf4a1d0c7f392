// The pause menu, the continue prompt, the game-over screen and the clear tally, made in a running headless
// game and driven by the pad; their owners read the choice and the answer through a CTaskWatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/savedata.h"
#include "game/flow/ingame_screens.h"
#include "game/objects/effects_particles.h"
#include "test_brakel_fixture.h"

namespace {

std::vector<PAD_SCRIPT_LINE> Script(const std::string& text) {
  std::vector<PAD_SCRIPT_LINE> lines;
  std::string error;
  EXPECT_TRUE(ParsePadScript(text, &lines, &error)) << error;
  return lines;
}

// The game after its first frame, the logo gone: an overlay made now has its frame n in runner frame n + 1.
struct OverlayRun {
  explicit OverlayRun(const std::string& script) : Run(HeadlessGame::NoResources, Script(script)) {
    Run.Runner.Step();
    Game->SceneList->DeleteAll();
  }
  void To(int32_t frame) { Run.Runner.RunTo(frame); }
  HeadlessGame Run;
};

// Shot held from before frame 31 does not close; up wraps to the title; pause closes with the choice, and
// the game stays paused through 29 closing frames.
TEST(ScenePause, DeafFramesWrapAndCloseByPauseLeaveTheChoice) {
  OverlayRun run("2 shot\n35\n36 up\n37\n38 pause\n39\n");
  CTaskWatch watch(new CPause(0));
  run.To(2);
  EXPECT_TRUE(Game->IsPaused());
  run.To(35);
  EXPECT_EQ(static_cast<CPause*>(watch.Get())->CloseCount, 0);
  run.To(36);
  EXPECT_EQ(static_cast<CPause*>(watch.Get())->Choice, CPause::CHOICE_TITLE);
  run.To(38);
  EXPECT_EQ(static_cast<CPause*>(watch.Get())->CloseCount, 2);
  run.To(66);
  EXPECT_TRUE(Game->IsPaused());
  run.To(67);
  EXPECT_FALSE(Game->IsPaused());
  EXPECT_TRUE(watch.IsAlive());
  run.To(68);
  EXPECT_FALSE(watch.IsAlive());
  EXPECT_EQ(watch.GetResult().Value, CPause::CHOICE_TITLE);
}

TEST(ScenePause, ResumeOnlyIgnoresTheCursorAndShotCloses) {
  OverlayRun run("40 down\n41\n42 shot\n43\n");
  CTaskWatch watch(new CPause(1));
  run.To(42 + 29 + 1);
  EXPECT_FALSE(watch.IsAlive());
  EXPECT_EQ(watch.GetResult().Value, CPause::CHOICE_RESUME);
  EXPECT_FALSE(Game->IsPaused());
}

TEST(SceneContinue, YesSpendsAContinueWithThirtySparksAndEndsSixtyFramesLater) {
  OverlayRun run("5 right\n6\n7 left\n8 shot\n9\n");
  CTaskWatch watch(new CContinue());
  EXPECT_TRUE(Game->IsFrozen());
  run.To(5);
  EXPECT_EQ(static_cast<CContinue*>(watch.Get())->Selection, 1);
  run.To(6);
  EXPECT_EQ(static_cast<CContinue*>(watch.Get())->Selection, 1);  // held, not toggled
  const uint64_t draws = Game->Rng.DrawCount();
  run.To(8);
  EXPECT_EQ(Game->Rng.DrawCount(), draws + 90);
  int sparks = 0;
  CTaskIterator it(Game->EffectList.get());
  while (it.HasNext()) {
    if (auto* spark = dynamic_cast<CSplite01*>(it.Next())) {
      ++sparks;
      EXPECT_NEAR(spark->X, 176, 4);  // three continues: 3 x 40 + 56, moved by one step at most
    }
  }
  EXPECT_EQ(sparks, 30);
  EXPECT_EQ(Game->GameSystem->GetCredits(), 2);
  run.To(8 + 60);
  EXPECT_TRUE(watch.IsAlive());
  run.To(8 + 62);
  EXPECT_FALSE(watch.IsAlive());
  EXPECT_EQ(watch.GetResult().Value, 1);
  EXPECT_FALSE(Game->IsFrozen());
}

TEST(SceneContinue, WithoutContinuesItEndsAtOnceWithNo) {
  OverlayRun run("2 shot\n");
  for (int i = 0; i < 3; ++i) Game->GameSystem->UseCredit();
  CTaskWatch watch(new CContinue());
  run.To(3);
  EXPECT_FALSE(watch.IsAlive());
  EXPECT_EQ(watch.GetResult().Value, 0);
  EXPECT_EQ(Game->GameSystem->GetCredits(), 0);
  EXPECT_FALSE(Game->IsFrozen());
}

TEST(SceneGameOver, StoresTheRouteHighScoreAndLastsThreeHundredFrames) {
  OverlayRun run("");
  Game->SetRoute(2);
  Game->GameSystem->SetScore(4321000);
  CTaskWatch watch(new CGameOver());
  EXPECT_EQ(Game->GameSystem->SaveData->Header.HiScore[2], 4321000);
  run.To(301);
  EXPECT_TRUE(watch.IsAlive());
  run.To(302);
  EXPECT_FALSE(watch.IsAlive());
}

TEST(SceneClear, RankMarksFollowTheTotal) {
  const std::pair<int32_t, int> table[] = {{0, 1},         {9999, 1},      {10000, 3},     {1584567, 3},
                                           {4999999, 3},   {5000000, 5},   {9999999, 5},   {10000000, 7},
                                           {14999999, 7},  {15000000, 9},  {24999999, 9},  {25000000, 11},
                                           {34999999, 11}, {35000000, 13}, {2147483647, 13}};
  for (const auto& [total, cell] : table) EXPECT_EQ(CClear::RankCell(total), cell) << total;
}

// A game with 2 lives, a rate of 150 and a score of 1,234,567 totals 1,584,567; the lines come up every 20
// frames, the play is frozen throughout, and the score is paid when the tally ends in its 521st frame.
TEST(SceneClear, TallyScheduleAndScorePaidAtTheEnd) {
  OverlayRun run("");
  Game->GameSystem->SetScore(1234567);
  Game->GameSystem->SetLives(2);
  Game->GameSystem->AddRate(150 - Game->GameSystem->GetRate());
  CTaskWatch watch(new CClear());
  auto* clear = static_cast<CClear*>(watch.Get());
  EXPECT_EQ(clear->Total, 1584567);
  EXPECT_TRUE(Game->IsFrozen());
  for (int k = 0; k < 10; ++k) {
    run.To(1 + 100 + 20 * k);
    EXPECT_EQ(clear->Shown[k], 0) << k;
    run.To(1 + 101 + 20 * k);
    EXPECT_EQ(clear->Shown[k], 1) << k;
  }
  run.To(1 + 521);
  EXPECT_TRUE(watch.IsAlive());
  EXPECT_EQ(Game->GameSystem->GetScore(), 1234567);
  run.To(1 + 522);
  EXPECT_FALSE(watch.IsAlive());
  EXPECT_EQ(Game->GameSystem->GetScore(), 1584567);
  EXPECT_FALSE(Game->IsFrozen());
}

// A total past 32 bits is held at the largest int for the tally and at 2,000,000,000 for the score.
TEST(SceneClear, AHugeTotalIsCappedNotWrapped) {
  OverlayRun run("");
  Game->GameSystem->SetScore(2000000000);
  Game->GameSystem->SetLives(5);
  Game->GameSystem->AddRate(3000000);
  auto* clear = new CClear();
  EXPECT_EQ(clear->Total, 2147483647);
  EXPECT_EQ(CClear::RankCell(clear->Total), 13);
  Game->SceneList->DeleteAll();
  EXPECT_EQ(Game->GameSystem->GetScore(), 2000000000);
}

}  // namespace
