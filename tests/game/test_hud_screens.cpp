// Frames of the HUD and of a boss title through the headless runner, compared pixel by pixel with the
// stand-in pictures they are drawn from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/picture_decoder.h"
#include "test_hud_fixture.h"

namespace {

// A stand-in picture as the textures hold it: ARGB, the colour key transparent.
struct PICTURE {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;

  // Wraps like the texture's addressing.
  uint32_t At(int x, int y) const {
    x = ((x % Width) + Width) % Width;
    y = ((y % Height) + Height) % Height;
    return Pixels[size_t(y) * size_t(Width) + size_t(x)];
  }
};

PICTURE LoadPicture(const std::string& relative) {
  std::ifstream in(GetProgramFolder() + relative, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const DecodedPicture decoded = DecodePicture(bytes.data(), bytes.size());
  PICTURE p;
  if (!decoded.Pixels) return p;
  p.Width = decoded.Width;
  p.Height = decoded.Height;
  for (int i = 0; i < p.Width * p.Height; ++i) {
    const uint8_t* c = decoded.Pixels + size_t(i) * 4;
    uint32_t argb = uint32_t(c[3]) << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
    if (argb == 0xFF00C872u) argb = 0;
    p.Pixels.push_back(argb);
  }
  return p;
}

const PICTURE& Picture(const std::string& name) {
  static std::map<std::string, PICTURE> loaded;
  auto it = loaded.find(name);
  if (it == loaded.end()) {
    it = loaded.emplace(name, LoadPicture(name == "font0" ? "files/FONT/fontnumber.png" : "files/DAT/" + name)).first;
  }
  return it->second;
}

// A texel tinted by the draw's colour and laid over black: what both blends leave on a black screen.
uint32_t OverBlack(uint32_t texel, D3DCOLOR colour) {
  const int alpha = int(texel >> 24) * int(colour >> 24) / 255;
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const int channel = int((texel >> shift) & 0xFF) * int((colour >> shift) & 0xFF) / 255;
    out |= uint32_t(channel * alpha / 255) << shift;
  }
  return out;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

class HudScreenTest : public HudGameTest {
 protected:
  // One frame: its quads and the screen they made.
  void Shoot(const std::string& name) {
    Draws = StepRecorded();
    int w = 0, h = 0;
    Screen = Game->Device->ReadBackBuffer(&w, &h);
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    EXPECT_TRUE(Run->Runner.SaveScreenshot(testing::TempDir() + "hud-" + name + ".png"));
  }
  uint32_t ScreenAt(int x, int y) const { return Screen[size_t(y) * 800 + size_t(x)] & 0xFFFFFF; }

  // The draw of `picture` at (x, y), as recorded.
  const RECORDED_DRAW* Find(const std::string& picture, float x, float y) const {
    for (const RECORDED_DRAW& d : Draws) {
      if (d.Picture == picture && d.X == x && d.Y == y) return &d;
    }
    return nullptr;
  }

  // `d` is one of Draws. Compares the screen inside one unscaled, unrotated draw with its picture, at the pixels where no other
  // quad shows anything. A pixel centre on a texel edge may sample the texel to either side, so a pixel
  // matches when one of the two texels in x and in y gives its colour. Returns the number of pixels that
  // matched some visible part of the picture.
  int ExpectShows(const RECORDED_DRAW& d) {
    const PICTURE& picture = Picture(d.Picture);
    EXPECT_GT(picture.Width, 0) << d.Picture;
    if (picture.Width == 0) return 0;
    int lit = 0, compared = 0, wrong = 0;
    for (int py = int(std::ceil(d.Y)) + 1; py < int(d.Y + d.H) - 1 && py < 600; ++py) {
      for (int px = int(std::ceil(d.X)) + 1; px < int(d.X + d.W) - 1 && px < 800; ++px) {
        if (px < 0 || py < 0 || CoveredByAnother(d, px, py)) continue;
        const int tx = int(std::floor(d.SrcX + (float(px) - d.X)));
        const int ty = int(std::floor(d.SrcY + (float(py) - d.Y)));
        bool matched = false;
        uint32_t expected = 0;
        for (int dy = -1; dy <= 0 && !matched; ++dy) {
          for (int dx = -1; dx <= 0 && !matched; ++dx) {
            expected = OverBlack(picture.At(tx + dx, ty + dy), d.Colour);
            matched = Near(ScreenAt(px, py), expected, 3);
          }
        }
        ++compared;
        if (matched && expected != 0) ++lit;
        if (!matched && wrong++ < 5) {
          ADD_FAILURE() << d << ": pixel " << px << "," << py << " is " << std::hex << ScreenAt(px, py)
                        << ", texel " << picture.At(tx, ty) << " gives " << OverBlack(picture.At(tx, ty), d.Colour);
        }
      }
    }
    EXPECT_GT(compared, 0) << d;
    return lit;
  }

  // Another quad lies on the pixel with something of its picture, or with a picture it cannot be sure of
  // (scaled or turned).
  bool CoveredByAnother(const RECORDED_DRAW& self, int px, int py) const {
    for (const RECORDED_DRAW& d : Draws) {
      if (&d == &self) continue;
      float left = d.Corners[0].x, right = left, top = d.Corners[0].y, bottom = top;
      for (const TLVERTEX& v : d.Corners) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
      }
      if (float(px) < left - 1 || float(px) > right + 1 || float(py) < top - 1 || float(py) > bottom + 1) continue;
      const bool plain = d.Corners[1].y == d.Y && d.W == d.SrcW && d.H == d.SrcH;
      const PICTURE& picture = Picture(d.Picture);
      if (!plain || picture.Width == 0) return true;
      const int tx = int(std::floor(d.SrcX + (float(px) - d.X)));
      const int ty = int(std::floor(d.SrcY + (float(py) - d.Y)));
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const bool inside = float(px + dx) >= left && float(px + dx) < right && float(py + dy) >= top &&
                              float(py + dy) < bottom;
          if (inside && picture.At(tx + dx, ty + dy) >> 24 != 0) return true;
        }
      }
    }
    return false;
  }

  std::vector<RECORDED_DRAW> Draws;
  std::vector<uint32_t> Screen;
};

TEST_F(HudScreenTest, HudShowsItsCaptionsNumbersIconsAndLevel) {
  System->SetScore(1234567);
  System->SetHiScore(98765432);
  System->AddRate(250);
  System->SetLives(3);
  System->SetBombs(2);
  System->SetBonus(1200000, 0);
  System->SetTimer(3599);
  System->SetLevel(3);
  SetBrightness(100);
  Shoot("play");
  const struct {
    const char* Picture;
    float X, Y;
  } elements[] = {
      {"TX_9000", 15, 10},   {"TX_9000", 560, 10}, {"TX_9000", 3, 42},  {"TX_9000", 0, 558}, {"TX_9000", 50, 563},
      {"TX_9000", 68, 563},  {"TX_9000", 0, 580},  {"TX_9000", 51, 586}, {"TX_9000", 69, 586}, {"TX_9000", 565, 39},
      {"TX_9000", 412, 34},  {"TX_9000", 4, 63},
  };
  for (const auto& e : elements) {
    const RECORDED_DRAW* d = Find(e.Picture, e.X, e.Y);
    ASSERT_NE(d, nullptr) << e.Picture << " at " << e.X << "," << e.Y;
    EXPECT_GT(ExpectShows(*d), 0) << *d;
  }
  // Every glyph of the numbers.
  int glyphs = 0;
  for (const RECORDED_DRAW& d : Draws) {
    if (d.Picture != "font0") continue;
    ++glyphs;
    ExpectShows(d);
  }
  EXPECT_EQ(glyphs, 10 + 10 + 8 + 8 + 5);
  // Nothing right of the last life and bomb icons, nor where no element lies.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{110, 570}, {110, 592}, {400, 300}, {790, 590}}) {
    EXPECT_EQ(ScreenAt(x, y), 0u) << x << "," << y;
  }
}

TEST_F(HudScreenTest, DimmedHudIsTheFadersGrey) {
  System->SetScore(888888888);
  SetBrightness(50);
  Shoot("dimmed");
  const RECORDED_DRAW* caption = Find("TX_9000", 15, 10);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Colour, 0xFF7F7F7Fu);
  EXPECT_GT(ExpectShows(*caption), 0);
}

TEST_F(HudScreenTest, BossTitleAtEachStepOfItsSequence) {
  const struct {
    int32_t F;
    const char* Name;
    std::vector<std::pair<float, float>> Places;
    const char* Pictures[3];
  } shots[] = {
      {75, "sliding", {{95, 150}}, {"TX_5201"}},
      {150, "all-three", {{110, 150}, {144, 287.5f}, {280, 256.25f}}, {"TX_5201", "TX_5301", "TX_5401"}},
      {225, "fading", {{110, 150}, {144, 287.5f}, {280, 256.25f}}, {"TX_5201", "TX_5301", "TX_5401"}},
      {255, "rising-bottom", {{360, 556.25f}}, {"TX_5301"}},
      {400, "bottom", {{360, 556.25f}}, {"TX_5301"}},
  };
  StartPhaseAt(37, 2);
  int32_t f = 2;
  for (const auto& shot : shots) {
    for (; f < shot.F; ++f) System->Update();
    Shoot(shot.Name);
    for (size_t i = 0; i < shot.Places.size(); ++i) {
      const RECORDED_DRAW* d = Find(shot.Pictures[i], shot.Places[i].first, shot.Places[i].second);
      ASSERT_NE(d, nullptr) << shot.Name << " " << shot.Pictures[i];
      EXPECT_GT(ExpectShows(*d), 0) << shot.Name << " " << *d;
    }
  }
}

TEST_F(HudScreenTest, BurstLightsTheMiddleOfTheTitle) {
  StartPhaseAt(130, 210);
  Shoot("burst");
  EXPECT_EQ(Of(Draws, "TX_2103").size(), 128u);
  const std::vector<uint32_t> withParticles = Screen;
  Game->SysEffectList->DeleteAll();
  Shoot("burst-over");
  EXPECT_TRUE(Of(Draws, "TX_2103").empty());
  // Additive light: nowhere darker, brighter around the burst's centre.
  long brighter = 0;
  for (int y = 250; y < 370; ++y) {
    for (int x = 300; x < 500; ++x) {
      const uint32_t a = withParticles[size_t(y) * 800 + size_t(x)];
      const uint32_t b = Screen[size_t(y) * 800 + size_t(x)];
      for (int shift : {16, 8, 0}) {
        const int ca = int((a >> shift) & 0xFF);
        const int cb = int((b >> shift) & 0xFF);
        EXPECT_GE(ca + 1, cb);
        if (ca > cb + 8) ++brighter;
      }
    }
  }
  EXPECT_GT(brighter, 1000);
  const RECORDED_DRAW* b = Find("TX_5302", 144, 287.5f);
  ASSERT_NE(b, nullptr);
  EXPECT_GT(ExpectShows(*b), 0);
}

TEST_F(HudScreenTest, BandsCrossTheScreen) {
  StartPhaseAt(37, 1);
  Run->Runner.Step();
  for (int i = 0; i < 90; ++i) {
    for (CTaskIterator it(Game->SystemList.get()); it.HasNext();) {
      CTask* task = it.Next();
      if (task != static_cast<CTask*>(System)) static_cast<CMover*>(task)->Move();
    }
  }
  Shoot("bands");
  ASSERT_EQ(Of(Draws, "TX_9004").size(), 45u);
  // The copies of each band on the screen show its picture, on every row of bands.
  std::map<float, int> litByRow;
  for (const RECORDED_DRAW& d : Draws) {
    if (d.Picture != "TX_9004" || std::min(d.X + d.W, 800.0f) - std::max(d.X, 0.0f) < 8) continue;
    litByRow[d.Y] += ExpectShows(d);
  }
  ASSERT_EQ(litByRow.size(), 15u);
  for (const auto& [y, lit] : litByRow) EXPECT_GT(lit, 0) << "band at " << y;
}

}  // namespace
