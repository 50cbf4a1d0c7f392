// The sub-weapons: the beam, the boomerang, the falling bomb with its blast chain, the homing shots, the
// gas shot and its cloud, the scatter shot, the laser, the seeking spark and the directional shot.
#include <cmath>

#include "game/objects/bullet.h"
#include "game/objects/effects_bursts.h"
#include "game/core/item.h"
#include "game/player/shots_sub.h"
#include "test_shot_fixture.h"

namespace {

class SubWeaponTest : public ShotTest {
 protected:
  // A kind-4 bullet with a square rectangle of half-size r.
  static CMover* NewBullet(float x, float y, float r) {
    return new Body<BULLET_LIST>(x, y, -r, -r, r, r, CMover::KindBullet);
  }
  // A frame of the shot list, then of the bullet list, which deletes the bullets the shots cancelled.
  static void Tick(bool shot) {
    ShotFrame(shot);
    CBrakel::MoveAll(Game->BulletList.get());
  }
  static int BulletsLeft() {
    int n = 0;
    CTaskIterator it(Game->BulletList.get());
    while (it.HasNext()) n += static_cast<CMover*>(it.Next())->Alive;
    return n;
  }
};

TEST_F(SubWeaponTest, TheBeamFadesInAndOut) {
  Game->KeepShipPosition(100.7f, 300.9f);
  CShotBeam* beam = new CShotBeam();
  EXPECT_TRUE(Played(21));
  for (int w = 10; w <= 90; w += 10) {
    ShotFrame(true);
    EXPECT_EQ(beam->Width, w);
  }
  // Released in the frame it reaches 100, which still counts as held.
  ShotFrame(false);
  EXPECT_EQ(beam->Width, 100);
  EXPECT_EQ(beam->X, 100);
  EXPECT_EQ(beam->Y, 300);
  std::vector<RECORDED_DRAW> draws = Of(DrawShots(), "TX_2004");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].Colour, 0xFFFFFFFFu);
  EXPECT_EQ(draws[0].X, 114);
  EXPECT_EQ(draws[0].W, 1024);
  EXPECT_EQ(draws[0].Blend, DWORD(D3DBLEND_INVSRCALPHA));
  // Ten frames down, gone in the 11th.
  for (int w = 90; w >= 0; w -= 10) {
    ShotFrame(false);
    EXPECT_EQ(beam->Width, w);
  }
  draws = Of(DrawShots(), "TX_2004");
  EXPECT_EQ(draws[0].Colour >> 24, 0u);
  ShotFrame(false);
  EXPECT_FALSE(InList(beam));
}

TEST_F(SubWeaponTest, TheBeamHurtsOnEvenFramesAndTallerInABomb) {
  Game->KeepShipPosition(100, 300);
  CEnemy* enemy = NewEnemy(600, 300, 8);
  new CShotBeam();
  for (int f = 1; f <= 10; ++f) ShotFrame(true);
  EXPECT_EQ(enemy->HitPoints, 1000 - 15);
  EXPECT_EQ(System().GetScore(), 10);
  // 20 pixels below the ship: only the bomb's beam reaches it, and it cancels the bullets it touches.
  enemy->SetPos(600, 330);
  NewBullet(500, 322, 3);
  Tick(true);
  Tick(true);
  EXPECT_EQ(enemy->HitPoints, 1000 - 15);
  EXPECT_EQ(BulletsLeft(), 1);
  StartBomb();
  Tick(true);
  Tick(true);
  EXPECT_EQ(enemy->HitPoints, 1000 - 18);
  EXPECT_EQ(BulletsLeft(), 0);
  EXPECT_EQ(All<CItemScore01>(Game->ItemList.get()).size(), 1u);
  EXPECT_EQ(Of(DrawShots(), "TX_2004")[0].SrcY, 64);
}

// Frozen by a cutscene it ends at once, held or not, and the controller makes no new one until a press.
TEST_F(SubWeaponTest, TheBeamEndsWhenFrozenOrCrashing) {
  Game->SetCharacter(1);
  System().SetShotType(0);
  new CShotController();
  ShotFrame(true);
  ASSERT_EQ(CountOf<CShotBeam>(), 1);
  Game->Frozen = 1;
  ShotFrame(true);
  EXPECT_EQ(CountOf<CShotBeam>(), 0);
  ShotFrame(true);
  Game->Frozen = 0;
  ShotFrame(true);
  EXPECT_EQ(CountOf<CShotBeam>(), 0);
  ShotFrame(false);
  ShotFrame(true);
  EXPECT_EQ(CountOf<CShotBeam>(), 1);
  System().SetCrashing();
  ShotFrame(true);
  EXPECT_EQ(CountOf<CShotBeam>(), 0);
}

TEST_F(SubWeaponTest, TheBoomerangsPath) {
  CShotBoom* boom = new CShotBoom(400, 300, 0.625f);
  const float cx = std::cos(CShot::TwoPi * 0.625f), cy = std::sin(CShot::TwoPi * 0.625f);
  auto along = [&] { return (boom->X - 400) * cx + (boom->Y - 300) * cy; };
  for (int f = 1; f <= 48; ++f) MoveShots();
  EXPECT_NEAR(along(), 564, 1e-2);
  EXPECT_EQ(boom->Speed, 0);
  for (int f = 49; f <= 91; ++f) MoveShots();
  EXPECT_GT(boom->Speed, -22);
  MoveShots();
  EXPECT_EQ(boom->Speed, -22);
  for (int f = 93; f <= 95; ++f) MoveShots();
  EXPECT_GT(along(), 0);
  MoveShots();
  EXPECT_LT(along(), 0);  // past its start in frame 96, on towards the lower right
  EXPECT_GT(boom->X, 400);
  EXPECT_GT(boom->Y, 300);
  for (int f = 97; f <= 120; ++f) MoveShots();
  EXPECT_TRUE(InList(boom));
  MoveShots();
  EXPECT_FALSE(InList(boom));
}

// Faded out over frames 61 to 75, then invisible but still hurting.
TEST_F(SubWeaponTest, TheBoomerangsInvisibleFrames) {
  CShotBoom* boom = new CShotBoom(400, 300, 0);
  for (int f = 1; f <= 60; ++f) MoveShots();
  std::vector<RECORDED_DRAW> draws = Of(DrawShots(), "TX_2004");
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_EQ(draws[0].Colour, 0xFF2A2AFFu);
  EXPECT_EQ(draws[0].Blend, DWORD(D3DBLEND_ONE));
  for (int f = 61; f <= 75; ++f) MoveShots();
  draws = Of(DrawShots(), "TX_2004");
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_EQ(draws[0].Colour >> 24, 0u);
  CEnemy* enemy = NewEnemy(boom->X, boom->Y, 8);
  MoveShots();
  EXPECT_EQ(enemy->HitPoints, 999);
  EXPECT_EQ(System().GetScore(), 45);
  // In a bomb: red, and a touched bullet clears the combo with a flash of kind 4.
  StartBomb();
  NewBullet(boom->X, boom->Y, 4);
  MoveShots();
  EXPECT_EQ(BulletsLeft(), 0);
  std::vector<CShotEffect*> flashes = All<CShotEffect>(Game->EffectList.get());
  ASSERT_EQ(flashes.size(), 3u);
  EXPECT_EQ(flashes[2]->SparkKind, 4);
}

TEST_F(SubWeaponTest, TheFallingBombsArc) {
  CShotExpload* bomb = new CShotExpload(100, 500);
  EXPECT_TRUE(Played(23));
  float vy = -8, x = 100, y = 500;
  int moves = 0;
  while (InList(bomb) && moves < 1000) {
    vy += 0.4f;
    x += 8;
    y += vy;
    MoveShots();
    moves += 1;
    if (InList(bomb)) {
      EXPECT_EQ(bomb->X, x);
      EXPECT_EQ(bomb->Y, y);
    }
  }
  EXPECT_TRUE(x > 1000 || y > 800);
  EXPECT_EQ(CountOf<CShoBlast>(), 0);
}

TEST_F(SubWeaponTest, TheBlastHurtsOnItsFourthToEleventhFrames) {
  CEnemy* enemy = NewEnemy(400, 300, 10);
  const uint64_t draws = Draws();
  CShoBlast* blast = new CShoBlast(400, 300, 3.0f);
  EXPECT_EQ(Draws(), draws + 3 * 128);
  EXPECT_EQ(CountOf<CShotEnergy>(), 128);
  EXPECT_EQ(blast->HitRect.Left, -96);
  EXPECT_EQ(blast->HitRect.Bottom, 96);
  EXPECT_EQ(blast->DrawOffset.DX, -192);
  EXPECT_TRUE(Played(27));
  std::vector<int> hurt;
  for (int f = 1; f <= 16; ++f) {
    const int before = enemy->HitPoints;
    MoveShots();
    if (enemy->HitPoints != before) hurt.push_back(f);
  }
  EXPECT_EQ(hurt, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(enemy->HitPoints, 1000 - 64);
  EXPECT_EQ(System().GetScore(), 0);
  EXPECT_FALSE(InList(blast));
  // Only a blast made to cancel bullets does so outside a bomb.
  NewBullet(400, 300, 4);
  new CShoBlast(400, 300, 1.0f);
  for (int f = 1; f <= 16; ++f) MoveShots();
  EXPECT_EQ(BulletsLeft(), 1);
  new CShoBlast(400, 300, 1.0f, 1);
  for (int f = 1; f <= 4; ++f) MoveShots();
  EXPECT_EQ(BulletsLeft(), 0);
}

// A bomb before the blast in the list bursts a frame after one behind it.
TEST_F(SubWeaponTest, ABlastChainsThroughDetonate) {
  CShotExpload* before = new CShotExpload(400, 300);
  new CShoBlast(430, 300, 3.0f);
  CShotExpload* after = new CShotExpload(400, 300);
  for (int f = 1; f <= 3; ++f) MoveShots();
  EXPECT_EQ(CountOf<CShoBlast>(), 1);
  MoveShots();
  EXPECT_TRUE(InList(before));
  EXPECT_FALSE(InList(after));
  EXPECT_EQ(CountOf<CShoBlast>(), 2);
  MoveShots();
  EXPECT_FALSE(InList(before));
  EXPECT_EQ(CountOf<CShoBlast>(), 3);
}

TEST_F(SubWeaponTest, AFallingBombBurstsOnAHitWithoutScore) {
  CEnemy* enemy = NewEnemy(420, 290, 10);
  new CShotExpload(400, 300);
  MoveShots();
  MoveShots();
  EXPECT_EQ(CountOf<CShotExpload>(), 0);
  EXPECT_EQ(CountOf<CShoBlast>(), 1);
  EXPECT_EQ(enemy->HitPoints, 990);
  EXPECT_EQ(System().GetScore(), 0);
}

TEST_F(SubWeaponTest, HomingDurabilityInAndOutOfABomb) {
  CShotHoming* homing = new CShotHoming(100, 300);
  EXPECT_EQ(homing->HitPoints, 20);
  // No enemy: straight right at 10 pixels a frame.
  for (int f = 1; f <= 3; ++f) ShotFrame(true);
  EXPECT_EQ(homing->X, 130);
  EXPECT_EQ(homing->Y, 300);
  // Through a big enemy: 1 durability and 10 points a frame, gone when below 0.
  CEnemy* enemy = NewEnemy(300, 316, 100);
  int frames = 0;
  for (; InList(homing) && frames < 100; ++frames) ShotFrame(true);
  EXPECT_EQ(enemy->HitPoints, 1000 - 21);
  EXPECT_EQ(System().GetScore(), 210);
  Game->EnemyList->DeleteAll();

  StartBomb();
  homing = new CShotHoming(100, 300);
  EXPECT_EQ(homing->HitPoints, 100);
  // A bullet ahead: it homes on it, cancels it and loses 5.
  NewBullet(120, 340, 4);
  Tick(true);
  EXPECT_GT(homing->Y, 300);
  Tick(true);
  Tick(true);
  EXPECT_EQ(homing->HitPoints, 95);
  EXPECT_EQ(BulletsLeft(), 0);
}

TEST_F(SubWeaponTest, HomingShotsEndTheFrameAfterARelease) {
  CShotHoming* homing = new CShotHoming(100, 300);
  ShotFrame(true);
  ShotFrame(false);
  EXPECT_TRUE(InList(homing));
  EXPECT_EQ(homing->X, 120);
  ShotFrame(true);
  EXPECT_FALSE(InList(homing));
}

// Decelerating from 10 pixels a frame it bursts in its 100th frame, some 495 pixels on.
TEST_F(SubWeaponTest, TheGasShotBurstsAndItsCloudHurts) {
  CShoGusS* gas = new CShoGusS(100, 300);
  const uint64_t draws = Draws();
  for (int f = 1; f <= 99; ++f) MoveShots();
  EXPECT_EQ(Draws(), draws + 3 * 99);
  EXPECT_TRUE(InList(gas));
  EXPECT_NEAR(gas->X, 595, 1);
  MoveShots();
  EXPECT_FALSE(InList(gas));
  std::vector<CShoGusE*> clouds = Shots_<CShoGusE>();
  ASSERT_EQ(clouds.size(), 1u);
  EXPECT_TRUE(Played(23));
  // The cloud hurts on its frames 4 to 59, without score, and ends in its 64th.
  CEnemy* enemy = NewEnemy(clouds[0]->X + 60, 300, 8);
  CShoGusE* cloud = clouds[0];
  int hurt = 0, frames = 1;
  for (; InList(cloud) && frames < 100; ++frames) {
    const int before = enemy->HitPoints;
    MoveShots();
    hurt += enemy->HitPoints != before;
  }
  EXPECT_EQ(hurt, 56);
  EXPECT_EQ(frames, 64);
  EXPECT_EQ(enemy->HitPoints, 1000 - 112);
  EXPECT_EQ(System().GetScore(), 0);
}

TEST_F(SubWeaponTest, AGasShotsHitScoresAndBursts) {
  CEnemy* enemy = NewEnemy(140, 300, 10);
  new CShoGusS(100, 300);
  for (int f = 1; f <= 3; ++f) MoveShots();
  EXPECT_EQ(CountOf<CShoGusS>(), 0);
  EXPECT_EQ(CountOf<CShoGusE>(), 1);
  EXPECT_EQ(enemy->HitPoints, 998);
  EXPECT_EQ(System().GetScore(), 100);
}

// A particle of life 0 ends in its first Move, in the frame it is made, and is never drawn.
TEST_F(SubWeaponTest, ALastGasParticleIsNeverDrawn) {
  CShoGusS* gas = new CShoGusS(100, 300);
  gas->Velocity.x = 0.15f;  // 0.05 after the next slow-down: life 0
  MoveShots();
  EXPECT_EQ(CountOf<CShotEnergy>(), 0);
  EXPECT_TRUE(Of(DrawShots(), "TX_2103").empty());
  // One frame earlier the particle lives a frame and is drawn once.
  CShotEnergy* energy = new CShotEnergy(1, 100, 100, 1, 0, 1);
  MoveShots();
  EXPECT_EQ(Of(DrawShots(), "TX_2103").size(), 1u);
  MoveShots();
  EXPECT_FALSE(InList(energy));
}

TEST_F(SubWeaponTest, TheScatterShotsSpread) {
  for (int i = 0; i < 200; ++i) {
    const uint64_t draws = Draws();
    CShotChat* chat = new CShotChat(100, 300);
    EXPECT_EQ(Draws(), draws + 2);
    const float angle = std::atan2(chat->Velocity.y, chat->Velocity.x) / CShot::TwoPi;
    const float speed = std::hypot(chat->Velocity.x, chat->Velocity.y);
    EXPECT_LE(std::fabs(angle), 0.0625f + 1e-6f);
    EXPECT_GE(speed, 15 - 1e-4f);
    EXPECT_LE(speed, 20 + 1e-4f);
    delete chat;
  }
  // A hit ends it with 45 points; in a bomb a bullet ends it too.
  CEnemy* enemy = NewEnemy(100, 300, 30);
  new CShotChat(100, 300);
  MoveShots();
  EXPECT_EQ(enemy->HitPoints, 996);
  EXPECT_EQ(System().GetScore(), 45);
  enemy->Kill();
  Game->EnemyList->DeleteAll();
  StartBomb();
  NewBullet(100, 300, 30);
  System().AddRate(0);
  new CShotChat(100, 300);
  MoveShots();
  EXPECT_EQ(CountOf<CShotChat>(), 0);
  EXPECT_EQ(BulletsLeft(), 0);
}

TEST_F(SubWeaponTest, TheLaserGrowsThenDriftsOffAndEnds) {
  Game->KeepShipPosition(100.5f, 300.5f);
  CShotLaser* laser = new CShotLaser();
  CEnemy* enemy = NewEnemy(700, 300, 4);
  for (int f = 1; f <= 60; ++f) MoveShots();
  EXPECT_EQ(laser->Grow, 60);
  EXPECT_EQ(laser->X, 120);
  EXPECT_EQ(laser->Y, 284);
  EXPECT_EQ(enemy->HitPoints, 1000 - 120);
  EXPECT_EQ(System().GetScore(), 0);
  int moves = 0;
  for (; InList(laser) && moves < 1000; ++moves) MoveShots();
  EXPECT_EQ(moves, 227);  // 120 + 227 × 3 = 801
}

// Opaque for 30 frames, fading over 10, gone in the 41st.
TEST_F(SubWeaponTest, TheSeekingSparkFadesAndEnds) {
  NewEnemy(100, 300, 2);
  NewEnemy(100, 500, 2);
  const uint64_t draws = Draws();
  CShotLight* spark = new CShotLight(100, 100);
  EXPECT_EQ(Draws(), draws + 1);
  const float heading = std::atan2(spark->Velocity.y, spark->Velocity.x) / CShot::TwoPi;
  EXPECT_NEAR(heading, 0.25f, 0.0375f + 1e-5f);
  Game->EnemyList->DeleteAll();
  std::vector<uint32_t> alphas;
  for (int f = 1; f <= 40; ++f) {
    MoveShots();
    const std::vector<RECORDED_DRAW> d = Of(DrawShots(), "TX_2003");
    ASSERT_EQ(d.size(), 1u);
    alphas.push_back(d[0].Colour >> 24);
  }
  EXPECT_EQ(alphas[29], 255u);
  EXPECT_EQ(alphas[30], 229u);
  EXPECT_EQ(alphas[39], 0u);
  MoveShots();
  EXPECT_FALSE(InList(spark));
}

TEST_F(SubWeaponTest, TheDirectionalShotWaitsThenFlies) {
  CShotDir* dir = new CShotDir(0, 400, 300, 0.25f, 2, 0.5f, 10);
  for (int f = 1; f <= 10; ++f) MoveShots();
  EXPECT_EQ(dir->X, 400);
  EXPECT_EQ(dir->Y, 300);
  std::vector<RECORDED_DRAW> d = Of(DrawShots(), "TX_2102");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].Colour, 0xFFFFFFFFu);
  MoveShots();
  MoveShots();
  EXPECT_NEAR(dir->Y, 300 + 2 + 2.5f, 1e-4);
  CEnemy* enemy = NewEnemy(dir->X, dir->Y, 20);
  MoveShots();
  EXPECT_EQ(enemy->HitPoints, 1000);
}

}  // namespace
