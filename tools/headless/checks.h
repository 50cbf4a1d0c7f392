// The invariants a checked run tests after every frame: every live mover's position and speed finite, the
// ship in its normal state inside the field, the play state's counters and the fader's brightness within
// their ranges, no task list past its capacity, the frame counter advancing, a scene alive, and every save
// the game writes loading back to what was written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CHeadlessRunner;

class CFrameChecks {
 public:
  // Watches the save file's writes until the checks end. `ownFlow`: the game runs its own scenes from the
  // logo, so one must always live (the runner's set-ups for developers run without).
  CFrameChecks(CHeadlessRunner& runner, bool ownFlow);
  ~CFrameChecks();
  CFrameChecks(const CFrameChecks&) = delete;
  CFrameChecks& operator=(const CFrameChecks&) = delete;

  // After each frame: empty while every invariant holds, else the first one broken, in words.
  std::string Check();

 private:
  std::string CheckMovers();
  std::string CheckSave();

  CHeadlessRunner& Runner;
  bool OwnFlow;
  int32_t LastFrame;
  bool WasDirecting = false;
  bool WasDashing = false;
  // What the writes since the last check handed to their files.
  std::shared_ptr<std::string> Written;
};
