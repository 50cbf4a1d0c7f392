// The game made headless with an empty stage for backgrounds: no scene over them, full brightness. Helpers
// read the frame back, list the background list in order, and write pictures whose texels tell where they
// lie, so that a screen pixel shows which texel a layer put there.
#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "game/objects/bgcontrol.h"
#include "libgame/graphic.h"
#include "test_brakel_fixture.h"

// The fader holds `percent` from now on.
inline void SetBrightness(int percent) { Game->Fader->Start(1, 1, percent, percent, percent, 0); }

// Runs the first frame (play state, logo scene), then takes the logo away and sets full brightness, so
// that only the background list shows.
inline void ClearStage(CHeadlessRunner& runner) {
  runner.Step();
  Game->SceneList->DeleteAll();
  SetBrightness(100);
}

// From now on the game step is 1, as while the player slows time.
inline void SlowTime() {
  Game->TimeControler->SetLock(1000000);
  Game->TimeControler->Update(false);
}

struct FRAME {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // 0xAARRGGBB, top row first
  uint32_t At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)] & 0xFFFFFFu; }
  int Red(int x, int y) const { return int(At(x, y) >> 16 & 0xFF); }
  int Green(int x, int y) const { return int(At(x, y) >> 8 & 0xFF); }
  int Blue(int x, int y) const { return int(At(x, y) & 0xFF); }
};

// The frame the last Step drew.
inline FRAME ReadFrame() {
  FRAME frame;
  frame.Pixels = Game->GetGraphic()->GetDevice()->ReadBackBuffer(&frame.Width, &frame.Height);
  return frame;
}

// The classes of the background list in list order.
inline std::vector<std::type_index> BackGroundClasses() {
  std::vector<std::type_index> classes;
  CTaskIterator it(Game->BackGroundList.get());
  while (it.HasNext()) classes.emplace_back(typeid(*it.Next()));
  return classes;
}

template <class T>
int CountOf() {
  int n = 0;
  for (const std::type_index& c : BackGroundClasses()) n += c == typeid(T);
  return n;
}

template <class T>
T* FindBackGround(int nth = 0) {
  CTaskIterator it(Game->BackGroundList.get());
  while (it.HasNext()) {
    if (T* found = dynamic_cast<T*>(it.Next()); found && nth-- == 0) return found;
  }
  return nullptr;
}

inline void WriteBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A picture whose texel (x, y) holds red x % 256, green y % 256 and blue 128 + x / 256 + 16 * (y / 256),
// never the colour key; up to 2048 x 2048.
inline std::vector<uint8_t> CoordinatePicture(int width, int height) {
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
      p[0] = uint8_t(x & 255);
      p[1] = uint8_t(y & 255);
      p[2] = uint8_t(128 + (x >> 8) + 16 * (y >> 8));
    }
  }
  std::vector<uint8_t> bmp;
  stbi_write_bmp_to_func(WriteBytes, &bmp, width, height, 3, rgb.data());
  return bmp;
}

struct TEXEL {
  int X, Y;
};

// The texel of a coordinate picture that a screen pixel shows at full brightness.
inline TEXEL TexelAt(const FRAME& frame, int x, int y) {
  const int blue = frame.Blue(x, y) - 128;
  return {frame.Red(x, y) + 256 * (blue & 15), frame.Green(x, y) + 256 * (blue >> 4)};
}


// An opaque white picture, as "Rect" is.
inline std::vector<uint8_t> WhitePicture(int width, int height) {
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3, 255);
  std::vector<uint8_t> png;
  stbi_write_png_to_func(WriteBytes, &png, width, height, 3, rgb.data(), width * 3);
  return png;
}

// A program folder whose stage sheets are coordinate pictures and whose "Rect" is opaque white.
inline void WriteCoordinateSheets(const TestFolder& folder) {
  static const std::vector<uint8_t> square = CoordinatePicture(2048, 2048);
  static const std::vector<uint8_t> wide = CoordinatePicture(2048, 1024);
  for (const char* name : {"TX_8000", "TX_8003", "TX_8004", "TX_8005"}) {
    folder.Write(std::string("files/DAT/") + name, square);
  }
  folder.Write("files/DAT/TX_8002", wide);
  folder.Write("files/DAT/TX_8006", wide);
  folder.Write("files/DAT/Rect", WhitePicture(1024, 1024));
}
