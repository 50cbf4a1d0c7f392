// The real game with the stand-in pictures, emptied down to the play state and paused, so that a frame
// draws the HUD exactly as a test set the play state up. One game serves a whole suite.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/core/hud.h"
#include "test_brakel_fixture.h"
#include "test_draw_recorder.h"

class HudGameTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { Run = new HeadlessGame(HeadlessGame::StandIns); }
  static void TearDownTestSuite() {
    delete Run;
    Run = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(HaveStandIns());
    if (Run->Runner.GetFrame() == 0) {
      ASSERT_TRUE(Run->Runner.Step());
    }
    Clear();
    System = Game->GameSystem;
    ASSERT_NE(System, nullptr);
    System->StartPlay();
    System->SetLevel(1);
    System->ShowHud();
    SetBrightness(100);
    Game->Paused = 1;
  }
  void TearDown() override { Clear(); }

  // Every task but the play state goes; the freeze bytes are cleared.
  static void Clear() {
    for (const auto& entry : CBrakel::TaskListTable) {
      CTaskIterator it((Game->*entry.List).get());
      while (it.HasNext()) {
        if (it.Next() != static_cast<CTask*>(Game->GameSystem)) it.Remove();
      }
    }
    Game->Paused = Game->Hidden = Game->Frozen = Game->KeepBGScroll = 0;
  }

  // A fade that holds at `percent` from now on.
  static void SetBrightness(int percent) { Game->Fader->Start(1, 1, percent, percent, percent, 0); }

  // Starts boss phase `id` and advances the play state's own clock to title frame f, as its Move would.
  void StartPhaseAt(int32_t id, int32_t f, int32_t timeLimit = 10000) {
    System->StartBossPhase(timeLimit, 0, id);
    for (int32_t i = 0; i < f; ++i) System->Update();
    SetBrightness(100);
  }

  // One frame, its quads recorded.
  static std::vector<RECORDED_DRAW> StepRecorded() {
    DrawRecorder recorder;
    Run->Runner.Step();
    return recorder.Draws;
  }

  static HeadlessGame* Run;
  CGameSystem* System = nullptr;
};

inline HeadlessGame* HudGameTest::Run = nullptr;
