/*
 * Tests the background effects against what their construction and moves do to the shared game:
 * CBGEffect01 exhaust particles take their direction from the pad and two random numbers, age by
 * the game step but move by the frame, and are emitted by the ship once per frame; CBGEffect02
 * lasts only while time is slowed and no bomb runs. The tests copy Game->Rng before constructing
 * an effect, so the copy predicts the numbers the constructor draws and DrawCount shows how many
 * were drawn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/objects/bgeffect.h"
#include "game/player/ship_normal.h"
#include "test_play_fixture.h"

namespace {

using BGEffectTest = PlayTest;

// Last from the list, so the newest.
template <class T>
T* Newest(CTaskList* list) {
  // Null when the newest task is of another type.
  return dynamic_cast<T*>(list->GetActiveTask()->GetPrevTask());
}

TEST_F(BGEffectTest, ExhaustFliesAwayFromTheSteering) {
  struct Case {
    bool Up, Down, Left, Right;
    float Turns;
  };
  // Turns is the direction as a fraction of a full turn, opposite to the steering: Up with Left
  // gives 0.125, Up with Down counts as Up, Left with Right counts as Left, and no key gives 0.5.
  const Case cases[] = {
      {1, 0, 1, 0, 0.125f}, {0, 1, 1, 0, 0.875f}, {1, 1, 1, 0, 0.125f}, {0, 0, 1, 0, 0.0f},   {0, 0, 1, 1, 0.0f},
      {1, 0, 0, 1, 0.375f}, {0, 1, 0, 1, 0.625f}, {0, 0, 0, 1, 0.5f},   {1, 0, 0, 0, 0.25f},  {1, 1, 0, 0, 0.25f},
      {0, 1, 0, 0, 0.75f},  {0, 0, 0, 0, 0.5f},
  };
  for (const Case& c : cases) {
    PAD_STATE& pad = *Game->GetPad();
    pad.Up = c.Up;
    pad.Down = c.Down;
    pad.Left = c.Left;
    pad.Right = c.Right;
    // The particle draws the speed first and the jitter second, so the copy must draw them in that
    // order.
    CRandom rng = Game->Rng;
    const float speed = Random(rng) + 0.5f;
    const float jitter = Random(rng) * 0.25f - 0.125f;
    auto* particle = new CBGEffect01(10, 20, 2);
    ASSERT_NE(particle, nullptr);
    // 6.2831855f is 2π as a float; the jitter shifts the direction by up to an eighth of a turn
    // either way.
    const float angle = (c.Turns - jitter) * 6.2831855f;
    EXPECT_FLOAT_EQ(particle->VX, speed * std::cos(angle)) << c.Turns;
    EXPECT_FLOAT_EQ(particle->VY, speed * std::sin(angle)) << c.Turns;
    EXPECT_EQ(particle->Life, 180);
    EXPECT_EQ(particle->Z, 0.0f);
    particle->Kill();
  }
}

TEST_F(BGEffectTest, ExhaustAgesByTheGameStepAndMovesByFrames) {
  // Step 2 is normal speed and step 1 slowed; a Life of 180 is gone after 91 moves at step 2 and
  // after 181 moves at step 1.
  for (int step : {2, 1}) {
    Clear();
    if (step == 1) {
      Time().StartForcedSlow();
      Time().Update(false);
    }
    ASSERT_EQ(Time().GetSpeed(), step);
    auto* particle = new CBGEffect01(100, 100, 1);
    const float vx = particle->VX;
    int frames = 0;
    while (Game->BGEffectList->GetNumTask() > 0 && frames < 1000) {
      ++frames;
      if (frames == 10) {
        // Nine moves have run before the tenth pass, and X has moved 9 * VX at either step, so
        // movement does not follow the game step.
        EXPECT_FLOAT_EQ(particle->X, 100 + 9 * vx);
      }
      CBrakel::MoveAll(Game->BGEffectList.get());
    }
    EXPECT_EQ(frames, step == 2 ? 91 : 181);
  }
}

// Each normal frame draws two numbers for the place (y first) and two in the particle.
TEST_F(BGEffectTest, TheShipEmitsOneParticleAFrameNearItsCentre) {
  CMyShip* ship = new CNormalKay(400, 300, false);
  CRandom rng = Game->Rng;
  const uint64_t drawn = Game->Rng.DrawCount();
  // The place draws y first, so the first number goes to Y and the second to X.
  const float r2 = Random(rng);
  const float r1 = Random(rng);
  CBrakel::MoveAll(Game->ShipList.get());
  EXPECT_EQ(Game->Rng.DrawCount(), drawn + 4);
  auto* particle = Newest<CBGEffect01>(Game->BGEffectList.get());
  ASSERT_NE(particle, nullptr);
  EXPECT_EQ(particle->X, ship->X - 10 + 20 * r1);
  EXPECT_EQ(particle->Y, ship->Y - 10 + 20 * r2);
  EXPECT_EQ(particle->ExhaustKind, 2);

  // A full list: the ship goes on without exhaust, drawing the same numbers.
  Clear();
  ship = new CNormalArc(400, 300, false);
  // Creating probes goes on until new yields null, which the test takes as a full list.
  while (new Probe<12>()) {
  }
  const uint64_t before = Game->Rng.DrawCount();
  CBrakel::MoveAll(Game->ShipList.get());
  EXPECT_EQ(Game->GetShip(), ship);
  // Without room for a particle only the two numbers for the place are drawn, so the stream of
  // random numbers stays the same length.
  EXPECT_EQ(Game->Rng.DrawCount(), before + 2);
}

TEST_F(BGEffectTest, TheOverlayLastsWhileTimeIsSlowedWithoutABomb) {
  auto* overlay = new CBGEffect02();
  EXPECT_EQ(overlay->X, 0.0f);
  CBrakel::MoveAll(Game->BGEffectList.get());
  EXPECT_EQ(Game->BGEffectList->GetNumTask(), 0) << "ends at once at normal speed";

  Time().StartForcedSlow();
  Time().Update(false);
  new CBGEffect02();
  for (int i = 0; i < 5; ++i) CBrakel::MoveAll(Game->BGEffectList.get());
  EXPECT_EQ(Game->BGEffectList->GetNumTask(), 1);
  // A nonzero BombTimer counts as a bomb in progress.
  System().BombTimer = 10;
  CBrakel::MoveAll(Game->BGEffectList.get());
  EXPECT_EQ(Game->BGEffectList->GetNumTask(), 0) << "ends in a bomb";
}

}  // namespace
