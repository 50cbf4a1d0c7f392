// Fel's phases on the real game: the family (teleport, fade-in, clock, dissolve, clamp), what each phase's
// attack makes by level on a fixed generator and when, the shares that must stay fractions, the cycles of
// the teleporting phases, how each phase ends through the practice runner, and the tuner.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/boss/boss_fel.h"
#include "game/boss/bosspractice.h"
#include "game/objects/bullets_aim.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_laser.h"
#include "game/objects/bullets_straight.h"
#include "game/objects/effects_particles.h"
#include "test_boss_fixture.h"
#include "test_draw_recorder.h"

namespace {

constexpr int TitleEnd = 240;
constexpr float BossX = 500;
constexpr float BossY = 250;
constexpr int TeleportSound = 17;
constexpr int ClockSound = 11;

using CFelProbe = CBossProbe<CBossFel>;
static_assert(FitsSlot<CFelProbe, EnemySlotSize>);

float TurnsApart(float a, float b) { return float(std::remainder(a - b, 1.0)); }
float AngleOf(D3DXVECTOR2 v) { return float(std::atan2(v.y, v.x) / (2 * M_PI)); }
// The direction in turns, 0 to 1, to four places.
float Turns(D3DXVECTOR2 v) {
  const float a = std::round(AngleOf(v) * 10000) / 10000;
  return a - std::floor(a) + 0.0f;
}

// What one object of the bullet list was made with, as text, so that a volley reads as a list.
std::string Describe(const CBullet* b) {
  std::ostringstream out;
  out.precision(4);
  if (const auto* d = dynamic_cast<const CDirBulletNew*>(b)) {
    out << "dir " << d->Type << " " << d->X << "," << d->Y << " a" << Turns(d->Velocity) << " " << d->StartSpeed
        << ">" << d->EndSpeed << " r" << d->RampSteps << " d" << d->Delay;
  } else if (const auto* g = dynamic_cast<const CChangeDirGroup*>(b)) {
    out << "carrier " << g->Type << " " << g->X << "," << g->Y << " a" << g->Angle << " v" << g->Speed << " t"
        << g->TurnAngle << " s" << g->SegmentSteps << " n" << g->Turns << " i" << g->FireInterval << " w"
        << g->ReleaseDelay << " drop" << g->Spec.BulletClass << "/" << g->Spec.Type << "/" << g->Spec.Delay << "/"
        << g->Spec.Accel;
  } else if (const auto* l = dynamic_cast<const CLineBullet*>(b)) {
    out << "laser " << l->Type << " " << l->X << "," << l->Y << " a" << Turns(l->Velocity) << " " << l->StartSpeed
        << ">" << l->EndSpeed << " x" << l->Scale << " r" << l->RampSteps << " d" << l->Delay << " n" << l->Segments;
  } else {
    out << typeid(*b).name();
  }
  return out.str();
}

class FelTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    CFelProbe::Setup = nullptr;
    Game->KeepShipPosition(160, BossY);
  }
  void TearDown() override {
    CFelProbe::Setup = nullptr;
    BossTest::TearDown();
  }
  static void Reset() {
    Clear();
    Time().SetSlowKey(false);
    Game->KeepShipPosition(160, BossY);
  }
  static std::vector<CBullet*> Bullets() {
    std::vector<CBullet*> found;
    CTaskIterator it(Game->BulletList.get());
    while (it.HasNext()) found.push_back(static_cast<CBullet*>(it.Next()));
    return found;
  }
  template <class T>
  static std::vector<T*> Of() {
    std::vector<T*> found;
    for (CBullet* b : Bullets()) {
      if (T* t = dynamic_cast<T*>(b)) found.push_back(t);
    }
    return found;
  }
  template <class T>
  static std::vector<T*> Effects() {
    std::vector<T*> found;
    CTaskIterator it(Game->EffectList.get());
    while (it.HasNext()) {
      if (T* t = dynamic_cast<T*>(static_cast<CMover*>(it.Next()))) found.push_back(t);
    }
    return found;
  }
  template <class T>
  static T* Make(int32_t id, int level) {
    System().SetLevel(level);
    T* phase = dynamic_cast<T*>(CreateBossPhase(int32_t(BossX), int32_t(BossY), id));
    EXPECT_NE(phase, nullptr) << id;
    return phase;
  }
  // The state an attack reads: this frame's kind and step, and the kind the attack saw last.
  static void Prime(CBossFel* phase, uint8_t kind, int32_t prevKind) {
    phase->ActionIndex = 0;
    phase->ActionCount = 1;
    phase->ActionQueue[0] = {BossX, BossY, 10000, kind};
    phase->StepTicks = 2;
    phase->PrevKind = prevKind;
  }
  static bool SoundPlayed(int sound) {
    const std::string line = Run->Runner.GetTraceLine();
    const size_t at = line.find(" sounds ");
    if (at == std::string::npos) return false;
    std::istringstream list(line.substr(at + 8, line.find(' ', at + 8) - at - 8));
    std::string n;
    while (std::getline(list, n, ',')) {
      if (n == std::to_string(sound)) return true;
    }
    return false;
  }
};

// The family.

TEST_F(FelTest, ClampHitBoxAndPublishedPosition) {
  CFelProbe::Setup = [](CFelProbe* p) { p->AddWait(0, 10000); };
  CFelProbe* phase = new CFelProbe(300, 300, TestPhaseId);
  EXPECT_EQ(phase->CrashKind, 7);
  EXPECT_EQ(phase->HitRect.Left, -14);
  EXPECT_EQ(phase->HitRect.Top, -38);
  EXPECT_EQ(phase->HitRect.Right, 36);
  EXPECT_EQ(phase->HitRect.Bottom, 32);
  EXPECT_EQ(phase->PrevKind, 0);
  struct Case {
    float X, Y, ClampedX, ClampedY;
  };
  for (const Case& c : {Case{781, 581, 770, 580}, Case{780, 9, 780, 10}, Case{-201, 300, -200, 300}}) {
    phase->X = c.X;
    phase->Y = c.Y;
    Step();
    EXPECT_EQ(phase->X, c.ClampedX) << c.X;
    EXPECT_EQ(phase->Y, c.ClampedY) << c.Y;
    EXPECT_EQ(Game->CharacterPosition[9].X, c.X);
    EXPECT_EQ(Game->CharacterPosition[9].Y, c.Y);
  }
}

// Whole: the cell at (x - 79, y - 58). Dissolved during kinds 2 and 3: 96 rows, each drawing its sign and
// then its offset, at the alpha of the fade.
TEST_F(FelTest, DrawWholeOrDissolvedByFade) {
  CFelProbe::Setup = [](CFelProbe* p) { p->AddWait(0, 10000); };
  CFelProbe* phase = new CFelProbe(400, 300, TestPhaseId);
  Step();
  phase->Cell = 3;
  phase->HitPoints = 500;
  {
    DrawRecorder recorder;
    phase->Draw();
    ASSERT_EQ(recorder.Draws.size(), 2u);
    EXPECT_EQ(recorder.Draws[0].X, 321);
    EXPECT_EQ(recorder.Draws[0].Y, 242);
    EXPECT_EQ(recorder.Draws[0].Colour, CBoss::White);
    EXPECT_EQ(recorder.Draws[1].X, 70);
  }
  for (const uint8_t kind : {CBossFel::ActTeleport, CBossFel::ActFadeIn}) {
    phase->ActionQueue[0] = {400, 300, 15, kind};
    phase->ActionClock = 5;
    phase->Fade = 0.25f;
    CRandom rng = Game->Rng;
    DrawRecorder recorder;
    phase->Draw();
    ASSERT_EQ(recorder.Draws.size(), 97u) << int(kind);
    for (int r = 0; r < 96; ++r) {
      const float s = int32_t(2 * Random(rng)) == 0 ? -1.0f : 1.0f;
      const float dx = 12 * Random(rng) * s;
      const RECORDED_DRAW& d = recorder.Draws[size_t(r)];
      ASSERT_FLOAT_EQ(d.X, 321 + dx) << r;
      ASSERT_EQ(d.Y, 247 + r);
      ASSERT_EQ(d.W, 128);
      ASSERT_EQ(d.H, 1);
      ASSERT_EQ(d.Colour, 0xBFFFFFFFu);  // int(0.75 x 255) = 191
    }
    EXPECT_EQ(Game->Rng.DrawCount(), rng.DrawCount());
  }
}

// A teleport to 99999 plays its sound once, fades by share of its 15 ticks, and past them leaves 30 sparks
// where she stood, lands 100 right of the ship at its height and starts the fade-in in the same frame.
// Past 780 the next frame's clamp brings her to 770. The fade-in rebuilds her; the fade stays as it was
// through the wait until the next teleport.
TEST_F(FelTest, TeleportBesideTheShipThenFadeIn) {
  CFelProbe::Setup = [](CFelProbe* p) {
    p->AddWait(0, 2);
    p->AddTeleport(0, CBoss::ShipWaypoint, CBoss::ShipWaypoint, 15, 15);
    p->AddWait(0, 20);
    p->AddTeleport(0, 400, 200, 15, 15);
    p->AddWait(0, 10000);
  };
  CFelProbe* phase = new CFelProbe(400, 300, TestPhaseId);
  Game->KeepShipPosition(700, 320);
  Step(TitleEnd);
  Step();  // the opening wait ends, and the teleport runs at clock 0 in the same frame
  ASSERT_EQ(phase->ActionIndex, 1);
  EXPECT_EQ(phase->Fade, 0);
  int sounds = SoundPlayed(TeleportSound);
  for (int clock = 2; clock <= 14; clock += 2) {
    Step();
    sounds += SoundPlayed(TeleportSound);
    ASSERT_EQ(phase->ActionIndex, 1);
    EXPECT_FLOAT_EQ(phase->Fade, float(clock) / 15) << clock;
    EXPECT_EQ(phase->X, 400);
    EXPECT_EQ(Effects<CSplite01>().size(), 0u);
  }
  CRandom rng = Game->Rng;
  Step();  // clock 16
  sounds += SoundPlayed(TeleportSound);
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(phase->X, 800);
  EXPECT_EQ(phase->Y, 320);
  EXPECT_EQ(phase->ActionIndex, 2);
  EXPECT_EQ(phase->CurrentKind(), CBossFel::ActFadeIn);
  EXPECT_EQ(phase->Fade, 1);  // the fade-in's first run, at clock 0
  // Thirty sparks; those of a life under one step are gone by the frame's end. The effects have moved
  // once since.
  const std::vector<CSplite01*> sparks = Effects<CSplite01>();
  size_t k = 0;
  for (int i = 0; i < 30; ++i) {
    const float life = Random(rng);
    const float angle = 0.125f - 0.25f * Random(rng);
    const float speed = 2 + 2 * Random(rng);
    const float y = 300 - 30 + 30 * Random(rng);
    if (int32_t(60 * life) <= 2) continue;
    ASSERT_LT(k, sparks.size());
    const CSplite01* s = sparks[k++];
    ASSERT_EQ(s->SpriteKind, 40);
    ASSERT_NEAR(TurnsApart(AngleOf(s->Velocity), angle), 0, 1e-5);
    ASSERT_NEAR(std::hypot(s->Velocity.x, s->Velocity.y), speed, 1e-4);
    ASSERT_NEAR(s->X, 400 + s->Velocity.x, 1e-3);
    ASSERT_NEAR(s->Y, y + s->Velocity.y, 1e-3);
    ASSERT_EQ(s->Life, int32_t(60 * life));
  }
  EXPECT_EQ(k, sparks.size());
  EXPECT_GT(k, 20u);
  Step();
  EXPECT_EQ(phase->X, 770);
  EXPECT_FLOAT_EQ(phase->Fade, 1 - 2.0f / 15);
  Step(7);  // clock 16
  EXPECT_EQ(phase->Fade, 0);
  EXPECT_EQ(phase->ActionIndex, 3);
  phase->Fade = 0.25f;  // kept by the wait, whatever it holds
  Step(10);
  EXPECT_EQ(phase->CurrentKind(), CBoss::ActWait);
  EXPECT_EQ(phase->Fade, 0.25f);
  Step();  // the wait ends; the second teleport starts at clock 0 and sets the fade anew
  EXPECT_EQ(phase->ActionIndex, 4);
  EXPECT_EQ(phase->Fade, 0);
  Step(8);
  EXPECT_EQ(phase->X, 500);  // the design point (400, 200) on screen
  EXPECT_EQ(phase->Y, 250);
}

// One clock effect per clock action, a new one for the next; the group draw clears a flag left set.
TEST_F(FelTest, OneClockEffectPerClockAction) {
  CFelProbe::Setup = [](CFelProbe* p) {
    p->AddClock(0, 30);
    p->AddWait(0, 10);
    p->AddClock(0, 30);
    p->AddWait(0, 10000);
  };
  CFelProbe* phase = new CFelProbe(400, 300, TestPhaseId);
  phase->ClockStarted = 1;
  int effects = 0;
  std::vector<int> frames;
  for (int frame = 1; frame <= TitleEnd + 60; ++frame) {
    const uint64_t draws = Game->Rng.DrawCount();
    Step();
    if (SoundPlayed(ClockSound)) {
      effects += 1;
      frames.push_back(frame);
      EXPECT_EQ(Game->Rng.DrawCount(), draws + 192);  // 64 sparks of three draws
    }
  }
  EXPECT_EQ(effects, 2);
  // The first after the title; the second 15 frames of clock (4 to 32 > 30) and 5 of wait (12 > 10) later,
  // in the frame the wait ends.
  EXPECT_EQ(frames, (std::vector<int>{TitleEnd + 1, TitleEnd + 1 + 20}));
  EXPECT_EQ(phase->ActionIndex, 3);
}

// The phases.

TEST_F(FelTest, PatternsOfEachPhase) {
  struct Case {
    int32_t Id;
    const char* Class;
    int32_t Life;
    int Groups;
    int Patterns;
    std::vector<uint8_t> FirstGroupKinds;
  };
  const std::vector<Case> cases = {
      {224, "CBoss701", 1500, 3, 6, {0, 1}},
      {225, "CBoss702", 1400, 4, 8, {1, 0}},
      {226, "CBoss703", 1500, 6, 12, {1, 0}},
      {227, "CBoss704", 1400, 4, 8, {1, 0}},
      {228, "CBoss705", 1400, 4, 8, {1, 0}},
      {229, "CBoss707", 1400, 5, 40, {1, 0, 2, 3, 4, 0, 2, 3}},
      {230, "CBoss706", 1400, 4, 8, {1, 0}},
      {231, "CBoss708", 1400, 4, 8, {1, 0}},
      {232, "CBoss709", 1400, 2, 46, {1, 4, 2, 3, 0, 2, 3, 0, 2, 3, 0, 2, 3, 0, 2, 3, 0, 2, 3, 0, 2, 3, 0}},
      {233, "CBoss710", 1400, 1, 21, {1, 1, 4, 2, 3, 0, 2, 3, 0, 2, 3, 0, 2, 3, 0, 2, 3, 0, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    Reset();
    CBoss* phase = CreateBossPhase(500, 250, c.Id);
    ASSERT_NE(phase, nullptr) << c.Id;
    EXPECT_EQ(BossPhaseTable[size_t(c.Id)].Name, std::string(c.Class));
    EXPECT_NE(dynamic_cast<CBossFel*>(phase), nullptr);
    EXPECT_EQ(phase->MaxLife, c.Life) << c.Id;
    EXPECT_EQ(phase->HitPoints, c.Life);
    EXPECT_EQ(phase->GroupCount, c.Groups) << c.Id;
    EXPECT_EQ(phase->PatternCount, c.Patterns) << c.Id;
    EXPECT_EQ(System().GetTimer(), 5000);
    std::vector<uint8_t> kinds;
    for (int i = 0; i < phase->PatternCount; ++i) {
      if (phase->Patterns[i].Group == 0) kinds.push_back(phase->Patterns[i].Kind);
    }
    EXPECT_EQ(kinds, c.FirstGroupKinds) << c.Id;
  }
  // The rows' waypoints: CBoss703 to the ship's height, CBoss707's jumps beside the ship and back.
  Reset();
  const CBoss* rows = CreateBossPhase(500, 250, 226);
  EXPECT_EQ(rows->Patterns[2].X, 600);
  EXPECT_EQ(rows->Patterns[2].Y, CBoss::ShipWaypoint);
  EXPECT_EQ(rows->AttackTimer[2], 60);
  Reset();
  const CBoss* beside = CreateBossPhase(500, 250, 229);
  EXPECT_EQ(beside->Patterns[2].X, CBoss::ShipWaypoint);
  EXPECT_EQ(beside->Patterns[2].Frames, 15);
  EXPECT_EQ(beside->Patterns[3].Frames, 15);
  EXPECT_EQ(beside->Patterns[6].X, 600);
  EXPECT_EQ(beside->Patterns[6].Y, 240);
  // The unmade one.
  Reset();
  const CBoss700* idle = new CBoss700(500, 250, 0);
  EXPECT_EQ(idle->MaxLife, 1500);
  EXPECT_EQ(idle->GroupCount, 4);
  EXPECT_EQ(idle->PatternCount, 7);
}

// The targets of the random teleports are drawn at construction, y then x per teleport, group by group.
TEST_F(FelTest, TeleportTargetsDrawnAtConstruction) {
  for (const int32_t id : {232, 233}) {
    Reset();
    CRandom rng = Game->Rng;
    CBoss* phase = CreateBossPhase(500, 250, id);
    int targets = 0;
    for (int i = 0; i < phase->PatternCount; ++i) {
      const PATTERN_DATA& p = phase->Patterns[i];
      if (p.Kind != CBossFel::ActTeleport) continue;
      const float y = 60 + 360 * Random(rng);
      const float x = 440 + 160 * Random(rng);
      ASSERT_EQ(p.X, x) << i;
      ASSERT_EQ(p.Y, y) << i;
      targets += 1;
    }
    EXPECT_EQ(targets, id == 232 ? 14 : 6);
    EXPECT_EQ(Game->Rng.DrawCount(), rng.DrawCount());
  }
}

// What one run of each attack makes at levels 0, 2 and 4 on a fixed generator with the ship straight left
// of the boss: the count, and at level 2 some objects in creation order.
struct VolleyCase {
  int32_t Id;
  std::function<void(CBossFel*)> Prime;
  size_t Counts[3];
  std::vector<std::pair<size_t, std::string>> AtLevel2;
};

TEST_F(FelTest, AttacksByLevel) {
  const auto wait = [](std::function<void(CBossFel*)> more) {
    return [more](CBossFel* p) {
      FelTest::Prime(p, CBoss::ActWait, CBoss::ActMove);
      if (more) more(p);
    };
  };
  const std::vector<VolleyCase> cases = {
      // The first laser, from the bottom edge at x 400 + 400 R; R fixed below.
      {224, [](CBossFel* p) {
         FelTest::Prime(p, CBoss::ActWait, CBoss::ActWait);
         p->AttackTimer[0] = 400;
       },
       {1, 1, 1}, {}},
      // The carriers of a wait: n + 2 around the turn from c.
      {225, wait(nullptr), {3, 5, 7}, {}},
      // 703 in the first frame of its wait: k rows and k walls.
      {226, [](CBossFel* p) {
         FelTest::Prime(p, CBoss::ActWait, CBoss::ActWait);
         p->AttackTimer[0] = 2;
       },
       {4, 12, 20}, {}},
      {227, wait(nullptr), {6, 10, 14},
       {{0, "carrier 35 770,30 a0.5 v4 t0.75 s190 n1 i10 w120 drop5/3/60/0.011"},
        {1, "carrier 35 30,570 a0 v4 t0.75 s190 n1 i10 w120 drop5/3/60/0.011"}}},
      // The fan at the wait start: 1 + 2 (n + 1).
      {228, wait(nullptr), {5, 9, 13},
       {{0, "dir 3 500,250 a0.5 6>6 r0 d120"},
        {1, "dir 36 500,250 a0.5 6>6 r0 d120"},
        {3, "dir 36 500,250 a0.55 6>6 r0 d120"},
        {8, "dir 36 500,250 a0.35 6>6 r0 d120"}}},
      // The spokes at the wait start.
      {230, wait(nullptr), {3, 5, 7},
       {{0, "dir 36 500,250 a0.5 8>8 r0 d120"}, {1, "dir 36 500,250 a0.7 8>8 r0 d120"}}},
      // The burst of the wait after the clock: 100 n.
      {229, [](CBossFel* p) { FelTest::Prime(p, CBoss::ActWait, CBossFel::ActClock); }, {100, 300, 500}, {}},
      {231, wait(nullptr), {3, 5, 7}, {}},
      // The volley both ways after a fade-in, its type by the volleys of the cycle so far.
      {232, [](CBossFel* p) {
         FelTest::Prime(p, CBoss::ActWait, CBossFel::ActFadeIn);
         p->AttackTimer[0] = 2;
       },
       {20, 20, 20},
       {{0, "dir 162 500,250 a0.5 1>1 r60 d0"}, {1, "dir 162 500,250 a0 1>1 r60 d0"},
        {19, "dir 162 500,250 a0 19>10 r60 d0"}}},
      // The volley of type 161 and, with its timer past 16 / n, the four emitter rows.
      {233, [](CBossFel* p) {
         FelTest::Prime(p, CBoss::ActWait, CBossFel::ActFadeIn);
         p->AttackTimer[2] = 16;
       },
       {28, 28, 28},
       {{0, "dir 161 500,250 a0.5 1>1 r60 d0"},
        {20, "dir 173 800,50 a0.5 5>5 r60 d60"},
        {21, "dir 173 800,50 a0 5>5 r60 d60"},
        {22, "dir 173 800,545 a0.5 5>5 r60 d60"}}},
  };
  for (const VolleyCase& c : cases) {
    for (int l = 0; l < 3; ++l) {
      const int level = 2 * l;
      Reset();
      auto* phase = Make<CBossFel>(c.Id, level);
      c.Prime(phase);
      Game->Rng = CRandom();
      phase->Attack();
      const std::string where = "id " + std::to_string(c.Id) + " level " + std::to_string(level);
      const std::vector<CBullet*> made = Bullets();
      size_t count = 0;
      // The carriers fire nothing until they move.
      for (const CBullet* b : made) count += dynamic_cast<const CAimBullet*>(b) == nullptr;
      EXPECT_EQ(count, c.Counts[l]) << where;
      if (level != 2) continue;
      for (const auto& [index, want] : c.AtLevel2) {
        ASSERT_LT(index, made.size()) << where;
        EXPECT_EQ(Describe(made[index]), want) << where << " object " << index;
      }
    }
  }
}

// The sprays: while moving (not waiting) for the carrier phases, during the clock for 709 and 710; every
// other frame at the step of 2, bullets in random directions at f slowing to f / 2, f drawn before the angle.
TEST_F(FelTest, SpraysEveryOtherFrame) {
  struct Case {
    int32_t Id;
    uint8_t Kind;
    int PerLevel;  // bullets a spray per n
    float Base;    // f = 3 R + Base
  };
  for (const Case& c : {Case{225, CBoss::ActMove, 4, 1}, Case{227, CBossFel::ActClock, 2, 1},
                        Case{231, CBoss::ActMove, 4, 1}, Case{232, CBossFel::ActClock, 2, 3},
                        Case{233, CBossFel::ActClock, 2, 3}}) {
    Reset();
    auto* phase = Make<CBossFel>(c.Id, 2);
    Prime(phase, c.Kind, c.Kind);
    phase->AttackTimer[0] = 5;
    phase->Attack();
    EXPECT_EQ(Of<CDirBulletNew>().size(), 0u) << c.Id;
    if (c.Id < 232) {
      EXPECT_EQ(phase->AttackTimer[0], 0) << c.Id;  // the carrier phases' once-a-wait mark
    }
    Prime(phase, c.Kind, c.Kind);
    CRandom rng = Game->Rng;
    phase->Attack();
    const std::vector<CDirBulletNew*> spray = Of<CDirBulletNew>();
    ASSERT_EQ(spray.size(), size_t(3 * c.PerLevel)) << c.Id;
    for (const CDirBulletNew* b : spray) {
      const float f = 3 * Random(rng) + c.Base;
      const float angle = Random(rng);
      ASSERT_EQ(b->Type, 12);
      ASSERT_EQ(b->StartSpeed, f);
      ASSERT_EQ(b->EndSpeed, f / 2);
      ASSERT_EQ(b->RampSteps, 120);
      ASSERT_EQ(b->Delay, 0);
      ASSERT_NEAR(TurnsApart(AngleOf(b->Velocity), angle), 0, 1e-5);
    }
    EXPECT_EQ(phase->AttackTimer[1], 0);
  }
  // No spray while waiting, none from 709 while moving.
  for (const auto& [id, kind] : {std::pair{225, CBoss::ActWait}, std::pair{232, CBoss::ActMove}}) {
    Reset();
    auto* phase = Make<CBossFel>(id, 2);
    for (int i = 0; i < 3; ++i) {
      Prime(phase, uint8_t(kind), uint8_t(kind));
      phase->AttackTimer[0] = 1;
      phase->Attack();
    }
    EXPECT_EQ(Of<CDirBulletNew>().size(), 0u) << id;
  }
}

// CBoss707's burst comes in the wait right after the clock and only then: ten speed bands, 5n bullets each
// way a band, each pair at its own h within 0.025 n turns of the horizontal.
TEST_F(FelTest, BurstAfterTheClockBothWays) {
  auto* phase = Make<CBoss707>(229, 2);
  for (const uint8_t prev : std::initializer_list<uint8_t>{CBoss::ActWait, CBossFel::ActFadeIn, CBoss::ActMove}) {
    Prime(phase, CBoss::ActWait, prev);
    phase->Attack();
  }
  EXPECT_EQ(Bullets().size(), 0u);
  Prime(phase, CBoss::ActWait, CBossFel::ActClock);
  CRandom rng = Game->Rng;
  phase->Attack();
  EXPECT_EQ(phase->PrevKind, CBoss::ActWait);
  const std::vector<CDirBulletNew*> burst = Of<CDirBulletNew>();
  ASSERT_EQ(burst.size(), 300u);
  for (size_t k = 0; k < burst.size(); k += 2) {
    const int i = int(k / 30);
    const float h = 0.15f * Random(rng) - 0.075f;
    for (size_t m = 0; m < 2; ++m) {
      const CDirBulletNew* b = burst[k + m];
      ASSERT_EQ(b->Type, 165);
      ASSERT_EQ(b->StartSpeed, float(2 * i + 1)) << k;
      ASSERT_EQ(b->EndSpeed, float(i + 1));
      ASSERT_EQ(b->RampSteps, 60);
      ASSERT_NEAR(TurnsApart(AngleOf(b->Velocity), h + 0.5f * float(m)), 0, 1e-5) << k;
    }
  }
}

// The carriers of a wait start leave evenly spaced around the full turn (shares, not whole numbers), from
// a random start c, with the aimed drop record; CBoss708's start on a circle of 100 around the boss.
TEST_F(FelTest, CarriersEvenlyAroundTheTurn) {
  for (const int32_t id : {225, 231}) {
    Reset();
    auto* phase = Make<CBossFel>(id, 2);
    Prime(phase, CBoss::ActWait, CBoss::ActMove);
    phase->AttackTimer[0] = 0;
    Game->Rng = CRandom();
    CRandom rng;
    phase->Attack();
    const float c = Random(rng);
    const std::vector<CChangeDirGroup*> carriers = Of<CChangeDirGroup>();
    ASSERT_EQ(carriers.size(), 5u) << id;
    for (size_t i = 0; i < 5; ++i) {
      const float d = float(i) / 5;
      const CChangeDirGroup* g = carriers[i];
      EXPECT_FLOAT_EQ(g->Angle, c + d) << id << " " << i;
      EXPECT_EQ(g->Type, 35);
      EXPECT_EQ(g->SegmentSteps, 50);
      EXPECT_EQ(g->Turns, 3);
      EXPECT_EQ(g->ReleaseDelay, 200);
      EXPECT_EQ(g->Spec.BulletClass, 5);
      EXPECT_EQ(g->Spec.Type, 3);
      EXPECT_EQ(g->Spec.Delay, 60);
      EXPECT_FLOAT_EQ(g->Spec.Accel, 0.011f);
      if (id == 225) {
        EXPECT_EQ(g->X, BossX);
        EXPECT_FLOAT_EQ(g->TurnAngle, 0.25f);
        EXPECT_EQ(g->FireInterval, 10);  // 40 / (n + 1)
      } else {
        EXPECT_NEAR(g->X, BossX + 100 * std::cos(2 * M_PI * d), 1e-3);
        EXPECT_NEAR(g->Y, BossY + 100 * std::sin(2 * M_PI * d), 1e-3);
        EXPECT_FLOAT_EQ(g->TurnAngle, 0.11111111f);
        EXPECT_EQ(g->FireInterval, 12);  // 50 / (n + 1)
      }
    }
    // Once a wait: the timer now holds the step.
    EXPECT_EQ(phase->AttackTimer[0], 2);
    phase->Attack();
    EXPECT_EQ(Of<CChangeDirGroup>().size(), 5u);
  }
}

// A carrier's drop stands for the countdown the carrier had left when it fired, whatever the record's 60;
// one dropped after the countdown ran out moves at once.
TEST_F(FelTest, DropsStandForTheCountdownLeft) {
  auto* phase = Make<CBoss704>(227, 0);
  Prime(phase, CBoss::ActWait, CBoss::ActMove);
  phase->Attack();
  // Keep the first carrier alone: the pairs coincide.
  {
    CTaskIterator it(Game->BulletList.get());
    it.Next();
    while (it.HasNext()) {
      it.Next();
      it.Remove();
    }
  }
  phase->Kill();
  std::set<const CAimBullet*> seen;
  std::vector<int32_t> delays;
  for (int frame = 0; frame < 90; ++frame) {
    Step();
    for (const CAimBullet* b : Of<CAimBullet>()) {
      if (seen.insert(b).second) delays.push_back(b->Delay);
    }
  }
  // Dropped at once and then every 22 ticks (past 20), the countdown going down 2 a frame from 120.
  EXPECT_EQ(delays, (std::vector<int32_t>{118, 96, 74, 52, 30, 8, 0, 0, 0}));
  EXPECT_EQ(Of<CChangeDirGroup>()[0]->Spec.Delay, 60);
}

// CBoss701's lasers come from the bottom, the top and the right edge in turn, at the ship, every
// 400 / (2 level + 2) ticks of a wait.
TEST_F(FelTest, EdgeLasersInTurn) {
  for (const auto& [level, threshold] : {std::pair{0, 200}, std::pair{2, 66}, std::pair{4, 40}}) {
    Reset();
    Game->KeepShipPosition(160, 300);
    auto* phase = Make<CBoss701>(224, level);
    Prime(phase, CBoss::ActWait, CBoss::ActWait);
    phase->AttackTimer[0] = threshold - 2;
    phase->Attack();
    EXPECT_EQ(Bullets().size(), 0u) << level;
    Prime(phase, CBoss::ActMove, CBoss::ActWait);
    phase->Attack();  // no timer while moving
    EXPECT_EQ(phase->AttackTimer[0], threshold);
    struct Edge {
      int32_t Colour;
      bool FixedX;
      float Fixed;
    };
    const Edge edges[4] = {{4, false, 600}, {6, false, 0}, {3, true, 800}, {4, false, 600}};
    for (int k = 0; k < 4; ++k) {
      Prime(phase, CBoss::ActWait, CBoss::ActWait);
      phase->AttackTimer[0] = threshold;
      CRandom rng = Game->Rng;
      phase->Attack();
      const float r = Random(rng);
      const std::vector<CLineBullet*> lasers = Of<CLineBullet>();
      ASSERT_EQ(lasers.size(), size_t(k + 1));
      const CLineBullet* l = lasers.back();
      EXPECT_EQ(l->Type, edges[k].Colour) << k;
      const float x = edges[k].FixedX ? 800 : 400 + 400 * r;
      const float y = edges[k].FixedX ? 300 + 300 * r : edges[k].Fixed;
      EXPECT_EQ(l->X, x) << k;
      EXPECT_EQ(l->Y, y) << k;
      EXPECT_NEAR(TurnsApart(AngleOf(l->Velocity), CBrakel::AngleTo(x, y, 160, 300)), 0, 1e-5);
      EXPECT_EQ(l->Delay, 180);
      EXPECT_EQ(l->Segments, 40);
      EXPECT_EQ(phase->AttackTimer[0], 0);
    }
  }
}

// CBoss703's rows sweep through the sector and its delays shrink through the wait: v and the delay are
// shares of the wait, not whole numbers. Its bullets are laid every int(L / m) + 1 steps.
TEST_F(FelTest, RowsSweepAndDelaysShrinkThroughTheWait) {
  struct Case {
    int32_t Timer;  // AttackTimer[1] before the step
    int32_t Sweep;  // AttackTimer[3] before the step: past L it starts again
    float V;
    int32_t Delay;
  };
  for (const Case& c : {Case{0, 0, 2.0f / 60, 58}, Case{28, 28, 0.5f, 30}, Case{43, 43, 0.75f, 15},
                        Case{28, 60, 0, 30}}) {
    Reset();
    auto* phase = Make<CBoss703>(226, 0);
    Prime(phase, CBoss::ActWait, CBoss::ActWait);
    phase->AttackTimer[0] = 2;
    phase->AttackTimer[1] = c.Timer;
    phase->AttackTimer[3] = c.Sweep;
    Game->Rng = CRandom();
    CRandom rng;
    phase->Attack();
    const std::vector<CDirBulletNew*> made = Of<CDirBulletNew>();
    ASSERT_EQ(made.size(), 4u) << c.Timer;  // k = 2
    const float t = 0.3f;
    const float u = 0.35f;
    const float P = u + t * (1 - c.V);
    const float Q = u + t * c.V;
    EXPECT_NEAR(TurnsApart(AngleOf(made[0]->Velocity), P), 0, 1e-5) << c.Timer;
    EXPECT_NEAR(made[0]->X, BossX + 32 * std::cos(2 * M_PI * P), 1e-3);
    EXPECT_EQ(made[0]->RampSteps, 60);
    EXPECT_NEAR(TurnsApart(AngleOf(made[2]->Velocity), Q), 0, 1e-5) << c.Timer;
    EXPECT_NEAR(made[2]->X, BossX + 64 * std::cos(2 * M_PI * Q), 1e-3);
    EXPECT_EQ(made[2]->RampSteps, 30);
    EXPECT_EQ(made[0]->Delay, c.Delay) << c.Timer;
    EXPECT_EQ(made[1]->X, 700 + 42 * Random(rng));
    EXPECT_NEAR(made[1]->Y, BossY + 800 * c.V - 450, 1e-3);
    EXPECT_NEAR(made[3]->Y, BossY - 800 * c.V + 400, 1e-3);
    EXPECT_EQ(made[3]->StartSpeed, 1);
    EXPECT_EQ(made[3]->EndSpeed, 7);
  }
  // The wait's start resets the timers and plays "019.wav"; the gap between rows is int(L / m) by level.
  for (const auto& [level, every] : {std::pair{0, 2}, std::pair{1, 1}, std::pair{2, 1}, std::pair{4, 1}}) {
    Reset();
    auto* phase = Make<CBoss703>(226, level);
    Prime(phase, CBoss::ActWait, CBoss::ActMove);
    phase->AttackTimer[0] = phase->AttackTimer[1] = phase->AttackTimer[3] = 50;
    int volleys = 0;
    for (int frame = 0; frame < 6; ++frame) {
      const size_t before = Bullets().size();
      phase->Attack();
      volleys += Bullets().size() > before;
    }
    EXPECT_EQ(phase->AttackTimer[3], 12) << level;
    EXPECT_EQ(volleys, every == 2 ? 3 : 6) << level;
  }
}

// The emitter rows of CBoss710 sweep a quarter turn over p ticks after their start: a share of p, not a
// whole number.
TEST_F(FelTest, EmitterRowsSweepOverTheirPeriod) {
  auto* phase = Make<CBoss710>(233, 2);
  struct Case {
    int32_t Timer;
    int32_t Start;
    float Sweep;
  };
  for (const Case& c : {Case{120, 120, 0}, Case{210, 120, 0.125f}, Case{299, 120, 0.25f * 179 / 180},
                        Case{300, 120, 0}, Case{300, 240, 0.25f / 3}, Case{100, 240, 0}}) {
    phase->AttackTimer[3] = c.Timer;
    EXPECT_FLOAT_EQ(phase->Sweep(c.Start, 180), c.Sweep) << c.Timer << " " << c.Start;
  }
  // Fired: the row at 50 turns down, the row at 545 up; every 16 / n ticks.
  Prime(phase, CBoss::ActMove, CBoss::ActMove);
  phase->AttackTimer[2] = 4;
  phase->AttackTimer[3] = 208;  // 210 after the step
  phase->Attack();
  const std::vector<CDirBulletNew*> rows = Of<CDirBulletNew>();
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_NEAR(TurnsApart(AngleOf(rows[0]->Velocity), 0.5f - 0.125f), 0, 1e-5);
  EXPECT_NEAR(TurnsApart(AngleOf(rows[1]->Velocity), -0.125f), 0, 1e-5);
  EXPECT_NEAR(TurnsApart(AngleOf(rows[2]->Velocity), 0.5f), 0, 1e-5);  // 545 starts at 240
  Prime(phase, CBoss::ActMove, CBoss::ActMove);
  phase->Attack();  // 2, not past 16 / 3
  EXPECT_EQ(Of<CDirBulletNew>().size(), 8u);
  EXPECT_EQ(phase->AttackTimer[3], 212);
}

// A spoke's line is laid within one frame: each carrier drops a bullet and renews itself a step on, until
// it leaves the screen, and by the frame's end no carrier is left.
TEST_F(FelTest, SpokeLinesLaidInOneFrame) {
  auto* phase = Make<CBoss706>(230, 2);
  Prime(phase, CBoss::ActWait, CBoss::ActWait);
  phase->AimAngle = 0.5f;
  phase->SpokeCount = 3;
  phase->AttackTimer[0] = 180;
  phase->AttackTimer[2] = 0;
  phase->Attack();
  ASSERT_EQ(Of<CChangeDirGroup>().size(), 5u);
  EXPECT_EQ(phase->AttackTimer[2], 1);
  EXPECT_EQ(Of<CChangeDirGroup>()[0]->FireInterval, 10);
  EXPECT_EQ(Of<CChangeDirGroup>()[0]->Spec.Type, 4);
  EXPECT_FLOAT_EQ(Of<CChangeDirGroup>()[0]->Spec.Accel, 0.011f);
  Step();
  EXPECT_EQ(Of<CChangeDirGroup>().size(), 0u);
  const std::vector<CAimBullet*> drops = Of<CAimBullet>();
  // The line straight left: 6 pixels apart from the boss to 64 past the left edge.
  std::vector<float> left;
  for (const CAimBullet* b : drops) {
    if (std::fabs(b->Y - BossY) < 1e-3) left.push_back(b->X);
  }
  ASSERT_GT(left.size(), 80u);
  EXPECT_NEAR(left[0], BossX - 6, 1e-3);
  for (size_t i = 1; i < left.size(); ++i) ASSERT_NEAR(left[i - 1] - left[i], 6, 1e-2) << i;
  EXPECT_GT(drops.size(), 5 * 40u);
}

// CBoss709 and CBoss710 repeat their first group, as long as the level says: 709 teleports n + 2 times a
// cycle with a volley after each, 710 n + 1 times with n volleys.
TEST_F(FelTest, TeleportCyclesByLevel) {
  struct Case {
    int32_t Id;
    int Level;
    int32_t Length;
    int Teleports;
    int Volleys;
  };
  for (const Case& c : {Case{232, 0, 11, 3, 3}, Case{232, 4, 23, 7, 7}, Case{233, 0, 8, 2, 1},
                        Case{233, 4, 20, 6, 5}}) {
    Reset();
    auto* phase = Make<CBossFel>(c.Id, c.Level);
    Step(TitleEnd);
    EXPECT_EQ(phase->ActionCount, c.Length) << c.Id;
    const float target = phase->CurrentAction().Y;
    // Three whole cycles from the first move.
    int cycles = 0;
    int teleports = 0;
    int volleys = 0;
    uint8_t last = phase->CurrentKind();
    for (int frame = 0; frame < 2000 && cycles < 3; ++frame) {
      Step();
      const uint8_t kind = phase->CurrentKind();
      if (kind == CBossFel::ActTeleport && last != kind) teleports += 1;
      if (kind == CBoss::ActMove && last != kind) {
        cycles += 1;
        EXPECT_EQ(phase->ActionIndex, 0);
        EXPECT_EQ(phase->CurrentAction().Y, target);  // the same group again
      }
      // A volley is 20 bullets of the types 160 to 166, made this frame.
      int fresh = 0;
      for (const CDirBulletNew* b : Of<CDirBulletNew>()) fresh += b->Type >= 160 && b->Type <= 166 && b->Age <= 2;
      volleys += fresh / 20;
      last = kind;
      ASSERT_EQ(phase->ActionCount, c.Length);
    }
    EXPECT_EQ(cycles, 3) << c.Id;
    EXPECT_EQ(teleports, 3 * c.Teleports) << c.Id << " level " << c.Level;
    EXPECT_EQ(volleys, 3 * c.Volleys) << c.Id << " level " << c.Level;
  }
}

// The volleys' types of one CBoss709 cycle: 160, 161, ... after each fade-in; the move sets them back.
TEST_F(FelTest, VolleyTypesStepThroughTheCycle) {
  auto* phase = Make<CBoss709>(232, 0);
  std::vector<int32_t> types;
  const std::initializer_list<uint8_t> kinds = {
      CBoss::ActMove, CBossFel::ActClock,    CBossFel::ActTeleport, CBossFel::ActFadeIn,
      CBoss::ActWait, CBossFel::ActTeleport, CBossFel::ActFadeIn,   CBoss::ActWait,
      CBoss::ActMove, CBossFel::ActFadeIn,   CBoss::ActWait};
  for (const uint8_t kind : kinds) {
    const int32_t prev = phase->PrevKind;
    const size_t before = Bullets().size();
    Prime(phase, kind, prev);
    phase->ActionCount = 11;
    phase->Attack();
    const std::vector<CBullet*> made = Bullets();
    if (made.size() > before && kind == CBoss::ActWait) types.push_back(made[before]->Type);
  }
  EXPECT_EQ(types, (std::vector<int32_t>{160, 161, 160}));
}

// A level that drops mid-cycle shortens the queue at once: the entry running goes on, and its end, past
// the new length, empties the queue; the cycle starts again from the move, the shorter one.
TEST_F(FelTest, LevelDropMidCycleRestartsTheShorterCycle) {
  auto* phase = Make<CBossFel>(232, 4);
  Step(TitleEnd);
  while (phase->ActionIndex < 15) {
    Step();
    ASSERT_LT(phase->PhaseClock, 2000);
  }
  ASSERT_EQ(phase->CurrentKind(), CBossFel::ActFadeIn);
  System().SetLevel(0);
  Step();
  EXPECT_EQ(phase->ActionCount, 11);
  int frames = 0;
  while (phase->ActionIndex != 0) {
    ASSERT_EQ(phase->ActionIndex, 15);
    Step();
    ASSERT_LT(++frames, 20);
  }
  EXPECT_EQ(phase->ActionCount, 11);
  EXPECT_EQ(phase->CurrentKind(), CBoss::ActMove);
  int teleports = 0;
  uint8_t last = CBoss::ActMove;
  for (int i = 0; i < 400; ++i) {
    Step();
    const uint8_t kind = phase->CurrentKind();
    if (kind == CBossFel::ActTeleport && last != kind) teleports += 1;
    if (kind == CBoss::ActMove && last != kind) break;
    last = kind;
  }
  EXPECT_EQ(teleports, 3);
}

// A first draw that queued nothing leaves the queue empty; the length applies once the group is in.
TEST_F(FelTest, CycleLengthWaitsForTheGroup) {
  System().SetLevel(2);
  CBoss709* phase = new CBoss709(500, 250, 232);
  const int32_t patterns = phase->PatternCount;
  phase->PatternCount = 0;
  Step();
  EXPECT_EQ(phase->ActionCount, 0);
  phase->PatternCount = patterns;
  Step(TitleEnd);  // no draw during the title
  EXPECT_EQ(phase->ActionCount, 17);
  EXPECT_EQ(phase->CurrentKind(), CBoss::ActMove);
}

// Through the practice runner: a phase whose life runs out makes one more attack and goes the next
// frame; what is left of the bonus goes into the score.
TEST_F(FelTest, LifeAtZeroEndsThroughThePractice) {
  for (int32_t id = 224; id <= 233; ++id) {
    Reset();
    System().SetLevel(2);
    new CBossPractice(500, 250, id);
    Step(TitleEnd + 50);
    TaskHandle<CBossFel> phase(Find<CBossFel>());
    ASSERT_TRUE(phase.IsAlive()) << id;
    const int32_t emitter = phase.Get()->AttackTimer[3];
    phase.Get()->HitPoints = 0;
    Step();
    ASSERT_TRUE(phase.IsAlive()) << id;
    EXPECT_FALSE(phase.Get()->Alive);
    // The last attack ran: CBoss710's emitter clock moved on.
    if (id == 233) {
      EXPECT_EQ(phase.Get()->AttackTimer[3], emitter + 2);
    }
    const int32_t bonus = System().GetBonus();
    EXPECT_GT(bonus, 0);
    const int64_t score = System().GetScore();
    Step();
    EXPECT_FALSE(phase.IsAlive()) << id;
    EXPECT_EQ(System().GetScore(), score + bonus) << id;
    EXPECT_FALSE(System().IsBossAlive());
    EXPECT_EQ(Find<CBossPractice>(), nullptr);
  }
}

// The tuner replays CBoss703 with its id, settling each copy and stepping the level 0 to 4 and back.
TEST_F(FelTest, TunerReplaysItsPhaseAndStepsTheLevel) {
  System().SetLevel(3);
  auto* tuner = new CBossTuner(400, 200, 226);
  EXPECT_EQ(tuner->X, 500);
  EXPECT_EQ(tuner->Y, 250);
  EXPECT_EQ(tuner->Kind, CMover::KindNeverHit);
  EXPECT_EQ(System().GetLevel(), 0);
  std::vector<int> levels;
  for (int copy = 0; copy < 6; ++copy) {
    Step();  // the copy is made
    CBoss703* phase = Find<CBoss703>();
    ASSERT_NE(phase, nullptr) << copy;
    EXPECT_EQ(phase->PhaseId, 226);
    levels.push_back(System().GetLevel());
    Step(TitleEnd);
    phase->HitPoints = 0;
    Step();  // the phase ends
    const int64_t score = System().GetScore();
    const int32_t bonus = System().GetBonus();
    EXPECT_GT(bonus, 0);
    Step();  // settled
    EXPECT_EQ(System().GetScore(), score + bonus);
    EXPECT_FALSE(System().IsBossAlive());
    EXPECT_EQ(Find<CBoss703>(), nullptr);
    EXPECT_EQ(Find<CBossTuner>(), tuner);
  }
  EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 3, 4, 0}));
}

}  // namespace
