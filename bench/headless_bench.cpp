// Frames per second of the real game run headless: Move and Draw of an idle game showing the logo. And the
// memory of a long run: Kay's story played from the logo for 20,000 frames.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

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

// The process's peak resident memory in megabytes since it was last reset.
double PeakResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Kay's story from the logo, invincible, each boss phase killed 250 frames after it was made (as the long
// story test plays it): the peak resident memory over the first 2,000 frames and over all 20,000. A run
// whose memory stays flat has the two within a few percent.
void BM_KayStoryPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<PAD_SCRIPT_LINE> pad;
    ParsePadScript("250 shot\n251\n380 shot\n381\n390 shot\n391\n460 shot\n", &pad, nullptr);
    ResetPeakResident();
    CGameFolder folder;
    CHeadlessRunner runner(folder.GetPath(), std::move(pad));
    runner.GetGame().Invincible = 1;
    runner.SetKillFrames(250);
    runner.RunTo(2000);
    const double early = PeakResidentMegabytes();
    runner.RunTo(20000);
    const double late = PeakResidentMegabytes();
    state.counters["peak_mb_2000"] = early;
    state.counters["peak_mb_20000"] = late;
    state.counters["growth"] = late / early;
    state.counters["frames"] = runner.GetFrame();
  }
}
BENCHMARK(BM_KayStoryPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
