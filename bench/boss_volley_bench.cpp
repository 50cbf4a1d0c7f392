// The heaviest volleys of the boss phases, one case a row of (phase id, level) with how the row arms its
// phase's attack: Char's mine fan of id 67 at level 4 (15 mines that burst into 72 bullets each, 1,080
// bullets a volley) and homing swarm of id 66 at level 4 (120 homing bullets, each drawn as 34 quads of its
// trail), Kecha's concentric rings of id 104 at level 4 (9 rings of 40), Gasper's lasers of id 137 at level 4
// (16 lines), Arc's 500-bullet burst of id 41 at level 4 and her four copies (id 51 at level 4: 200 bullets
// each at one wait start, 800 in all), and Kay's rings (id 14 at level 4: 1,120 bullets a burst; id 15 at
// level 4: 560 reflecting ones), which come again by themselves at each wait's start, as do Fel's spoke lines
// (id 230 at level 4: seven lines of up to 361 carriers and aimed drops each, laid in one frame) and her
// burst after the clock (id 229 at level 4: 500 bullets).
//
// The same phases are rows of boss_bench.cpp, which holds the bullet list full of standing bullets, so
// there the volleys find no room. Here the list holds only what the phase fires: BM_PhaseVolleyFrames plays
// the phase through the headless runner past its title and then times whole frames (Move, Draw and the
// software GL's rendering), arming it again whenever the last volley is spent, so the field keeps the
// volley's load. BM_PhaseVolley times the attack alone: one volley made into an empty bullet list.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "bench/frame_meter.h"
#include "game/boss/boss_arc.h"
#include "game/boss/boss_arc_clones.h"
#include "game/boss/boss_char.h"
#include "game/boss/boss_charex.h"
#include "game/boss/boss_fel.h"
#include "game/boss/boss_gasper.h"
#include "game/boss/boss_kay.h"
#include "game/boss/boss_kecha.h"
#include "game/boss/boss_sheep.h"
#include "game/core/system.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_aim.h"
#include "game/objects/bullets_homing.h"
#include "game/objects/bullets_laser.h"
#include "game/objects/bullets_straight.h"
#include "libgame/graphic.h"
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

struct VOLLEY_BENCH_CASE {
  int32_t PhaseId;
  int32_t Level;
  // Makes the phase's next attack fire its volley.
  void (*Arm)(CBoss* phase);
  // The attack alone.
  void (*Attack)(CBoss* phase);
  // Something of the last volley is still on the field.
  bool (*Live)();
};

void ArmFiring(CBoss* phase) { phase->Firing = 1; }

// Fel's spoke lines: the carriers, and the walk of the bullet list in which they lay their lines.
void SpokeLines(CBoss* phase) {
  static_cast<CBoss706*>(phase)->LayLines();
  CTaskIterator it(Game->BulletList.get());
  while (it.HasNext()) {
    if (!static_cast<CMover*>(it.Next())->Move()) it.Remove();
  }
}

// A clone fight's volley: one of each copy the main body still holds.
void CopyVolleys(CBoss* phase) {
  for (const TaskHandle<CBossArcCopy>& handle : static_cast<CBossArcMain*>(phase)->Copies) {
    if (CBossArcCopy* copy = handle.Get()) static_cast<CArcCopyPhase*>(copy)->Fire();
  }
}

bool AnyStraight() {
  return CountOf<CDirBulletNew>(Game->BulletList.get()) + CountOf<CDirBulletReflectNew>(Game->BulletList.get()) > 0;
}

// The spiral phase fires by its own counters every frame; its volley is its three streams at once.
void ThreeStreams(CBoss* phase) {
  phase->AttackTimer[0] = phase->AttackTimer[1] = phase->AttackTimer[4] = 1000;
  static_cast<CBoss611*>(phase)->Attack();
}

constexpr VOLLEY_BENCH_CASE Cases[] = {
    {67, 4, ArmFiring, [](CBoss* p) { static_cast<CBoss204*>(p)->Attack(); },
     [] { return CountOf<CLaunchMineGroup>(Game->BulletList.get()) > 0; }},
    {66, 4, ArmFiring, [](CBoss* p) { static_cast<CBoss203*>(p)->Attack(); },
     [] { return CountOf<CHomingBullet>(Game->BulletList.get()) > 0; }},
    // The rings come as a wait begins: a wait under way counts as begun again. Alone, the attack is shown
    // a wait and then given back the action it had.
    {104, 4, [](CBoss* p) { static_cast<CBoss309*>(p)->PrevKind = CBossKecha::ActMove; },
     [](CBoss* p) {
       uint8_t& kind = p->ActionQueue[p->ActionIndex].Kind;
       const uint8_t was = kind;
       kind = CBossKecha::ActWait;
       static_cast<CBoss309*>(p)->Attack();
       kind = was;
     },
     [] { return CountOf<CDirBulletReflectAim>(Game->BulletList.get()) > 0; }},
    {137, 4, ArmFiring, [](CBoss* p) { static_cast<CBoss410*>(p)->Attack(); },
     [] { return CountOf<CLineBullet>(Game->BulletList.get()) > 0; }},
    {41, 4, ArmFiring, [](CBoss* p) { static_cast<CBoss110*>(p)->Attack(); },
     [] { return CountOf<CDirBullet>(Game->BulletList.get()) > 0; }},
    {14, 4, [](CBoss*) {}, [](CBoss* p) { static_cast<CBoss015*>(p)->Burst(); },
     [] { return CountOf<CDirBulletNew>(Game->BulletList.get()) > 0; }},
    {15, 4, [](CBoss*) {}, [](CBoss* p) { static_cast<CBoss016*>(p)->Burst(); },
     [] { return CountOf<CDirBulletReflectNew>(Game->BulletList.get()) > 0; }},
    {51, 4, [](CBoss*) {}, CopyVolleys, AnyStraight},
    // The spokes' count a wait start at level 4 sets.
    {230, 4, [](CBoss* p) { static_cast<CBoss706*>(p)->SpokeCount = 5; }, SpokeLines,
     [] { return CountOf<CAimBullet>(Game->BulletList.get()) > 0; }},
    {229, 4, [](CBoss*) {}, [](CBoss* p) { static_cast<CBoss707*>(p)->Burst(); },
     [] { return CountOf<CDirBulletNew>(Game->BulletList.get()) > 0; }},
    {167, 4, [](CBoss*) {}, ThreeStreams, [] { return CountOf<CDirBulletNew>(Game->BulletList.get()) > 0; }},
    // The Sheep's charge burst at level 4: 300 sprayed, 100 in a stream, 1,200 on parallel lines.
    {201, 4, [](CBoss*) {}, [](CBoss* p) { static_cast<CBoss510*>(p)->Burst(); },
     [] { return CountOf<CDirBulletNew>(Game->BulletList.get()) > 0; }},
};

// The row's id and level, to read the figures by.
void Label(benchmark::State& state, const VOLLEY_BENCH_CASE& c) {
  state.SetLabel("id " + std::to_string(c.PhaseId) + " level " + std::to_string(c.Level));
}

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
  Label(state, c);
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  if (!StartCase(runner, c)) {
    state.SkipWithError("no phase");
    return;
  }
  int64_t bullets = 0;
  int64_t volleys = 0;
  glFinish();
  const FrameMeter meter(runner.GetGame().GetGraphic()->GetDevice());
  for (auto _ : state) {
    // The phase's time never runs out, however many frames the benchmark takes.
    Game->GameSystem->SetTimer(CBoss::DefaultTimeLimit);
    CBoss* phase = FindPhase();
    if (phase && !c.Live()) {
      c.Arm(phase);
      volleys += 1;
    }
    runner.Step();
    // The software renderer may still be drawing after the frame: it ends when GL is done.
    glFinish();
    bullets += Game->BulletList->GetNumTask();
  }
  meter.Report(state);
  state.counters["bullets"] = benchmark::Counter(double(bullets), benchmark::Counter::kAvgIterations);
  state.counters["volleys"] = double(volleys);
}

void BM_PhaseVolley(benchmark::State& state) {
  const VOLLEY_BENCH_CASE& c = Cases[state.range(0)];
  Label(state, c);
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  if (!StartCase(runner, c)) {
    state.SkipWithError("no phase");
    return;
  }
  CBoss* phase = FindPhase();
  int made = 0;
  const FrameMeter meter(runner.GetGame().GetGraphic()->GetDevice());
  for (auto _ : state) {
    state.PauseTiming();
    Game->BulletList->DeleteAll();
    c.Arm(phase);
    state.ResumeTiming();
    c.Attack(phase);
    made = Game->BulletList->GetNumTask();
  }
  meter.Report(state);
  state.counters["made"] = made;
}

BENCHMARK(BM_PhaseVolleyFrames)->DenseRange(0, int(std::size(Cases)) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhaseVolley)->DenseRange(0, int(std::size(Cases)) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
