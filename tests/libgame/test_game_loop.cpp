// The main loop's pacing under a scripted clock, and its handling of a lost device.
#include "test_game_fixture.h"

namespace {

using LoopTest = GameTest;

TEST_F(LoopTest, AccumulatorPacesFramesWhenRefreshDiffers) {
  TestGame game;
  game.GetGraphic()->SetRefreshRate(0);
  ScriptedClock clock;
  clock.Step = ScriptedClock::kFrame / 4;
  clock.Install();
  std::vector<int64_t> moveCounters;
  game.OnMove = [&](int n) {
    moveCounters.push_back(clock.Counter);
    if (n == 5) PostQuitMessage(0);
  };
  game.Run();

  // One frame for every 100 counts, each one drawn once, never faster.
  ASSERT_EQ(moveCounters.size(), 5u);
  for (size_t i = 1; i < moveCounters.size(); ++i) {
    EXPECT_EQ(moveCounters[i] - moveCounters[i - 1], ScriptedClock::kFrame);
  }
  EXPECT_EQ(game.Draws, 5);
}

TEST_F(LoopTest, WaitsWhileAheadButNeverPastTheNextFrame) {
  TestGame game;
  game.GetGraphic()->SetRefreshRate(0);
  ScriptedClock clock;
  clock.Step = 1;  // the clock moves little between reads: the waits make up the rest
  clock.Install();
  std::vector<int64_t> moveCounters;
  // Before each wait: the frames it will be worth, and the frames still missing.
  std::vector<std::pair<double, double>> waits;
  GetClock().Idle = [&](uint32_t ms) {
    waits.emplace_back(ms * game.FrameRate / 1000.0, 1.0 - game.FrameAccumulator);
    clock.Counter += int64_t(ms) * ScriptedClock::kFrequency / 1000;
  };
  game.OnMove = [&](int n) {
    moveCounters.push_back(clock.Counter);
    if (n == 5) PostQuitMessage(0);
  };
  game.Run();

  ASSERT_EQ(moveCounters.size(), 5u);
  for (size_t i = 1; i < moveCounters.size(); ++i) {
    EXPECT_GE(moveCounters[i] - moveCounters[i - 1], ScriptedClock::kFrame - 1);
    EXPECT_LE(moveCounters[i] - moveCounters[i - 1], ScriptedClock::kFrame + 1);
  }
  ASSERT_GE(waits.size(), 5u);
  int64_t waited = 0;
  for (const auto& [worth, missing] : waits) {
    EXPECT_GT(worth, 0.0);
    EXPECT_LE(worth, missing);
    waited += int64_t(worth * ScriptedClock::kFrame + 0.5);
  }
  // Most of the time between frames is spent waiting, not polling.
  EXPECT_GT(waited, 4 * ScriptedClock::kFrame);
}

TEST_F(LoopTest, RefreshEqualToFrameRateMakesEveryPassDue) {
  for (const uint8_t catchUp : {0, 1}) {
    SCOPED_TRACE(catchUp);
    TestGame game;
    game.CatchUp = catchUp;
    game.GetGraphic()->SetRefreshRate(60);
    ScriptedClock clock;  // the clock stands still: only the refresh rule makes frames due
    clock.Install();
    game.OnDraw = [](int n) {
      if (n == 5) PostQuitMessage(0);
    };
    game.Run();

    EXPECT_EQ(game.Draws, 5);
    // Catching up runs only the frames the clock owes, which here is none.
    EXPECT_EQ(game.Moves, catchUp ? 0 : 5);
    // The presents pace the loop: it never waits.
    EXPECT_TRUE(clock.Waits.empty());
  }
}

TEST_F(LoopTest, LongStallIsCaughtUpOrDroppedAsConfigured) {
  struct Case {
    uint8_t catchUp;
    int burst;             // moves before the first draw
    int64_t secondMoveAt;  // counter value at the move after the burst
  };
  // Reads: ResetTimer, then the first idle pass finds 10.5 frames elapsed, then a quarter frame per pass.
  for (const Case& c : {Case{1, 10, 1100}, Case{0, 1, 1150}}) {
    SCOPED_TRACE(c.catchUp);
    TestGame game;
    game.CatchUp = c.catchUp;
    game.GetGraphic()->SetRefreshRate(0);
    ScriptedClock clock;
    clock.Values = {0, 1050};
    clock.Step = ScriptedClock::kFrame / 4;
    clock.Install();
    int burst = 0;
    int64_t nextMoveAt = 0;
    game.OnMove = [&](int) {
      if (game.Draws == 0) ++burst;
      if (game.Draws == 1 && nextMoveAt == 0) {
        nextMoveAt = clock.Counter;
        PostQuitMessage(0);
      }
    };
    game.Run();

    EXPECT_EQ(burst, c.burst);
    EXPECT_EQ(nextMoveAt, c.secondMoveAt);
    EXPECT_EQ(game.Draws, 2);
  }
}

TEST_F(LoopTest, FallsBackOnMillisecondTicksAcrossTheirWrap) {
  TestGame game;
  game.FrameRate = 100.0;  // a frame every 10 ms, half a frame per 5 ms pass
  game.GetGraphic()->SetRefreshRate(0);
  uint32_t tick = 0xFFFFFFF0u;
  std::vector<uint32_t> moveTicks;
  Clock& clock = GetClock();
  clock.QueryPerformanceFrequency = [](int64_t*) { return false; };
  clock.GetTickCount = [&] { return tick += 5; };
  game.OnMove = [&](int n) {
    moveTicks.push_back(tick);
    if (n == 3) PostQuitMessage(0);
  };
  game.Run();

  const std::vector<uint32_t> expected = {0xFFFFFFFFu, 0x9u, 0x13u};
  EXPECT_EQ(moveTicks, expected);
}

TEST_F(LoopTest, NoFrameRunsInTheBackgroundAndNoBurstFollows) {
  TestGame game;
  game.CatchUp = 1;
  game.GetGraphic()->SetRefreshRate(0);
  ScriptedClock clock;
  clock.Step = ScriptedClock::kFrame / 4;
  clock.Install();

  // Three passes in the background, each an hour long; one posted message wakes each of them.
  constexpr int kBackgroundPasses = 3;
  int foregroundQueries = 0;
  SetForegroundWindowOverride([&]() -> HWND {
    if (++foregroundQueries > kBackgroundPasses) return game.GetWindowHandle();
    clock.Counter += ScriptedClock::kFrequency * 3600;
    return nullptr;
  });
  for (int i = 0; i < kBackgroundPasses; ++i) PostMessage(game.GetWindowHandle(), WM_MOUSEMOVE, 0, 0);
  int movesInBackground = 0;
  int maxBurst = 0;
  int burst = 0;
  int lastDraws = 0;
  game.OnMove = [&](int n) {
    if (foregroundQueries <= kBackgroundPasses) ++movesInBackground;
    burst = game.Draws == lastDraws ? burst + 1 : 1;
    lastDraws = game.Draws;
    maxBurst = std::max(maxBurst, burst);
    if (n == 4) PostQuitMessage(0);
  };
  game.Run();

  EXPECT_EQ(movesInBackground, 0);
  EXPECT_EQ(maxBurst, 1);
  EXPECT_EQ(game.Moves, 4);
}

TEST_F(LoopTest, LostDeviceSleepsThenResetsAndRetriesBeforeDrawingAgain) {
  TestGame game;
  game.CatchUp = 0;
  ScriptedClock clock;  // a frame due on every pass, whatever refresh rate a reset finds
  clock.Step = ScriptedClock::kFrame;
  clock.Install(&game.Log);
  std::vector<HRESULT> levels = {D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET, D3DERR_DEVICENOTRESET, D3D_OK};
  size_t level = 0;
  GetD3DHooks().TestCooperativeLevel = [&] { return level < levels.size() ? levels[level++] : D3D_OK; };
  std::vector<HRESULT> resets = {D3DERR_DEVICELOST, D3D_OK};
  size_t reset = 0;
  GetD3DHooks().Reset = [&] {
    const HRESULT result = resets[reset++];
    game.Log.push_back(SUCCEEDED(result) ? "device reset" : "device reset failed");
    return result;
  };
  game.OnDraw = [](int) { PostQuitMessage(0); };
  game.Run();

  const std::vector<std::string> expected = {
      "reset",                                        // Run starts with the device's set-up
      "move", "sleep 50",                             // lost: wait, draw nothing
      "move", "lost", "device reset failed",          // resettable, but the reset fails
      "move", "lost", "device reset", "reset",        // retried on the next pass
      "move", "draw",                                 // usable again
  };
  EXPECT_EQ(game.Log, expected);
}

}  // namespace
