// The real game with the stand-in pictures, emptied down to the play state and paused, so that a frame
// draws the HUD exactly as a test set the play state up. One game serves a whole suite.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/hud.h"
#include "test_brakel_fixture.h"
#include "test_draw_recorder.h"

// A program folder with only the stand-ins the HUD and the system effects draw, which load in a moment.
struct HudRun {
  static const std::string& Linked(const TestFolder& folder) {
    for (const char* name : {"TX_9000", "TX_9004", "TX_2103", "TX_5201", "TX_5301", "TX_5401", "TX_5202", "TX_5302",
                             "TX_5402", "Rect"}) {
      EXPECT_TRUE(folder.Link(std::string("files/DAT/") + name)) << name;
    }
    EXPECT_TRUE(folder.Link("files/FONT/fontnumber.png"));
    return folder.Path;
  }
  HudRun() : Runner(Linked(Folder)) {}

  TestFolder Folder;
  CHeadlessRunner Runner;
};

class HudGameTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { Run = new HudRun(); }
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

 public:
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

  static HudRun* Run;
  CGameSystem* System = nullptr;
};

inline HudRun* HudGameTest::Run = nullptr;
