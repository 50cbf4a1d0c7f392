// Screenshots of every background through the headless runner with the stand-in pictures, compared with
// what the layers' draws must put on the screen: a model that lays the same quads over black and samples
// the stand-ins texel by texel.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "test_background_fixture.h"

namespace {

// Four bytes per texel (red, green, blue, alpha), rows from the top; callers keep x and y inside
// Width and Height.
struct PICTURE {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgba;
  const uint8_t* At(int x, int y) const { return &Rgba[(size_t(y) * size_t(Width) + size_t(x)) * 4]; }
};

// A stand-in as the game loads it: the colour key made transparent.
const PICTURE& StandIn(const std::string& name) {
  // The cache lives for the whole run, so each picture is decoded once; std::map never moves its
  // nodes, so the references handed out stay valid while the cache grows.
  static std::map<std::string, PICTURE> pictures;
  PICTURE& picture = pictures[name];
  // An empty entry means not yet loaded; a picture that fails to load stays empty, is tried again
  // on the next call and comes back 0 x 0.
  if (picture.Rgba.empty()) {
    int channels = 0;
    // Asking stb for four channels gives RGBA whatever the file holds, and the deleter frees the
    // decoded buffer on every path out of this block.
    std::unique_ptr<uint8_t, void (*)(void*)> pixels(
        stbi_load((GetProgramFolder() + "files/DAT/" + name).c_str(), &picture.Width, &picture.Height, &channels, 4),
        stbi_image_free);
    if (pixels) {
      picture.Rgba.assign(pixels.get(), pixels.get() + size_t(picture.Width) * size_t(picture.Height) * 4);
      for (size_t i = 0; i < picture.Rgba.size(); i += 4) {
        uint8_t* p = &picture.Rgba[i];
        // Only a fully opaque texel of exactly this colour becomes all zeros; every other texel is
        // kept as loaded.
        if (p[0] == 0x00 && p[1] == 0xC8 && p[2] == 0x72 && p[3] == 255) p[0] = p[1] = p[2] = p[3] = 0;
      }
    }
  }
  return picture;
}

// One quad: where it lies on screen, the texels it spans (u, v, du, dv in texels) and its colour. No
// picture stands for the white "Rect".
struct QUAD {
  // With a null picture every texel counts as opaque white.
  const PICTURE* Picture;
  // X, Y, W and H are screen pixels; U and V are the first texel, and DU and DV the number of
  // texels stretched over W and H.
  float X, Y, W, H, U, V, DU, DV;
  // ARGB: its alpha scales the texel's alpha and its red, green and blue bytes scale the texel's
  // channels.
  uint32_t Colour;
};

struct RGB {
  float R = 0, G = 0, B = 0;
};

// Lays the quads over black in list order, so a later quad covers an earlier one. A screen point
// maps to texel U + (x - X) / W * DU, floored and wrapped into the picture, so a quad wider than
// its picture repeats it: with X 0, W 100, U 0, DU 50, point 30 gives texel 15, and in a 10-wide
// picture 15 wraps to 5 while -3 wraps to 7.
RGB Composite(const std::vector<QUAD>& quads, float x, float y) {
  RGB dst;
  for (const QUAD& q : quads) {
    if (x < q.X || x >= q.X + q.W || y < q.Y || y >= q.Y + q.H) continue;
    float texel[4] = {1, 1, 1, 1};
    if (q.Picture) {
      const int w = q.Picture->Width, h = q.Picture->Height;
      const int tx = (int(std::floor(q.U + (x - q.X) / q.W * q.DU)) % w + w) % w;
      const int ty = (int(std::floor(q.V + (y - q.Y) / q.H * q.DV)) % h + h) % h;
      const uint8_t* p = q.Picture->At(tx, ty);
      for (int i = 0; i < 4; ++i) texel[i] = float(p[i]) / 255;
    }
    const float a = texel[3] * float(q.Colour >> 24) / 255;
    // A texel whose combined alpha rounds to zero leaves the pixel as it was: alpha 0.001 gives
    // 0.255, which rounds to 0.
    if (std::round(a * 255) < 1) continue;  // the alpha test
    const float r = texel[0] * float(q.Colour >> 16 & 0xFF), g = texel[1] * float(q.Colour >> 8 & 0xFF),
                b = texel[2] * float(q.Colour & 0xFF);
    // Straight-alpha source-over blend; because texels lie in 0..1 and colour bytes in 0..255, the
    // result is already on the 0..255 scale the screenshot uses.
    dst = {r * a + dst.R * (1 - a), g * a + dst.G * (1 - a), b * a + dst.B * (1 - a)};
  }
  return dst;
}

uint32_t Argb(int a, int r, int g, int b) {
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
// Alpha a, and b in all three colour channels.
uint32_t Grey(int a, int b) { return Argb(a, b, b, b); }

// What the Parts say each layer draws, read from the layer as it stands after the frame's Move and Draw.
class MODEL {
 public:
  // B is the fader's brightness, used as the grey byte of every layer colour.
  explicit MODEL(int brightness) : B(brightness) {}

  // Tasks that are not CBGLayer add nothing. Most layers are matched by their exact typeid, so a
  // subclass does not take their branch; CBGLayer0103 and CBGLayer0504 are matched by dynamic_cast
  // and so also catch subclasses. Quads are appended in list order, which sets their stacking in
  // Composite.
  void Add(const CTask* task) {
    const auto* l = dynamic_cast<const CBGLayer*>(task);
    if (!l) return;
    const float s = float(l->Scroll);
    const int T = l->Time, D = l->Duration;
    const PICTURE* p8000 = &StandIn("TX_8000");
    const PICTURE* p8002 = &StandIn("TX_8002");
    const PICTURE* p8003 = &StandIn("TX_8003");
    const PICTURE* p8004 = &StandIn("TX_8004");
    const PICTURE* p8005 = &StandIn("TX_8005");
    const PICTURE* p8006 = &StandIn("TX_8006");
    const uint32_t grey = Grey(255, B);
    // Rises from 0 to 1 over the first 1800 of Time and falls back over the last 1800 of Duration:
    // Time 900 with any long Duration gives 0.5.
    const float e = FadeFactor(T, D, 1800, 1800);
    // Rows fade their alpha only on the way out; during the first 1800 they stay opaque and only
    // slide in through e. With Time 9000 and Duration 10000, e is 1000 / 1800, about 0.556, and
    // the alpha is 141.
    const int rowAlpha = D - T < 1800 && T >= 1800 ? int(e * 255) : 255;
    // Rect takes screen x and y, texel origin, texel size and scale; 1.25 stretches a 640 x 480
    // texel area over the 800 x 600 screen.
    if (typeid(*l) == typeid(CBGLayer0100)) Rect(p8000, -s, 0, 0, 0, 778, 273, 1.25f, 1.25f, grey);
    // One quad ten 2048-texel strips wide; Composite's wrapping repeats the picture once per
    // strip.
    if (typeid(*l) == typeid(CBGLayer0101)) Tiled(p8000, -s, 86, 274, 2048, 394, 1.25f, 1, 10, grey);
    if (typeid(*l) == typeid(CBGLayer0102)) Tiled(p8000, -s, 96, 668, 2048, 394, 1.25f, 1, 60, grey);
    if (auto* r = dynamic_cast<const CBGLayer0103*>(l)) {
      // A larger Rise puts the strip higher on the screen.
      Tiled(p8000, -s, float(620 - r->Rise), 1100, 2048, 394, 1.25f, 1, 100, grey);
    }
    if (typeid(*l) == typeid(CBGLayer0200)) {
      const PICTURE* sky = &StandIn("TX_8001");
      // The sky shifts by 18 and 20 screen pixels per unit of the layer's X and Y and is stretched
      // 6.25 times.
      Rect(sky, -18 * l->X, -20 * l->Y, 0, 0, float(sky->Width), float(sky->Height), 6.25f, 6.25f, grey);
    }
    if (typeid(*l) == typeid(CBGLayer0300)) Rect(&StandIn("TX_9004"), 0, 0, 0, 1024, 1024, 512, 1.25f, 1.25f, grey);
    if (typeid(*l) == typeid(CBGLayer0400)) Tiled(p8000, -s, -1, 1550, 2048, 240, 2.5f, 2.50125f, 200, grey);
    if (typeid(*l) == typeid(CBGLayer0500)) {
      // A white full-screen quad lies under the picture, so its transparent texels show white
      // rather than black.
      Quads.push_back({nullptr, 0, 0, 800, 600, 0, 0, 0, 0, 0xFFFFFFFF});
      uint32_t colour = 0xFFFFFFFF;
      // Over the first 600 the grey climbs from half of B to B (Time 300 gives 0.75 * B); over the
      // last 1800 the alpha falls instead.
      if (T < 600) {
        colour = Grey(255, int(float(B) * (0.5f + 0.5f * float(T) / 600)));
      } else if (D - T < 1800) {
        colour = Grey(int(255 * std::max(0.0f, float(D - T) / 1800)), B);
      }
      Rect(p8005, -s, 0, 0, 0, 640, 480, 1.25f, 1.25f, colour);
    }
    if (typeid(*l) == typeid(CBGLayer0501)) {
      // Each row rises from the bottom edge by its scaled height times e: 143 texels at 1.25 is
      // 178.75 pixels, 114 gives 142.5 and 78 gives 97.5.
      Row(p8005, 10, 0.6f, l->Scroll, 600 - 178.75f * e, 500, 1911, 143, Grey(rowAlpha, B));
      Row(p8005, 10, 1.0f, l->Scroll, 600 - 142.5f * e, 650, 1911, 114, Grey(rowAlpha, B));
      Row(p8005, 14, 1.4f, l->Scroll, 600 - 97.5f * e, 800, 1911, 78, Grey(rowAlpha, B));
    }
    if (typeid(*l) == typeid(CBGLayer0502)) {
      ForEachTile(1227, 30, 1.0f, l->Scroll, [&](int x) {
        Rect(p8005, float(x), 600 - 63 * e, 0, 900, 1227, 63, 1.25f, 1.25f, Grey(rowAlpha, B));
      });
    }
    if (typeid(*l) == typeid(CBGLayer0503)) {
      // At full fade this row's alpha is int(145.35), which is 145.
      Row(p8005, 50, 1, l->Scroll, 350, 1000, 1280, 200, Grey(int(145.35f * FadeFactor(T, D, 600, 600)), B));
    }
    // The slide shows only once its Delay passes 2400; its x of 800 - Scroll makes it enter from
    // the right edge.
    if (auto* slide = dynamic_cast<const CBGLayer0504*>(l); slide && slide->Delay > 2400) {
      const float out = D - T < 1800 ? std::max(0.0f, float(D - T) / 1800) : 1.0f;
      Rect(p8005, 800 - s, 0, 700, 0, 1342, 480, 1.25f, 1.25f, Grey(int(255 * out), B));
    }
    if (typeid(*l) == typeid(CBGLayer0505)) {
      Row(p8005, 50, 1, l->Scroll, 0, 1200, 1280, 478, Grey(int(255 * FadeFactor(T, D, 1800, 1800)), B));
    }
    if (typeid(*l) == typeid(CBGLayer0506)) {
      Quads.push_back({nullptr, 0, 0, 800, 600, 0, 0, 0, 0, grey});
      // The picture drops from y -340 to -20 over the first 1800, cut to whole pixels: Time 900
      // gives int(160 - 340), which is -180.
      const float y = T < 1800 ? float(int(float(T) / 1800 * 320 - 340)) : -20;
      Rect(p8002, -43, y, 0, 0, 800, 727, 1.25f, 1.25f, Grey(int(255 * std::min(float(T) / 1800, 1.0f)), B));
    }
    if (typeid(*l) == typeid(CBGLayer0600)) Rect(p8004, -s, 0, 0, 0, 640, 480, 1.25f, 1.25f, grey);
    if (typeid(*l) == typeid(CBGLayer0601)) Row(p8004, 20, 1, l->Scroll, 135, 1024, 1472, 372, grey);
    if (typeid(*l) == typeid(CBGLayer0602)) Row(p8004, 240, 1, l->Scroll, 348.75f, 1500, 1280, 200, grey);
    if (typeid(*l) == typeid(CBGLayer0700)) Rect(p8003, -s, 0, 0, 0, 640, 480, 1.25f, 1.25f, grey);
    if (typeid(*l) == typeid(CBGLayer0701)) Rect(p8003, -s, 101.25f, 0, 500, 2048, 398, 1.25f, 1.25f, grey);
    if (typeid(*l) == typeid(CBGLayer0702)) Row(p8003, 60, 1, l->Scroll, 428.75f, 900, 2048, 137, grey);
    if (typeid(*l) == typeid(CBGLayer0703)) Row(p8003, 120, 1, l->Scroll, 0, 1100, 1701, 480, grey);
    if (typeid(*l) == typeid(CBGLayer0800)) Rect(p8006, -s, 157.5f, 0, 300, 640, 480, 1.25f, 1.25f, grey);
    if (typeid(*l) == typeid(CBGLayer0801)) Rect(p8006, s - 1740, 0, 0, 0, 2048, 398, 1.25f, 1.25f, grey);
    if (typeid(*l) == typeid(CBGLayer0802)) Row(p8006, 40, 1, l->Scroll, 427.5f, 700, 2048, 137, grey);
    if (typeid(*l) == typeid(CBGLayer0900)) Rect(p8002, -53.75f, -25, 1024, 0, 800, 727, 1.25f, 1.25f, grey);
    if (typeid(*l) == typeid(CBGLayer1000)) Rect(p8002, -53.75f, -25, 0, 0, 800, 727, 1.25f, 1.25f, grey);
    // The haze alpha climbs to 40% over the first 720 of Time: Time 360 gives int(51.0), which is
    // 51, and from 720 on it stays at 102.
    const int haze = int(255 * 0.4f * float(std::min(T, 720)) / 720);
    if (typeid(*l) == typeid(CBGLayer0901)) {
      // A red haze: green and blue are a quarter of B.
      Row(p8005, 50, 1, l->Scroll, 0, 1200, 1280, 478, Argb(haze, B, B / 4, B / 4));
    }
    if (typeid(*l) == typeid(CBGLayer1001)) Row(p8005, 50, 1, l->Scroll, 0, 1200, 1280, 478, Grey(haze, B));
  }

  // Filled by Add; ModelOfTheList hands it to Composite.
  std::vector<QUAD> Quads;

 private:
  // The fade-in wins when both spans apply, and the floor at zero keeps a Time past Duration from
  // giving a negative factor.
  static float FadeFactor(int T, int D, int in, int out) {
    float f = 1;
    if (T < in) {
      f = float(T) / float(in);
    } else if (D - T < out) {
      f = float(D - T) / float(out);
    }
    return std::max(f, 0.0f);
  }
  // The quad's screen size is the texel size times the scale, and it spans exactly sw x sh texels.
  void Rect(const PICTURE* p, float x, float y, float sx, float sy, float sw, float sh, float scaleX, float scaleY,
            uint32_t colour) {
    Quads.push_back({p, x, y, sw * scaleX, sh * scaleY, sx, sy, sw, sh, colour});
  }
  // n strips side by side as one quad starting at texel column 0; with sw as wide as the picture,
  // every strip shows the whole width.
  void Tiled(const PICTURE* p, float x, float y, float sy, float sw, float sh, float scaleX, float scaleY, int n,
             uint32_t colour) {
    Quads.push_back({p, x, y, sw * scaleX * float(n), sh * scaleY, 0, sy, sw * float(n), sh, colour});
  }
  // Places one Rect per x that ForEachTile yields, at 1.25 times that x.
  void Row(const PICTURE* p, int n, float rate, int scroll, float y, float sy, float sw, float sh, uint32_t colour) {
    ForEachTile(int(sw), n, rate, scroll,
                [&](int x) { Rect(p, 1.25f * float(x), y, 0, sy, sw, sh, 1.25f, 1.25f, colour); });
  }

  int B;
};

// The background list as it stands now, laid over black.
std::vector<QUAD> ModelOfTheList() {
  // Read after the frame so the model uses the brightness the frame was drawn with.
  MODEL model(Game->Fader->GetBrightness());
  CTaskIterator it(Game->BackGroundList.get());
  while (it.HasNext()) model.Add(it.Next());
  return model.Quads;
}

// Three bytes per pixel; Pixels stays null when the screenshot could not be read back, and the
// deleter frees stb's buffer.
struct SHOT {
  int Width = 0, Height = 0;
  std::unique_ptr<uint8_t, void (*)(void*)> Pixels{nullptr, stbi_image_free};
  const uint8_t* At(int x, int y) const { return Pixels.get() + (size_t(y) * size_t(Width) + size_t(x)) * 3; }
};

// Every eighth pixel of the screenshot matches the model within rounding (all but one in a thousand); where
// a pixel lies on the edge of a texel or a quad, the model may place it half a pixel either way.
void ExpectScreenshotMatchesModel(const SHOT& shot, const std::vector<QUAD>& quads, const std::string& what) {
  // An ASSERT leaves this function at once, so a missing or 0 x 0 shot never reaches the pixel
  // reads below.
  ASSERT_EQ(shot.Width, 800) << what;
  ASSERT_EQ(shot.Height, 600) << what;
  int sampled = 0, matched = 0, lit = 0;
  std::string misses;
  // Starting at (5, 3) with a step of 8 gives 100 x 75 = 7500 samples, of which 7500 / 1000 = 7
  // may miss.
  for (int y = 3; y < 600; y += 8) {
    for (int x = 5; x < 800; x += 8) {
      const uint8_t* p = shot.At(x, y);
      bool match = false;
      // The centre and eight points 0.45 pixel away are tried; any one of them within 3 in every
      // channel counts as a match.
      for (float dy : {0.0f, -0.45f, 0.45f}) {
        for (float dx : {0.0f, -0.45f, 0.45f}) {
          if (match) break;
          const RGB m = Composite(quads, float(x) + dx, float(y) + dy);
          match = match || (std::abs(m.R - p[0]) <= 3 && std::abs(m.G - p[1]) <= 3 && std::abs(m.B - p[2]) <= 3);
        }
      }
      ++sampled;
      matched += match;
      // A sample is lit when its three channels add up to more than 30; more than 3750 of the 7500
      // must be lit, so an all-black screen cannot pass against an all-black model.
      lit += p[0] + p[1] + p[2] > 30;
      // The miss list stops growing at about 400 characters and shows the model's value at the
      // pixel centre.
      if (!match && misses.size() < 400) {
        const RGB m = Composite(quads, float(x), float(y));
        misses += " (" + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(p[0]) + " " +
                  std::to_string(p[1]) + " " + std::to_string(p[2]) + " vs " + std::to_string(int(m.R)) + " " +
                  std::to_string(int(m.G)) + " " + std::to_string(int(m.B)) + ")";
      }
    }
  }
  // With 7500 samples at least 7493 must match.
  EXPECT_GE(matched, sampled - sampled / 1000) << what << ": " << matched << " of " << sampled << misses;
  EXPECT_GT(lit, sampled / 2) << what << ": the background hardly shows";
}

// One game with the stand-ins for all the screenshots: loading them takes seconds.
class BackGroundScreens : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveStandIns()) return;
    game = new HeadlessGame(HeadlessGame::StandIns);
    // Leaves only the background list on screen at full brightness.
    ClearStage(game->Runner);
  }
  static void TearDownTestSuite() {
    delete game;
    game = nullptr;
  }
  void SetUp() override {
    if (!game) GTEST_SKIP() << "no stand-in pictures";
    // Each test starts from an empty background list and a new controller.
    Game->BackGroundList->DeleteAll();
    selector = new CBGControler();
  }

  // Runs a frame, saves its screenshot and reads it back.
  SHOT Shoot(const std::string& name) {
    // The step both moves and draws; a failed save returns a 0 x 0 shot, which the size assertions
    // then reject.
    game->Runner.Step();
    const std::string path = folder.Path + name + ".png";
    SHOT shot;
    if (!game->Runner.SaveScreenshot(path)) return shot;
    int channels = 0;
    shot.Pixels.reset(stbi_load(path.c_str(), &shot.Width, &shot.Height, &channels, 3));
    return shot;
  }

  static HeadlessGame* game;
  TestFolder folder;
  CBGControler* selector = nullptr;
};

HeadlessGame* BackGroundScreens::game = nullptr;

// Each pass picks background `number`, runs 19 frames and shoots the 20th, so every background,
// from 0 through 10, is compared with the model at the same early point of its run.
TEST_F(BackGroundScreens, EachBackgroundEarlyInItsRun) {
  for (int number = 0; number <= 10; ++number) {
    selector->Change(number);
    for (int frame = 0; frame < 19; ++frame) game->Runner.Step();
    const SHOT shot = Shoot("background" + std::to_string(number));
    ExpectScreenshotMatchesModel(shot, ModelOfTheList(), "background " + std::to_string(number));
  }
}

// Background 5 in each of its phases. The list is moved ahead without drawing; the slide-in, which counts
// its delay in its draws, is given the delay those draws would have counted.
TEST_F(BackGroundScreens, BackgroundFiveInEachPhase) {
  // The cast relies on Change(5) returning a CBGControl05.
  auto* control = static_cast<CBGControl05*>(selector->Change(5));
  const struct {
    int Moves, Phase;
  } points[] = {{60, 0}, {121 + 2600, 1}, {2822 + 300, 2}, {3423 + 300, 3}, {4024 + 900, 4}};
  int moves = 0;
  for (const auto& p : points) {
    // All moves but the last run without drawing; the Shoot step makes the last move and draws,
    // hence the ++moves after it.
    for (; moves < p.Moves - 1; ++moves) CBrakel::MoveAll(Game->BackGroundList.get());
    if (auto* slide = FindBackGround<CBGLayer0504>()) {
      // A Delay of 0 means the slide has not counted any delay yet: Delay takes the Time and the
      // Time goes back 2400, not below 0, so Time 3000 gives Delay 3000 and Time 600; otherwise
      // Delay is set 2400 ahead of Time.
      if (slide->Delay == 0) {
        slide->Delay = slide->Time;
        slide->Time = std::max(0, slide->Time - 2400);
      } else {
        slide->Delay = slide->Time + 2400;
      }
    }
    const SHOT shot = Shoot("background5-phase" + std::to_string(p.Phase));
    ++moves;
    // The controller must have reached the expected phase by the frame that was shot.
    ASSERT_EQ(control->Phase, p.Phase);
    ExpectScreenshotMatchesModel(shot, ModelOfTheList(), "background 5 phase " + std::to_string(p.Phase));
  }
}

// While time is slowed the layers scroll at half speed: 60 slowed frames show half the scroll of 60 frames,
// and 120 slowed frames the same picture as 60 frames at normal speed.
TEST_F(BackGroundScreens, SlowedTimeShowsHalfTheScroll) {
  selector->Change(7);
  // 59 steps plus the one in Shoot make 60 frames.
  for (int frame = 0; frame < 59; ++frame) game->Runner.Step();
  const SHOT normal = Shoot("background7-normal");
  const int scroll = FindBackGround<CBGLayer0701>()->Scroll;
  EXPECT_EQ(scroll, 29);  // 1760 x 120 / 7200
  ExpectScreenshotMatchesModel(normal, ModelOfTheList(), "background 7");
  // The list is rebuilt so that the slowed run starts from the same point as the normal one.
  Game->BackGroundList->DeleteAll();
  selector = new CBGControler();
  selector->Change(7);
  // The same lock SlowTime sets; the steps that follow apply it.
  Game->TimeControler->SetLock(1000000);
  for (int frame = 0; frame < 59; ++frame) game->Runner.Step();
  const SHOT slowed = Shoot("background7-slowed");
  // Half of 1760 x 60 / 7200, which is about 14.7, cut to 14.
  EXPECT_EQ(FindBackGround<CBGLayer0701>()->Scroll, 14);
  // 122080 x 60 / 36000, about 203.5, cut to 203.
  EXPECT_EQ(FindBackGround<CBGLayer0702>()->Scroll, int(122080 * 60.0 / 36000));
  ExpectScreenshotMatchesModel(slowed, ModelOfTheList(), "background 7 slowed");
  // Another 60 frames make 120 slowed frames, which should bring the scroll back to the 29 of the
  // normal run.
  for (int frame = 0; frame < 59; ++frame) game->Runner.Step();
  const SHOT later = Shoot("background7-slowed-later");
  // Lifts the lock so later tests in the shared game run at normal speed.
  Game->TimeControler->SetLock(0);
  EXPECT_EQ(FindBackGround<CBGLayer0701>()->Scroll, scroll);
  // The two screenshots must match byte for byte, which needs both of them to have been read back.
  EXPECT_EQ(std::memcmp(later.Pixels.get(), normal.Pixels.get(), size_t(800) * 600 * 3), 0);
}

}  // namespace
