// Frames per second of the real game run headless: Move and Draw of an idle game showing the logo.
#include <benchmark/benchmark.h>

#include "tools/headless/headless.h"
#include "game/flow/scene.h"

namespace {

void BM_IdleLogoFrames(benchmark::State& state) {
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  for (auto _ : state) {
    // The logo hands over after 183 frames; keep one on screen.
    if (Game->SceneList->GetNumTask() == 0) ChangeScene(SCENE_LOGO);
    runner.Step();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdleLogoFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
