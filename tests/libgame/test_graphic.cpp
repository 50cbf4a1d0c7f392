/*
 * Tests CGraphicDevice against scripted Direct3D hooks: each test gets a 64×48 game window from
 * SetUp, may install functions in GetD3DHooks() that override device creation, reset or
 * cooperative-level results, and then checks what the wrapper reports. SetUp and TearDown both
 * reset the hooks to a default D3DHooks, so a scripted failure never leaks into the next test. The
 * tests cover the order of creation attempts, running without a device, front-buffer parity, mode
 * changes through Reset, clearing and blending, lights, and loading a texture from a PNG.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <stb/stb_image_write.h>

#include <string>

#include "libgame/graphic.h"

namespace {

class GraphicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetD3DHooks() = D3DHooks{};
    // The 64 and 48 given here are the width and height the device reports before any reset.
    Window = CreateGameWindow("graphic test", 0, 0, 64, 48, "");
    ASSERT_NE(Window, nullptr);
  }
  void TearDown() override {
    GetD3DHooks() = D3DHooks{};
    DestroyWindow(Window);
  }
  // Records the attempts; the first `failing` of them fail.
  void ScriptCreation(size_t failing) {
    GetD3DHooks().CreateDevice = [this, failing](D3DDEVTYPE type, DWORD behaviour) {
      Attempts.emplace_back(type, behaviour);
      // Attempts.size() is read after the push, so with failing = 3 attempts one to three fail and
      // the fourth succeeds; SIZE_MAX makes every attempt fail.
      return Attempts.size() <= failing ? D3DERR_NOTAVAILABLE : D3D_OK;
    };
  }
  HWND Window = nullptr;
  // Each creation attempt's device type and vertex-processing flags, in call order, appended by
  // the hook.
  std::vector<std::pair<D3DDEVTYPE, DWORD>> Attempts;
};

TEST_F(GraphicTest, CreatesTheFirstDeviceOfTheFallbackChain) {
  ScriptCreation(0);
  CGraphicDevice graphic(Window);
  ASSERT_NE(graphic.GetDevice(), nullptr);
  ASSERT_EQ(Attempts.size(), 1u);
  EXPECT_EQ(Attempts[0], std::make_pair(D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING));
  EXPECT_EQ(graphic.GetWidth(), 64);
  EXPECT_EQ(graphic.GetHeight(), 48);
  EXPECT_FALSE(graphic.IsFullScreen());
  EXPECT_TRUE(graphic.GetFrontParity());
}

TEST_F(GraphicTest, FallsBackToTheReferenceDevice) {
  ScriptCreation(3);
  CGraphicDevice graphic(Window);
  EXPECT_NE(graphic.GetDevice(), nullptr);
  // Fallback order: HAL with mixed, then hardware, then software vertex processing, and last the
  // reference device with software processing.
  const std::vector<std::pair<D3DDEVTYPE, DWORD>> expected = {
      {D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING},
      {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
      {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
      {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
  };
  EXPECT_EQ(Attempts, expected);
}

TEST_F(GraphicTest, NoDeviceAtAllLeavesItNull) {
  ScriptCreation(SIZE_MAX);
  CGraphicDevice graphic(Window);
  EXPECT_EQ(graphic.GetDevice(), nullptr);
  EXPECT_EQ(Attempts.size(), 4u);
  // Reset without a device runs the whole four-step creation chain again, which is why the count
  // goes from 4 to 8.
  EXPECT_FALSE(graphic.Reset());
  EXPECT_EQ(Attempts.size(), 8u);
  // Everything else is skipped without a device.
  graphic.Clear(0xFF000000);
  EXPECT_FALSE(graphic.BeginScene());
  graphic.EndScene();
  EXPECT_FALSE(graphic.Present());
  graphic.SetWhiteLight(0, D3DLIGHT_DIRECTIONAL, -1, -1, -1, 1000);
}

TEST_F(GraphicTest, PresentsFlipTheParityAndFlipToGdiSurfaceShowsTheFrontBuffer) {
  CGraphicDevice graphic(Window);
  ASSERT_NE(graphic.GetDevice(), nullptr);
  EXPECT_TRUE(graphic.Present());
  // Parity starts true and each successful Present toggles it: true, false, true.
  EXPECT_FALSE(graphic.GetFrontParity());
  EXPECT_TRUE(graphic.Present());
  EXPECT_TRUE(graphic.GetFrontParity());
  graphic.FlipToGdiSurface();  // parity 1: nothing to do
  EXPECT_TRUE(graphic.GetFrontParity());
  graphic.Present();
  graphic.FlipToGdiSurface();  // parity 0: one present
  EXPECT_TRUE(graphic.GetFrontParity());

  // A failed present leaves the parity alone; a reset sets it back to 1.
  graphic.Present();
  // Reporting a lost device makes Present fail; parity stays false from the successful present
  // just before.
  GetD3DHooks().TestCooperativeLevel = [] { return D3DERR_DEVICELOST; };
  EXPECT_FALSE(graphic.Present());
  EXPECT_FALSE(graphic.GetFrontParity());
  GetD3DHooks().TestCooperativeLevel = {};
  EXPECT_TRUE(graphic.Reset());
  EXPECT_TRUE(graphic.GetFrontParity());
}

TEST_F(GraphicTest, ResetAppliesTheRequestedModeAndReadsBackTheReal) {
  CGraphicDevice graphic(Window);
  ASSERT_NE(graphic.GetDevice(), nullptr);
  // Swaps here never wait for a display, so no refresh rate is reported and the frame clock paces.
  EXPECT_EQ(graphic.GetRefreshRate(), 0);

  graphic.SetWidth(80);
  graphic.SetHeight(40);
  // SetWidth and SetHeight only record a request; Reset applies it and also resizes the window's
  // client area to 80×40.
  ASSERT_TRUE(graphic.Reset());
  int w = 0, h = 0;
  GetClientSize(Window, &w, &h);
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 40);
  EXPECT_EQ(graphic.GetWidth(), 80);
  EXPECT_EQ(graphic.GetHeight(), 40);

  graphic.SetFullScreen(true);
  graphic.SetRefreshRate(75);
  ASSERT_TRUE(graphic.Reset());
  EXPECT_TRUE(graphic.IsFullScreen());
  // The 75 asked for is not echoed back; after the reset GetRefreshRate reads the real rate, here
  // 0.
  EXPECT_EQ(graphic.GetRefreshRate(), 0);
  graphic.SetFullScreen(false);
  graphic.SetWidth(64);
  graphic.SetHeight(48);
  ASSERT_TRUE(graphic.Reset());
  GetClientSize(Window, &w, &h);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);

  // A reset the device refuses fails and keeps the request.
  GetD3DHooks().Reset = [] { return D3DERR_DEVICELOST; };
  graphic.SetWidth(70);
  EXPECT_FALSE(graphic.Reset());
  // GetWidth reports the pending 70, not the 64 the device last applied.
  EXPECT_EQ(graphic.GetWidth(), 70);
}

TEST_F(GraphicTest, ClearsAndDrawsThroughTheDevice) {
  CGraphicDevice graphic(Window);
  IDirect3DDevice9* device = graphic.GetDevice();
  ASSERT_NE(device, nullptr);
  graphic.Clear(0xFF336699);
  ASSERT_TRUE(graphic.BeginScene());
  // A second BeginScene while a scene is already open returns false.
  EXPECT_FALSE(graphic.BeginScene());
  graphic.SetBlendMode(true);
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  // Pretransformed vertices spanning 0..1 on screen cover only the first pixel; with additive
  // blending each channel of the clear colour gains 0x10 (0x33 to 0x43, 0x66 to 0x76, 0x99 to
  // 0xA9), while pixel 1 keeps the clear colour.
  const TLVERTEX quad[4] = {{0, 0, 0, 1, 0xFF101010, 0, 0},
                            {1, 0, 0, 1, 0xFF101010, 0, 0},
                            {0, 1, 0, 1, 0xFF101010, 0, 0},
                            {1, 1, 0, 1, 0xFF101010, 0, 0}};
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TLVERTEX));
  graphic.EndScene();
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = device->ReadBackBuffer(&w, &h);
  ASSERT_EQ(w, 64);
  EXPECT_EQ(pixels[0], 0xFF4376A9u);  // additive
  EXPECT_EQ(pixels[1], 0xFF336699u);
  DWORD blend = 0;
  device->GetRenderState(D3DRS_DESTBLEND, &blend);
  EXPECT_EQ(blend, static_cast<DWORD>(D3DBLEND_ONE));
  // Turning additive blending off switches the destination factor back to D3DBLEND_INVSRCALPHA.
  graphic.SetBlendMode(false);
  device->GetRenderState(D3DRS_DESTBLEND, &blend);
  EXPECT_EQ(blend, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
}

TEST_F(GraphicTest, LightsAreNormalisedEnabledAndTurnLightingOn) {
  CGraphicDevice graphic(Window);
  IDirect3DDevice9* device = graphic.GetDevice();
  ASSERT_NE(device, nullptr);
  // Lighting is switched off first so the check below proves SetWhiteLight turns it on.
  device->SetRenderState(D3DRS_LIGHTING, 0);
  graphic.SetWhiteLight(2, D3DLIGHT_DIRECTIONAL, -1, -1, -1, 1000);
  D3DLIGHT9 light{};
  ASSERT_EQ(device->GetLight(2, &light), D3D_OK);
  // (-1, -1, -1) normalised: each component is -1/√3, about -0.577.
  const float n = -1.0f / std::sqrt(3.0f);
  EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_FLOAT_EQ(light.Direction.x, n);
  EXPECT_FLOAT_EQ(light.Direction.y, n);
  EXPECT_FLOAT_EQ(light.Direction.z, n);
  // Position keeps the raw, unnormalised arguments.
  EXPECT_FLOAT_EQ(light.Position.x, -1);
  EXPECT_FLOAT_EQ(light.Diffuse.r, 1);
  EXPECT_FLOAT_EQ(light.Diffuse.a, 1);
  EXPECT_FLOAT_EQ(light.Specular.r, 0);
  EXPECT_FLOAT_EQ(light.Range, 1000);
  bool enabled = false;
  device->GetLightEnable(2, &enabled);
  EXPECT_TRUE(enabled);
  DWORD lighting = 0;
  device->GetRenderState(D3DRS_LIGHTING, &lighting);
  EXPECT_EQ(lighting, 1u);

  graphic.SetLight(0, D3DLIGHT_POINT, 1, 2, 3, 0, 0, 0, 0.5f, 0.25f, 0, 1, 10);
  device->GetLight(0, &light);
  EXPECT_FLOAT_EQ(light.Direction.x, 0);  // a zero direction stays zero
  EXPECT_FLOAT_EQ(light.Diffuse.g, 0.25f);
}

}  // namespace

TEST_F(GraphicTest, TextureFromFileKeepsTheKeyColourOpaque) {
  CGraphicDevice graphic(Window);
  const std::string path = ::testing::TempDir() + "graphic_texture.png";
  // Two RGBA pixels; the texture stores 32-bit ARGB, so (00, C8, 72, FF) reads back as 0xFF00C872
  // and (FF, FF, FF, 80) as 0x80FFFFFF, each alpha kept.
  const uint8_t rgba[] = {0x00, 0xC8, 0x72, 0xFF, 0xFF, 0xFF, 0xFF, 0x80};
  // Stride 8 is two pixels of four bytes.
  ASSERT_NE(stbi_write_png(path.c_str(), 2, 1, 4, rgba, 8), 0);

  IDirect3DTexture9* texture = graphic.CreateTextureFromFile(path);
  ASSERT_NE(texture, nullptr);
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 2u);
  EXPECT_EQ(desc.Height, 1u);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  const auto* texels = static_cast<const uint32_t*>(locked.pBits);
  EXPECT_EQ(texels[0], 0xFF00C872u);
  EXPECT_EQ(texels[1], 0x80FFFFFFu);
  texture->UnlockRect(0);
  texture->Release();

  // A file that is not there gives a null texture.
  EXPECT_EQ(graphic.CreateTextureFromFile(path + ".missing"), nullptr);
}
