// A test game on the real shell, headless, with a scripted clock and a call log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "libgame/game.h"
#include "libgame/graphic.h"
#include "platform/d3d9.h"
#include "platform/system.h"
#include "platform/window.h"

class TestGame : public CGame {
 public:
  explicit TestGame(bool suppressHint = true) : CGame("test", false, suppressHint) {}

  using CGame::ConfirmExit;
  using CGame::FrameAccumulator;
  using CGame::FullScreen;
  using CGame::FullScreenHeight;
  using CGame::FullScreenWidth;
  using CGame::RefreshRate;
  using CGame::WindowHeight;
  using CGame::WindowWidth;

  void Move() override {
    ++Moves;
    Log.push_back("move");
    if (OnMove) OnMove(Moves);
  }
  void Draw() override {
    ++Draws;
    Log.push_back("draw");
    if (OnDraw) OnDraw(Draws);
  }
  void OnLostDevice() override { Log.push_back("lost"); }
  void OnResetDevice() override { Log.push_back("reset"); }

  int Moves = 0;
  int Draws = 0;
  std::vector<std::string> Log;
  std::function<void(int)> OnMove;
  std::function<void(int)> OnDraw;
};

// A performance counter that moves only when read: each read returns the next scripted value, then keeps
// adding Step. 100 counts make one frame at 60 frames per second.
struct ScriptedClock {
  static constexpr int64_t kFrequency = 6000;
  static constexpr int64_t kFrame = 100;
  std::vector<int64_t> Values;
  size_t Next = 0;
  int64_t Counter = 0;
  int64_t Step = 0;
  int Sleeps = 0;
  // Each wait for a message, in ms; the counter does not move while waiting.
  std::vector<uint32_t> Waits;

  void Install(std::vector<std::string>* log = nullptr) {
    Clock& clock = GetClock();
    clock.QueryPerformanceFrequency = [](int64_t* frequency) {
      *frequency = kFrequency;
      return true;
    };
    clock.QueryPerformanceCounter = [this](int64_t* counter) {
      Counter = Next < Values.size() ? Values[Next++] : Counter + Step;
      *counter = Counter;
      return true;
    };
    clock.Sleep = [this, log](uint32_t ms) {
      ++Sleeps;
      if (log) log->push_back("sleep " + std::to_string(ms));
    };
    clock.Idle = [this](uint32_t ms) { Waits.push_back(ms); };
  }
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCommandLine(std::vector<std::string>{});
    DrainMessages();
  }
  void TearDown() override {
    ResetClock();
    SetMessageBoxHook({});
    SetShellHook({});
    GetD3DHooks() = D3DHooks{};
    SetForegroundWindowOverride({});
    SetDefaultProcedureHook({});
    DrainMessages();
  }
  static void DrainMessages() {
    MSG msg;
    while (PeekMessage(&msg)) {
    }
  }
};
