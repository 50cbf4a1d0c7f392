// The heaviest volleys of the boss phases, one case a row of (phase, id, level) from any family: Char's mine
// fan of id 67 at level 4 (15 mines that burst into 72 bullets each, 1,080 bullets a volley) and homing
// swarm of id 66 at level 4 (120 homing bullets, each drawn as 34 quads of its trail), and Arc's three-layer
// burst of id 41 at level 4 (500 bullets).
//
// The same phases are rows of boss_bench.cpp, which holds the bullet list full of standing bullets, so
// there the volleys find no room. Here the list holds only what the phase fires: BM_PhaseVolleyFrames plays
// the phase through the headless runner past its title and then times whole frames (Move, Draw and the
// software GL's rendering), making it fire again whenever the last volley is spent, so the field keeps the
// volley's load. BM_PhaseVolley times the attack alone: one volley made into an empty bullet list.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <iterator>

#include "game/boss/boss_arc.h"
#include "game/boss/boss_char.h"
#include "game/core/system.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_straight.h"
#include "tools/headless/headless.h"

namespace {

constexpr int TitleEnd = 240;

template <class T>
int CountOf(CTaskList* list) {
  int n = 0;
  CTaskIterator it(list);
  while (it.HasNext()) n += dynamic_cast<T*>(static_cast<CMover*>(it.Next())) != nullptr;
  return n;
}

// Some of what the last volley made is still in flight.
template <class Bullet>
bool Live() {
  return CountOf<Bullet>(Game->BulletList.get()) > 0;
}

// The volley at once: the weapon pose's flag raised and the phase's attack made.
template <class Phase>
void FireNow(CBoss* phase) {
  phase->Firing = 1;
  static_cast<Phase*>(phase)->Attack();
}

struct VOLLEY_BENCH_CASE {
  const char* Name;
  int32_t PhaseId;
  int32_t Level;
  bool (*VolleyLive)();
  void (*Fire)(CBoss* phase);
};

constexpr VOLLEY_BENCH_CASE Cases[] = {
    {"CBoss204", 67, 4, Live<CLaunchMineGroup>, FireNow<CBoss204>},
    {"CBoss203", 66, 4, Live<CHomingBullet>, FireNow<CBoss203>},
    {"CBoss110", 41, 4, Live<CDirBullet>, FireNow<CBoss110>},
};

CBoss* FindPhase() {
  CTaskIterator it(Game->EnemyList.get());
  while (it.HasNext()) {
    if (auto* phase = dynamic_cast<CBoss*>(static_cast<CMover*>(it.Next()))) return phase;
  }
  return nullptr;
}

// The phase alone at the case's level, the ship invincible, past the title.
bool StartCase(CHeadlessRunner& runner, const VOLLEY_BENCH_CASE& c) {
  BOSS_RUN run;
  run.PhaseId = c.PhaseId;
  run.Level = c.Level;
  run.Invincible = true;
  if (!runner.StartBossRun(run)) return false;
  runner.RunTo(TitleEnd + 2);
  return FindPhase() != nullptr;
}

void BM_PhaseVolleyFrames(benchmark::State& state) {
  const VOLLEY_BENCH_CASE& c = Cases[state.range(0)];
  state.SetLabel(c.Name);
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  if (!StartCase(runner, c)) {
    state.SkipWithError("no phase");
    return;
  }
  int64_t bullets = 0;
  int64_t volleys = 0;
  for (auto _ : state) {
    // The phase's time never runs out, however many frames the benchmark takes.
    Game->GameSystem->SetTimer(CBoss::DefaultTimeLimit);
    CBoss* phase = FindPhase();
    if (phase && !c.VolleyLive()) {
      phase->Firing = 1;
      volleys += 1;
    }
    runner.Step();
    // The software renderer may still be drawing after the frame: it ends when GL is done.
    glFinish();
    bullets += Game->BulletList->GetNumTask();
  }
  state.counters["bullets"] = benchmark::Counter(double(bullets), benchmark::Counter::kAvgIterations);
  state.counters["volleys"] = double(volleys);
}

void BM_PhaseVolley(benchmark::State& state) {
  const VOLLEY_BENCH_CASE& c = Cases[state.range(0)];
  state.SetLabel(c.Name);
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  if (!StartCase(runner, c)) {
    state.SkipWithError("no phase");
    return;
  }
  CBoss* phase = FindPhase();
  int made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Game->BulletList->DeleteAll();
    state.ResumeTiming();
    c.Fire(phase);
    made = Game->BulletList->GetNumTask();
  }
  state.counters["made"] = made;
}

BENCHMARK(BM_PhaseVolleyFrames)->DenseRange(0, int(std::size(Cases)) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhaseVolley)->DenseRange(0, int(std::size(Cases)) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
