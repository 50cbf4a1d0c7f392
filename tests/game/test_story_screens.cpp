// The cutscenes on screen, drawn by the game from the stand-in sheets: which sheet, where and which cell
// each actor draws, an arrival half-way, the surprise balloon and every character on both sides. The
// frames are written to the test temp dir as cutscene_*.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/story/stage_cutscenes.h"
#include "game/story/tipaction.h"
#include "test_effects_weapon_fixture.h"

namespace {

// The quads of one draw with their textures.
struct QUAD {
  IDirect3DTexture9* Texture;
  RECORDED_DRAW Draw;
};
std::vector<QUAD> DrawOf(CMover* mover) {
  std::vector<IDirect3DTexture9*> textures;
  DrawRecorder recorder;
  auto inner = GetD3DHooks().Quad;
  GetD3DHooks().Quad = [&textures, inner](const TLVERTEX* quad, IDirect3DTexture9* texture, DWORD blend) {
    inner(quad, texture, blend);
    textures.push_back(texture);
  };
  mover->Draw();
  std::vector<QUAD> quads;
  for (size_t i = 0; i < textures.size(); ++i) quads.push_back({textures[i], recorder.Draws[i]});
  return quads;
}

IDirect3DTexture9* TextureOf(CSpriteSheet* sheet) { return sheet->GetTexture()->GetTexture(); }

std::vector<CTipActionToHome*> Actors() {
  std::vector<CTipActionToHome*> actors;
  CTaskIterator it(Game->PersonList.get());
  while (it.HasNext()) {
    if (auto* a = dynamic_cast<CTipActionToHome*>(it.Next())) actors.push_back(a);
  }
  return actors;
}

}  // namespace

class CutsceneScreenTest : public CharacterScreenTest {
 protected:
  void SetUp() override {
    CharacterScreenTest::SetUp();
    for (CHARACTER_POSITION& p : Game->CharacterPosition) p = {};
  }
};

// Each character's sheet and offset by side and action, its cell, and the fader's grey.
TEST_F(CutsceneScreenTest, ActorsDrawTheirSheetAtTheirOffset) {
  const struct {
    int Id, Side, Action;
    CSpriteSheet* Sheet;  // null: nothing drawn
    float DX, DY;
  } rows[] = {
      {0, 1, 0, Game->TX_0001, 50, 65},   {0, 0, 2, Game->TX_0000, 78, 63},   {1, 1, 0, Game->TX_0100, 73, 59},
      {1, 1, 3, Game->TX_0100, 73, 59},   {1, 1, 1, Game->TX_0101, 175, 59},  {1, 1, 10, Game->TX_0101, 175, 59},
      {1, 1, 6, nullptr, 0, 0},           {1, 1, 4, Game->TX_0102, 73, 59},   {1, 1, 8, Game->TX_0102, 73, 59},
      {1, 0, 8, Game->TX_0103, 66, 63},   {6, 1, 0, Game->TX_0110, 73, 59},   {7, 1, 2, Game->TX_0121, 175, 59},
      {8, 0, 0, Game->TX_0133, 66, 63},   {8, 1, 4, Game->TX_0132, 73, 59},   {2, 1, 1, Game->TX_0202, 56, 65},
      {2, 1, 5, Game->TX_0202, 56, 65},   {2, 1, 0, Game->TX_0200, 78, 62},   {2, 0, 0, Game->TX_0201, 72, 72},
      {2, 0, 2, nullptr, 0, 0},           {3, 1, 4, Game->TX_0302, 70, 53},   {3, 1, 0, Game->TX_0300, 70, 53},
      {3, 0, 0, Game->TX_0301, 70, 53},   {4, 1, 1, Game->TX_0400, 50, 65},   {4, 0, 0, Game->TX_0401, 50, 65},
      {4, 0, 9, nullptr, 0, 0},           {9, 1, 0, Game->TX_0600, 79, 58},   {9, 0, 0, Game->TX_0600, 79, 58},
      {12, 1, 0, nullptr, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("id " + std::to_string(r.Id) + " side " + std::to_string(r.Side) + " action " +
                 std::to_string(r.Action));
    Clear();
    CTipActionToHome* a = new CTipActionToHome(400, 300, 400, 300, 1, r.Action * 16 + r.Id, uint8_t(r.Side));
    ASSERT_NE(a, nullptr);
    for (int f = 0; f < 9; ++f) a->Move();
    const std::vector<QUAD> quads = DrawOf(a);
    if (!r.Sheet) {
      EXPECT_TRUE(quads.empty());
      continue;
    }
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Texture, TextureOf(r.Sheet));
    EXPECT_EQ(quads[0].Draw.X, 400 - r.DX);
    EXPECT_EQ(quads[0].Draw.Y, 300 - r.DY);
    const CELL_RECT cell = CellRect(r.Sheet, a->AnimCell);
    EXPECT_FLOAT_EQ(quads[0].Draw.SrcX, cell.X);
    EXPECT_FLOAT_EQ(quads[0].Draw.SrcY, cell.Y);
    EXPECT_EQ(quads[0].Draw.Colour, 0xFFFFFFFFu);
  }

  // Sheep is cut from a strip of 64 x 80 frames; a fade darkens the actors with the screen.
  CTipActionToHome* sheep = new CTipActionToHome(400, 300, 400, 300, 1, CHARACTER_SHEEP, 1);
  for (int f = 0; f < 7 * 3; ++f) sheep->Move();
  Game->Fader->FadeOutIn(10);
  for (int f = 0; f < 5; ++f) Game->Fader->Update();
  const uint32_t b = uint32_t(Game->Fader->GetBrightness());
  ASSERT_LT(b, 255u);
  const std::vector<QUAD> quads = DrawOf(sheep);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].Texture, TextureOf(Game->TX_0500));
  EXPECT_EQ(quads[0].Draw.X, 400 - 29.0f);
  EXPECT_EQ(quads[0].Draw.Y, 300 - 31.0f);
  EXPECT_FLOAT_EQ(quads[0].Draw.SrcX, 3 * 64.0f);
  EXPECT_FLOAT_EQ(quads[0].Draw.SrcW, 64.0f);
  EXPECT_FLOAT_EQ(quads[0].Draw.SrcH, 80.0f);
  EXPECT_EQ(quads[0].Draw.Colour, 0xFF000000u + b * 0x010101u);
}

// Kay's arrival of Char, half-way through Char's walk: Kay on her mark, Char between her start and place.
TEST_F(CutsceneScreenTest, AnArrivalHalfWay) {
  Game->SetKayPosition(100, 300);
  new GreyGround();
  ASSERT_NE(new CCharacterControlerKaCh(), nullptr);
  Frames(62 + 152 + 30);
  Shoot("cutscene_arrival");
  const std::vector<CTipActionToHome*> actors = Actors();
  ASSERT_EQ(actors.size(), 2u);
  EXPECT_EQ(actors[0]->X, 305.0f);
  EXPECT_EQ(actors[1]->X, 928 + (500 - 928) * 0.5f);
  const std::vector<uint32_t> frame = Frame();
  auto notGrey = [](uint32_t p) { return (p & 0xFFFFFF) != 0x808080; };
  EXPECT_GT(Pixels(frame, 305 - 78, 225 - 63, 305 + 50, 225 + 65, notGrey), 500);
  EXPECT_GT(Pixels(frame, 714 - 78, 212 - 62, 714 + 50, 212 + 66, notGrey), 500);
  EXPECT_EQ(Pixels(frame, 0, 420, 800, 600, notGrey), 0);
}

// Kay's surprise: the balloon over her on the second frame of her stand.
TEST_F(CutsceneScreenTest, TheSurpriseBalloon) {
  Game->SetKayPosition(305, 225);
  new GreyGround();
  ASSERT_NE(new CCharacterControlerKaHm(), nullptr);
  Frames(62 + 2);
  const std::vector<uint32_t> before = Frame();
  Frames(10);
  Shoot("cutscene_surprise");
  const std::vector<uint32_t> after = Frame();
  // The balloon stands above and right of Kay's head, where nothing was drawn before it.
  int changed = 0;
  for (int y = 150; y < 215; ++y) {
    for (int x = 310; x < 400; ++x) changed += before[size_t(y) * 800 + size_t(x)] != after[size_t(y) * 800 + size_t(x)];
  }
  EXPECT_GT(changed, 200);
}

// Every character standing in action 0, boss side in the upper row and player side in the lower.
TEST_F(CutsceneScreenTest, EveryCharacterOnBothSides) {
  new GreyGround();
  const int ids[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 10; ++i) {
      const int x = 60 + 75 * i;
      const int y = side ? 120 : 420;
      ASSERT_NE(new CTipActionToHome(x, y, x, y, 1, ids[i], uint8_t(side)), nullptr);
    }
  }
  Frames(1);
  Shoot("cutscene_characters");
  const std::vector<uint32_t> frame = Frame();
  auto notGrey = [](uint32_t p) { return (p & 0xFFFFFF) != 0x808080; };
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 10; ++i) {
      const int x = 60 + 75 * i;
      const int y = side ? 120 : 420;
      EXPECT_GT(Pixels(frame, x - 20, y - 20, x + 20, y + 20, notGrey), 50) << "id " << ids[i] << " side " << side;
    }
  }
}
