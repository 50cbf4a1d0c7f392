// What a benchmark row's frames cost and why, as counters per frame: the device's draw calls, quads,
// pixels (their clipped screen rectangles), texture uploads and read-backs, and the CPU time of the game's
// thread apart from the whole process's (the software renderer draws in threads of its own). CPU times
// hold on a busy machine, where the clock's do not.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include "platform/d3d9.h"

inline double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Made right before a row's timed loop and Report()ed right after it, so that set-up and loading stay out.
// Figures are per iteration, or per frame of a given count when one iteration runs many frames.
class FrameMeter {
 public:
  explicit FrameMeter(const IDirect3DDevice9* device)
      : Device(device),
        Start(device->GetCounters()),
        GameStart(CpuSeconds(CLOCK_THREAD_CPUTIME_ID)),
        ProcessStart(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID)) {}

  void Report(benchmark::State& state, double frames = 0) const {
    const double game = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - GameStart;
    const double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - ProcessStart;
    const D3DCOUNTERS& now = Device->GetCounters();
    const auto perFrame = [&](double total) {
      return frames > 0 ? benchmark::Counter(total / frames) : benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    };
    state.counters["draw_calls"] = perFrame(double(now.DrawCalls - Start.DrawCalls));
    state.counters["quads"] = perFrame(double(now.Quads - Start.Quads));
    state.counters["culled"] = perFrame(double(now.CulledQuads - Start.CulledQuads));
    state.counters["mpixels"] = perFrame((now.Pixels - Start.Pixels) * 1e-6);
    state.counters["uploads"] = perFrame(double(now.Uploads - Start.Uploads));
    state.counters["upload_kb"] = perFrame(double(now.UploadBytes - Start.UploadBytes) / 1024);
    state.counters["readbacks"] = perFrame(double(now.ReadBacks - Start.ReadBacks));
    state.counters["game_cpu_ms"] = perFrame(game * 1000);
    state.counters["process_cpu_ms"] = perFrame(process * 1000);
  }

 private:
  const IDirect3DDevice9* Device;
  D3DCOUNTERS Start;
  double GameStart, ProcessStart;
};
