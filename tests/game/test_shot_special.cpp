// The special-move shots: the bullet breaker, the sword stroke, the powder and its flames, the shield and the
// frozen pieces with their chain, its cap and their draw.
#include <gtest/gtest.h>

#include <string>

#include "game/core/item.h"
#include "game/objects/bulletgroup.h"
#include "game/objects/bullets_straight.h"
#include "game/objects/effects_bursts.h"
#include "game/player/shots_special.h"
#include "test_special_fixture.h"

namespace {

class SpecialShotsTest : public SpecialShotTest {
 protected:
  // A still bullet of `type`; drawn once when `drawn`, which gives it the box of its shape.
  static CBullet* NewBullet(float x, float y, int32_t type = 0, bool drawn = true) {
    CBullet* bullet = new CDirBullet(type, x, y, 0.1f, 0, 0, 0);
    if (drawn) DrawOne(bullet);
    return bullet;
  }
  static std::vector<RECORDED_DRAW> DrawOne(CMover* mover) {
    DrawRecorder recorder;
    Game->Device->BeginScene();
    mover->Draw();
    Game->Device->EndScene();
    return recorder.Draws;
  }
  static int Items() { return Count<CItemScore01>(Game->ItemList.get()); }
  static int Flashes() { return Count<CShotEffect>(Game->EffectList.get()); }
  static std::vector<CShotFreeze*> Pieces() { return Shots_<CShotFreeze>(); }
};

// A square of side 32 x scale around its point cancels bullets (their boxes overlapping it) for 30 frames.
TEST_F(SpecialShotsTest, TheBreakerCancelsBulletsInItsSquareForItsLife) {
  for (float scale : {1.0f, 2.0f}) {
    Clear();
    const float half = 16 * scale;
    auto* breaker = new CShotBulletBreak(0, 400, 300, scale, 30);
    CBullet* inside = NewBullet(400 + half + 5, 300);  // box from 6 left of it
    CBullet* outside = NewBullet(400 + half + 7, 300);
    CEnemy* enemy = NewEnemy(400, 300, 20);
    MoveShots();
    EXPECT_EQ(inside->Alive, 0) << scale;
    EXPECT_EQ(outside->Alive, 1) << scale;
    EXPECT_EQ(Items(), 1) << scale;
    EXPECT_EQ(enemy->HitPoints, 1000) << scale;
    int moves = 1;
    while (InList(breaker)) {
      MoveShots();
      ++moves;
    }
    EXPECT_EQ(moves, 31) << scale;
  }
}

TEST_F(SpecialShotsTest, TheSlashTouchesNothing) {
  auto* slash = new CShotSlash(400, 300, 0);
  EXPECT_TRUE(Played(55));
  CBullet* bullet = NewBullet(400, 300);
  CEnemy* enemy = NewEnemy(400, 300, 100);
  int moves = 0;
  while (InList(slash)) {
    bullet->SetPos(slash->X, slash->Y);
    enemy->SetPos(slash->X, slash->Y);
    MoveShots();
    ++moves;
    if (moves == 1) {
      EXPECT_FLOAT_EQ(slash->X, 415);
    }
    if (moves == 2) {
      EXPECT_FLOAT_EQ(slash->X, 430.05f);
      const auto draws = DrawOne(slash);
      ASSERT_EQ(draws.size(), 1u);
      EXPECT_EQ(draws[0].Colour, 102u << 24 | 0xFFFFFF);  // 2 of 5 frames faded in
      EXPECT_EQ(draws[0].Blend, DWORD(D3DBLEND_ONE));
      EXPECT_FLOAT_EQ(draws[0].W, 256);
      EXPECT_FLOAT_EQ(draws[0].H, 32);
    }
  }
  EXPECT_EQ(moves, 16);
  EXPECT_EQ(bullet->Alive, 1);
  EXPECT_EQ(enemy->HitPoints, 1000);
  EXPECT_EQ(Items(), 0);
}

// A grain bursts into a flame on a bullet (unhurt by the grain), on an enemy (hurt by 10) or when set off.
TEST_F(SpecialShotsTest, AGrainBurstsOnABulletAnEnemyOrABlast) {
  enum { OnBullet, OnEnemy, SetOff };
  for (int what : {OnBullet, OnEnemy, SetOff}) {
    Clear();
    auto* grain = new CShotPowder(400, 300);
    CEnemy* enemy = what == OnEnemy ? NewEnemy(400, 300, 10) : nullptr;
    CBullet* bullet = what == OnBullet ? NewBullet(400, 300) : nullptr;
    if (what == SetOff) grain->Detonate = 1;
    const uint64_t before = Draws();
    MoveShots();
    EXPECT_FALSE(InList(grain)) << what;
    EXPECT_EQ(CountOf<CShotFlame>(), 1) << what;
    EXPECT_EQ(Draws() - before, 2u) << what;  // the flame's two, none for the grain's fall
    EXPECT_TRUE(Played(48)) << what;
    if (enemy) {
      EXPECT_EQ(enemy->HitPoints, 990);
    }
    if (bullet) {
      EXPECT_EQ(bullet->HitPoints, 1);
    }
  }
}

// Alone, a grain rises, sinks ever faster by random steps, and lasts 180 frames.
TEST_F(SpecialShotsTest, AFreeGrainDriftsAndLasts180Frames) {
  auto* grain = new CShotPowder(400, 200);
  CRandom copy = Game->Rng;
  float fall = -0.5f, y = 200;
  int moves = 0;
  while (InList(grain)) {
    fall += 0.02f * Random(copy);
    y += fall;
    MoveShots();
    ++moves;
    if (InList(grain)) {
      ASSERT_FLOAT_EQ(grain->Y, y) << moves;
    }
  }
  EXPECT_EQ(moves, 181);
}

// A flame cancels bullets in its first six frames and sets off the grains it covers from its eighth.
TEST_F(SpecialShotsTest, TheFlameCancelsBulletsThenSpreadsToGrains) {
  auto* flame = new CShotFlame(400, 300);
  for (int frame = 1; frame <= 8; ++frame) {
    CBullet* bullet = NewBullet(flame->X, flame->Y);
    MoveShots();
    EXPECT_EQ(bullet->Alive, frame < 7 ? 0 : 1) << frame;
  }
  int moves = 8;
  while (InList(flame)) {
    MoveShots();
    ++moves;
  }
  EXPECT_EQ(moves, 64);

  Clear();
  flame = new CShotFlame(400, 300);
  auto* grain = new CShotPowder(400, 300);
  for (int frame = 1; frame <= 8; ++frame) {
    grain->SetPos(flame->X, flame->Y);
    MoveShots();
    EXPECT_EQ(InList(grain), frame < 8) << frame;
  }
  EXPECT_EQ(CountOf<CShotFlame>(), 2);
}

// One Move of a shield of life 30 over the ship at (400, 300): drawn bullets become pieces of life 90, a
// bullet never drawn and a spawner group become score items, and all of them die. The reach is the box
// from 16 before a bullet to 32 after it.
TEST_F(SpecialShotsTest, TheShieldFreezesDrawnBulletsAndScoresTheRest) {
  Game->KeepShipPosition(400, 300);
  Game->FreezeShotCount = 77;
  auto* shield = new CShotShield(1, 30);
  EXPECT_EQ(Game->FreezeShotCount, 0);
  EXPECT_TRUE(Played(54));
  CBullet* drawn = NewBullet(465.5f, 300, 1 * 8 + 3);
  CBullet* invisible = NewBullet(400, 218.5f, CBullet::InvisibleShape * 8);
  CBullet* fresh = NewBullet(334.5f, 300, 0, false);
  CBullet* group = new CTwistGroup(2000, 400, 365.5f, 0, 0, 0, 0, 0, 10, 1, 1000);
  ASSERT_EQ(group->Kind, CMover::KindGroup);
  CBullet* right = NewBullet(466, 300);
  CBullet* above = NewBullet(400, 218);
  MoveShots();
  EXPECT_FLOAT_EQ(shield->X, 400);
  for (CBullet* caught : {drawn, invisible, fresh, group}) EXPECT_EQ(caught->Alive, 0);
  EXPECT_EQ(right->Alive, 1);
  EXPECT_EQ(above->Alive, 1);
  EXPECT_EQ(Items(), 2);
  EXPECT_EQ(Flashes(), 2);
  EXPECT_TRUE(Played(11));
  EXPECT_EQ(Game->FreezeShotCount, 2);
  const auto pieces = Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0]->Life, 90);
  EXPECT_EQ(pieces[0]->BulletType, 11);
  EXPECT_FLOAT_EQ(pieces[0]->Heading, drawn->Heading);
  EXPECT_FLOAT_EQ(pieces[0]->X, 465.5f);
  EXPECT_EQ(pieces[1]->BulletType, 2000);

  // It follows the ship; its 31st Move still catches, making pieces of life 60, and then it ends.
  right->Kill();
  above->Kill();
  Game->KeepShipPosition(500, 320);
  for (int i = 0; i < 29; ++i) MoveShots();
  EXPECT_FLOAT_EQ(shield->X, 500);
  EXPECT_FLOAT_EQ(shield->Y, 320);
  NewBullet(500, 320);
  MoveShots();
  EXPECT_FALSE(InList(shield));
  EXPECT_EQ(Pieces().back()->Life, 60);
}

// A piece of life 60 catches from its 9th Move, making a piece of life 52, and both shatter for 10 points
// each on its 61st.
TEST_F(SpecialShotsTest, APieceCatchesFromItsNinthFrameAndShatters) {
  auto* piece = new CShotFreeze(400, 300, 60.9f, 0, 0, 0);
  EXPECT_EQ(piece->Life, 60);
  EXPECT_EQ(Game->FreezeShotCount, 1);
  CBullet* bullet = NewBullet(405, 300);
  for (int i = 0; i < 8; ++i) MoveShots();
  EXPECT_EQ(bullet->Alive, 1);
  MoveShots();
  EXPECT_EQ(bullet->Alive, 0);
  ASSERT_EQ(Pieces().size(), 2u);
  EXPECT_EQ(Pieces()[1]->Life, 52);
  for (int i = 9; i < 60; ++i) MoveShots();
  EXPECT_EQ(Pieces().size(), 2u);
  const int32_t score = System().GetScore();
  QuietSounds();
  MoveShots();
  EXPECT_TRUE(Pieces().empty());
  EXPECT_EQ(System().GetScore(), score + 20);
  EXPECT_TRUE(Played(11));
}

// After 350 pieces a caught bullet only flashes and vanishes; the next shield starts the count again.
TEST_F(SpecialShotsTest, TheChainStopsAt350PiecesUntilTheNextShield) {
  Game->KeepShipPosition(400, 300);
  new CShotShield(1, 30);
  Game->FreezeShotCount = 349;
  NewBullet(390, 300);
  NewBullet(410, 300);
  MoveShots();
  EXPECT_EQ(Pieces().size(), 1u);
  EXPECT_EQ(Flashes(), 2);
  EXPECT_EQ(Items(), 0);
  EXPECT_EQ(Game->FreezeShotCount, 350);
  EXPECT_EQ(Game->BulletList->GetNumTask(), 2);  // both killed, gone at their next Move
  CBrakel::MoveAll(Game->BulletList.get());
  EXPECT_EQ(Game->BulletList->GetNumTask(), 0);

  new CShotShield(1, 30);
  NewBullet(400, 300);
  MoveShots();
  EXPECT_EQ(Game->FreezeShotCount, 1);
}

// A piece draws its bullet's shape as the bullet's white variant would, but opaque, unscaled and with the
// normal blend, then the ice; its box and offset are the bullet's.
TEST_F(SpecialShotsTest, APieceDrawsItsShapeInWhiteUnderIce) {
  struct CASE {
    int32_t Shape;
    int IceCell;
  };
  for (const CASE c : {CASE{0, 9}, CASE{1, 9}, CASE{4, 8}, CASE{6, 8}, CASE{7, 9}, CASE{12, 9}, CASE{13, 8},
                       CASE{14, 8}, CASE{31, 9}, CASE{CBullet::InvisibleShape, 9}, CASE{40, 9}}) {
    Clear();
    CBullet* bullet = NewBullet(300, 200, c.Shape * 8 + 7, false);
    bullet->Age = 30;
    const auto expected = DrawOne(bullet);
    auto* piece = new CShotFreeze(300, 200, 60, c.Shape * 8 + 2, bullet->Spin, bullet->Heading);
    EXPECT_FLOAT_EQ(piece->HitRect.Left, bullet->HitRect.Left) << c.Shape;
    EXPECT_FLOAT_EQ(piece->HitRect.Bottom, bullet->HitRect.Bottom) << c.Shape;
    piece->SetHitRect(0, 0, 1, 1);
    const auto draws = DrawOne(piece);
    ASSERT_EQ(draws.size(), expected.size() + 1) << c.Shape;
    if (!expected.empty()) {
      const RECORDED_DRAW& d = draws[0];
      for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(d.Corners[k].x, expected[0].Corners[k].x) << c.Shape;
        EXPECT_FLOAT_EQ(d.Corners[k].y, expected[0].Corners[k].y) << c.Shape;
        EXPECT_FLOAT_EQ(d.Corners[k].u, expected[0].Corners[k].u) << c.Shape;
        EXPECT_FLOAT_EQ(d.Corners[k].v, expected[0].Corners[k].v) << c.Shape;
      }
      EXPECT_EQ(d.Colour, 0xFFFFFFFFu) << c.Shape;
      EXPECT_EQ(d.Blend, DWORD(D3DBLEND_INVSRCALPHA)) << c.Shape;
    }
    EXPECT_FLOAT_EQ(piece->HitRect.Left, bullet->HitRect.Left) << c.Shape;
    EXPECT_FLOAT_EQ(piece->HitRect.Top, bullet->HitRect.Top) << c.Shape;
    EXPECT_FLOAT_EQ(piece->HitRect.Right, bullet->HitRect.Right) << c.Shape;
    const RECORDED_DRAW& ice = draws.back();
    EXPECT_FLOAT_EQ(ice.X, 268) << c.Shape;
    EXPECT_FLOAT_EQ(ice.Y, 168) << c.Shape;
    EXPECT_FLOAT_EQ(ice.SrcX, float(c.IceCell % 4) * ice.W) << c.Shape;
    EXPECT_FLOAT_EQ(ice.SrcY, float(c.IceCell / 4) * ice.H) << c.Shape;
    EXPECT_EQ(ice.Colour, 0xFFFFFFFFu) << c.Shape;
    EXPECT_EQ(ice.Blend, DWORD(D3DBLEND_INVSRCALPHA)) << c.Shape;
  }
}

}  // namespace
