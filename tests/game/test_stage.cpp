// The story flow driven by the pad in a headless game: stage starts, the pause menu and its four ways
// out, the continue prompt both ways, the clear tally between stages, the closing screens and the save.
// The tests end stage scripts and cutscenes themselves to go quickly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/boss/bossphases.h"
#include "game/core/savedata.h"
#include "game/core/system.h"
#include "game/flow/ingame_screens.h"
#include "game/flow/logo.h"
#include "game/flow/scenario.h"
#include "game/flow/select.h"
#include "game/flow/stage.h"
#include "game/flow/stage_scripts.h"
#include "game/player/ship_states.h"
#include "test_boss_fixture.h"
#include "test_brakel_fixture.h"

namespace {

constexpr size_t SceneListIndex = 6;

std::vector<PAD_SCRIPT_LINE> Script(const std::string& text) {
  std::vector<PAD_SCRIPT_LINE> lines;
  std::string error;
  EXPECT_TRUE(ParsePadScript(text, &lines, &error)) << error;
  return lines;
}

// A story game of Kay on route 0 whose CStage is made after runner frame 1, so that it starts stage 1 in
// frame 2 and the script's first step runs in frame 3.
struct StageRun {
  explicit StageRun(const std::string& pad = "", int character = 1, int route = 0)
      : Run(HeadlessGame::NoResources, Script(pad)) {
    Run.Runner.Step();
    Game->SceneList->DeleteAll();
    Game->SetCharacter(character);
    Game->SetRoute(route);
    Stage.Watch(new CStage());
  }
  CStage* GetStage() const { return Stage.Get(); }
  CScenarioControler* GetScript() const { return GetStage()->Scenario.Watch.Get(); }
  void EndTalk() {
    if (CTask* talk = GetScript()->Talk.Get()) static_cast<CMover*>(talk)->Kill();
  }
  void To(int32_t frame) { Run.Runner.RunTo(frame); }
  int32_t Frame() const { return Run.Runner.GetFrame(); }
  bool SaveWritten() const { return std::filesystem::exists(Run.Folder.GetPath() + "vurna.dat"); }
  // The class names of the scenes, in list order.
  static std::vector<std::string> Scenes() {
    std::vector<std::string> names;
    CTaskIterator it(Game->SceneList.get());
    while (it.HasNext()) {
      CTask* task = it.Next();
      if (dynamic_cast<CStage*>(task)) names.push_back("CStage");
      else if (dynamic_cast<CCircleLogo*>(task)) names.push_back("CCircleLogo");
      else if (dynamic_cast<CSelectCharacter*>(task)) names.push_back("CSelectCharacter");
      else if (dynamic_cast<CPause*>(task)) names.push_back("CPause");
      else if (dynamic_cast<CContinue*>(task)) names.push_back("CContinue");
      else if (dynamic_cast<CGameOver*>(task)) names.push_back("CGameOver");
      else if (dynamic_cast<CClear*>(task)) names.push_back("CClear");
      else names.push_back("?");
    }
    return names;
  }

  HeadlessGame Run;
  TaskWatch<CStage> Stage;
};

using Names = std::vector<std::string>;

TEST(StoryStage, StageCountsPerCharacterAndRoute) {
  struct Case {
    int Character, Route, Stages;
  };
  for (const Case& c : {Case{0, 2, 4}, Case{0, 3, 4}, Case{1, 0, 5}, Case{1, 1, 5}, Case{2, 4, 4}, Case{2, 5, 5}}) {
    EXPECT_EQ(CStage::StageCountOf(c.Character, c.Route), c.Stages) << c.Character << " " << c.Route;
  }
  StageRun run("", 2, 5);
  EXPECT_EQ(run.GetStage()->StageCount, 5);
}

// Stage 1 starts in the stage's first frame with play started from the options and the route's high score.
TEST(StoryStage, FirstFrameStartsStageOneWithTheEnteringShip) {
  StageRun run;
  CGameSystem& system = *Game->GameSystem;
  system.SaveData->Header.Lives = 4;
  system.SaveData->Header.Bombs = 1;
  system.SaveData->Header.HiScore[0] = 777777;
  system.SetScore(5000);
  system.SetLevel(3);
  // The constructor already ran: start afresh with the values above.
  Game->SceneList->DeleteAll();
  run.Stage.Watch(new CStage());
  EXPECT_EQ(system.GetScore(), 0);
  EXPECT_EQ(system.GetHiScore(), 777777);
  EXPECT_EQ(system.GetLevel(), 1);
  EXPECT_EQ(system.GetCredits(), 3);
  EXPECT_EQ(system.GetLives(), 4);
  EXPECT_EQ(system.GetBombs(), 1);
  run.To(2);
  CStage* stage = run.GetStage();
  EXPECT_EQ(stage->StageIndex, 1);
  EXPECT_EQ(stage->State, CStage::STATE_PLAYING);
  EXPECT_NE(dynamic_cast<CScenario011*>(run.GetScript()), nullptr);
  EXPECT_NE(dynamic_cast<CAppearKay*>(Game->GetShip()), nullptr);
  EXPECT_TRUE(system.IsInputLocked());
  const std::string summary = run.Run.Runner.GetSummary();
  EXPECT_NE(summary.find("\nscene CStage\nstage 1\nstagestate 2\nscript CScenario011 index 0\ncontinues 3\n"
                         "hiscore 777777\n"),
            std::string::npos)
      << summary;
}

// The tally opens when the script has ended; the next stage starts once it has gone, with the bonus paid.
TEST(StoryStage, ClearTallyThenStageTwoWithTheBonus) {
  StageRun run;
  run.To(5);
  Game->GameSystem->SetScore(1234);
  const int32_t lives = Game->GameSystem->GetLives();
  run.GetScript()->Kill();
  run.To(6);
  CStage* stage = run.GetStage();
  EXPECT_EQ(stage->State, CStage::STATE_STAGE_START);
  EXPECT_EQ(StageRun::Scenes(), (Names{"CStage", "CClear"}));
  for (CTaskList* list : {Game->ScenarioList.get(), Game->ShipList.get(), Game->EnemyList.get(),
                          Game->CutinList.get()}) {
    EXPECT_EQ(list->GetNumTask(), 0);
  }
  // The tally made in frame 6 ends in its frame 521 and is gone in the next.
  run.To(6 + CClear::Length + 1);
  EXPECT_EQ(stage->StageIndex, 1);
  run.To(6 + CClear::Length + 2);
  EXPECT_EQ(stage->StageIndex, 2);
  EXPECT_NE(dynamic_cast<CScenario012*>(run.GetScript()), nullptr);
  EXPECT_EQ(Game->GameSystem->GetScore(), 1234 + lives * 100000);
}

// Pause at frame 10; the menu takes input from frame 40 and closes 29 frames after the choice; the stage
// acts in the frame after the menu has gone.
struct PauseCase {
  int32_t Choice;
  const char* Pad;
  Names ScenesAfter;
};

TEST(StoryStage, PauseMenuChoicesNeverSave) {
  const PauseCase cases[] = {
      {CPause::CHOICE_RESUME, "10 pause\n11\n41 shot\n42\n", {"CStage"}},
      {CPause::CHOICE_RESTART, "10 pause\n11\n41 down\n42\n43 shot\n44\n", {"CStage"}},
      {CPause::CHOICE_SELECT, "10 pause\n11\n41 up\n42\n43 up\n44\n45 shot\n46\n", {"CSelectCharacter"}},
      {CPause::CHOICE_TITLE, "10 pause\n11\n41 up\n42\n43 shot\n44\n", {"CCircleLogo"}},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.Choice);
    StageRun run(c.Pad);
    run.To(10);
    EXPECT_EQ(run.GetStage()->State, CStage::STATE_PAUSED);
    EXPECT_EQ(StageRun::Scenes(), (Names{"CStage", "CPause"}));
    const int32_t closed = (c.Choice == 0 ? 41 : c.Choice == 2 ? 45 : 43) + 29 + 2;
    run.To(closed - 1);
    EXPECT_TRUE(run.Stage.IsAlive());
    run.To(closed);
    EXPECT_EQ(StageRun::Scenes(), c.ScenesAfter);
    EXPECT_FALSE(run.SaveWritten());
    if (c.Choice == CPause::CHOICE_RESUME) {
      EXPECT_EQ(run.GetStage()->State, CStage::STATE_PLAYING);
    } else {
      EXPECT_FALSE(run.Stage.IsAlive());
    }
    if (c.Choice == CPause::CHOICE_RESTART) {
      CTaskIterator it(Game->SceneList.get());
      auto* fresh = static_cast<CStage*>(it.Next());
      EXPECT_EQ(fresh->StageIndex, 1);
      EXPECT_NE(dynamic_cast<CScenario011*>(fresh->Scenario.Watch.Get()), nullptr);
    }
  }
}

// Pause held from the screen before does not open the menu; a new press does.
TEST(StoryStage, PauseHeldFromThePreviousScreenWaitsForANewPress) {
  StageRun run("1 pause\n20\n25 pause\n26\n");
  run.To(20);
  EXPECT_EQ(run.GetStage()->State, CStage::STATE_PLAYING);
  EXPECT_FALSE(Game->IsPaused());
  run.To(25);
  EXPECT_EQ(run.GetStage()->State, CStage::STATE_PAUSED);
}

// The menu opened in the frame the last life went is the only scene opened; the continue prompt follows
// once it has closed with resume.
TEST(StoryStage, PausePressedAsTheLastLifeGoes) {
  StageRun run("10 pause\n11\n41 shot\n42\n");
  run.To(9);
  Game->GameSystem->SetLives(0);
  run.To(10);
  EXPECT_EQ(run.GetStage()->State, CStage::STATE_PAUSED);
  EXPECT_EQ(StageRun::Scenes(), (Names{"CStage", "CPause"}));
  run.To(41 + 29 + 2);
  EXPECT_EQ(StageRun::Scenes(), (Names{"CStage"}));
  run.To(41 + 29 + 3);
  EXPECT_EQ(run.GetStage()->State, CStage::STATE_CONTINUE);
  EXPECT_EQ(StageRun::Scenes(), (Names{"CStage", "CContinue"}));
}

// Yes: the same stage again from its first step, score 0, the options' lives and bombs, a continue fewer.
TEST(StoryStage, ContinueAcceptedRestartsTheStage) {
  StageRun run("30 shot\n31\n");
  run.To(5);
  run.EndTalk();
  run.To(8);
  CGameSystem& system = *Game->GameSystem;
  system.SetScore(4321);
  system.SetLives(0);
  system.SetBombs(0);
  run.To(9);
  EXPECT_EQ(run.GetStage()->State, CStage::STATE_CONTINUE);
  // The prompt ends 60 frames after the answer and the stage sees it the frame after.
  run.To(30 + 61);
  EXPECT_EQ(run.GetStage()->State, CStage::STATE_CONTINUE);
  run.To(30 + 62);
  CStage* stage = run.GetStage();
  EXPECT_EQ(stage->State, CStage::STATE_PLAYING);
  EXPECT_EQ(stage->StageIndex, 1);
  ASSERT_NE(dynamic_cast<CScenario011*>(run.GetScript()), nullptr);
  EXPECT_EQ(run.GetScript()->StepIndex, 0);
  EXPECT_EQ(system.GetScore(), 0);
  EXPECT_EQ(system.GetLives(), system.SaveData->Header.Lives);
  EXPECT_EQ(system.GetBombs(), system.SaveData->Header.Bombs);
  EXPECT_EQ(system.GetCredits(), 2);
  EXPECT_NE(dynamic_cast<CAppearKay*>(Game->GetShip()), nullptr);
  EXPECT_FALSE(run.SaveWritten());
}

// No: the game-over screen stores the route's high score, the stage saves and goes back to the logo.
TEST(StoryStage, ContinueDeclinedSavesTheHighScoreAndReturnsToTheLogo) {
  StageRun run("20 right\n30 right shot\n31\n", 0, 2);
  run.To(5);
  Game->GameSystem->SetScore(98765);
  Game->GameSystem->SetLives(0);
  run.To(30 + 62);
  EXPECT_EQ(run.GetStage()->State, CStage::STATE_GAME_OVER);
  EXPECT_EQ(StageRun::Scenes(), (Names{"CStage", "CGameOver"}));
  EXPECT_FALSE(run.SaveWritten());
  run.To(30 + 62 + CGameOver::Length + 1);
  EXPECT_FALSE(run.Stage.IsAlive());
  EXPECT_EQ(StageRun::Scenes(), (Names{"CCircleLogo"}));
  ASSERT_TRUE(run.SaveWritten());
  CSaveData saved(run.Run.Folder.GetPath());
  EXPECT_EQ(saved.Header.HiScore[2], 98765);
}

// Quitting to the title during a fight: every task of the stage is gone when the logo starts, the
// phase's crash effect included.
class StoryStageFight : public testing::Test {
 protected:
  void SetUp() override {
    Saved = BossPhaseTable[65];
    BossPhaseTable[65] = {MakeBossPhase<CTestPhase>, "CTestPhase"};
  }
  void TearDown() override { BossPhaseTable[65] = Saved; }
  BOSS_PHASE_ROW Saved{};
};

TEST_F(StoryStageFight, QuittingThroughThePauseMenuLeavesNothingOfTheStage) {
  StageRun run("20 pause\n21\n51 up\n52\n53 shot\n54\n");
  run.To(5);
  run.EndTalk();
  run.To(19);
  ASSERT_EQ(run.GetScript()->StepIndex, 1);
  bool fighting = false;
  CTaskIterator enemies(Game->EnemyList.get());
  while (enemies.HasNext()) fighting = fighting || dynamic_cast<CTestPhase*>(enemies.Next());
  EXPECT_TRUE(fighting);
  new Probe<4>();  // an effect of the play
  run.To(53 + 29 + 2);
  EXPECT_EQ(StageRun::Scenes(), (Names{"CCircleLogo"}));
  for (const auto& entry : CBrakel::TaskListTable) {
    const CTaskList* list = (Game->*entry.List).get();
    if (list == Game->SceneList.get() || list == Game->SystemList.get()) continue;
    EXPECT_EQ(list->GetNumTask(), 0) << entry.Name;
  }
  EXPECT_FALSE(run.SaveWritten());
}

// The last stage ends with no free scene slot for the epilogue; a slot is freed before the next frame: the
// ending follows, then the total result and the game-over screen, the save and the logo.
TEST(StoryStage, LastStageWithoutRoomForTheEpilogueGoesOnToTheEnding) {
  StageRun run;
  run.GetStage()->StageIndex = 4;
  run.To(3);
  EXPECT_NE(dynamic_cast<CScenario015*>(run.GetScript()), nullptr);
  std::vector<TaskHandle<CMover>> fillers;
  while (CMover* probe = new Probe<SceneListIndex>()) fillers.emplace_back(probe);
  run.GetScript()->Kill();
  run.To(4);
  EXPECT_EQ(run.GetStage()->State, CStage::STATE_EPILOGUE);
  EXPECT_FALSE(run.GetStage()->Epilouge.Made);
  delete fillers.back().Get();
  run.To(5);
  EXPECT_EQ(run.GetStage()->State, CStage::STATE_ENDING);
  run.To(6);
  EXPECT_EQ(run.GetStage()->State, CStage::STATE_TOTAL_RESULT);
  run.To(7);
  EXPECT_EQ(run.GetStage()->State, CStage::STATE_GAME_OVER);
  for (TaskHandle<CMover>& filler : fillers) delete filler.Get();
  run.To(7 + CGameOver::Length + 1);
  EXPECT_EQ(StageRun::Scenes(), (Names{"CCircleLogo"}));
  EXPECT_TRUE(run.SaveWritten());
}

// A last stage with room plays the epilogue for one frame.
TEST(StoryStage, EpilogueIsEndedTheFrameAfterItStarts) {
  StageRun run("", 0, 2);
  run.GetStage()->StageIndex = 3;
  run.To(3);
  EXPECT_NE(dynamic_cast<CScenario024*>(run.GetScript()), nullptr);
  run.GetScript()->Kill();
  run.To(4);
  EXPECT_EQ(run.GetStage()->State, CStage::STATE_EPILOGUE);
  EXPECT_TRUE(run.GetStage()->Epilouge.Made);
  run.To(5);
  EXPECT_EQ(run.GetStage()->State, CStage::STATE_ENDING);
}

}  // namespace
