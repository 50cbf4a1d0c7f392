// The heaviest volleys of the boss families, one row a phase at a level: Char's mine fan (id 67 at level 4:
// 15 mines that burst into 72 bullets each, 1,080 bullets a volley) and homing swarm (id 66 at level 4: 120
// homing bullets, each drawn as 34 quads of its trail); Kay's rings (id 14 at level 4: 1,120 bullets a
// burst; id 15 at level 4: 560 reflecting ones).
//
// The same phases are rows of boss_bench.cpp, which holds the bullet list full of standing bullets, so
// there the volleys find no room. Here the list holds only what the phase fires: BM_VolleyFrames plays the
// phase through the headless runner past its title and then times whole frames (Move, Draw and the
// software GL's rendering), making it fire again whenever the last volley is spent, so the field keeps the
// volley's load. BM_Volley times the attack alone: one volley made into an empty bullet list.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <iterator>

#include "game/boss/boss_char.h"
#include "game/boss/boss_kay.h"
#include "game/boss/boss_sheep.h"
#include "game/core/system.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_straight.h"
#include "tools/headless/headless.h"

namespace {

constexpr int TitleEnd = 240;

struct VOLLEY_BENCH_CASE {
  const char* Name;
  int32_t PhaseId;
  int32_t Level;
  // The phase's volley, made now.
  void (*Fire)(CBoss* phase);
  // Whether anything of the last volley is still in flight.
  bool (*Live)();
};

template <class T>
bool AnyOf() {
  CTaskIterator it(Game->BulletList.get());
  while (it.HasNext()) {
    if (dynamic_cast<T*>(static_cast<CMover*>(it.Next()))) return true;
  }
  return false;
}

// Char fires on the flag her poses set.
template <class T>
void FireOnFlag(CBoss* phase) {
  phase->Firing = 1;
  static_cast<T*>(phase)->Attack();
}

template <class T>
void Burst(CBoss* phase) {
  static_cast<T*>(phase)->Burst();
}

constexpr VOLLEY_BENCH_CASE Cases[] = {
    {"CBoss204", 67, 4, FireOnFlag<CBoss204>, AnyOf<CLaunchMineGroup>},
    {"CBoss203", 66, 4, FireOnFlag<CBoss203>, AnyOf<CHomingBullet>},
    {"CBoss015", 14, 4, Burst<CBoss015>, AnyOf<CDirBulletNew>},
    {"CBoss016", 15, 4, Burst<CBoss016>, AnyOf<CDirBulletReflectNew>},
    // The Sheep's charge burst at level 4: 300 sprayed, 100 in a stream, 1,200 on parallel lines.
    {"CBoss510", 201, 4, Burst<CBoss510>, AnyOf<CDirBulletNew>},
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

void BM_VolleyFrames(benchmark::State& state) {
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
    CBoss* phase = FindPhase();
    if (phase && !c.Live()) {
      c.Fire(phase);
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

void BM_Volley(benchmark::State& state) {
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

BENCHMARK(BM_VolleyFrames)->DenseRange(0, int(std::size(Cases)) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Volley)->DenseRange(0, int(std::size(Cases)) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
