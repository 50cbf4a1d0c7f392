// The title, the character select, the options, the ranking and the stage select, driven by pad scripts
// in a running headless game.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/savedata.h"
#include "game/flow/config.h"
#include "game/flow/ranking.h"
#include "game/flow/select.h"
#include "game/flow/stage.h"
#include "game/flow/title.h"
#include "game/objects/background.h"
#include "game/objects/bgcontrol.h"
#include "test_brakel_fixture.h"

namespace {

template <class T>
T* FindScene() {
  CTaskIterator it(Game->SceneList.get());
  while (it.HasNext()) {
    if (auto* scene = dynamic_cast<T*>(it.Next())) return scene;
  }
  return nullptr;
}

template <class T>
int CountIn(CTaskList* list) {
  int n = 0;
  CTaskIterator it(list);
  while (it.HasNext()) n += dynamic_cast<T*>(it.Next()) != nullptr;
  return n;
}

std::vector<PAD_SCRIPT_LINE> Script(const std::string& text) {
  std::vector<PAD_SCRIPT_LINE> lines;
  std::string error;
  EXPECT_TRUE(ParsePadScript(text, &lines, &error)) << error;
  return lines;
}

// The game after its first frame with the logo taken away and one scene of the id made in its place: the
// scene's frame n is runner frame n + 1, and a menu's first Update runs in runner frame 63.
struct MenuRun {
  MenuRun(int32_t id, const std::string& script) : Run(HeadlessGame::NoResources, Script(script)) {
    Run.Runner.Step();
    Game->SceneList->DeleteAll();
    ChangeScene(id);
  }
  void To(int32_t frame) { Run.Runner.RunTo(frame); }
  HeadlessGame Run;
};

constexpr int32_t kFirstUpdate = 63;

// Lines of a script that hold `word` for one frame at each of the frames, releasing in the frame after.
std::string Taps(std::initializer_list<std::pair<int32_t, const char*>> taps) {
  std::string text;
  for (const auto& [frame, word] : taps) {
    text += std::to_string(frame) + " " + word + "\n" + std::to_string(frame + 1) + "\n";
  }
  return text;
}

TEST(SceneTitle, CursorStepsOncePerPressStopsAtTheEndsAndBothKeysCancel) {
  const int32_t f = kFirstUpdate;
  MenuRun run(SCENE_TITLE, Taps({{f, "down"}, {f + 2, "down"}, {f + 4, "up down"}, {f + 6, "down"},
                                 {f + 8, "down"}}) +
                               std::to_string(f + 10) + " up\n" + std::to_string(f + 14) + "\n");
  CTitle* title = FindScene<CTitle>();
  ASSERT_NE(title, nullptr);
  const int32_t expected[] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2};  // after frames f .. f + 13
  for (int i = 0; i < 14; ++i) {
    run.To(f + i);
    EXPECT_EQ(title->Cursor, expected[i]) << i;
  }
  EXPECT_EQ(title->Timer, 3);  // the last move was at f + 10; holding up does not reset the count
  EXPECT_FALSE(title->FadingOut);
}

// Each entry of the menu leads to its scene, and story and practice set the mode first.
TEST(SceneTitle, ConfirmLeadsToTheChosenScene) {
  struct Case {
    int Downs;
    const char* Confirm;
    int32_t Next;
    int32_t Mode;
  };
  for (const Case& c : {Case{0, "shot", SCENE_SELECT_CHARACTER, 0}, Case{1, "slow", SCENE_SELECT_CHARACTER, 1},
                        Case{2, "shot", SCENE_CONFIG, 7}}) {
    std::string text;
    int32_t frame = kFirstUpdate;
    for (int i = 0; i < c.Downs; ++i, frame += 2) text += Taps({{frame, "down"}});
    text += Taps({{frame, c.Confirm}});
    MenuRun run(SCENE_TITLE, text);
    Game->SetMode(7);
    run.To(frame);
    CTitle* title = FindScene<CTitle>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->FadingOut);
    EXPECT_EQ(title->NextScene, c.Next);
    EXPECT_EQ(Game->GetMode(), c.Mode);
    run.To(frame + 60);
    EXPECT_NE(FindScene<CTitle>(), nullptr);
    run.To(frame + 61);
    EXPECT_EQ(FindScene<CTitle>(), nullptr);
    EXPECT_EQ(c.Next == SCENE_CONFIG, FindScene<CConfig>() != nullptr);
    EXPECT_EQ(c.Next == SCENE_SELECT_CHARACTER, FindScene<CSelectCharacter>() != nullptr);
  }
}

TEST(SceneTitle, QuitEndsTheRun) {
  const int32_t f = kFirstUpdate;
  MenuRun run(SCENE_TITLE, Taps({{f, "down"}, {f + 2, "down"}, {f + 4, "down"}, {f + 6, "shot"}}));
  run.To(f + 6 + 61);
  EXPECT_TRUE(run.Run.Runner.IsQuit());
  EXPECT_NE(run.Run.Runner.GetSummary().find("quit 1"), std::string::npos);
}

// Left alone the title hands over to the ranking in its 721st Update; the ranking takes one random number,
// shows a stage background under its scores for 361 Updates and hands back to the title.
TEST(SceneTitle, IdleHandsOverToTheRankingAndBack) {
  MenuRun run(SCENE_TITLE, "");
  const int32_t fadeOut = kFirstUpdate + 720;
  run.To(fadeOut - 1);
  EXPECT_FALSE(FindScene<CTitle>()->FadingOut);
  run.To(fadeOut);
  EXPECT_TRUE(FindScene<CTitle>()->FadingOut);
  EXPECT_EQ(FindScene<CTitle>()->NextScene, SCENE_RANKING);
  const uint64_t draws = Game->Rng.DrawCount();
  run.To(fadeOut + 61);
  CDisplayRanking* ranking = FindScene<CDisplayRanking>();
  ASSERT_NE(ranking, nullptr);
  EXPECT_EQ(FindScene<CTitle>(), nullptr);
  EXPECT_EQ(Game->Rng.DrawCount(), draws + 1);
  ASSERT_NE(ranking->Background.Get(), nullptr);
  EXPECT_NE(ranking->Background.Get()->Current.Get(), nullptr);
  const int32_t rankingStart = fadeOut + 61;  // its frame 1
  run.To(rankingStart + 61 + 359);
  EXPECT_FALSE(ranking->FadingOut);
  run.To(rankingStart + 61 + 360);
  EXPECT_TRUE(ranking->FadingOut);
  run.To(rankingStart + 61 + 360 + 61);
  EXPECT_NE(FindScene<CTitle>(), nullptr);
  EXPECT_EQ(FindScene<CDisplayRanking>(), nullptr);
  run.To(rankingStart + 61 + 360 + 63);
  EXPECT_EQ(CountIn<CBGControler>(Game->BackGroundList.get()), 0);
}

TEST(SceneRanking, ShotBombOrSlowEndItAtOnceOtherKeysDoNot) {
  for (const char* word : {"shot", "bomb", "slow", "up", "down", "pause"}) {
    MenuRun run(SCENE_RANKING, std::string("1 ") + word + "\n");
    run.To(kFirstUpdate);
    const bool ends = std::string(word) == "shot" || word == std::string("bomb") || word == std::string("slow");
    EXPECT_EQ(FindScene<CDisplayRanking>()->FadingOut, ends) << word;
    EXPECT_EQ(FindScene<CDisplayRanking>()->ShowCount, 1);
  }
}

// Choices go through the summary: character, shot type (wrapping), back with bomb, story confirm.
TEST(SceneSelectCharacter, StoryChoiceIsWrittenAndTheSelectHandsOverToTheStoryFlow) {
  const int32_t f = kFirstUpdate;
  // Shot held from the title: it must be released before anything counts.
  MenuRun run(SCENE_SELECT_CHARACTER,
              "1 shot\n" + std::to_string(f + 1) + "\n" +
                  Taps({{f + 2, "right"}, {f + 4, "right"}, {f + 6, "shot"}, {f + 8, "right"}, {f + 10, "bomb"},
                        {f + 12, "left"}, {f + 14, "left"}, {f + 16, "shot"}, {f + 18, "left"}, {f + 20, "shot"}}));
  Game->SetMode(0);
  CSelectCharacter* select = FindScene<CSelectCharacter>();
  ASSERT_NE(select, nullptr);
  run.To(f);
  EXPECT_EQ(select->State, 0);
  EXPECT_EQ(select->Cursor, 1);
  run.To(f + 4);
  EXPECT_EQ(select->Cursor, 2);  // the character does not wrap
  run.To(f + 6);
  EXPECT_EQ(select->State, 1);
  EXPECT_EQ(Game->GetCharacter(), 2);
  run.To(f + 8);
  EXPECT_EQ(select->ShotCursor, 5);  // right from 0 wraps to 5
  run.To(f + 10);
  EXPECT_EQ(select->State, 0);
  EXPECT_EQ(select->ShotCursor, 5);  // bomb back keeps it
  run.To(f + 14);
  EXPECT_EQ(select->Cursor, 0);
  run.To(f + 18);
  EXPECT_EQ(select->State, 1);
  EXPECT_EQ(select->ShotCursor, 0);  // left from 5 wraps to 0
  EXPECT_EQ(CountIn<CBGLayer0000>(Game->BackGroundList.get()), 0);
  run.To(f + 20);
  EXPECT_TRUE(select->FadingOut);
  EXPECT_EQ(select->NextScene, 0);
  EXPECT_EQ(select->StartStory, 1);
  EXPECT_EQ(CountIn<CBGLayer0000>(Game->BackGroundList.get()), 1);
  const std::string summary = run.Run.Runner.GetSummary();
  EXPECT_NE(summary.find("mode 0\ncharacter 0\nroute 2\nshottype 0\n"), std::string::npos) << summary;
  // No next scene by id: the select makes the story flow as it ends.
  run.To(f + 20 + 61);
  EXPECT_EQ(Game->SceneList->GetNumTask(), 1);
  EXPECT_NE(FindScene<CStage>(), nullptr);
}

TEST(SceneSelectCharacter, PracticeLeadsToThePatternSelectAndBombToTheTitle) {
  const int32_t f = kFirstUpdate;
  {
    MenuRun run(SCENE_SELECT_CHARACTER, Taps({{f + 2, "slow"}, {f + 4, "left"}, {f + 6, "shot"}}));
    Game->SetMode(1);
    CSelectCharacter* select = FindScene<CSelectCharacter>();
    run.To(f + 6);
    EXPECT_TRUE(select->FadingOut);
    EXPECT_EQ(select->NextScene, SCENE_SELECT_PATTERN);
    EXPECT_EQ(Game->GameSystem->GetShotType(), 1);
    EXPECT_EQ(Game->GetCharacter(), 1);
    EXPECT_EQ(CountIn<CBGLayer0000>(Game->BackGroundList.get()), 0);
  }
  {
    MenuRun run(SCENE_SELECT_CHARACTER, Taps({{f, "bomb"}, {f + 2, "bomb"}}));
    run.To(f + 2 + 60);
    EXPECT_EQ(FindScene<CTitle>(), nullptr);  // the first Update waits for keys to be up
    run.To(f + 2 + 61);
    EXPECT_NE(FindScene<CTitle>(), nullptr);
  }
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Defaults restored, every option to its bounds, five buttons in a new order, then leave: the file holds
// the new bytes and the new map drives the next screen.
TEST(SceneConfig, EditsAssignsAndSavesOnLeaving) {
  const int32_t f = kFirstUpdate;
  std::string text;
  int32_t frame = f + 2;  // the first Update reads nothing
  auto tap = [&](const char* word) {
    text += Taps({{frame, word}});
    frame += 2;
  };
  for (int i = 0; i < 2; ++i) tap("up");  // wraps to line 6
  tap("shot");                             // defaults
  const int32_t afterDefaults = frame - 2;
  for (int i = 0; i < 5; ++i) tap("down");  // line 6 -> 7 -> 0 -> 1 -> 2 -> 3
  for (int i = 0; i < 25; ++i) tap("left");  // music to 0 %
  tap("down");
  for (int i = 0; i < 2; ++i) tap("right");  // sound stays 100 %
  tap("up");
  tap("up");
  for (int i = 0; i < 6; ++i) tap("right");  // bombs 5
  tap("up");
  for (int i = 0; i < 6; ++i) tap("left");  // lives 1
  for (int i = 0; i < 4; ++i) tap("down");  // line 5
  tap("shot");                              // assignment starts
  const int32_t assignStart = frame - 2;
  // Device buttons: Z 0, X 1, C 2, V 3, B 4. The new order is pause, special, slow, slow again, bomb, shot.
  for (const char* word : {"pause", "special", "slow", "slow", "bomb", "shot"}) tap(word);
  const int32_t assigned = frame - 2;
  tap("down");
  tap("down");  // line 7
  tap("special");  // V is now the bomb, and bomb leaves
  const int32_t left = frame - 2;
  frame = left + 61 + 61 + 2;  // the title's second Update: its first waits for no key
  tap("shot");                 // Z is now the pause button
  const int32_t zOnTitle = frame - 2;
  tap("pause");  // B is now the shot button
  MenuRun run(SCENE_CONFIG, text);
  CSaveData& save = *Game->GameSystem->SaveData;
  save.Header.Lives = 4;
  save.Header.ButtonMap[3] = 7;
  save.Header.HiScore[0] = 123456;
  CConfig* config = FindScene<CConfig>();
  run.To(afterDefaults);
  EXPECT_EQ(config->Cursor, 6);
  EXPECT_EQ(save.Header.Lives, 3);
  EXPECT_EQ(save.Header.ButtonMap[3], 3);
  EXPECT_EQ(save.Header.HiScore[0], 123456);
  run.To(assignStart);
  EXPECT_EQ(config->AssignIndex, 0);
  EXPECT_EQ(save.Header.MusicVolume, 0);
  EXPECT_EQ(save.Header.SoundVolume, 20);
  EXPECT_EQ(save.Header.Bombs, 5);
  EXPECT_EQ(save.Header.Lives, 1);
  run.To(assignStart + 8);
  EXPECT_EQ(config->AssignIndex, 3);  // the second slow filled nothing
  run.To(assigned);
  EXPECT_EQ(config->AssignIndex, CConfig::None);
  const uint8_t expectedMap[5] = {4, 3, 2, 1, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(save.Header.ButtonMap[k], expectedMap[k]) << k;
  run.To(left);
  EXPECT_EQ(config->Cursor, 7);
  EXPECT_TRUE(config->FadingOut);
  const std::vector<uint8_t> bytes = ReadFile(save.GetPath());
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(bytes[1], 1);   // lives
  EXPECT_EQ(bytes[2], 5);   // bombs
  EXPECT_EQ(bytes[3], 0);   // music
  EXPECT_EQ(bytes[4], 20);  // sound
  for (int k = 0; k < 5; ++k) EXPECT_EQ(bytes[5 + k], expectedMap[k]) << k;
  run.To(zOnTitle);
  CTitle* title = FindScene<CTitle>();
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->FadingOut);
  run.To(zOnTitle + 2);
  EXPECT_TRUE(title->FadingOut);
}

// The stage select reads nothing for 59 frames, clamps its cursor, and ends 60 frames after a decision.
TEST(SceneSelectStage, WaitsClampsCancelsAndEnds) {
  HeadlessGame game(HeadlessGame::NoResources, Script("1 down\n60 down\n61\n62 down\n63\n64 down\n65\n66 down\n67\n"
                                                      "68 down\n69\n70 up\n71\n72 bomb\n73\n"));
  game.Runner.Step();
  Game->SceneList->DeleteAll();
  auto* select = new CSelectStage();
  // The scene's frame n is runner frame n + 1.
  game.Runner.RunTo(60);
  EXPECT_EQ(select->Cursor, 0);
  game.Runner.RunTo(69);
  EXPECT_EQ(select->Cursor, 4);
  game.Runner.RunTo(70);
  EXPECT_EQ(select->Cursor, 3);
  game.Runner.RunTo(72);
  EXPECT_EQ(select->Cursor, CSelectStage::Cancelled);
  EXPECT_EQ(select->Count, 1);
  game.Runner.RunTo(72 + 59);
  EXPECT_EQ(Game->SceneList->GetNumTask(), 1);
  game.Runner.RunTo(72 + 60);
  EXPECT_EQ(Game->SceneList->GetNumTask(), 0);
}

}  // namespace
