// What the long boss runs share: one game that plays phase after phase, the enemy of a class on screen, and
// the frame and summary kept for a look.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/boss/bosscontroler.h"
#include "game/core/brakel.h"
#include "game/core/item.h"
#include "game/core/system.h"
#include "game/core/mover.h"
#include "test_brakel_fixture.h"
#include "tools/headless/headless.h"

// The first enemy of exactly or derived from T, or null.
template <class T>
T* FindEnemy() {
  CTaskIterator it(Game->EnemyList.get());
  while (it.HasNext()) {
    if (T* t = dynamic_cast<T*>(static_cast<CMover*>(it.Next()))) return t;
  }
  return nullptr;
}

// Everything of the case before goes but the play state, which the next run starts afresh.
inline void ClearAllButThePlayState() {
  for (const auto& entry : CBrakel::TaskListTable) {
    CTaskIterator it((Game->*entry.List).get());
    while (it.HasNext()) {
      if (it.Next() != static_cast<CTask*>(Game->GameSystem)) it.Remove();
    }
  }
}

// Starts phase `id` alone at level 2, the ship invincible, after one more frame of the case before and with
// everything of that case gone but the play state, which the run starts afresh. Gives the frame the run
// starts after, or -1 when it could not start.
inline int32_t StartNextPhaseAtLevelTwo(CHeadlessRunner& runner, int32_t id) {
  runner.RunTo(runner.GetFrame() + 1);
  ClearAllButThePlayState();
  const int32_t start = runner.GetFrame();
  BOSS_RUN run;
  run.PhaseId = id;
  run.Level = 2;
  run.Invincible = true;
  return runner.StartBossRun(run) ? start : -1;
}

// The frame on the back buffer and the summary of that frame, kept under `name` in the test's folder.
inline void KeepFrame(CHeadlessRunner& runner, const std::string& name) {
  EXPECT_TRUE(runner.SaveScreenshot(testing::TempDir() + name + ".png")) << name;
  std::ofstream(testing::TempDir() + name + ".txt") << runner.GetSummary();
}

// The pad of the long fights: down held from the first frame, so the ship sits at the bottom edge.
inline std::vector<PAD_SCRIPT_LINE> BottomEdgePad() {
  std::vector<PAD_SCRIPT_LINE> pad;
  EXPECT_TRUE(ParsePadScript("1 down\n", &pad, nullptr));
  return pad;
}

// Starts the fight of that controller class at `level`, the ship invincible, each phase beaten
// `killFrames` after it was made.
inline bool StartFight(CHeadlessRunner& runner, const std::string& fight, int32_t level = 2,
                       int32_t killFrames = 400) {
  BOSS_RUN run;
  run.Fight = fight;
  run.Level = level;
  run.Invincible = true;
  run.KillFrames = killFrames;
  return runner.StartBossRun(run);
}

// Each settled phase leaves an item that raises the level, flying left, at times into the ship: taken
// away as it appears, so that the level stays.
inline void RemoveLevelItems() {
  CTaskIterator items(Game->ItemList.get());
  while (items.HasNext()) {
    if (dynamic_cast<CItemUpDifficulty*>(static_cast<CMover*>(items.Next()))) items.Remove();
  }
}

// A fight at level 2 (its frames kept under the family's name), each phase beaten 400 frames after it was
// made, the ship invincible at the bottom edge. The level item that each settled phase leaves flies left
// into the ship: it is taken away as it appears, so that the level stays.
inline void PlayFightAtLevelTwo(const std::string& family, const std::string& fight, const std::vector<int32_t>& ids,
                                int frames) {
  HeadlessGame game(HeadlessGame::StandIns, BottomEdgePad());
  CHeadlessRunner& runner = game.Runner;
  ASSERT_TRUE(StartFight(runner, fight));
  std::vector<int32_t> played;
  std::set<int32_t> captured;
  while (runner.GetFrame() < frames) {
    runner.Step();
    RemoveLevelItems();
    const CBossControler* controler = FindEnemy<CBossControler>();
    const CBoss* phase = FindEnemy<CBoss>();
    if (controler && phase && controler->PhaseFrames == 1) played.push_back(phase->PhaseId);
    if (controler && phase && controler->PhaseFrames == 300 && !captured.count(phase->PhaseId)) {
      captured.insert(phase->PhaseId);
      KeepFrame(runner, family + "_" + fight + "_" + std::to_string(phase->PhaseId));
    }
  }
  const std::string summary = runner.GetSummary();
  EXPECT_EQ(summary.find("phase "), std::string::npos) << summary;
  EXPECT_EQ(summary.find("organiser "), std::string::npos) << summary;
  EXPECT_EQ(played, ids);
  EXPECT_EQ(Game->GameSystem->GetLevel(), 2);
  const CSaveData& save = *Game->GameSystem->SaveData;
  for (const int32_t id : ids) {
    EXPECT_EQ(save.GetState(id), 4) << id;
    EXPECT_EQ(save.GetCaptureCount(id), 1) << id;
    EXPECT_EQ(save.GetChallengeCount(id), 1) << id;
  }
}
