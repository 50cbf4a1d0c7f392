// The Sheep on the real game: its poses (travel, cells, sounds, the chain of kinds in one frame), the
// teleport, the clamp, the deflection sweep, what each phase fires and when, the clone fights' shared life
// and ends, and each phase's end through the practice runner.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/boss/boss_sheep.h"
#include "game/boss/bosspractice.h"
#include "game/core/system.h"
#include "game/enemy/enemies_05_09.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_straight.h"
#include "game/objects/effects_crash.h"
#include "game/objects/effects_particles.h"
#include "test_boss_fixture.h"

namespace {

constexpr int TitleEnd = 240;

// A Sheep phase of the tests' own: entries set by the test, the Sheep's form of Move, and a deflection
// while dashing when asked for.
class CSheepProbe : public CBossSheep {
 public:
  static inline std::function<void(CSheepProbe*)> Setup;
  static inline int32_t DeflectBase = 0;

  CSheepProbe(float x, float y, int32_t phaseId) : CBossSheep(x, y, phaseId, DefaultTimeLimit, DefaultBonus) {
    HitPoints = MaxLife = 1000;
    GroupCount = 1;
    if (Setup) Setup(this);
  }
  bool Move() override { return AttackThenMove(); }
  void Attack() override {
    if (DeflectBase && CurrentKind() == ActDash) SheepDeflect(*this, DeflectBase, 5);
  }
};

static_assert(FitsSlot<CSheepProbe, EnemySlotSize>);

class SheepTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    CSheepProbe::Setup = nullptr;
    CSheepProbe::DeflectBase = 0;
    Game->KeepShipPosition(160, 300);
  }
  static void Reset() {
    Clear();
    Time().SetSlowKey(false);
    Game->KeepShipPosition(160, 300);
  }
  // The sounds started in the last frame.
  static std::vector<int> Sounds() {
    const std::string line = Run->Runner.GetTraceLine();
    std::vector<int> sounds;
    const size_t at = line.find(" sounds ");
    if (at == std::string::npos) return sounds;
    std::istringstream words(line.substr(at + 8));
    std::string list;
    words >> list;
    if (list == "-") return sounds;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) sounds.push_back(std::stoi(item));
    return sounds;
  }
  template <class T>
  static std::vector<T*> All(CTaskList* list) {
    std::vector<T*> found;
    CTaskIterator it(list);
    while (it.HasNext()) {
      if (T* t = dynamic_cast<T*>(static_cast<CMover*>(it.Next()))) found.push_back(t);
    }
    return found;
  }
  static std::vector<CDirBulletNew*> Bullets() { return All<CDirBulletNew>(Game->BulletList.get()); }
  // A probe whose queue holds a wait of 2, which ends in the first frame after the title, then entries.
  static CSheepProbe* Probe(const std::function<void(CSheepProbe*)>& entries) {
    CSheepProbe::Setup = [entries](CSheepProbe* p) {
      p->AddWait(0, 2);
      entries(p);
      p->AddWait(0, 10000);
    };
    return new CSheepProbe(400, 300, TestPhaseId);
  }
  // The difference of two angles in turns, -0.5 to 0.5.
  static float Turn(float a, float b) { return std::remainder(a - b, 1.0f); }
  static float Angle(const CBullet* b) {
    return std::atan2(b->Velocity.y, b->Velocity.x) / (2 * std::numbers::pi_v<float>);
  }
  template <class T>
  static T* Make(int32_t id, int level) {
    System().SetLevel(level);
    return dynamic_cast<T*>(CreateBossPhase(500, 250, id));
  }
};

struct PoseCase {
  uint8_t Kind;
  int32_t Frames;
  float Dx;  // design pixels to the right of the start
  std::vector<std::pair<int, int>> Cells;  // (clock, cell)
  int Sound;  // at the clock below; 0 for none
  int SoundClock;
};

TEST_F(SheepTest, PosesTravelShowTheirCellsAndPlayOneSoundEach) {
  const std::vector<PoseCase> cases = {
      {CBoss::ActMove, 60, 40, {{2, 0}, {16, 1}, {60, 3}}, 0, 0},
      {CBossSheep::ActDashStart, 56, 40, {{2, 0}, {54, 6}, {56, 10}, {58, 10}}, 53, 32},
      // |dx| + |dy| of 125 whooshes; 100 (80 design pixels) does not.
      {CBossSheep::ActDash, 20, 100, {{2, 7}, {8, 8}, {22, 9}}, 49, 0},
      {CBossSheep::ActDash, 20, 80, {{2, 7}}, 0, 0},
      {CBossSheep::ActDashEnd, 56, 40, {{2, 6}, {54, 0}, {56, 0}}, 0, 0},
      {CBossSheep::ActPose, 48, 0, {{2, 0}, {46, 5}, {48, 0}}, 50, 0},
      {CBossSheep::ActChargeStart, 64, 0, {{2, 6}, {62, 13}, {64, 13}}, 17, 0},
      {CBossSheep::ActCharge, 10, 0, {{2, 13}, {12, 13}}, 52, 0},
      {CBossSheep::ActChargeEnd, 64, 0, {{2, 13}, {62, 6}, {64, 6}}, 0, 0},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.Kind) + " dx " + std::to_string(c.Dx));
    Reset();
    // (400, 300) is (320, 240) in design coordinates.
    CSheepProbe* p = Probe([&c](CSheepProbe* q) { q->AddPattern(0, 320 + c.Dx, 240, c.Frames, c.Kind); });
    std::vector<std::pair<int, int>> cells;
    int sounds = 0;
    int soundClock = -1;
    // The entry starts at clock 0 in the frame the opening wait ends.
    Step(TitleEnd);
    for (int clock = 0; clock == 0 || p->ActionIndex == 1; clock += 2) {
      Step();
      ASSERT_LE(p->ActionIndex, 2);
      for (const auto& [at, cell] : c.Cells) {
        if (at == clock) cells.push_back({clock, p->Cell});
      }
      for (int s : Sounds()) {
        if (s == c.Sound) {
          sounds += 1;
          soundClock = clock;
        }
      }
      if (clock == c.Frames / 2 && c.Frames % 4 == 0) {
        EXPECT_FLOAT_EQ(p->X, 400 + c.Dx * 1.25f / 2);
      }
    }
    EXPECT_EQ(cells, c.Cells);
    EXPECT_EQ(sounds, c.Sound ? 1 : 0);
    if (c.Sound) {
      EXPECT_EQ(soundClock, c.SoundClock);
    }
    EXPECT_FLOAT_EQ(p->X, 400 + c.Dx * 1.25f);
  }
}

TEST_F(SheepTest, LaterKindsStartInTheFrameAnEarlierOneEnds) {
  CSheepProbe* p = Probe([](CSheepProbe* q) {
    q->AddMove(0, 400, 240, 0);
    q->AddDashStart(0, 400, 240, 2);
    q->AddDash(0, 400, 240, 0);
    q->AddMove(0, 320, 240, 100);
  });
  Step(TitleEnd + 1);  // the wait ends and the move starts in this frame
  EXPECT_EQ(p->ActionIndex, 1);
  EXPECT_EQ(p->ActionStarted, 1);
  Step();  // the move arrives, the dash start begins
  EXPECT_EQ(p->X, 500);
  EXPECT_EQ(p->ActionIndex, 2);
  EXPECT_EQ(p->ActionStarted, 1);
  Step(2);  // the dash start ends at clock 4, the dash begins
  EXPECT_EQ(p->ActionIndex, 3);
  EXPECT_EQ(p->ActionStarted, 1);
  Step();  // the dash ends; the move that follows is a lower kind and waits for the next frame
  EXPECT_EQ(p->ActionIndex, 4);
  EXPECT_EQ(p->ActionStarted, 0);
}

TEST_F(SheepTest, VanishStandsStillThenSparksAndJumpsWhereTheShipIs) {
  struct Case {
    float X;
    float Y;
    float LandX;  // with the ship at (200, 420) at the jump
    float LandY;
  };
  for (const Case& c : {Case{320, CBoss::ShipWaypoint, 400, 420}, Case{CBoss::ShipWaypoint, 100, 300, 125}}) {
    Reset();
    CSheepProbe* p = Probe([&c](CSheepProbe* q) { q->AddTeleport(0, c.X, c.Y, 15, 15); });
    Step(TitleEnd + 1);
    ASSERT_EQ(p->CurrentKind(), CBossSheep::ActVanish);
    for (int clock = 2; clock <= 14; clock += 2) {
      Step();
      EXPECT_EQ(p->X, 400);
      EXPECT_EQ(p->Y, 300);
      EXPECT_FLOAT_EQ(p->Fade, float(clock) / 15);
    }
    EXPECT_EQ(Game->EffectList->GetNumTask(), 0);
    Game->KeepShipPosition(200, 420);
    CRandom rng = Game->Rng;
    Step();  // clock 16: the jump
    // 30 sparks of four draws each, then 80 strips of two in the draw; sparks of a short life are
    // already gone after their first Move.
    EXPECT_EQ(Game->Rng.DrawCount() - rng.DrawCount(), 30u * 4 + 80 * 2);
    const std::vector<CSplite01*> sparks = All<CSplite01>(Game->EffectList.get());
    EXPECT_GT(sparks.size(), 20u);
    EXPECT_LE(sparks.size(), 30u);
    const float life = Random(rng);
    Random(rng);
    Random(rng);
    if (int32_t(60 * life) > 2) {
      EXPECT_EQ(sparks[0]->Life, int32_t(60 * life));
    }
    // Made at the old place, they have flown one frame of at most 4 pixels.
    for (const CSplite01* s : sparks) EXPECT_NEAR(s->X, 400, 4.01f);
    EXPECT_EQ(p->X, c.LandX);
    EXPECT_EQ(p->Y, c.LandY);
    EXPECT_EQ(p->CurrentKind(), CBossSheep::ActAppear);
    Step(4);  // appear clock 8
    EXPECT_FLOAT_EQ(p->Fade, 1 - 8.0f / 15);
    Step(5);  // clock 18 > 15: over
    EXPECT_EQ(p->Fade, 0);
    EXPECT_EQ(p->CurrentKind(), CBoss::ActWait);
  }
}

TEST_F(SheepTest, OvershootIsClampedAtTheNextFrame) {
  CSheepProbe* p = Probe([](CSheepProbe* q) { q->AddDash(0, 800, 600, 2); });
  Step(TitleEnd + 1);
  Step(2);
  EXPECT_EQ(p->X, 1000);
  EXPECT_EQ(p->Y, 750);
  Step();
  EXPECT_EQ(p->X, 770);
  EXPECT_EQ(p->Y, 580);
  EXPECT_EQ(Game->CharacterPosition[5].X, 1000);  // published before the clamp
}

// A second contact asks for the sound again; the sound player's retrigger guard keeps it from the trace.
TEST_F(SheepTest, DeflectionTurnsABulletOnceWithASoundOnlyWhileDashing) {
  for (const uint8_t kind : {CBossSheep::ActDash, CBossSheep::ActPose}) {
    SCOPED_TRACE(int(kind));
    Reset();
    CSheepProbe::DeflectBase = 24;
    CSheepProbe* p = Probe([kind](CSheepProbe* q) { q->AddPattern(0, 320, 240, 10000, kind); });
    Step(TitleEnd + 2);
    // Slowed to a quarter; a kind-99 object on the same spot; one far away.
    auto* slow = new CDirBulletNew(5, 410, 300, 0.5f, 0.25f, 0.25f, 1, 0);
    auto* skipped = new CDirBulletNew(5, 410, 300, 0.5f, 0.25f, 0.25f, 1, 0);
    skipped->Kind = CMover::KindNeverHit;
    auto* far = new CDirBulletNew(5, 100, 100, 0.5f, 0.25f, 0.25f, 1, 0);
    Step();
    const bool dash = kind == CBossSheep::ActDash;
    EXPECT_EQ(slow->Redirected, dash);
    EXPECT_EQ(skipped->Redirected, 0);
    EXPECT_EQ(far->Redirected, 0);
    if (!dash) continue;
    EXPECT_EQ(slow->Type, 24 + 5);
    EXPECT_NEAR(Turn(Angle(slow), 0.25f), 0, 1e-5);  // straight right of the Sheep, turned a quarter
    EXPECT_NEAR(std::hypot(slow->Velocity.x, slow->Velocity.y), 5, 1e-5);
    EXPECT_EQ(Sounds(), std::vector<int>{51});
    const float x = slow->X;
    const float y = slow->Y;
    Step();  // still touching: the motion unchanged at 5 x 0.25 a tick
    EXPECT_NEAR(Turn(Angle(slow), 0.25f), 0, 1e-5);
    EXPECT_NEAR(std::hypot(slow->X - x, slow->Y - y), 2.5f, 1e-4);
    EXPECT_EQ(p->CurrentKind(), kind);
  }
}

// The three charge phases: what one burst makes, in creation order, on a fixed generator.
TEST_F(SheepTest, ChargeBurstsByLevel) {
  struct Case {
    int32_t Id;
    int Level;
    float SprayMin;  // part 1: s = SprayMin + n x random
    int SecondSpray;  // bullets of type 4 in a second spray
    int32_t StreamType;
    int StreamStep;  // v = 3 + StreamStep x i / 100
    int Lines;  // bullets on parallel lines
  };
  const std::vector<Case> cases = {
      {194, 0, 1.5f, 0, 4, 10, 0},    {194, 2, 1.5f, 0, 4, 10, 0},    {194, 4, 1.5f, 0, 4, 10, 0},
      {197, 0, 0.5f, 30, 36, 8, 0},   {197, 2, 0.5f, 90, 36, 8, 0},   {197, 4, 0.5f, 150, 36, 8, 0},
      {201, 0, 1.5f, 0, 4, 6, 400},   {201, 2, 1.5f, 0, 4, 6, 800},   {201, 4, 1.5f, 0, 4, 6, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Id) + " level " + std::to_string(c.Level));
    Reset();
    auto* phase = Make<CBossSheepCharge>(c.Id, c.Level);
    ASSERT_NE(phase, nullptr);
    const int n = c.Level + 1;
    const float a = CBrakel::AngleTo(phase->X, phase->Y, 160, 300);
    CRandom rng = Game->Rng;
    phase->Burst();
    const std::vector<CDirBulletNew*> b = Bullets();
    ASSERT_EQ(int(b.size()), 60 * n + c.SecondSpray + 100 + c.Lines);
    const float s = c.SprayMin + float(n) * Random(rng);
    const float angle = a - 0.25f + 0.5f * Random(rng);
    EXPECT_EQ(b[0]->Type, 28);
    EXPECT_FLOAT_EQ(b[0]->StartSpeed, s);
    EXPECT_FLOAT_EQ(b[0]->EndSpeed, s / float(n));
    EXPECT_NEAR(Turn(Angle(b[0]), angle), 0, 1e-4);
    if (c.SecondSpray) {
      EXPECT_EQ(b[size_t(60 * n)]->Type, 4);
      EXPECT_EQ(b[size_t(60 * n)]->RampSteps, 120);
    }
    // The stream leaves in groups of equal speed: 3, 4, ... 3 + StreamStep - 1.
    const size_t stream = size_t(60 * n + c.SecondSpray);
    std::vector<int> groups(size_t(c.StreamStep), 0);
    for (size_t i = stream; i < stream + 100; ++i) {
      EXPECT_EQ(b[i]->Type, c.StreamType);
      EXPECT_NEAR(Turn(Angle(b[i]), a), 0, 1e-4);
      groups[size_t(b[i]->StartSpeed) - 3] += 1;
    }
    EXPECT_EQ(groups.front(), (100 + c.StreamStep - 1) / c.StreamStep);
    for (int g : groups) EXPECT_GT(g, 0);
    if (c.Lines) {
      // k = 1, i = 0: 40 pixels off the middle line on both sides, flying along the aim.
      const CDirBulletNew* left = b[stream + 100 + 200];
      const CDirBulletNew* right = b[stream + 100 + 201];
      EXPECT_NEAR(std::hypot(left->X - phase->X, left->Y - phase->Y), 40, 1e-3);
      EXPECT_NEAR(left->X + right->X, 2 * phase->X, 1e-3);
      EXPECT_NEAR(Turn(Angle(left), a), 0, 1e-4);
      EXPECT_EQ(left->StartSpeed, 3);
    }
  }
}

TEST_F(SheepTest, ChargeBurstFiresOnceTheFrameAfterTheChargeBegan) {
  auto* phase = Make<CBoss503>(194, 0);
  Step();
  Step(TitleEnd);
  int bursts = 0;
  int charges = 0;
  int lastKind = phase->CurrentKind();
  int kindBefore = lastKind;
  for (int f = 0; f < 1500; ++f) {
    const int before = Game->BulletList->GetNumTask();
    Step();
    const int kind = phase->CurrentKind();
    if (kind == CBossSheep::ActCharge && lastKind != CBossSheep::ActCharge) charges += 1;
    if (Game->BulletList->GetNumTask() >= before + 160) {
      bursts += 1;
      // The charge became current at the end of the previous frame.
      EXPECT_EQ(lastKind, CBossSheep::ActCharge);
      EXPECT_NE(kindBefore, CBossSheep::ActCharge);
    }
    kindBefore = lastKind;
    lastKind = kind;
  }
  EXPECT_GE(charges, 2);
  EXPECT_EQ(bursts, charges);
}

TEST_F(SheepTest, SprayFansDeflectionAndPictureBurstByLevel) {
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    const int n = level + 1;
    // The spray of the first phase: from kind-7 ticks past 2.
    Reset();
    auto* spray = Make<CBoss501>(192, level);
    spray->ActionQueue[0].Kind = CBossSheep::ActCharge;
    spray->StepTicks = 0;
    spray->AttackTimer[0] = 2;
    spray->Attack();
    EXPECT_TRUE(Bullets().empty());
    spray->AttackTimer[0] = 3;
    CRandom rng = Game->Rng;
    spray->Attack();
    std::vector<CDirBulletNew*> b = Bullets();
    ASSERT_EQ(int(b.size()), n);
    const float s = 2 + 4 * Random(rng);
    EXPECT_FLOAT_EQ(b[0]->StartSpeed, s);
    EXPECT_FLOAT_EQ(b[0]->EndSpeed, s / 8);
    EXPECT_NEAR(Turn(Angle(b[0]), 0.25f + 0.5f * Random(rng)), 0, 1e-4);

    // The backward fan: opposite to a move to the left, with a delay.
    Reset();
    auto* fan = Make<CBoss502>(193, level);
    fan->ActionQueue[0].Kind = CBossSheep::ActDash;
    fan->StepTicks = 2;
    fan->MoveDelta[0] = -10;
    fan->MoveDelta[1] = 0;
    fan->AttackTimer[0] = 4;
    fan->Attack();
    EXPECT_TRUE(Bullets().empty());
    fan->Attack();
    b = Bullets();
    ASSERT_EQ(int(b.size()), 2 * n + 1);
    EXPECT_EQ(fan->AttackTimer[0], 0);
    EXPECT_NEAR(Turn(Angle(b[0]), 0), 0, 1e-5);
    EXPECT_NEAR(Turn(Angle(b[2 * n - 1]), 0.15f), 0, 1e-5);
    EXPECT_EQ(b[0]->Delay, 120);
    EXPECT_EQ(b[0]->Type, 16);

    // The hanging bullets of the dash: speed m + 1, still for 60 ticks once the dash ran 60.
    Reset();
    auto* hang = Make<CBoss508>(199, level);
    hang->ActionQueue[0].Kind = CBossSheep::ActDash;
    hang->StepTicks = 2;
    rng = Game->Rng;
    hang->Attack();
    b = Bullets();
    ASSERT_EQ(int(b.size()), n);
    const float sign2 = RandomSign(rng);
    const float qy = hang->Y + sign2 * 30 * Random(rng);
    const float sign1 = RandomSign(rng);
    const float qx = hang->X + sign1 * 30 * Random(rng);
    EXPECT_FLOAT_EQ(b[0]->X, qx);
    EXPECT_FLOAT_EQ(b[0]->Y, qy);
    EXPECT_EQ(b[0]->StartSpeed, float(n));
    EXPECT_EQ(b[0]->Delay, 0);
    hang->AttackTimer[2] = 58;
    hang->Attack();
    EXPECT_EQ(Bullets().back()->Delay, 60);
  }
  // The picture bursts on the first frame of a wait only.
  auto* picture = Make<CBoss504>(195, 2);
  picture->PrevKind = CBossSheep::ActAppear;
  picture->Attack();
  picture->Attack();
  const std::vector<CDrawEnhanceGroup*> groups = All<CDrawEnhanceGroup>(Game->BulletList.get());
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->X, picture->X - 39);
  EXPECT_EQ(groups[0]->CentreX, 34);
  EXPECT_EQ(groups[0]->PictureSlot, 7);
}

// The starts along the edges are a share of each edge: whole-number shares would all start at a corner.
TEST_F(SheepTest, EdgeVolleysSpreadAlongTheEdgesAtTheirInterval) {
  float x[3];
  float y[3];
  CBoss505::VolleyStarts(3, 6, x, y);
  EXPECT_FLOAT_EQ(x[0], 400);
  EXPECT_FLOAT_EQ(x[1], 400);
  EXPECT_EQ(y[1], 590);
  EXPECT_FLOAT_EQ(y[2], 300);
  for (const int level : {0, 2, 4}) {
    SCOPED_TRACE(level);
    Reset();
    const int n = level + 1;
    auto* phase = Make<CBoss505>(196, level);
    phase->ActionQueue[0].Kind = CBossSheep::ActDash;
    phase->StepTicks = 0;
    phase->AttackTimer[0] = 25 / n;
    phase->Attack();
    EXPECT_TRUE(Bullets().empty());
    phase->AttackTimer[0] = 25 / n + 1;
    phase->Attack();
    const std::vector<CDirBulletNew*> b = Bullets();
    ASSERT_EQ(int(b.size()), 3 * (n + 5));
    EXPECT_EQ(b[0]->Type, 164);
    EXPECT_EQ(b[0]->StartSpeed, float(n + 3));
    EXPECT_NEAR(Turn(Angle(b[5]), CBrakel::AngleTo(b[5]->X, b[5]->Y, phase->X, phase->Y)), 0, 1e-4);
    EXPECT_FLOAT_EQ(b[3]->X, 800.0f / float(n + 5));
  }
}

TEST_F(SheepTest, RingsAreWholeCirclesAimedOnlyForBodyOne) {
  EXPECT_FLOAT_EQ(CBossSheepStops::RingAngle(1, 12), 1.0f / 12);
  System().SetLevel(1);
  Game->KeepShipPosition(160, 300);
  auto* aimed = new CBoss5201(400, 300);
  auto* plain = new CBoss5203(400, 300);
  aimed->Ring();
  plain->Ring();
  const std::vector<CDirBulletNew*> b = Bullets();
  ASSERT_EQ(b.size(), 48u);
  EXPECT_NEAR(Turn(Angle(b[0]), 0.5f), 0, 1e-5);
  EXPECT_EQ(b[0]->Type, 139);
  EXPECT_NEAR(Turn(Angle(b[24]), 0), 0, 1e-5);
  EXPECT_NEAR(Turn(Angle(b[30]), 0.25f), 0, 1e-5);
  EXPECT_EQ(b[24]->Type, 161);
}

// The summoner nothing makes: one small enemy each time its counter passes 6, by turns from the right at
// the Sheep's height, from the right anywhere, and from below.
TEST_F(SheepTest, SummonerCyclesThroughItsThreeModes) {
  auto* phase = new CBoss500(500, 250, TestPhaseId);
  phase->StepTicks = 0;
  std::vector<CEnemy06*> made;
  for (int i = 0; i < 3; ++i) {
    phase->AttackTimer[0] = 6;
    phase->Attack();
    phase->AttackTimer[0] = 7;
    phase->Attack();
    EXPECT_EQ(phase->AttackTimer[0], 0);
    made = All<CEnemy06>(Game->EnemyList.get());
    ASSERT_EQ(made.size(), size_t(i + 1));
  }
  EXPECT_EQ(made[0]->Mode, 1);
  EXPECT_EQ(made[0]->X, 700);
  EXPECT_EQ(made[0]->Y, 250);
  EXPECT_EQ(made[1]->Mode, 2);
  EXPECT_EQ(made[1]->X, 700);
  EXPECT_EQ(made[2]->Mode, 3);
  EXPECT_EQ(made[2]->Y, 748);
}

// The clone fights.

class SheepCloneTest : public SheepTest {
 protected:
  CBossShpMain* Start(int32_t id) {
    Main = static_cast<CBossShpMain*>(CreateBossPhase(500, 250, id));
    for (int i = 1; i < 5; ++i) Bodies[i - 1] = Main->Copies[i].Get();
    return Main;
  }
  CBossShpMain* Main = nullptr;
  CBossSheepCopy* Bodies[4] = {};  // in slot order: 1, 2, 3, 0
};

TEST_F(SheepCloneTest, BodiesLoadTheirGroupInTheCreationFrameAndFireNothingInTheTitle) {
  for (const int32_t id : {198, 200}) {
    Reset();
    Start(id);
    EXPECT_EQ(Main->Copies[0].Get(), nullptr);
    Step();
    const int lengths[4] = {13, 13, 13, id == 198 ? 28 : 5};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Bodies[i]->ActionCount, lengths[i]);
      EXPECT_EQ(Bodies[i]->CopyIndex, (i + 1) % 4);
    }
    Step(TitleEnd - 1);
    EXPECT_EQ(Game->BulletList->GetNumTask(), 0);
    EXPECT_EQ(Bodies[0]->X, 500);
    Step(31);  // the move to the first stop ends: rings from bodies 1 to 3
    EXPECT_GT(Game->BulletList->GetNumTask(), 0);
  }
}

TEST_F(SheepCloneTest, DamageReachesTheSharedLifeAFrameLaterAndIsLostInTheTitle) {
  Start(200);
  Step(10);
  Bodies[0]->HitPoints -= 50;
  Step(2);
  EXPECT_EQ(Main->HitPoints, 1800);
  Step(TitleEnd);
  Bodies[0]->HitPoints -= 50;
  Bodies[3]->HitPoints -= 30;
  Step();  // the bodies hand it over after the main body moved
  EXPECT_EQ(Main->HitPoints, 1800);
  EXPECT_EQ(Bodies[0]->HitPoints, CBossSheepCopy::BodyLife);
  EXPECT_EQ(Bodies[0]->PendingDamage, 50);
  Step();
  EXPECT_EQ(Main->HitPoints, 1720);
  EXPECT_EQ(Bodies[0]->PendingDamage, 0);
}

TEST_F(SheepCloneTest, SharedLifeGoneEndsTheBodiesThenTheMainBody) {
  Start(198);
  Step(TitleEnd + 20);
  TaskHandle<CBoss> main(Main);
  const float x = Bodies[3]->X;
  Main->HitPoints = 0;
  Step();
  for (const auto& copy : Main->Copies) EXPECT_EQ(copy.Get(), nullptr);
  std::vector<int32_t> kinds;
  for (const CBossCrash* crash : All<CBossCrash>(Game->EffectList.get())) kinds.push_back(crash->SparkKind);
  EXPECT_EQ(kinds, (std::vector<int32_t>{1, 0, 5, 6}));
  ASSERT_TRUE(main.IsAlive());
  Step();
  EXPECT_FALSE(main.IsAlive());
  const std::vector<CBossCrash*> crashes = All<CBossCrash>(Game->EffectList.get());
  ASSERT_EQ(crashes.size(), 5u);
  EXPECT_EQ(crashes[4]->SparkKind, CBossSheep::SheepCrashKind);
  EXPECT_EQ(crashes[4]->X, x);
}

TEST_F(SheepCloneTest, TimeOutEndsAllTogether) {
  Start(200);
  Step(TitleEnd + 20);
  TaskHandle<CBoss> main(Main);
  System().SetTimer(1);
  Step();  // the last frame with time
  Step();  // every alive flag clears; the bodies still finish their attack
  ASSERT_TRUE(main.IsAlive());
  EXPECT_EQ(Main->Alive, 0);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(Main->Copies[i].Get()->Alive, 0);
  Step();
  EXPECT_FALSE(main.IsAlive());
  EXPECT_EQ(Game->EffectList->GetNumTask() > 0, true);
  EXPECT_EQ(All<CBossSheepCopy>(Game->EnemyList.get()).size(), 0u);
}

TEST_F(SheepCloneTest, MainBodyFollowsBodyZeroAndPublishesItsPlace) {
  Start(198);
  Step(TitleEnd + 100);
  const float x = Bodies[3]->X;
  const float y = Bodies[3]->Y;
  Step();
  EXPECT_EQ(Main->X, x);
  EXPECT_EQ(Main->Y, y);
  EXPECT_EQ(Game->CharacterPosition[5].X, x);
  EXPECT_EQ(Game->CharacterPosition[5].Y, y);
}

// Through the practice runner: beaten, the bonus left goes into the score.
TEST_F(SheepTest, EachPhaseEndsAtZeroLifeAndCreditsItsBonus) {
  for (int32_t id = 192; id <= 203; ++id) {
    SCOPED_TRACE(id);
    Reset();
    System().SetLevel(2);
    TaskHandle<CBossPractice> runner(new CBossPractice(500, 250, id));
    Step(2);
    TaskHandle<CBoss> phase(Find<CBoss>());
    ASSERT_TRUE(phase.IsAlive());
    Step(TitleEnd + 50);
    phase.Get()->HitPoints = 0;
    int32_t bonus = 0;
    int64_t score = 0;
    int frames = 0;
    // The runner settles in the frame it finds the phase's alive flag clear, before the bonus counts down.
    while (runner.IsAlive() && frames < 4) {
      bonus = System().GetBonus();
      score = System().GetScore();
      Step();
      frames += 1;
    }
    EXPECT_FALSE(System().IsBossAlive());
    EXPECT_GT(bonus, 0);
    EXPECT_EQ(System().GetScore(), score + bonus);
    EXPECT_EQ(System().GetBonus(), 0);
    EXPECT_FALSE(phase.IsAlive());
    EXPECT_EQ(Find<CBossSheepCopy>(), nullptr);
  }
}

TEST_F(SheepTest, TheEdgeVolleysCarryTheirOwnBonus) {
  System().SetLevel(2);
  CreateBossPhase(500, 250, 192);
  const int32_t usual = System().GetBonus();
  Reset();
  System().SetLevel(2);
  CreateBossPhase(500, 250, 196);
  EXPECT_EQ(int64_t(System().GetBonus()) * 2, int64_t(usual) * 3);
}

}  // namespace
