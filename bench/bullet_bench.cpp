// The bullet list kept full: 5000 bullets of one 32-pixel shape crossing the field from right to left, those
// that leave replaced in the same frame, for a normal shape (0) and an additive one (5).
//
// BM_BulletFrames runs whole frames of the headless game: Move, Draw and the software GL's rendering up to
// the present. BM_BulletListMoveDraw times the bullet list's own Move and Draw alone (game code and the
// queueing of quads; GL's rendering is left out of the time), and gives their CPU times apart.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdint>

#include "bench/frame_meter.h"
#include "game/flow/scene.h"
#include "game/objects/bullets_straight.h"
#include "libgame/graphic.h"
#include "tools/headless/headless.h"

namespace {

constexpr int32_t FullList = 5000;

constexpr int WarmUpFrames = 10;

// Positions from a little generator of our own: the game's random numbers stay untouched.
class Scatter {
 public:
  float Next(float range) {
    State = State * 1664525u + 1013904223u;
    return static_cast<float>(State >> 8) / 16777216.0f * range;
  }

 private:
  uint32_t State = 12345;
};

// Tops the bullet list up: new bullets enter at the right edge, the first fill spreads them over the field.
void Refill(int32_t type, Scatter& scatter, bool spread) {
  for (int32_t n = Game->BulletList->GetNumTask(); n < FullList; ++n) {
    const float y = scatter.Next(600);
    const float x = spread ? scatter.Next(800) : 800 + scatter.Next(60);
    const float angle = 0.5f + scatter.Next(0.1f) - 0.05f;
    new CDirBullet(type, x, y, angle, 1.5f + scatter.Next(1.5f), 0, 0);
  }
}

void BM_BulletFrames(benchmark::State& state) {
  const int32_t type = static_cast<int32_t>(state.range(0));
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  CGraphicDevice& graphic = *Game->GetGraphic();
  Scatter scatter;
  Refill(type, scatter, true);
  const auto frame = [&] {
    if (Game->SceneList->GetNumTask() == 0) ChangeScene(SCENE_LOGO);
    Game->Move();
    Refill(type, scatter, false);
    graphic.BeginScene();
    Game->Draw();
    graphic.EndScene();
    graphic.Present();
    // The software renderer may still be drawing after the swap: the frame ends when it is done.
    glFinish();
  };
  // The pictures the first frames show are on the card before the timing.
  for (int i = 0; i < WarmUpFrames; ++i) frame();
  const FrameMeter meter(graphic.GetDevice());
  for (auto _ : state) frame();
  meter.Report(state);
  state.counters["bullets"] = Game->BulletList->GetNumTask();
}
BENCHMARK(BM_BulletFrames)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_BulletListMoveDraw(benchmark::State& state) {
  const int32_t type = static_cast<int32_t>(state.range(0));
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  runner.Step();  // the device and the play state
  CGraphicDevice& graphic = *Game->GetGraphic();
  IDirect3DDevice9* device = graphic.GetDevice();
  Scatter scatter;
  Refill(type, scatter, true);
  double moveSeconds = 0, drawSeconds = 0;
  const FrameMeter meter(device);
  for (auto _ : state) {
    graphic.BeginScene();
    const auto start = std::chrono::steady_clock::now();
    const double moveStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    CBrakel::MoveAll(Game->BulletList.get());
    Refill(type, scatter, false);
    const double drawStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    CBrakel::DrawAll(Game->BulletList.get());
    const double drawEnd = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    moveSeconds += drawStart - moveStart;
    drawSeconds += drawEnd - drawStart;
    const auto end = std::chrono::steady_clock::now();
    graphic.EndScene();
    graphic.Present();
    glFinish();  // no rendering left to overlap the next frame's timed part
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  meter.Report(state);
  state.counters["move_cpu_ms"] = benchmark::Counter(moveSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["draw_cpu_ms"] = benchmark::Counter(drawSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["bullets"] = Game->BulletList->GetNumTask();
}
BENCHMARK(BM_BulletListMoveDraw)->Arg(0)->Arg(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
