// Long headless runs keep their memory flat. Without a screen a swap submits nothing, and the software
// renderer would keep every frame's commands (hundreds of kilobytes a frame in play) until it is told that
// the frame is over: each present tells it.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>

#include "test_brakel_fixture.h"

#ifdef __SANITIZE_ADDRESS__
// From the sanitizer runtime (its header does not come with every compiler package).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the process has allocated and not freed: what the renderer holds on to, without what the
// allocator keeps in reserve.
int64_t HeapInUse() {
#ifdef __SANITIZE_ADDRESS__
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

// The first frames of play still load and build what later frames reuse; from then on nothing is held.
// Without the present's hand-over the heap grows by about 20 MB every 100 frames.
TEST(HeadlessMemory, APlayFieldHoldsNoMoreAfterHundredsOfFrames) {
  if (!HaveStandIns()) GTEST_SKIP() << "no stand-ins";
  HeadlessGame run(HeadlessGame::StandIns);
  run.Runner.StartPlayField(0);
  run.Runner.RunTo(300);
  const int64_t settled = HeapInUse();
  run.Runner.RunTo(600);
  EXPECT_LT(HeapInUse() - settled, int64_t{16} << 20) << "held after 300 frames: " << settled;
}

}  // namespace
