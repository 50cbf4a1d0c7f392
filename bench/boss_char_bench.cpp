// Char's heaviest volleys, one case a row of (phase id, level): the mine fan of id 67 at level 4 (15 mines
// that burst into 72 bullets each, 1,080 bullets a volley) and the homing swarm of id 66 at level 4 (120
// homing bullets, each drawn as 34 quads of its trail).
//
// The same two phases are rows of boss_bench.cpp, which holds the bullet list full of standing bullets, so
// there the volleys find no room. Here the list holds only what the phase fires: BM_CharPhaseFrames plays
// the phase through the headless runner past its title and then times whole frames (Move, Draw and the
// software GL's rendering), making it fire again whenever the last volley is spent, so the field keeps the
// volley's load. BM_CharVolley times the attack alone: one volley made into an empty bullet list.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>

#include "game/boss/boss_char.h"
#include "game/core/system.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_homing.h"
#include "tools/headless/headless.h"

namespace {

constexpr int TitleEnd = 240;

struct CHAR_BENCH_CASE {
  int32_t PhaseId;
  int32_t Level;
};

constexpr CHAR_BENCH_CASE Cases[] = {
    {67, 4},  // mine fan
    {66, 4},  // homing swarm
};

template <class T>
int CountOf(CTaskList* list) {
  int n = 0;
  CTaskIterator it(list);
  while (it.HasNext()) n += dynamic_cast<T*>(static_cast<CMover*>(it.Next())) != nullptr;
  return n;
}

CBossChar* FindPhase() {
  CTaskIterator it(Game->EnemyList.get());
  while (it.HasNext()) {
    if (auto* phase = dynamic_cast<CBossChar*>(static_cast<CMover*>(it.Next()))) return phase;
  }
  return nullptr;
}

// Mines in flight for the fan, homing bullets for the swarm: none left means the volley is spent.
bool VolleyLive(int32_t phaseId) {
  if (phaseId == 67) return CountOf<CLaunchMineGroup>(Game->BulletList.get()) > 0;
  return CountOf<CHomingBullet>(Game->BulletList.get()) > 0;
}

// The phase alone at the case's level, the ship invincible, past the title.
bool StartCase(CHeadlessRunner& runner, const CHAR_BENCH_CASE& c) {
  BOSS_RUN run;
  run.PhaseId = c.PhaseId;
  run.Level = c.Level;
  run.Invincible = true;
  if (!runner.StartBossRun(run)) return false;
  runner.RunTo(TitleEnd + 2);
  return FindPhase() != nullptr;
}

void BM_CharPhaseFrames(benchmark::State& state) {
  const CHAR_BENCH_CASE c{int32_t(state.range(0)), int32_t(state.range(1))};
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  if (!StartCase(runner, c)) {
    state.SkipWithError("no phase");
    return;
  }
  int64_t bullets = 0;
  int64_t volleys = 0;
  for (auto _ : state) {
    CBossChar* phase = FindPhase();
    if (phase && !VolleyLive(c.PhaseId)) {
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

void BM_CharVolley(benchmark::State& state) {
  const CHAR_BENCH_CASE c{int32_t(state.range(0)), int32_t(state.range(1))};
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  if (!StartCase(runner, c)) {
    state.SkipWithError("no phase");
    return;
  }
  CBossChar* phase = FindPhase();
  int made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Game->BulletList->DeleteAll();
    state.ResumeTiming();
    phase->Firing = 1;
    if (c.PhaseId == 67) {
      static_cast<CBoss204*>(phase)->Attack();
    } else {
      static_cast<CBoss203*>(phase)->Attack();
    }
    made = Game->BulletList->GetNumTask();
  }
  state.counters["made"] = made;
}

void CaseArgs(benchmark::internal::Benchmark* b) {
  for (const CHAR_BENCH_CASE& c : Cases) b->Args({c.PhaseId, c.Level});
}

BENCHMARK(BM_CharPhaseFrames)->Apply(CaseArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharVolley)->Apply(CaseArgs)->Unit(benchmark::kMicrosecond);

}  // namespace
