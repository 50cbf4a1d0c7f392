// The weapon pose of Arc and the weapon props of the cutscenes: cells, alpha, paths, sounds, the thrown
// weapon's one volley and the feather's random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/objects/bullets_straight.h"
#include "game/objects/effects_weapon.h"
#include "test_effects_weapon_fixture.h"

namespace {

// One draw of the effect, recorded.
std::vector<RECORDED_DRAW> DrawOf(CEffect* effect) {
  SheetRecorder recorder;
  effect->Draw();
  return recorder.Draws;
}

}  // namespace

// Each step of the pose shows its cell of the game step's count, its alpha, and ends at its count: twice
// as many frames in slow motion.
TEST_F(CharacterEffectTest, WeaponPosesShowTheirCellsAndEndByTheGameStep) {
  const struct {
    const char* Name;
    std::function<CEffect*()> Make;
    const char* Sheet;
    bool Sound;
    int Moves[3];  // index = step: to the end at step 1 and 2
  } poses[] = {
      {"first", [] { return new CWeapon01(300, 200); }, "TX_3003", true, {0, 73, 37}},
      {"second", [] { return new CWeapon02(300, 200); }, "TX_3003", false, {0, 128, 64}},
      {"third", [] { return new CWeapon03(300, 200); }, "TX_3002", true, {0, 72, 36}},
  };
  for (const auto& pose : poses) {
    for (int step : {2, 1}) {
      Clear();
      QuietSounds();
      Step(step);
      SCOPED_TRACE(std::string(pose.Name) + " at step " + std::to_string(step));
      CEffect* effect = pose.Make();
      ASSERT_NE(effect, nullptr);
      EXPECT_EQ(Played(17), pose.Sound);
      CSpriteSheet* sheet = std::string(pose.Sheet) == "TX_3002" ? Game->TX_3002 : Game->TX_3003;
      int moves = 0;
      std::vector<int> cells;
      while (effect->Move()) {
        ++moves;
        const std::vector<RECORDED_DRAW> draws = DrawOf(effect);
        ASSERT_EQ(draws.size(), 1u);
        const RECORDED_DRAW& d = draws[0];
        EXPECT_EQ(d.Picture, pose.Sheet);
        EXPECT_EQ(d.X, 300.0f);
        EXPECT_EQ(d.Y, 200.0f);
        const int count = moves * step;
        const int cell = pose.Name == std::string("second") ? 11 : count / 6;
        const CELL_RECT r = CellRect(sheet, cell);
        EXPECT_EQ(d.SrcX, r.X) << "move " << moves;
        EXPECT_EQ(d.SrcY, r.Y) << "move " << moves;
        const uint32_t alpha = pose.Name == std::string("second") ? uint32_t(255 - 2 * count) : 255u;
        EXPECT_EQ(d.Colour, CEffect::Grey(alpha)) << "move " << moves;
        if (cells.empty() || cells.back() != cell) cells.push_back(cell);
      }
      delete effect;
      EXPECT_EQ(moves + 1, pose.Moves[step]);
      if (pose.Name == std::string("first")) { EXPECT_EQ(cells.back(), 12); }
      if (pose.Name == std::string("third")) { EXPECT_EQ(cells.back(), 11); }
    }
  }
}

TEST_F(CharacterEffectTest, WeaponPosesAreTintedByTheFader) {
  Game->Fader->Start(1, 1, 50, 50, 50, 0);
  Game->Fader->Update();
  const uint32_t b = uint32_t(Game->Fader->GetBrightness());
  ASSERT_LT(b, 255u);
  CWeapon01* weapon = new CWeapon01(10, 20);
  weapon->Move();
  EXPECT_EQ(DrawOf(weapon)[0].Colour, 0xFF000000u | b << 16 | b << 8 | b);
}

// The thrown weapon spins and slides left, slowing to a stop at its 180th frame, where it fires its one
// volley: 100 rounds of types 65, 57 and 41 at its muzzle, each with its own random speed.
TEST_F(CharacterEffectTest, ThrownWeaponSlidesFiresOneVolleyAndFades) {
  Step(1);  // it counts frames whatever the step
  CWeaponE01* weapon = new CWeaponE01(600, 300);
  ASSERT_NE(weapon, nullptr);
  float x = 600;
  for (int c = 1; c < 180; ++c) {
    QuietSounds();
    ASSERT_TRUE(weapon->Move());
    x += -2.0f * (1.0f - float(c) / 180.0f);
    EXPECT_FLOAT_EQ(weapon->X, x) << c;
    EXPECT_FLOAT_EQ(weapon->Turn, float(c % 60) / 60.0f) << c;
    EXPECT_EQ(DrawOf(weapon)[0].Colour, CEffect::Grey(255));
  }
  EXPECT_EQ(Game->BulletList->GetNumTask(), 0);
  EXPECT_FALSE(Played(CWeaponE01::FireSound));

  CRandom rng = Game->Rng;
  ASSERT_TRUE(weapon->Move());
  EXPECT_TRUE(Played(CWeaponE01::FireSound));
  EXPECT_EQ(weapon->X, x);
  EXPECT_EQ(weapon->Turn, 1.0f);
  EXPECT_EQ(weapon->Fired, 1);
  std::vector<CDirBulletNew*> volley;
  CTaskIterator it(Game->BulletList.get());
  while (it.HasNext()) volley.push_back(dynamic_cast<CDirBulletNew*>(it.Next()));
  ASSERT_EQ(volley.size(), 300u);
  for (size_t i = 0; i < volley.size(); ++i) {
    const CDirBulletNew* b = volley[i];
    ASSERT_NE(b, nullptr);
    const float e = 30.0f * Random(rng);
    EXPECT_EQ(b->Type, CWeaponE01::VolleyTypes[i % 3]) << i;
    EXPECT_EQ(b->X, x + 62.0f);
    EXPECT_EQ(b->Y, 335.0f);
    EXPECT_EQ(b->StartSpeed, e + 3.0f) << i;
    EXPECT_EQ(b->EndSpeed, e / 2.0f + 3.0f) << i;
    EXPECT_EQ(b->RampSteps, 60);
    EXPECT_EQ(b->Delay, 120);
    EXPECT_FLOAT_EQ(b->Velocity.x, 1.0f);
    EXPECT_FLOAT_EQ(b->Velocity.y, 0.0f);
  }
  EXPECT_EQ(Game->Rng.DrawCount(), rng.DrawCount());

  // It rests: no second volley, the landing sound at 240, then the fade over its last 60 frames.
  for (int c = 181; c < 300; ++c) {
    QuietSounds();
    ASSERT_TRUE(weapon->Move()) << c;
    EXPECT_EQ(Played(CWeaponE01::RestSound), c == 240) << c;
    EXPECT_FALSE(Played(CWeaponE01::FireSound)) << c;
    const uint32_t alpha = c <= 240 ? 255u : uint32_t(int32_t((1.0f - float(c % 60) / 60.0f) * 255.0f));
    EXPECT_EQ(DrawOf(weapon)[0].Colour, CEffect::Grey(alpha)) << c;
  }
  EXPECT_EQ(Game->BulletList->GetNumTask(), 300);
  EXPECT_FALSE(weapon->Move());
  delete weapon;
}

TEST_F(CharacterEffectTest, ThrownWeaponDrawsItsRectangleUprightOnceLanded) {
  CWeaponE01* weapon = new CWeaponE01(600, 300);
  for (int c = 0; c < 200; ++c) weapon->Move();
  const std::vector<RECORDED_DRAW> draws = DrawOf(weapon);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].Picture, "TX_3002");
  EXPECT_EQ(draws[0].SrcX, 0.0f);
  EXPECT_EQ(draws[0].SrcY, 192.0f);
  EXPECT_EQ(draws[0].SrcW, 64.0f);
  EXPECT_EQ(draws[0].SrcH, 64.0f);
  // Angle 1 - Turn = 0: the quad is not turned.
  EXPECT_EQ(draws[0].X, weapon->X);
  EXPECT_EQ(draws[0].W, 64.0f);
}

// With room for ten bullets the volley makes ten and still counts as fired.
TEST_F(CharacterEffectTest, ThrownWeaponSkipsTheBulletsTheListCannotTake) {
  const int free = Game->BulletList->GetNumFreeTask();
  for (int i = 0; i < free - 10; ++i) ASSERT_NE(new CDirBulletNew(1, 0, 0, 0, 0, 0, 0, 0), nullptr);
  CWeaponE01* weapon = new CWeaponE01(600, 300);
  CRandom rng = Game->Rng;
  for (int c = 0; c < 190; ++c) weapon->Move();
  EXPECT_EQ(weapon->Fired, 1);
  EXPECT_EQ(Game->BulletList->GetNumFreeTask(), 0);
  for (int i = 0; i < 300; ++i) Random(rng);
  EXPECT_EQ(Game->Rng.DrawCount(), rng.DrawCount());
}

// The falling weapon hangs for 60 frames, then falls left and down under gravity, fading after 120.
TEST_F(CharacterEffectTest, FallingWeaponHangsFallsAndFades) {
  Step(1);
  CWeaponE02* weapon = new CWeaponE02(400, 100);
  float x = 400, y = 100, vy = 2;
  int moves = 0;
  while (weapon->Move()) {
    ++moves;
    if (moves > 60) {
      vy += 0.2f;
      x -= 2.0f;
      y += vy;
    }
    EXPECT_FLOAT_EQ(weapon->X, x) << moves;
    EXPECT_FLOAT_EQ(weapon->Y, y) << moves;
    const uint32_t alpha = moves <= 120 ? 255u : uint32_t(int32_t((1.0f - float(moves - 120) / 60.0f) * 255.0f));
    const std::vector<RECORDED_DRAW> draws = DrawOf(weapon);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Colour, CEffect::Grey(alpha)) << moves;
    EXPECT_EQ(draws[0].Picture, "TX_3002");
    EXPECT_EQ(draws[0].SrcX, 128.0f);
    EXPECT_EQ(draws[0].SrcY, 192.0f);
    EXPECT_EQ(draws[0].SrcW, 32.0f);
  }
  delete weapon;
  EXPECT_EQ(moves + 1, 180);
}

// The feather takes a signed draw for its direction in the lower half-circle, then one for its flip; it
// drifts 2 pixels a frame and fades out over 60 frames, in slow motion too.
TEST_F(CharacterEffectTest, FeatherDrawsItsDirectionThenItsFlip) {
  Step(1);
  bool flips[2] = {};
  for (int n = 0; n < 40; ++n) {
    CRandom rng = Game->Rng;
    const float angle = 0.25f + 0.5f * RandomSigned(rng);
    const uint8_t flip = 2.0f * Random(rng) < 1.0f ? 0 : 1;
    CFeatherE01* feather = new CFeatherE01(3, 200, 100);
    ASSERT_NE(feather, nullptr);
    EXPECT_EQ(Game->Rng.DrawCount(), rng.DrawCount());
    EXPECT_EQ(feather->Flip, flip);
    flips[flip] = true;
    EXPECT_FLOAT_EQ(feather->Velocity.x, std::cos(angle * CEffect::TwoPi));
    EXPECT_FLOAT_EQ(feather->Velocity.y, std::sin(angle * CEffect::TwoPi));
    EXPECT_GE(feather->Velocity.y, -1e-6f);
    ASSERT_TRUE(feather->Move());
    EXPECT_FLOAT_EQ(feather->X, 200.0f + 2.0f * feather->Velocity.x);
    const std::vector<RECORDED_DRAW> draws = DrawOf(feather);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Picture, "TX_3001");
    const CELL_RECT r = CellRect(Game->TX_3001, 3 * 2 + flip);
    EXPECT_EQ(draws[0].SrcX, r.X);
    EXPECT_EQ(draws[0].SrcY, r.Y);
    EXPECT_EQ(draws[0].Colour, CEffect::Grey(uint32_t(int32_t((1.0f - 1.0f / 60.0f) * 255.0f))));
    EXPECT_EQ(MovesToEnd(feather), 59);
  }
  EXPECT_TRUE(flips[0] && flips[1]);
}
