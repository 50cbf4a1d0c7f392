/*
 * Tests the D3DX texture functions against a real device on a 64×64 window. Each test writes small
 * pictures into a fresh temporary folder, loads them with a colour key, and reads level 0 back
 * texel by texel. SetUp must finish before any test body runs. TearDown releases the device, then
 * the Direct3D object, then the window, and removes the folder.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/d3dx9.h"
#include "present_params.h"
#include "platform/window.h"

namespace fs = std::filesystem;

namespace {

// RGBA bytes as a picture file.
void WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  ASSERT_NE(stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4), 0);
}

// Reads level 0 of an A8R8G8B8 texture as row-major 32-bit values, which the checks write as
// 0xAARRGGBB.
std::vector<uint32_t> Texels(IDirect3DTexture9* texture) {
  D3DSURFACE_DESC desc;
  EXPECT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
  D3DLOCKED_RECT locked;
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  std::vector<uint32_t> texels;
  for (UINT y = 0; y < desc.Height; ++y) {
    // Pitch counts bytes per row and may exceed Width * 4, so the row offset is added to a byte
    // pointer before casting.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
    texels.insert(texels.end(), row, row + desc.Width);
  }
  texture->UnlockRect(0);
  return texels;
}

}  // namespace

class D3DXTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the trailing XXXXXX in place, so after the call `pattern` names the
    // folder it created.
    std::string pattern = (fs::temp_directory_path() / "d3dxXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern + "/";
    window = CreateGameWindow("d3dx", 0, 0, 64, 64, "");
    ASSERT_NE(window, nullptr);
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS params = WindowedParams(window, 64, 64);
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_MIXED_VERTEXPROCESSING,
                                &params, &device),
              D3D_OK);
  }
  void TearDown() override {
    if (device) device->Release();
    if (d3d) d3d->Release();
    if (window) DestroyWindow(window);
    fs::remove_all(root);
  }

  std::string root;
  HWND window = nullptr;
  IDirect3D9* d3d = nullptr;
  IDirect3DDevice9* device = nullptr;
};

TEST_F(D3DXTest, ColourKeyClearsOnlyOpaquePixelsOfExactlyThatColour) {
  // keyed, red off by one, green off by one, blue off by one, keyed colour half transparent, plain white
  const std::vector<uint8_t> rgba = {0x00, 0xC8, 0x72, 0xFF, 0x01, 0xC8, 0x72, 0xFF, 0x00, 0xC9, 0x72, 0xFF,
                                     0x00, 0xC8, 0x73, 0xFF, 0x00, 0xC8, 0x72, 0x80, 0xFF, 0xFF, 0xFF, 0xFF};
  WritePng(root + "keyed.png", 3, 2, rgba);

  D3DXIMAGE_INFO info{};
  IDirect3DTexture9* texture = nullptr;
  // The key 0xFF00C872 is compared with alpha included. Only the first texel, fully opaque with
  // RGB exactly 00 C8 72, becomes 0x00000000. The same colour at alpha 0x80 keeps its value, as
  // does each colour one step off.
  ASSERT_EQ(D3DXCreateTextureFromFileEx(device, root + "keyed.png", 0xFF00C872u, &info, &texture), D3D_OK);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(info.Width, 3u);
  EXPECT_EQ(info.Height, 2u);
  // PNG bytes R,G,B,A read back as ARGB; for example, 01 C8 72 FF becomes 0xFF01C872.
  EXPECT_EQ(Texels(texture), (std::vector<uint32_t>{0x00000000u, 0xFF01C872u, 0xFF00C972u, 0xFF00C873u,
                                                    0x8000C872u, 0xFFFFFFFFu}));
  texture->Release();

  // From memory with key 0 (the archive path): nothing is keyed.
  std::ifstream file(root + "keyed.png", std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Key 0 clears nothing, so the first texel keeps its opaque colour.
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), bytes.size(), 0, &info, &texture), D3D_OK);
  EXPECT_EQ(Texels(texture)[0], 0xFF00C872u);
  texture->Release();
}

TEST_F(D3DXTest, PictureWithoutExtensionIsDecodedByItsContentThroughAWindowsPath) {
  fs::create_directories(root + "files/DAT");
  // The picture is a 2×2 BMP with no alpha channel, so texels come back with alpha 0xFF; the
  // second pixel is the key colour and is cleared.
  const std::vector<uint8_t> rgb = {0x10, 0x20, 0x30, 0x00, 0xC8, 0x72, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90};
  ASSERT_NE(stbi_write_bmp((root + "files/DAT/TX_0001").c_str(), 2, 2, 3, rgb.data()), 0);

  D3DXIMAGE_INFO info{};
  IDirect3DTexture9* texture = nullptr;
  // This path differs in case, uses backslashes and contains a doubled separator, yet it reaches
  // files/DAT/TX_0001. That file has no extension, so its format must come from its bytes.
  ASSERT_EQ(D3DXCreateTextureFromFileEx(device, root + "FILES\\dat\\\\tx_0001", 0xFF00C872u, &info, &texture),
            D3D_OK);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(info.Width, 2u);
  EXPECT_EQ(Texels(texture), (std::vector<uint32_t>{0xFF102030u, 0x00000000u, 0xFF405060u, 0xFF708090u}));
  texture->Release();
}

TEST_F(D3DXTest, MissingOrUnreadablePictureGivesNoTexture) {
  std::ofstream(root + "garbage") << "not a picture at all";
  fs::create_directories(root + "folder");
  for (const char* name : {"missing", "garbage", "folder"}) {
    // The pointer starts non-null, so the later check shows that each failing call sets it to
    // null.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(&texture);
    D3DXIMAGE_INFO info{};
    EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileEx(device, root + name, 0xFF00C872u, &info, &texture))) << name;
    EXPECT_EQ(texture, nullptr) << name;
  }
  IDirect3DTexture9* texture = nullptr;
  EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileInMemoryEx(device, "", 0, 0, nullptr, &texture)));
  EXPECT_EQ(texture, nullptr);
}

TEST_F(D3DXTest, FillTextureCallsBackAtTexelCentres) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  // Red follows u, green follows v, blue past 1 clamps, alpha from the texel size.
  auto gradient = [](D3DXVECTOR4* out, const D3DXVECTOR2* at, const D3DXVECTOR2* size, void*) {
    *out = {at->x, at->y, 2.0f, size->x * 4.0f};
  };
  // For a 4×2 texture the texel centres are u = (x + 0.5) / 4 and v = (y + 0.5) / 2. Size is
  // (0.25, 0.5), so alpha is 0.25 * 4 = 1, giving 0xFF. Texel 3 has u = 0.875, and 0.875 * 255
  // rounds to 0xDF.
  ASSERT_EQ(D3DXFillTexture(texture, gradient, nullptr), D3D_OK);
  const std::vector<uint32_t> texels = Texels(texture);
  EXPECT_EQ(texels[0], 0xFF2040FFu);  // (0.125, 0.25)
  EXPECT_EQ(texels[3], 0xFFDF40FFu);  // (0.875, 0.25)
  EXPECT_EQ(texels[4], 0xFF20BFFFu);  // (0.125, 0.75)
  texture->Release();
}
