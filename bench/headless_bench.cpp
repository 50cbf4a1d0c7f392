// Frames per second of the real game run headless: Move and Draw of an idle game showing the logo. And
// memory: the resident memory at the title and in a boss fight, with the textures' share of it (the
// software renderer keeps textures in the process's memory), and over a long run, Kay's story played from
// the logo for 20,000 frames, with what its frames upload and read back.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/frame_meter.h"
#include "game/flow/scene.h"
#include "libgame/graphic.h"
#include "tools/headless/headless.h"

namespace {

void BM_IdleLogoFrames(benchmark::State& state) {
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  const auto frame = [&] {
    // The logo hands over after 183 frames; keep one on screen.
    if (Game->SceneList->GetNumTask() == 0) ChangeScene(SCENE_LOGO);
    runner.Step();
  };
  frame();  // the logo's picture
  const FrameMeter meter(runner.GetGame().GetGraphic()->GetDevice());
  for (auto _ : state) frame();
  meter.Report(state);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdleLogoFrames)->Unit(benchmark::kMicrosecond);

// A figure of /proc/self/status in megabytes: VmHWM, the peak resident memory since it was last reset, or
// VmRSS, the resident memory now.
double StatusMegabytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024.0;
  }
  return 0;
}
double PeakResidentMegabytes() { return StatusMegabytes("VmHWM:"); }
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
    const FrameMeter meter(runner.GetGame().GetGraphic()->GetDevice());
    runner.RunTo(20000);
    const double late = PeakResidentMegabytes();
    meter.Report(state, runner.GetFrame() - 2000);
    state.counters["peak_mb_2000"] = early;
    state.counters["peak_mb_20000"] = late;
    state.counters["growth"] = late / early;
    state.counters["frames"] = runner.GetFrame();
  }
}
BENCHMARK(BM_KayStoryPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

// The resident memory at the title (0: the logo hands over at frame 183) and in a fight (1: Kay's first
// phase at level 4, past its title), and the textures' part of it.
void BM_ResidentMemory(benchmark::State& state) {
  for (auto _ : state) {
    CGameFolder folder;
    CHeadlessRunner runner(folder.GetPath());
    if (state.range(0) == 0) {
      runner.RunTo(240);
    } else {
      BOSS_RUN run;
      run.PhaseId = 16;
      run.Level = 4;
      run.Invincible = true;
      runner.StartBossRun(run);
      runner.RunTo(300);
    }
    const double resident = StatusMegabytes("VmRSS:");
    const double textures =
        double(runner.GetGame().GetGraphic()->GetDevice()->GetCounters().TextureBytes) / (1024 * 1024);
    state.SetLabel(state.range(0) == 0 ? "title" : "fight");
    state.counters["rss_mb"] = resident;
    state.counters["texture_mb"] = textures;
    state.counters["texture_share"] = textures / resident;
  }
}
BENCHMARK(BM_ResidentMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
