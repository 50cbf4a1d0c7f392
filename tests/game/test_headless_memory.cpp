// Long headless runs keep their memory flat. Without a screen a swap submits nothing, and the software
// renderer would keep every frame's commands (hundreds of kilobytes a frame in play) until it is told that
// the frame is over: each present tells it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "heap_in_use.h"
#include "libutil/test_folder.h"
#include "test_brakel_fixture.h"

namespace {

// The first frames of play still load and build what later frames reuse; from then on the heap stays
// level. Without the present's hand-over the renderer gathers the frames' commands until its scene is
// full, and frees them only as it starts the next: the heap climbs and falls by some 35 MB every 60 frames.
TEST(HeadlessMemory, APlayFieldHoldsNoMoreAfterHundredsOfFrames) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-ins";
  // Drawing threads that fall behind make the renderer add scenes (some 1.6 MB each), which it keeps for
  // good: the heap would follow the machine's load. Drawn in the thread that hands each frame over, it
  // follows the frames alone. The renderer reads this as it starts, in the process's first game.
  ScopedEnv drawOnHandOver("LP_NUM_THREADS", "0");
  HeadlessGame run(HeadlessGame::StandIns);
  run.Runner.StartPlayField(0);
  run.Runner.RunTo(300);
  int64_t least = HeapInUse();
  int64_t most = least;
  while (run.Runner.GetFrame() < 600 && run.Runner.Step()) {
    const int64_t held = HeapInUse();
    least = std::min(least, held);
    most = std::max(most, held);
  }
  EXPECT_LT(most - least, int64_t{16} << 20) << "from " << least << " to " << most << " bytes";
}

}  // namespace
