// One boss phase played alone as the runner's --phase plays it, past its title, invincible, with the bullet
// list held full of standing bullets: frames per second of whole frames (Move, Draw and the software GL's
// rendering up to the present) and of Move alone. Each row of the table below is one phase at one level;
// a phase the factory does not know yet gets a free id and its maker while it runs.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <iterator>

#include "bench/frame_meter.h"
#include "game/boss/boss_arc.h"
#include "game/boss/bossphases.h"
#include "game/core/system.h"
#include "game/objects/bullets_straight.h"
#include "libgame/graphic.h"
#include "tools/headless/headless.h"

namespace {

struct BOSS_BENCH_CASE {
  const char* Name;
  int32_t PhaseId;
  int32_t Level;
  // Null for an id the factory makes itself.
  CBoss* (*Make)(float x, float y, int32_t phaseId);
};

constexpr BOSS_BENCH_CASE Cases[] = {
    {"CBoss100", 16, 4, MakeBossPhase<CBoss100>},
    // Its volley is 15 mines bursting into 72 bullets each: 1,080 bullets.
    {"CBoss204", 67, 4, nullptr},
    // 120 homing bullets a volley, each drawn as 34 quads of its trail.
    {"CBoss203", 66, 4, nullptr},
    // Rings of 1,120 and 560 bullets at each wait start.
    {"CBoss015", 14, 4, nullptr},
    {"CBoss016", 15, 4, nullptr},
    // Nine rings of 40 bullets at each wait's start.
    {"CBoss309", 104, 4, nullptr},
    // 16 lasers a cast.
    {"CBoss410", 137, 4, nullptr},
    // Its volley at level 4 is a burst of 500 bullets.
    {"CBoss110", 41, 4, nullptr},
    // Four copies of Arc, each with its own machine; 800 bullets at a wait start.
    {"CBoss131", 51, 4, nullptr},
    // Seven spokes laid as lines of about 360 carriers and drops in one frame at each wait.
    {"CBoss706", 230, 4, nullptr},
    // 500 bullets at once after the clock.
    {"CBoss707", 229, 4, nullptr},
    // Rings of 80 bullets every 16 ticks beside two spiral streams.
    {"CBoss611", 167, 4, nullptr},
    // A burst of 1,600 bullets at each charge; the edge volleys' sweep walks the full list every dash frame.
    {"CBoss510", 201, 4, nullptr},
    {"CBoss505", 196, 4, nullptr},
};

constexpr int32_t FullList = 5000;
// The creation frame and the title.
constexpr int32_t TitleFrames = 240;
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

void Refill(Scatter& scatter) {
  for (int32_t n = Game->BulletList->GetNumTask(); n < FullList; ++n) {
    const float y = scatter.Next(600);
    const float x = scatter.Next(800);
    new CDirBullet(0, x, y, 0, 0, 0, 0);
  }
}

// The phase of one case, made and past its title, for as long as it lives; its row of the factory comes
// back at the end.
class BossRun {
 public:
  explicit BossRun(const BOSS_BENCH_CASE& c) : Case(c), Saved(BossPhaseTable[c.PhaseId]), Runner(Folder.GetPath()) {
    if (Case.Make) BossPhaseTable[Case.PhaseId] = {Case.Make, Case.Name};
    BOSS_RUN run;
    run.PhaseId = Case.PhaseId;
    run.Level = Case.Level;
    run.Invincible = true;
    Ok = Runner.StartBossRun(run);
    Runner.RunTo(TitleFrames + 1);
    // A few frames with the bullets on screen, so that their pictures are on the card before the timing.
    for (int i = 0; i < WarmUpFrames; ++i) {
      Refill(Bullets);
      Runner.Step();
    }
    Refill(Bullets);
  }
  ~BossRun() { BossPhaseTable[Case.PhaseId] = Saved; }
  BossRun(const BossRun&) = delete;
  BossRun& operator=(const BossRun&) = delete;

  // The phase's time never runs out, however many frames the benchmark takes.
  static void KeepTime() { Game->GameSystem->SetTimer(CBoss::DefaultTimeLimit); }
  static bool PhaseLives() {
    CTaskIterator it(Game->EnemyList.get());
    while (it.HasNext()) {
      if (dynamic_cast<CBoss*>(static_cast<CMover*>(it.Next()))) return true;
    }
    return false;
  }

  const BOSS_BENCH_CASE& Case;
  BOSS_PHASE_ROW Saved;
  CGameFolder Folder;
  CHeadlessRunner Runner;
  Scatter Bullets;
  bool Ok = false;
};

// The meter's counters, and frames per second by the clock and by the process's CPU time (the software
// renderer's threads included: what a frame costs, however busy the machine is with other work).
void Report(benchmark::State& state, const FrameMeter& meter) {
  meter.Report(state);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["fps_cpu"] = double(state.iterations()) / state.counters["process_cpu_ms"].value * 1000;
}

void BM_BossFrames(benchmark::State& state) {
  BossRun run(Cases[state.range(0)]);
  state.SetLabel(run.Case.Name);
  if (!run.Ok || !BossRun::PhaseLives()) {
    state.SkipWithError("the phase was not made");
    return;
  }
  glFinish();
  const FrameMeter meter(run.Runner.GetGame().GetGraphic()->GetDevice());
  for (auto _ : state) {
    BossRun::KeepTime();
    run.Runner.Step();
    Refill(run.Bullets);
    // The software renderer may still be drawing after the swap: the frame ends when it is done.
    glFinish();
  }
  Report(state, meter);
  state.counters["bullets"] = Game->BulletList->GetNumTask();
  state.counters["alive"] = BossRun::PhaseLives();
}
BENCHMARK(BM_BossFrames)->DenseRange(0, int(std::size(Cases)) - 1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BossMove(benchmark::State& state) {
  BossRun run(Cases[state.range(0)]);
  state.SetLabel(run.Case.Name);
  if (!run.Ok || !BossRun::PhaseLives()) {
    state.SkipWithError("the phase was not made");
    return;
  }
  glFinish();
  const FrameMeter meter(run.Runner.GetGame().GetGraphic()->GetDevice());
  for (auto _ : state) {
    BossRun::KeepTime();
    Game->Move();
    Refill(run.Bullets);
  }
  Report(state, meter);
  state.counters["bullets"] = Game->BulletList->GetNumTask();
  state.counters["alive"] = BossRun::PhaseLives();
}
BENCHMARK(BM_BossMove)->DenseRange(0, int(std::size(Cases)) - 1)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
