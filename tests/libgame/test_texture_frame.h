// A headless frame to draw into and read back, with the render states the game sets, and pictures written
// for the test into a folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libgame/graphic.h"
#include "platform/window.h"

class FrameTest : public testing::Test {
 protected:
  static constexpr int Size = 128;

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "frameXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern + "/";
    window = CreateGameWindow("frame", 0, 0, Size, Size, "");
    ASSERT_NE(window, nullptr);
    graphics = std::make_unique<CGraphicDevice>(window);
    device = graphics->GetDevice();
    ASSERT_NE(device, nullptr);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAREF, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  }

  void TearDown() override {
    graphics.reset();
    if (window) DestroyWindow(window);
    std::filesystem::remove_all(root);
  }

  void Begin(D3DCOLOR background) {
    graphics->Clear(background);
    ASSERT_TRUE(graphics->BeginScene());
  }
  // Ends the scene and reads the frame back.
  void End() {
    graphics->EndScene();
    int w = 0;
    int h = 0;
    frame = device->ReadBackBuffer(&w, &h);
    ASSERT_EQ(w, Size);
    ASSERT_EQ(h, Size);
  }
  // Red, green and blue of a pixel of the frame read back.
  uint32_t Rgb(int x, int y) const { return frame.at(static_cast<size_t>(y) * Size + x) & 0xFFFFFFu; }

  // Writes a PNG of the given ARGB pixels, without an extension, and returns its path.
  std::string WritePicture(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& argb) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t c = argb(x, y);
        rgba.insert(rgba.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                 static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24)});
      }
    }
    const std::string path = root + name;
    EXPECT_NE(stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4), 0);
    return path;
  }

  std::string root;
  HWND window = nullptr;
  std::unique_ptr<CGraphicDevice> graphics;
  IDirect3DDevice9* device = nullptr;
  std::vector<uint32_t> frame;
};

// The colour that names a cell of the test sheets: opaque, one per column and row.
inline uint32_t CellColour(int column, int row) {
  return 0xFF000000u | static_cast<uint32_t>(0x10 + column * 0x20) << 16 |
         static_cast<uint32_t>(0x10 + row * 0x20) << 8 | 0x40u;
}
