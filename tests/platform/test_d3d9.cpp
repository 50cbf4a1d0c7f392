/*
 * Drives the project's Direct3D 9 device on a 32 × 32 window, drawing pretransformed quads and
 * comparing read-back pixels. The fixture resets the hooks, makes a reference device and applies
 * the game's 2D state. Its helpers draw quads as triangle strips, create, fill and lock textures,
 * and read the back buffer. The tests cover pixel coverage, the alpha test, blending, texture
 * stage operations, culling, and how quads queued in a scene are batched into runs and counted.
 * They also cover the device counters, texture lifetimes, Reset, the scripted hooks and the calls
 * the device refuses.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/d3d9.h"
#include "present_params.h"

namespace {

// Sets the side of the window, the back buffer and the viewport. At indexes rows of this length.
constexpr int kSize = 32;
// Matches TLVERTEX: a screen position with rhw, a diffuse colour and one coordinate pair.
constexpr DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hooks are global. Resetting them here and in TearDown keeps a scripted failure from reaching
    // the next test.
    GetD3DHooks() = D3DHooks{};
    Window = CreateGameWindow("device test", 0, 0, kSize, kSize, "");
    ASSERT_NE(Window, nullptr);
    D3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(D3D, nullptr);
    Params = WindowedParams(Window, kSize, kSize);
    // Params stays a member because the Reset and CreateDevice tests pass it again.
    ASSERT_EQ(D3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, Window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &Params, &Device),
              D3D_OK);
    // Every test starts from the game's state rather than from the device defaults, which have
    // blending off.
    SetUp2D();
  }
  void TearDown() override {
    // Device can already be null, since ATextureMayOutliveItsDevice releases it itself.
    if (Device) Device->Release();
    D3D->Release();
    DestroyWindow(Window);
    GetD3DHooks() = D3DHooks{};
  }

  // The game's render state between draws: blending with INVSRCALPHA, alpha test >= 1, CCW culling,
  // depth test, texture times diffuse.
  void SetUp2D() {
    Device->SetFVF(kQuadFvf);
    Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    // A reference of 1 compared with GREATEREQUAL drops only pixels whose alpha is 0.
    Device->SetRenderState(D3DRS_ALPHAREF, 1);
    Device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    Device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    Modulate();
  }
  void Modulate() {
    Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    Device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  }
  // The vertices go top-left, top-right, bottom-left, bottom-right. With a positive w this winding
  // is drawn under CCW culling, and a negative w mirrors it. u, v, du and dv pick the texture
  // span: du = 4 repeats the texture four times across.
  void Quad(float x, float y, float w, float h, D3DCOLOR colour, float u = 0, float v = 0, float du = 1,
            float dv = 1) {
    const TLVERTEX quad[4] = {{x, y, 0, 1, colour, u, v},
                              {x + w, y, 0, 1, colour, u + du, v},
                              {x, y + h, 0, 1, colour, u, v + dv},
                              {x + w, y + h, 0, 1, colour, u + du, v + dv}};
    // ASSERT returns only from Quad, so the calling test carries on.
    ASSERT_EQ(Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TLVERTEX)), D3D_OK);
  }
  IDirect3DTexture9* Texture(int w, int h, const std::vector<uint32_t>& texels) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(Device->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    // Texels come row by row, w per row, and are written in one run starting at pBits.
    Fill(texture, texels);
    return texture;
  }
  static void Fill(IDirect3DTexture9* texture, const std::vector<uint32_t>& texels) {
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (size_t i = 0; i < texels.size(); ++i) static_cast<uint32_t*>(locked.pBits)[i] = texels[i];
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  }
  // Copies the whole of level 0, Width × Height texels. The CountersSayWhatWasDrawnAndMoved test
  // counts this lock as a read-back.
  static std::vector<uint32_t> Locked(IDirect3DTexture9* texture) {
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const auto* texels = static_cast<const uint32_t*>(locked.pBits);
    std::vector<uint32_t> copy(texels, texels + size_t{desc.Width} * desc.Height);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    return copy;
  }
  // Depth is cleared to 1, so quads drawn at depth 0 pass the depth test even where they overlap.
  void Clear(D3DCOLOR colour) { Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1, 0); }
  std::vector<uint32_t> Read() {
    int w = 0, h = 0;
    // Quads still queued, as in tests that make no BeginScene call, are drawn before the pixels
    // come back.
    std::vector<uint32_t> pixels = Device->ReadBackBuffer(&w, &h);
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
    return pixels;
  }
  // Pixels are stored row-major: (1, 10) is index 10 × 32 + 1 = 321.
  static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[y * kSize + x]; }
  // The pixels of colour inside [x0, x1) x [y0, y1), and none outside.
  static void ExpectRect(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1, uint32_t colour,
                         uint32_t background) {
    // An empty rectangle such as (0, 0, 0, 0) expects background everywhere. ASSERT stops at the
    // first wrong pixel instead of reporting all 1024.
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        ASSERT_EQ(At(pixels, x, y), inside ? colour : background) << "at " << x << ", " << y;
      }
    }
  }
  static void ExpectNear(uint32_t got, uint32_t want) {
    // Compares blue, green and red, allowing a difference of 1 each for blending's rounding. Alpha
    // is not compared.
    for (int shift : {0, 8, 16}) {
      const int g = static_cast<int>(got >> shift & 0xFF), w = static_cast<int>(want >> shift & 0xFF);
      EXPECT_LE(std::abs(g - w), 1) << std::hex << got << " vs " << want;
    }
  }

  HWND Window = nullptr;
  IDirect3D9* D3D = nullptr;
  IDirect3DDevice9* Device = nullptr;
  D3DPRESENT_PARAMETERS Params{};
};

TEST_F(DeviceTest, QuadsCoverExactlyTheirPixels) {
  struct Case {
    float X, Y, W, H;
    int X0, Y0, X1, Y1;
  };
  // Pixel centres lie at integer coordinates, and a pixel is covered when its centre is in [x, x +
  // w), so left and top edges count and right and bottom edges do not. For example, -4 to 1 covers
  // column 0 only, and -4 to 2 covers rows 0 and 1. Anything beyond the 32 × 32 screen is clipped.
  const Case cases[] = {
      {0, 0, 2, 2, 0, 0, 2, 2},
      {5, 3, 7, 1, 5, 3, 12, 4},
      {30, 30, 2, 2, 30, 30, 32, 32},
      {-4, -4, 5, 6, 0, 0, 1, 2},
      {10.25f, 4.75f, 2, 2, 11, 5, 13, 7},  // centres at integers: 11 and 12, 5 and 6
  };
  // With no texture bound, the stage reads white, so the diffuse colour alone decides the pixel.
  Device->SetTexture(0, nullptr);
  for (const Case& c : cases) {
    Clear(0xFF000000);
    Quad(c.X, c.Y, c.W, c.H, 0xFFFFFFFF);
    ExpectRect(Read(), c.X0, c.Y0, c.X1, c.Y1, 0xFFFFFFFF, 0xFF000000);
  }
}

TEST_F(DeviceTest, AlphaTestDropsTransparentTexels) {
  // Blending off: only the alpha test can keep the transparent texel from overwriting the background.
  Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  IDirect3DTexture9* texture = Texture(2, 1, {0x00FF0000, 0xFF00FF00});
  Device->SetTexture(0, texture);
  Clear(0xFF0000FF);
  // The first texel's alpha of 0 fails the test, so the blue background stays. The second texel is
  // opaque and is drawn.
  Quad(0, 0, 2, 1, 0xFFFFFFFF);
  std::vector<uint32_t> pixels = Read();
  EXPECT_EQ(At(pixels, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(At(pixels, 1, 0), 0xFF00FF00u);

  // Alpha 1/255 from the diffuse colour still passes a reference of 1.
  Device->SetTexture(0, nullptr);
  Clear(0xFF0000FF);
  Quad(0, 0, 1, 1, 0x01FFFFFF);
  // Blending is still off from above, so the white is written as it is rather than mixed with the
  // background.
  EXPECT_EQ(At(Read(), 0, 0), 0xFFFFFFFFu);
  Device->SetRenderState(D3DRS_ALPHAREF, 2);
  Clear(0xFF0000FF);
  Quad(0, 0, 1, 1, 0x01FFFFFF);
  EXPECT_EQ(At(Read(), 0, 0), 0xFF0000FFu);
  texture->Release();
}

TEST_F(DeviceTest, BlendsWithInverseSourceAlphaOrAdditively) {
  Device->SetTexture(0, nullptr);
  const D3DCOLOR background = 0xFF646464;  // grey 100
  const D3DCOLOR colour = 0x80C80000;      // red 200 at alpha 128
  Clear(background);
  Quad(0, 0, 1, 1, colour);
  Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  Quad(1, 0, 1, 1, colour);
  const std::vector<uint32_t> pixels = Read();
  // With a = 128/255 ≈ 0.502, pixel 0 has red 200a + 100(1 − a) ≈ 150.2, which gives 150, and
  // green and blue 100(1 − a) ≈ 49.8, which gives 50. Additive pixel 1 has red 200a + 100 ≈ 200.4,
  // which gives 200, with green and blue unchanged at 100.
  const double a = 128.0 / 255.0;
  const auto channel = [](double v) { return static_cast<uint32_t>(v + 0.5); };
  ExpectNear(At(pixels, 0, 0),
             channel(200 * a + 100 * (1 - a)) << 16 | channel(100 * (1 - a)) << 8 | channel(100 * (1 - a)));
  ExpectNear(At(pixels, 1, 0), channel(200 * a + 100) << 16 | 100 << 8 | 100);
}

TEST_F(DeviceTest, StageOperationsChooseTextureDiffuseOrTheirProduct) {
  IDirect3DTexture9* texture = Texture(1, 1, {0xFF80FF40});
  Device->SetTexture(0, texture);
  Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  Clear(0xFF000000);
  // Modulate multiplies each channel pair: 0x80 × 0xFF and 0xFF × 0x80 give about 0x80, and 0x40 ×
  // 0x00 gives 0. The result is 0xFF808000, compared within 1 for rounding.
  Quad(0, 0, 1, 1, 0xFFFF8000);  // modulate
  Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  Quad(1, 0, 1, 1, 0xFFFF8000);  // diffuse only
  Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  Quad(2, 0, 1, 1, 0xFFFF8000);  // texture only
  // Modulate is restored so that the no-texture quad shows white times diffuse, which is the
  // diffuse colour exactly.
  Modulate();
  Device->SetTexture(0, nullptr);
  Quad(3, 0, 1, 1, 0xFF123456);  // no texture: the texture reads as white
  const std::vector<uint32_t> pixels = Read();
  ExpectNear(At(pixels, 0, 0), 0xFF808000);
  EXPECT_EQ(At(pixels, 1, 0), 0xFFFF8000u);
  EXPECT_EQ(At(pixels, 2, 0), 0xFF80FF40u);
  EXPECT_EQ(At(pixels, 3, 0), 0xFF123456u);
  texture->Release();
}

TEST_F(DeviceTest, MirroredQuadsAreCulledCounterClockwise) {
  Device->SetTexture(0, nullptr);
  struct Case {
    DWORD Cull;
    bool Mirrored;
    bool Drawn;
  };
  // CCW culling drops the mirrored quad and CW drops the normal one. NONE draws either. Both
  // shapes cover columns 2 to 5 and rows 2 to 4.
  const Case cases[] = {{D3DCULL_CCW, false, true}, {D3DCULL_CCW, true, false}, {D3DCULL_NONE, true, true},
                        {D3DCULL_CW, false, false}, {D3DCULL_CW, true, true}};
  for (const Case& c : cases) {
    Device->SetRenderState(D3DRS_CULLMODE, c.Cull);
    Clear(0xFF000000);
    if (c.Mirrored) {
      Quad(6, 2, -4, 3, 0xFFFFFFFF);  // x + w with a negative w: top-right left of top-left
    } else {
      Quad(2, 2, 4, 3, 0xFFFFFFFF);
    }
    if (c.Drawn) {
      ExpectRect(Read(), 2, 2, 6, 5, 0xFFFFFFFF, 0xFF000000);
    } else {
      // An empty rectangle means nothing at all was drawn.
      ExpectRect(Read(), 0, 0, 0, 0, 0, 0xFF000000);
    }
  }
}

TEST_F(DeviceTest, OneDrawCallPerRunInOrder) {
  Device->SetTexture(0, nullptr);
  Clear(0xFF000000);
  Device->BeginScene();
  // Within a scene, quads with unchanged state only queue. The counter rises once, when EndScene
  // draws the whole run.
  uint64_t before = Device->DrawCallCount();
  for (int i = 0; i < 100; ++i) Quad(static_cast<float>(i % kSize), 0, 1, 1, 0xFFFFFFFF);
  // Setting a state to the value it has keeps the run going.
  Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  Device->SetTexture(0, nullptr);
  Modulate();
  EXPECT_EQ(Device->DrawCallCount(), before);
  Device->EndScene();
  EXPECT_EQ(Device->DrawCallCount(), before + 1);

  // Red, then green added on top, then opaque blue over part of it: each run drawn after the one before.
  Clear(0xFF000000);
  // Three state changes make three runs drawn in order. Pixel 0 gets red, then green added to make
  // yellow, then opaque blue over both. Pixel 1 stays yellow and pixel 2 stays red.
  before = Device->DrawCallCount();
  Device->BeginScene();
  Quad(0, 4, 3, 1, 0xFFFF0000);
  Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  Quad(0, 4, 2, 1, 0xFF00FF00);
  Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  Quad(0, 4, 1, 1, 0xFF0000FF);
  Device->EndScene();
  EXPECT_EQ(Device->DrawCallCount(), before + 3);
  const std::vector<uint32_t> pixels = Read();
  EXPECT_EQ(At(pixels, 0, 4), 0xFF0000FFu);
  EXPECT_EQ(At(pixels, 1, 4), 0xFFFFFF00u);
  EXPECT_EQ(At(pixels, 2, 4), 0xFFFF0000u);
}

// The counters a benchmark reads: quads and their pixels clipped to the viewport, quads culled off it,
// texture uploads and what is held, read-backs.
TEST_F(DeviceTest, CountersSayWhatWasDrawnAndMoved) {
  // The counters add up over the device's life, so each check compares against start.
  const D3DCOUNTERS start = Device->GetCounters();
  IDirect3DTexture9* texture = Texture(4, 2, std::vector<uint32_t>(8, 0xFFFFFFFF));
  D3DCOUNTERS c = Device->GetCounters();
  // The creation's zeros and the unlock.
  EXPECT_EQ(c.Uploads - start.Uploads, 2u);
  // There are two uploads of 4 × 2 × 4 = 32 bytes each: the zeros written at creation and the
  // texels sent at unlock. 32 bytes stay held.
  EXPECT_EQ(c.UploadBytes - start.UploadBytes, 64u);
  EXPECT_EQ(c.TextureBytes - start.TextureBytes, 32u);
  EXPECT_EQ(c.ReadBacks, start.ReadBacks);  // a new texture's zeros are not read back

  Device->SetTexture(0, texture);
  Clear(0xFF000000);
  Device->BeginScene();
  Quad(2, 2, 4, 3, 0xFFFFFFFF);       // 12 pixels
  Quad(-2, 30, 4, 4, 0xFFFFFFFF);     // 2 x 2 inside
  Quad(-4, 10, 4.25f, 1, 0xFFFFFFFF);  // a quarter of pixel 0's width: its centre is covered
  // Turned by 45 degrees: half of its 4 x 4 rectangle, which lies on the screen.
  const TLVERTEX diamond[4] = {{20, 22, 0, 1, 0xFFFFFFFF, 0, 0},
                               {22, 20, 0, 1, 0xFFFFFFFF, 1, 0},
                               {22, 24, 0, 1, 0xFFFFFFFF, 0, 1},
                               {24, 22, 0, 1, 0xFFFFFFFF, 1, 1}};
  ASSERT_EQ(Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, diamond, sizeof(TLVERTEX)), D3D_OK);
  // Wholly outside, or only reaching the edge: culled, and the run goes on past the state they were
  // queued with.
  Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  // Quads that are culled start no run, so changing DESTBLEND around them still leaves one draw
  // call.
  Quad(40, 40, 4, 4, 0xFFFFFFFF);
  // This quad begins at x = 32, the right edge, and the next ends at y = 0, so each only touches
  // the screen.
  Quad(32, 0, 4, 4, 0xFFFFFFFF);
  Quad(0, -4, 4, 4, 0xFFFFFFFF);
  Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  Device->EndScene();
  c = Device->GetCounters();
  EXPECT_EQ(c.Quads - start.Quads, 4u);
  EXPECT_EQ(c.CulledQuads - start.CulledQuads, 3u);
  // Pixels counts clipped area, not covered centres: 12 + 4 + 0.25 + 8 for the diamond gives
  // 24.25.
  EXPECT_DOUBLE_EQ(c.Pixels - start.Pixels, 24.25);
  EXPECT_EQ(c.DrawCalls - start.DrawCalls, 1u);
  const std::vector<uint32_t> pixels = Read();
  // The thin quad covers the centre of column 0 but not column 1.
  EXPECT_EQ(At(pixels, 0, 10), 0xFFFFFFFFu);
  EXPECT_EQ(At(pixels, 1, 10), 0xFF000000u);
  EXPECT_EQ(At(pixels, 0, 0), 0xFF000000u);

  Locked(texture);
  c = Device->GetCounters();
  EXPECT_EQ(c.ReadBacks - start.ReadBacks, 2u);
  // Two read-backs: the back buffer at 32 × 32 × 4 = 4096 bytes, plus the texture's 4 × 2 × 4 = 32
  // bytes.
  EXPECT_EQ(c.ReadBackBytes - start.ReadBackBytes, uint64_t{kSize} * kSize * 4 + 32);
  Device->SetTexture(0, nullptr);
  texture->Release();
  // Releasing the texture once it is unbound returns the held bytes to where they started.
  EXPECT_EQ(Device->GetCounters().TextureBytes, start.TextureBytes);
}

// An additive quad sets DESTBLEND to ONE and back around itself: a run of them stays one draw call, and
// a state set and set back with no quad between ends no run. Each quad still adds to what was there.
TEST_F(DeviceTest, StatesSetAndRestoredBetweenQuadsKeepTheRun) {
  // A white texel times the diffuse colour gives the diffuse colour itself.
  IDirect3DTexture9* texture = Texture(1, 1, {0xFFFFFFFF});
  Device->SetTexture(0, texture);
  Clear(0xFF000000);
  Device->BeginScene();
  const uint64_t before = Device->DrawCallCount();
  for (int i = 0; i < 3; ++i) {
    Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    Quad(static_cast<float>(i), 0, 3, 1, 0xFF300000);  // additive red, overlapping the ones before
    Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  }
  EXPECT_EQ(Device->DrawCallCount(), before);
  Device->EndScene();
  EXPECT_EQ(Device->DrawCallCount(), before + 1);
  const std::vector<uint32_t> pixels = Read();
  // Quad i covers columns i to i + 2, so column 1 is covered twice (0x60), column 2 three times
  // (0x90), column 3 twice, column 4 once and column 5 not at all.
  EXPECT_EQ(At(pixels, 0, 0), 0xFF300000u);
  EXPECT_EQ(At(pixels, 1, 0), 0xFF600000u);
  EXPECT_EQ(At(pixels, 2, 0), 0xFF900000u);
  EXPECT_EQ(At(pixels, 3, 0), 0xFF600000u);
  EXPECT_EQ(At(pixels, 4, 0), 0xFF300000u);
  EXPECT_EQ(At(pixels, 5, 0), 0xFF000000u);

  // A normal quad between two additive ones keeps its place: three runs.
  Clear(0xFF000000);
  // The opaque blue quad replaces the red at column 1, and the last additive quad adds red onto
  // the blue at column 2. Keeping this order needs three runs.
  const uint64_t mixed = Device->DrawCallCount();
  Device->BeginScene();
  Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  Quad(0, 1, 2, 1, 0xFF300000);
  Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  Quad(1, 1, 2, 1, 0xFF0000FF);
  Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  Quad(2, 1, 2, 1, 0xFF300000);
  Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  Device->EndScene();
  EXPECT_EQ(Device->DrawCallCount(), mixed + 3);
  const std::vector<uint32_t> after = Read();
  EXPECT_EQ(At(after, 0, 1), 0xFF300000u);
  EXPECT_EQ(At(after, 1, 1), 0xFF0000FFu);
  EXPECT_EQ(At(after, 2, 1), 0xFF3000FFu);
  EXPECT_EQ(At(after, 3, 1), 0xFF300000u);
  texture->Release();
}

// Texture times diffuse with the alpha test >= is drawn by a lean program of its own; the general one,
// given the same sums with its arguments the other way round, leaves the very same pixels.
TEST_F(DeviceTest, TheModulatingProgramDrawsWhatTheGeneralOneDraws) {
  std::vector<uint32_t> texels;
  // Alpha rises as i × 17 from 0 to 255, so a texel's alpha ranges from one that fails the test
  // through partial values to opaque. The colours vary as well.
  for (uint32_t i = 0; i < 16; ++i) texels.push_back((i * 17) << 24 | (i * 16) << 16 | (255 - i * 13) << 8 | i * 7);
  IDirect3DTexture9* texture = Texture(4, 4, texels);
  Device->SetTexture(0, texture);
  auto draw = [&] {
    Clear(0xFF204060);
    // Alpha 1 sits at the alpha test's boundary once it is multiplied by a texel's alpha.
    const D3DCOLOR colours[] = {0xFFFFFFFF, 0x80FF8040, 0x01FFFFFF, 0xC0204080};
    for (int i = 0; i < 4; ++i) Quad(static_cast<float>(8 * i), 0, 8, 8, colours[i]);
    Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    for (int i = 0; i < 4; ++i) Quad(static_cast<float>(8 * i), 8, 8, 8, colours[i]);
    Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    return Read();
  };
  const std::vector<uint32_t> modulating = draw();
  Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
  Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  Device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
  const std::vector<uint32_t> general = draw();
  EXPECT_EQ(modulating, general);
  // The quads must have changed this pixel from the clear colour, so the equality above cannot be
  // two blank images.
  EXPECT_NE(At(modulating, 3, 3), 0xFF204060u);
  texture->Release();
}

TEST_F(DeviceTest, TextureChangesSplitRunsAndKeepWhatWasQueued) {
  IDirect3DTexture9* a = Texture(1, 1, {0xFFFF0000});
  IDirect3DTexture9* b = Texture(1, 1, {0xFF00FF00});
  Clear(0xFF000000);
  const uint64_t before = Device->DrawCallCount();
  Device->SetTexture(0, a);
  // Each texture change ends a run: a, then b, then a, then the refill below. With no scene, Read
  // draws the four runs.
  Quad(0, 0, 1, 1, 0xFFFFFFFF);
  Device->SetTexture(0, b);
  Quad(1, 0, 1, 1, 0xFFFFFFFF);
  Device->SetTexture(0, a);
  Quad(2, 0, 1, 1, 0xFFFFFFFF);
  // New texels reach only the quads drawn after them.
  Fill(a, {0xFF0000FF});
  // Column 2 stays red because it was queued before a's texels changed.
  Quad(3, 0, 1, 1, 0xFFFFFFFF);
  const std::vector<uint32_t> pixels = Read();
  EXPECT_EQ(Device->DrawCallCount(), before + 4);
  EXPECT_EQ(At(pixels, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(At(pixels, 1, 0), 0xFF00FF00u);
  EXPECT_EQ(At(pixels, 2, 0), 0xFFFF0000u);
  EXPECT_EQ(At(pixels, 3, 0), 0xFF0000FFu);

  // A texture released while its quads wait: they are drawn first, and nothing stale is bound later.
  Device->SetTexture(0, b);
  // Column 4 is still drawn green although b is released while it waits. Column 5 then reads white
  // from no texture.
  Quad(4, 0, 1, 1, 0xFFFFFFFF);
  b->Release();
  Quad(5, 0, 1, 1, 0xFF808080);
  const std::vector<uint32_t> after = Read();
  EXPECT_EQ(At(after, 4, 0), 0xFF00FF00u);
  EXPECT_EQ(At(after, 5, 0), 0xFF808080u);
  a->Release();
}

TEST_F(DeviceTest, LocksReadBackTheTexelsGlHolds) {
  // A new texture is transparent black, locked and drawn.
  IDirect3DTexture9* blank = nullptr;
  // A new texture holds zeros in every texel.
  ASSERT_EQ(Device->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &blank, nullptr), D3D_OK);
  EXPECT_EQ(Locked(blank), (std::vector<uint32_t>{0, 0}));
  Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  Device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  Device->SetTexture(0, blank);
  Clear(0xFF0000FF);
  Quad(0, 0, 1, 1, 0xFFFFFFFF);
  // Only colour is compared. With blending and the alpha test off, the texel's black replaces the
  // blue.
  EXPECT_EQ(At(Read(), 0, 0) & 0xFFFFFFu, 0u);
  blank->Release();
  // SetUp2D restores the blending and alpha test switched off above.
  SetUp2D();

  // Texels from an RGBA upload, then a lock that changes one texel: the others are kept, not zeroed.
  const uint8_t rgba[] = {0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66, 0x80, 0x77, 0x88, 0x99, 0x00, 0, 0, 0, 0};
  IDirect3DTexture9* a = nullptr;
  ASSERT_EQ(Device->CreateTextureFromRGBA(2, 2, rgba, &a), D3D_OK);
  // Each four bytes in R, G, B, A order become one A8R8G8B8 texel, with alpha in the top byte.
  EXPECT_EQ(Locked(a), (std::vector<uint32_t>{0xFF112233u, 0x80445566u, 0x00778899u, 0}));
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(a->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // A second lock while the texture is locked is refused, and so is a second unlock.
  EXPECT_EQ(a->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  static_cast<uint32_t*>(locked.pBits)[3] = 0xFF00FF00u;
  ASSERT_EQ(a->UnlockRect(0), D3D_OK);
  EXPECT_EQ(a->UnlockRect(0), D3DERR_INVALIDCALL);
  EXPECT_EQ(Locked(a), (std::vector<uint32_t>{0xFF112233u, 0x80445566u, 0x00778899u, 0xFF00FF00u}));

  // Reading another texture back binds it in GL; drawing with the current one must not notice.
  IDirect3DTexture9* b = Texture(1, 1, {0xFFFF0000});
  Device->SetTexture(0, b);
  Clear(0xFF000000);
  Quad(0, 0, 1, 1, 0xFFFFFFFF);
  EXPECT_EQ(At(Read(), 0, 0), 0xFFFF0000u);
  // Locking a, which binds it in GL, while b is current must leave the next quad red.
  ASSERT_EQ(a->LockRect(0, &locked, nullptr, 0), D3D_OK);
  Quad(1, 0, 1, 1, 0xFFFFFFFF);
  EXPECT_EQ(At(Read(), 1, 0), 0xFFFF0000u);
  ASSERT_EQ(a->UnlockRect(0), D3D_OK);
  Device->SetTexture(0, a);
  // The 2 × 2 quad maps the texture one texel per pixel, so (3, 1) shows the texel changed through
  // the lock.
  Quad(2, 0, 2, 2, 0xFFFFFFFF);
  const std::vector<uint32_t> pixels = Read();
  EXPECT_EQ(At(pixels, 2, 0), 0xFF112233u);
  EXPECT_EQ(At(pixels, 3, 1), 0xFF00FF00u);

  // none starts out non-null, so the check below shows that the failed call sets it to null.
  IDirect3DTexture9* none = reinterpret_cast<IDirect3DTexture9*>(&none);
  EXPECT_EQ(Device->CreateTextureFromRGBA(2, 2, nullptr, &none), D3DERR_INVALIDCALL);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(Device->CreateTextureFromRGBA(0, 2, rgba, &none), D3DERR_INVALIDCALL);
  a->Release();
  b->Release();
}

TEST_F(DeviceTest, PointSamplingWithWrap) {
  // 2 x 2 texels drawn at twice their size, then tiled twice across.
  IDirect3DTexture9* texture = Texture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
  Device->SetTexture(0, texture);
  Clear(0xFF000000);
  // Each texel covers 2 × 2 pixels: pixel x samples u = x/4, which is texel x/2 rounded down.
  // Pixel 1 gets texel 0 and pixel 2 gets texel 1.
  Quad(0, 0, 4, 4, 0xFFFFFFFF);
  // Pixel 8 + x samples u = x/2 on the top row, so texel x mod 2 is used and red and green
  // alternate across the wrap.
  Quad(8, 0, 8, 2, 0xFFFFFFFF, 0, 0, 4, 1);
  const std::vector<uint32_t> pixels = Read();
  EXPECT_EQ(At(pixels, 1, 1), 0xFFFF0000u);
  EXPECT_EQ(At(pixels, 2, 1), 0xFF00FF00u);
  EXPECT_EQ(At(pixels, 1, 2), 0xFF0000FFu);
  EXPECT_EQ(At(pixels, 3, 3), 0xFFFFFFFFu);
  const uint32_t row[8] = {0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFF00FF00,
                           0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFF00FF00};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(At(pixels, 8 + x, 0), row[x]) << x;
  texture->Release();
}

TEST_F(DeviceTest, ClearKeepsToTheViewport) {
  Clear(0xFF000000);
  D3DVIEWPORT9 half{0, 0, kSize, kSize / 2, 0, 1};
  Device->SetViewport(&half);
  // Only the top half of the viewport turns red, and the bottom half keeps the earlier black.
  Clear(0xFFFF0000);
  Device->SetTexture(0, nullptr);
  Quad(0, kSize - 2, 2, 2, 0xFFFFFFFF);  // outside the viewport: clipped
  ExpectRect(Read(), 0, 0, kSize, kSize / 2, 0xFFFF0000, 0xFF000000);
}

TEST_F(DeviceTest, ResetRestoresDefaultsAndKeepsTextures) {
  IDirect3DTexture9* texture = Texture(1, 1, {0xFF00FF00});
  D3DVIEWPORT9 small{0, 0, 4, 4, 0, 1};
  Device->SetViewport(&small);
  // Reset brings back the default render states and a viewport covering the whole back buffer. A
  // texture made before the reset still draws afterwards.
  ASSERT_EQ(Device->Reset(&Params), D3D_OK);
  DWORD value = 0;
  Device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, 0u);
  Device->GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CCW));
  D3DVIEWPORT9 viewport{};
  Device->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, static_cast<DWORD>(kSize));
  D3DSURFACE_DESC desc{};
  Device->GetBackBufferDesc(&desc);
  EXPECT_EQ(desc.Width, static_cast<UINT>(kSize));
  EXPECT_EQ(desc.Height, static_cast<UINT>(kSize));

  // Reset dropped the game's state, so it is set again before drawing.
  SetUp2D();
  Device->SetTexture(0, texture);
  Clear(0xFF000000);
  Quad(0, 0, 1, 1, 0xFFFFFFFF);
  EXPECT_EQ(At(Read(), 0, 0), 0xFF00FF00u);
  texture->Release();
}

TEST_F(DeviceTest, HooksScriptALostDeviceAndAFailedReset) {
  EXPECT_EQ(Device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  GetD3DHooks().TestCooperativeLevel = [] { return D3DERR_DEVICELOST; };
  EXPECT_EQ(Device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  // Present returns the cooperative level set by the hook, just as TestCooperativeLevel does.
  EXPECT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  GetD3DHooks().TestCooperativeLevel = [] { return D3DERR_DEVICENOTRESET; };
  EXPECT_EQ(Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  GetD3DHooks().Reset = [] { return D3DERR_NOTAVAILABLE; };
  EXPECT_EQ(Device->Reset(&Params), D3DERR_NOTAVAILABLE);
  GetD3DHooks() = D3DHooks{};
  EXPECT_EQ(Device->Reset(&Params), D3D_OK);

  std::vector<D3DDEVTYPE> attempts;
  // The hook records each device type tried. Failing only HAL makes the device leave its output
  // null and then lets REF succeed.
  GetD3DHooks().CreateDevice = [&attempts](D3DDEVTYPE type, DWORD) {
    attempts.push_back(type);
    return type == D3DDEVTYPE_HAL ? D3DERR_NOTAVAILABLE : D3D_OK;
  };
  IDirect3DDevice9* other = nullptr;
  EXPECT_EQ(D3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, Window, D3DCREATE_MIXED_VERTEXPROCESSING, &Params,
                              &other),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(D3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, Window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                              &Params, &other),
            D3D_OK);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(attempts, (std::vector<D3DDEVTYPE>{D3DDEVTYPE_HAL, D3DDEVTYPE_REF}));
  other->Release();
}

TEST_F(DeviceTest, ATextureMayOutliveItsDevice) {
  IDirect3DTexture9* texture = Texture(2, 2, {1, 2, 3, 4});
  Device->Release();
  Device = nullptr;
  D3DSURFACE_DESC desc{};
  // The description outlives the device, but the texels read back as zeros, and a fill still
  // returns.
  EXPECT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 2u);
  EXPECT_EQ(Locked(texture), (std::vector<uint32_t>{0, 0, 0, 0}));  // the texels went with the context
  Fill(texture, {5, 6, 7, 8});
  texture->Release();
}

TEST_F(DeviceTest, RefusesWhatItCannotDraw) {
  const TLVERTEX quad[4] = {};
  EXPECT_EQ(Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(TLVERTEX)), D3DERR_INVALIDCALL);
  // A stride of 24 is not the vertex's size, so the device refuses the call. A triangle list is
  // refused too.
  EXPECT_EQ(Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 24), D3DERR_INVALIDCALL);
  IDirect3DTexture9* texture = nullptr;
  EXPECT_EQ(Device->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(texture, nullptr);

  // A texture of another device is refused: its name means nothing here.
  IDirect3DDevice9* other = nullptr;
  ASSERT_EQ(D3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, Window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                              &Params, &other),
            D3D_OK);
  ASSERT_EQ(other->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  EXPECT_EQ(Device->SetTexture(0, texture), D3DERR_INVALIDCALL);
  // The same texture is accepted by the device that made it.
  EXPECT_EQ(other->SetTexture(0, texture), D3D_OK);
  texture->Release();
  other->Release();
  // A version other than D3D_SDK_VERSION makes no object.
  EXPECT_EQ(Direct3DCreate9(31), nullptr);
}

}  // namespace
