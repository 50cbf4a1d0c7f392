// Play tests of the character effects and the cut-ins: a game with the stand-in pictures their draws read
// (loaded in a moment), emptied before every test as the effect tests are, and a recorder that names
// those pictures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "libgame/texture.h"
#include "test_draw_recorder.h"
#include "test_effect_fixture.h"

struct CharacterEffectRun {
  static const std::string& Linked(const TestFolder& folder) {
    for (const char* name : {"TX_3001", "TX_3002", "TX_3003", "TX_2004", "TX_2103", "TX_1000", "TX_9003", "TX_9109",
                             "TX_6001", "Rect"}) {
      EXPECT_TRUE(folder.Link(std::string("files/DAT/") + name)) << name;
    }
    return folder.Path;
  }
  CharacterEffectRun() : Runner(Linked(Folder)) {}

  TestFolder Folder;
  CHeadlessRunner Runner;
};

class CharacterEffectTest : public EffectTest {
 protected:
  static void SetUpTestSuite() {
    Run = new CharacterEffectRun();
    Run->Runner.Step();
  }
  static void TearDownTestSuite() {
    delete Run;
    Run = nullptr;
  }
  void SetUp() override {
    if (!HaveStandIns()) GTEST_SKIP() << "no stand-in pictures";
    EffectTest::SetUp();
  }

  static inline CharacterEffectRun* Run = nullptr;
};

// Names the quads of the pictures these effects draw.
class SheetRecorder : public DrawRecorder {
 public:
  SheetRecorder() {
    auto inner = GetD3DHooks().Quad;
    GetD3DHooks().Quad = [this, inner](const TLVERTEX* quad, IDirect3DTexture9* texture, DWORD blend) {
      inner(quad, texture, blend);
      Draws.back().Picture = Name(texture);
    };
  }

  static std::string Name(IDirect3DTexture9* texture) {
    const struct {
      const char* Name;
      CTexture* Texture;
    } pictures[] = {{"TX_3001", Game->TX_3001->GetTexture()}, {"TX_3002", Game->TX_3002->GetTexture()},
                    {"TX_3003", Game->TX_3003->GetTexture()}, {"TX_2004", Game->TX_2004->GetTexture()},
                    {"TX_2103", Game->TX_2103->GetTexture()}, {"TX_1000", Game->TX_1000->GetTexture()},
                    {"TX_9003", Game->TX_9003->GetTexture()}, {"TX_9109", Game->TX_9109->GetTexture()},
                    {"TX_6001", Game->TX_6001}};
    for (const auto& p : pictures) {
      if (texture && p.Texture && p.Texture->GetTexture() == texture) return p.Name;
    }
    return PictureName(texture);
  }
};

// The source rectangle of cell n of a sheet, as its draws take it.
struct CELL_RECT {
  float X, Y, W, H;
};
inline CELL_RECT CellRect(const CSpriteSheet* sheet, int n) {
  const float w = sheet->GetCellWidth(), h = sheet->GetCellHeight();
  return {float(n % sheet->GetColumns()) * w, float(n / sheet->GetColumns()) * h, w, h};
}

// The whole game with every stand-in, run frame by frame with nothing on screen but what a test makes;
// its frames are written to the test temp dir as <name>.png.
class CharacterScreenTest : public PlayTest {
 protected:
  static void SetUpTestSuite() {
    if (!HaveStandIns()) return;
    Run = new HeadlessGame(HeadlessGame::StandIns);
    Run->Runner.Step();
  }
  static void TearDownTestSuite() {
    delete Run;
    Run = nullptr;
  }
  void SetUp() override {
    if (!Run) GTEST_SKIP() << "no stand-in pictures";
    Clear();
    *Game->Fader = CFader();
  }
  void TearDown() override {
    if (Run) Clear();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Run->Runner.Step();
  }
  static std::vector<uint32_t> Frame() {
    int w = 0, h = 0;
    std::vector<uint32_t> frame = Game->Device->ReadBackBuffer(&w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    return frame;
  }
  // Pixels of the box [left, right) x [top, bottom) that the test selects.
  template <class Test>
  static int Pixels(const std::vector<uint32_t>& frame, int left, int top, int right, int bottom, Test test) {
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, 600); ++y) {
      for (int x = std::max(left, 0); x < std::min(right, 800); ++x) n += test(frame[size_t(y) * 800 + size_t(x)]);
    }
    return n;
  }
  static bool Lit(uint32_t p) { return (p & 0xFFFFFF) != 0; }
  static void Shoot(const std::string& name) {
    EXPECT_TRUE(Run->Runner.SaveScreenshot(testing::TempDir() + name + ".png"));
  }

  static inline HeadlessGame* Run = nullptr;
};

// A grey ground under everything, so that black shadows show.
class GreyGround : public Probe<7> {
 public:
  void Draw() override { Game->RectTexture->Draw(0, 0, 800, 600, 0, 0, 0, 0, 0, 0xFF808080); }
};
