/*
 * Tests the game's effects: explosions, sparkles, clock bursts, boss crashes, particles, the
 * pick-up label and the gauge burst. Each test makes effects in the fixture's game and drives them
 * by calling Move directly or by moving a task list, usually at game step 2 and again at step 1.
 * Random arguments are checked by copying Game->Rng into a twin before the effect draws, then
 * replaying Random(twin) in the same order. Hit points, played sounds, lifetimes in moves, draw
 * plans and device draw counts are then compared with values worked out from those arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/core/padmap.h"
#include "game/enemy/enemy.h"
#include "game/objects/effects_bursts.h"
#include "game/objects/effects_crash.h"
#include "game/objects/effects_explosion.h"
#include "game/objects/effects_particles.h"
#include "game/player/ship_normal.h"
#include "libgame/graphic.h"
#include "libgame/texture.h"
#include "test_effect_fixture.h"

namespace {

// An enemy and an enemy bullet with boxes around (x, y), full of hit points.
struct Targets {
  // The enemy's box spans 20 by 20 around (x, y) and the bullet's 8 by 8, and both start at 100
  // hit points, so every hurt shows as a drop from 100.
  Targets(float x, float y)
      : Enemy(new CEnemy(x, y)), Bullet(new Body<BULLET_LIST>(x, y, -4, -4, 4, 4, CMover::KindBullet)) {
    Enemy->SetHitRect(-10, -10, 20, 20);
    Enemy->HitPoints = 100;
    Bullet->HitPoints = 100;
  }
  CEnemy* Enemy;
  CMover* Bullet;
};

using ExplosionMaker = std::function<CExplosion*(float, float)>;

// Sound is the id each explosion must play, Particles the number of CEnergyEffect it spawns and
// Cell their SpriteKind; the second-form rows pass 3, which for the small enemy and big explosions
// spawns no particles, and gives the big one sound 11 instead of 25.
const struct {
  const char* Name;
  ExplosionMaker Make;
  int Sound;
  int Particles;
  int32_t Cell;
} Explosions[] = {
    {"small enemy", [](float x, float y) { return new CExploadEffect(x, y); }, 11, 128, 1},
    {"cutscene", [](float x, float y) { return new CExploadEEffect(x, y); }, 40, 128, 1},
    {"big", [](float x, float y) { return new CBigExploadEffect(x, y); }, 25, 128, 3},
    {"small enemy, second form", [](float x, float y) { return new CExploadEffect(x, y, 3); }, 11, 0, 0},
    {"cutscene, second form", [](float x, float y) { return new CExploadEEffect(x, y, 3); }, 40, 128, 1},
    {"big, second form", [](float x, float y) { return new CBigExploadEffect(x, y, 3); }, 11, 0, 0},
};

}  // namespace

// The explosions hurt the first bullet by 1 and the first enemy by 2 on frames 4 to 11 of their count (Count
// / 2), which the game step advances: 8 Moves at step 2, 16 at step 1; they end at frame 16.
TEST_F(EffectTest, ExplosionsHurtInTheirWindowAndEndByTheGameStep) {
  // Each explosion runs at both steps on a fresh field with the sound record emptied, so Played
  // only sees this explosion's sound.
  for (const auto& e : Explosions) {
    for (int step : {2, 1}) {
      Clear();
      QuietSounds();
      Step(step);
      Targets targets(420, 300);
      CExplosion* explosion = e.Make(400, 300);
      SCOPED_TRACE(std::string(e.Name) + " at step " + std::to_string(step));
      ASSERT_NE(explosion, nullptr);
      EXPECT_TRUE(Played(e.Sound));
      EXPECT_EQ(explosion->Kind, CMover::KindEffect);
      EXPECT_EQ(explosion->Z, -300.0f);
      EXPECT_EQ(static_cast<int>(Effects<CEnergyEffect>().size()), e.Particles);
      for (CEnergyEffect* p : Effects<CEnergyEffect>()) EXPECT_EQ(p->SpriteKind, e.Cell);

      // At step 2 the hurt moves are 4 to 11 and the end is move 16; at step 1 the count grows
      // half as fast, so frame 4 is first reached on move 8, frame 11 is left after move 23, and
      // the end is move 32.
      const int firstHurt = step == 2 ? 4 : 8, lastHurt = step == 2 ? 11 : 23, end = step == 2 ? 16 : 32;
      int hurt = 0;
      for (int n = 1; n <= end; ++n) {
        // Move returns false only on the last move, which is when the explosion is done.
        const bool alive = explosion->Move();
        const bool inWindow = n >= firstHurt && n <= lastHurt;
        hurt += inWindow;
        // Hurts add up: at step 2, after move 6 three moves have hurt, so the bullet is at 97 and
        // the enemy at 94.
        EXPECT_EQ(targets.Bullet->HitPoints, 100 - hurt) << "move " << n;
        EXPECT_EQ(targets.Enemy->HitPoints, 100 - 2 * hurt) << "move " << n;
        EXPECT_EQ(alive, n < end) << "move " << n;
      }
      EXPECT_EQ(hurt, step == 2 ? 8 : 16);
      delete explosion;
    }
  }
}

// Probes are made until allocation returns null, leaving the effect list with no free slot before
// the explosion is tried.
TEST_F(EffectTest, AnExplosionWithoutItsSlotDoesNothingOneWithoutRoomForParticlesStillHurts) {
  Targets targets(400, 300);
  while (new Probe<EFFECT_LIST>()) {
  }
  EXPECT_EQ(new CExploadEffect(400, 300), nullptr);
  EXPECT_FALSE(Played(CExploadEffect::Sound));

  // One slot free: the explosion and none of its particles.
  delete static_cast<Probe<EFFECT_LIST>*>(Game->EffectList->GetActiveTask()->GetNextTask());
  // Exactly one slot has been freed, so the explosion takes it and leaves nothing for its
  // particles, yet it still plays its sound.
  CExplosion* explosion = new CExploadEffect(400, 300);
  ASSERT_NE(explosion, nullptr);
  EXPECT_TRUE(Played(CExploadEffect::Sound));
  EXPECT_EQ(Game->EffectList->GetNumFreeTask(), 0);
  EXPECT_TRUE(Effects<CEnergyEffect>().empty());
  // After four moves exactly one hurt has landed: enemy 98, bullet 99.
  for (int n = 0; n < 4; ++n) explosion->Move();
  EXPECT_EQ(targets.Enemy->HitPoints, 98);
  EXPECT_EQ(targets.Bullet->HitPoints, 99);
}

TEST_F(EffectTest, NoExplosionHurtsWhileTheGameIsFrozen) {
  Targets targets(400, 300);
  CExplosion* explosion = new CExploadEEffect(400, 300);
  // The freeze starts after the explosion is made, and 16 moves span the whole hurt window at step
  // 2, yet neither target loses a point.
  Game->Frozen = 1;
  for (int n = 0; n < 16; ++n) explosion->Move();
  EXPECT_EQ(targets.Enemy->HitPoints, 100);
  EXPECT_EQ(targets.Bullet->HitPoints, 100);
}

// The bursts take their random numbers from the game's generator, for each particle's arguments from the
// last back to the first.
TEST_F(EffectTest, SparklesDrawTheirSparksLastArgumentFirst) {
  // Angle is a fraction of a full turn, later multiplied by TwoPi; Sound tells whether
  // CShotEffect::Sound must play.
  const struct {
    const char* Name;
    std::function<CEffect*()> Make;
    float Angle;  // of the spread's upper edge
    bool Sound;
  } sparkles[] = {
      {"shot", [] { return new CShotEffect(4, 300, 200); }, 0.125f, true},
      {"pick-up", [] { return new CGettingEffect(4, 300, 200); }, 0.625f, false},
  };
  for (const auto& s : sparkles) {
    Clear();
    QuietSounds();
    SCOPED_TRACE(s.Name);
    CEffect* effect = s.Make();
    EXPECT_EQ(Played(CShotEffect::Sound), s.Sound);
    EXPECT_TRUE(Effects<CSplite01>().empty());
    // The twin is copied after construction and before the first Move, because the sparks are
    // drawn on that Move and not when the effect is made.
    CRandom twin = Game->Rng;
    const uint64_t before = Game->Rng.DrawCount();
    EXPECT_FALSE(effect->Move());
    delete effect;
    // Sixteen draws: eight sparks with two arguments each.
    EXPECT_EQ(Game->Rng.DrawCount() - before, 16u);
    const std::vector<CSplite01*> sparks = Effects<CSplite01>();
    ASSERT_EQ(sparks.size(), 8u);
    // Each spark in list order takes two numbers from the twin, the first for its life fraction
    // and the second for its spread; a spread of 0 gives the upper edge s.Angle, and a spread of 1
    // gives a quarter turn below it.
    for (CSplite01* spark : sparks) {
      const float lifeFactor = Random(twin);
      const float spread = Random(twin);
      const float a = (s.Angle - 0.25f * spread) * CEffect::TwoPi;
      EXPECT_EQ(spark->SpriteKind, 44);
      // Life is truncated: a life factor of 0.5 gives 30 of 60 frames.
      EXPECT_EQ(spark->Life, int32_t(60.0f * lifeFactor));
      EXPECT_FLOAT_EQ(spark->Velocity.x, 4.0f * std::cos(a));
      EXPECT_FLOAT_EQ(spark->Velocity.y, 4.0f * std::sin(a));
      EXPECT_EQ(spark->X, 300.0f);
      EXPECT_EQ(spark->Y, 200.0f);
    }
  }
}

TEST_F(EffectTest, AClockBurstIsItsSoundAndSixtyFourParticlesAtOnce) {
  CRandom twin = Game->Rng;
  const uint64_t before = Game->Rng.DrawCount();
  CEffect* clock = new CClockEffect(7, 300, 200);
  EXPECT_TRUE(Played(CClockEffect::Sound));
  // 192 draws: 64 particles with three arguments each.
  EXPECT_EQ(Game->Rng.DrawCount() - before, 192u);
  const std::vector<CSplite02*> particles = Effects<CSplite02>();
  ASSERT_EQ(particles.size(), 64u);
  for (CSplite02* p : particles) {
    Random(twin);  // the spare argument, drawn and not used
    const float speed = 4.0f + Random(twin);
    const float a = Random(twin) * CEffect::TwoPi;
    EXPECT_EQ(p->SpriteKind, 7);
    EXPECT_EQ(p->Life, 15);
    EXPECT_FLOAT_EQ(p->Velocity.x, speed * std::cos(a));
    EXPECT_FLOAT_EQ(p->Velocity.y, speed * std::sin(a));
    EXPECT_EQ(p->Plan().Cell, 11);
  }
  EXPECT_FALSE(clock->Move());
  delete clock;
}

TEST_F(EffectTest, TheShipBurstsItsClockWhenASlowStarts) {
  Game->SetCharacter(1);
  new CNormalKay(400, 300, false);
  // The slow button is pressed for the first ship move only; the next NextPad call supplies the
  // pad for the held-on check.
  NextPad().Button[GAME_SLOW] = 1;
  CBrakel::MoveAll(Game->ShipList.get());
  EXPECT_TRUE(Played(CClockEffect::Sound));
  const std::vector<CSplite02*> particles = Effects<CSplite02>();
  ASSERT_EQ(particles.size(), 64u);
  EXPECT_EQ(particles[0]->SpriteKind, 1);
  EXPECT_EQ(particles[0]->X, 400.0f);
  // Held on: no second burst.
  NextPad();
  CBrakel::MoveAll(Game->ShipList.get());
  EXPECT_EQ(Effects<CSplite02>().size(), 64u);
}

TEST_F(EffectTest, ABossCrashThrowsFiveSparksAFrameForItsFrames) {
  // Thirty frames of five sparks each; the sparks live in the effect list, so all 150 remain after
  // the crash itself is deleted.
  CBossCrash* crash = new CBossCrash(3, 400, 300, 30);
  CRandom twin = Game->Rng;
  for (int frame = 1; frame <= 30; ++frame) {
    const uint64_t before = Game->Rng.DrawCount();
    std::vector<CExploadCrash*> old = Effects<CExploadCrash>();
    const bool alive = crash->Move();
    EXPECT_EQ(alive, frame < 30) << frame;
    // Ten draws a frame: a speed and an angle for each of the five sparks.
    EXPECT_EQ(Game->Rng.DrawCount() - before, 10u);
    const std::vector<CExploadCrash*> sparks = Effects<CExploadCrash>();
    ASSERT_EQ(sparks.size(), 5u * static_cast<size_t>(frame));
    for (size_t i = old.size(); i < sparks.size(); ++i) {
      const float speed = 1.0f + 12.0f * Random(twin);
      const float a = Random(twin) * CEffect::TwoPi;
      EXPECT_EQ(sparks[i]->ColorKind, 3);
      EXPECT_FLOAT_EQ(sparks[i]->Velocity.x, speed * std::cos(a));
      EXPECT_FLOAT_EQ(sparks[i]->Velocity.y, speed * std::sin(a));
    }
    // The sparks move with the list; only the new ones are looked at above.
    for (CExploadCrash* spark : old) spark->Velocity = {0, 0};
  }
  delete crash;
  EXPECT_EQ(Effects<CExploadCrash>().size(), 150u);
}

TEST_F(EffectTest, ACrashSparkDriftsEverFasterLeftAndShowsCellSixtyFourLast) {
  // The spark's Y grows by 2 each move, while its X loses one more unit each move: after 3 moves
  // the drift is 3 * vx0 - 6.
  CExploadCrash* spark = new CExploadCrash(0, 500, 100, 0.25f, 2.0f);
  const float vx0 = spark->Velocity.x;
  for (int n = 1; n <= 64; ++n) {
    // The spark stays alive for 64 moves and ends on the 65th.
    ASSERT_TRUE(spark->Move()) << n;
    EXPECT_EQ(spark->Frame, n);
    EXPECT_NEAR(spark->X, 500.0f + float(n) * vx0 - float(n * (n + 1) / 2), 0.01) << n;
    EXPECT_NEAR(spark->Y, 100.0f + 2.0f * float(n), 1e-3) << n;
  }
  EXPECT_FALSE(spark->Move());
  delete spark;

  const uint32_t colours[] = {0xFF10FF10, 0xFFFF1010, 0xFF1010FF, 0xFFFF10FF, 0xFF10FFFF,
                              0xFFFFFF10, 0xFFFFFFFF, 0xFFC410C4, 0xFF80FF80, 0xFF80FF80};
  // Kinds 8 and -1 both give the same colour.
  const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(CExploadCrash::Colour(kinds[i]), colours[i]) << kinds[i];
}

// Per-step effects last twice as many frames in slowed time; per-frame ones keep their length.
TEST_F(EffectTest, LifetimesPerFrameAndPerStep) {
  // Moves2 and Moves1 count the moves until Move returns false at step 2 and at step 1.
  const struct {
    const char* Name;
    std::function<CMover*()> Make;
    int Moves2, Moves1;
  } cases[] = {
      {"spark of 30", [] { return new CSplite01(40, 400, 300, 1, 0, 60, 0.5f); }, 15, 30},
      {"spark of 31", [] { return new CSplite01(40, 400, 300, 1, 0, 31, 1.0f); }, 16, 31},
      {"spark of no life", [] { return new CSplite01(40, 400, 300, 1, 0, 60, 0.01f); }, 1, 1},
      {"explosion", [] { return new CExploadEffect(400, 300); }, 16, 32},
      {"particle", [] { return new CSplite02(0, 400, 300, 15, 0, 1, 0); }, 16, 16},
      {"energy", [] { return new CEnergyEffect(1, 400, 300, 25, 0, 1, 0); }, 26, 26},
      {"crash spark", [] { return new CExploadCrash(0, 400, 300, 0, 1); }, 65, 65},
      {"label", [] { return new CGettingEffectChar(0, 0, 0); }, 61, 61},
      {"gauge", [] { return new CGaugeEEffect(400, 300, 0.5f); }, 11, 11},
      {"enemy crash", [] { return new CEnemyCrash(400, 300, 7); }, 26, 26},
      {"boss crash", [] { return new CBossCrash(0, 400, 300, 30); }, 30, 30},
  };
  for (const auto& c : cases) {
    for (int step : {2, 1}) {
      Clear();
      Step(step);
      EXPECT_EQ(MovesToEnd(c.Make()), step == 2 ? c.Moves2 : c.Moves1) << c.Name << " at step " << step;
    }
  }
}

// Position changes by the velocity on each move whatever the step, while the spark's Count
// advances by the step and the particle's by 1.
TEST_F(EffectTest, ParticlesMoveByFramesNotByTheStep) {
  for (int step : {2, 1}) {
    Step(step);
    CSplite01* spark = new CSplite01(40, 100, 100, 4, 0, 60, 1);
    CSplite02* particle = new CSplite02(0, 100, 100, 15, 0.25f, 3, 0);
    spark->Move();
    particle->Move();
    EXPECT_FLOAT_EQ(spark->X, 104.0f);
    EXPECT_EQ(spark->Count, step);
    EXPECT_FLOAT_EQ(particle->Y, 103.0f);
    EXPECT_EQ(particle->Count, 1);
    delete spark;
    delete particle;
  }
}

// Which sheet, cell or square, offset, turn and blend each spark kind draws with, at the start of its life
// and halfway through.
TEST_F(EffectTest, SparkKindsChooseTheirPictures) {
  using enum SPLITE_DRAW_KIND;
  const struct {
    int32_t Kind;
    CSpriteSheet* CBrakel::*Sheet;  // null: nothing drawn
    SPLITE_DRAW_KIND How;
    int32_t Cell;
    float SrcX, SrcY, Size, Offset;
    bool TurnOverLife, Additive;
  } cases[] = {
      {39, nullptr, Cell, 0, 0, 0, 0, 0, false, false},
      {40, &CBrakel::TX_2102, Rect, 0, 0, 0, 32, -16, false, true},
      {47, &CBrakel::TX_2102, Rect, 7, 224, 0, 32, -16, false, true},
      {48, &CBrakel::TX_2102, Cell, 4, 0, 0, 0, -32, false, true},
      {55, &CBrakel::TX_2102, Cell, 11, 0, 0, 0, -32, false, true},
      {56, &CBrakel::TX_2103, Rect, 16, 512, 0, 32, -16, false, true},
      {63, &CBrakel::TX_2103, Rect, 23, 736, 0, 32, -16, false, true},
      {64, &CBrakel::TX_2103, Cell, 20, 0, 0, 0, -32, false, true},
      {71, &CBrakel::TX_2103, Cell, 27, 0, 0, 0, -32, false, true},
      {72, nullptr, Cell, 0, 0, 0, 0, 0, false, false},
      {79, nullptr, Cell, 0, 0, 0, 0, 0, false, false},
      {80, &CBrakel::TX_2104, Cell, 0, 0, 0, 0, -32, true, true},
      {85, &CBrakel::TX_2104, Cell, 5, 0, 0, 0, -32, true, true},
      {88, &CBrakel::TX_2104, Cell, 8, 0, 0, 0, -32, true, true},
      {89, nullptr, Cell, 0, 0, 0, 0, 0, false, false},
      {999999, &CBrakel::TX_2004, Rect, 0, 256, 128, 64, -32, false, false},
      {999998, nullptr, Cell, 0, 0, 0, 0, 0, false, false},
  };
  // Two fader updates bring the brightness below 255, so the expected colour shows that each
  // channel follows the fader, at alpha 191.
  Game->Fader->Start(1, 1, 100, 50, 50, 0);
  Game->Fader->Update();
  Game->Fader->Update();
  const uint32_t b = uint32_t(Game->Fader->GetBrightness());
  ASSERT_LT(b, 255u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    // With a life of 200 and Count set to 150, the expected scale of 0.25 and the angle of 0.75
    // for turning kinds both match 150 of 200 counts spent; X and Y move by Offset times that
    // scale, so an offset of -16 gives 96 and 196.
    CSplite01* spark = new CSplite01(c.Kind, 100, 200, 0, 0, 200, 1);
    spark->Count = 150;
    const SPLITE_DRAW d = spark->Plan();
    if (!c.Sheet) {
      EXPECT_EQ(d.Sheet, nullptr);
      delete spark;
      continue;
    }
    EXPECT_EQ(d.Sheet, Game->*c.Sheet);
    EXPECT_EQ(d.Kind, c.How);
    if (c.How == Cell) {
      EXPECT_EQ(d.Cell, c.Cell);
    } else {
      EXPECT_EQ(d.SrcX, c.SrcX);
      EXPECT_EQ(d.SrcY, c.SrcY);
      EXPECT_EQ(d.Size, c.Size);
    }
    EXPECT_FLOAT_EQ(d.Scale, 0.25f);
    EXPECT_FLOAT_EQ(d.X, 100 + c.Offset * 0.25f);
    EXPECT_FLOAT_EQ(d.Y, 200 + c.Offset * 0.25f);
    EXPECT_FLOAT_EQ(d.Angle, c.TurnOverLife ? 0.75f : 30.0f / 120.0f);
    EXPECT_EQ(d.Colour, (uint32_t(191) << 24) | b << 16 | b << 8 | b);
    EXPECT_EQ(d.Additive, c.Additive);
    delete spark;
  }
}

// A particle drawn with no life (a scene's particle before its first Move) or with its life spent shows
// nothing, and draws nothing on the device.
TEST_F(EffectTest, ParticlesWithoutLifeDrawNothing) {
  // A life factor of 0.001 truncates 60 frames to 0, the particle is made with life 0 and the
  // energy with -3, so each has a null sheet before any Move.
  CSplite01* spark = new CSplite01(40, 100, 100, 1, 0, 60, 0.001f);
  CSplite02* particle = new CSplite02(0, 100, 100, 0, 0, 1, 0);
  CEnergyEffect* energy = new CEnergyEffect(1, 100, 100, -3, 0, 1, 0);
  EXPECT_EQ(spark->Plan().Sheet, nullptr);
  EXPECT_EQ(particle->Plan().Sheet, nullptr);
  EXPECT_EQ(energy->Plan().Sheet, nullptr);
  // The whole effect list is drawn between BeginScene and EndScene, and the device's draw count
  // must not change.
  const uint64_t before = Game->Device->DrawCallCount();
  Game->GetGraphic()->BeginScene();
  CBrakel::DrawAll(Game->EffectList.get());
  Game->GetGraphic()->EndScene();
  EXPECT_EQ(Game->Device->DrawCallCount(), before);

  // A particle with life 2 plans a picture at first and plans none after two moves.
  CSplite02* spent = new CSplite02(0, 100, 100, 2, 0, 1, 0);
  EXPECT_NE(spent->Plan().Sheet, nullptr);
  spent->Move();
  spent->Move();
  EXPECT_EQ(spent->Plan().Sheet, nullptr);
}

TEST_F(EffectTest, ShrinkingParticlesFadeWithTheirLife) {
  // After 5 of 20 frames the scale is 0.75, so the -32 offset becomes -24 on each axis.
  CSplite02* particle = new CSplite02(2, 100, 200, 20, 0, 0, 0);
  CEnergyEffect* energy = new CEnergyEffect(2, 100, 200, 20, 0, 0, 0);
  for (int n = 0; n < 5; ++n) {
    particle->Move();
    energy->Move();
  }
  for (const SPLITE_DRAW& d : {particle->Plan(), energy->Plan()}) {
    EXPECT_EQ(d.Sheet, Game->TX_2103);
    EXPECT_FLOAT_EQ(d.Scale, 0.75f);
    EXPECT_FLOAT_EQ(d.X, 100 - 24.0f);
    EXPECT_FLOAT_EQ(d.Y, 200 - 24.0f);
    EXPECT_FLOAT_EQ(d.Angle, 5.0f / 120.0f);
    EXPECT_EQ(d.Colour, 0xBFFFFFFFu);
    EXPECT_TRUE(d.Additive);
  }
  EXPECT_EQ(particle->Plan().Cell, 6);
  EXPECT_EQ(energy->Plan().Cell, 2);
}

TEST_F(EffectTest, TheLabelRisesFadesAndFollowsTheShip) {
  CGettingEffectChar* label = new CGettingEffectChar(2, 0, 0);
  const struct {
    int Count, Rise;
    uint32_t Alpha;
  } points[] = {{1, 1, 255}, {4, 5, 255}, {19, 23, 255}, {20, 25, 255}, {30, 25, 255},
                {31, 25, 246}, {45, 25, 127}, {60, 25, 0}};
  for (const auto& p : points) {
    label->Count = p.Count;
    EXPECT_EQ(label->Rise(), p.Rise) << p.Count;
    EXPECT_EQ(label->Alpha(), p.Alpha) << p.Count;
  }
  // No ship: nothing drawn, wherever the ship was last seen. A ship: one quad (where it lies the screens
  // show).
  label->Count = 10;
  // Only a ship position is kept, with no live ship: the label draws nothing; once a CNormalKay
  // exists it draws one quad.
  Game->KeepShipPosition(400, 300);
  auto drawCalls = [&] {
    const uint64_t before = Game->Device->DrawCallCount();
    Game->GetGraphic()->BeginScene();
    label->Draw();
    Game->GetGraphic()->EndScene();
    return Game->Device->DrawCallCount() - before;
  };
  EXPECT_EQ(drawCalls(), 0u);
  new CNormalKay(400, 300, false);
  EXPECT_EQ(drawCalls(), 1u);
}

TEST_F(EffectTest, TheGaugeBurstFlashesYellowTurnsRedAndScattersItsBar) {
  Game->Fader->Start(1, 1, 100, 50, 50, 0);
  Game->Fader->Update();
  Game->Fader->Update();
  // The shadow uses half the faded brightness on the same channels as the face.
  const uint32_t b = uint32_t(Game->Fader->GetBrightness()), h = b / 2;
  CGaugeEEffect* gauge = new CGaugeEEffect(300, 200, 0.4f);
  for (int n = 1; n <= 10; ++n) {
    ASSERT_TRUE(gauge->Move());
    const bool yellow = n <= 5;
    // For the first five moves the face is yellow (red and green at the faded brightness); from
    // move 6 on it is red only.
    EXPECT_EQ(gauge->FaceColour(), 0xFF000000 | b << 16 | (yellow ? b << 8 : 0)) << n;
    EXPECT_EQ(gauge->ShadowColour(), 0xFF000000 | h << 16 | (yellow ? h << 8 : 0)) << n;
  }
  EXPECT_TRUE(Effects<CSplite02>().empty());
  CRandom twin = Game->Rng;
  const uint64_t before = Game->Rng.DrawCount();
  EXPECT_FALSE(gauge->Move());
  delete gauge;
  // 256 draws: 64 particles with four arguments each, namely a spare one, the speed, the angle and
  // the x place.
  EXPECT_EQ(Game->Rng.DrawCount() - before, 256u);
  const std::vector<CSplite02*> particles = Effects<CSplite02>();
  ASSERT_EQ(particles.size(), 64u);
  for (CSplite02* p : particles) {
    Random(twin);
    const float speed = 4.0f * Random(twin);
    const float a = Random(twin) * CEffect::TwoPi;
    // The bar spans 0.4 times 100 pixels starting at 56 left of the gauge's x, so the particles
    // land between 244 and 284.
    const float x = 300.0f - 56.0f + Random(twin) * 0.4f * 100.0f;
    EXPECT_EQ(p->SpriteKind, 0);
    EXPECT_EQ(p->Life, 15);
    EXPECT_FLOAT_EQ(p->X, x);
    EXPECT_EQ(p->Y, 237.0f);
    EXPECT_GE(p->X, 244.0f);
    EXPECT_LE(p->X, 284.0f);
    EXPECT_FLOAT_EQ(p->Velocity.x, speed * std::cos(a));
    EXPECT_FLOAT_EQ(p->Velocity.y, speed * std::sin(a));
  }
}
