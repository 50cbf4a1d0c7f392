// The floors the other rows are read against. BM_EmptyFieldFrames: whole frames of a play field with
// nothing on it but Kay's ship, the HUD and the first stage's background, the least a frame of play costs.
// BM_FillRate: N quads covering the whole screen a frame, textured and blended as the game draws its
// sprites, so that mpixels over process_cpu_ms gives the software renderer's fill rate; a frame that must
// draw P megapixels cannot cost less than P over that rate. BM_SpriteFill: 5,000 sprites of 32 x 32 at
// scattered places and angles in one run, as the full bullet list draws them: the same rate for small
// turned quads, which the renderer sets up one by one and covers in part-filled blocks.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "bench/frame_meter.h"
#include "game/objects/bgcontrol.h"
#include "libgame/graphic.h"
#include "libgame/texture.h"
#include "tools/headless/headless.h"

namespace {

constexpr int WarmUpFrames = 10;

void BM_EmptyFieldFrames(benchmark::State& state) {
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  runner.StartPlayField(0);
  runner.Step();
  if (CBGControler* background = new CBGControler()) background->Change(10);
  // The ship flies in and every picture the field shows is on the card.
  runner.RunTo(120);
  glFinish();
  const FrameMeter meter(runner.GetGame().GetGraphic()->GetDevice());
  for (auto _ : state) {
    runner.Step();
    glFinish();
  }
  meter.Report(state);
}
BENCHMARK(BM_EmptyFieldFrames)->Unit(benchmark::kMillisecond);

// A 64 x 64 picture of soft round sprites, as the bullets' sheets hold: opaque centres, transparent
// corners, edges in between.
std::vector<uint8_t> SpriteTexels() {
  std::vector<uint8_t> rgba(64 * 64 * 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int dx = x % 32 - 16, dy = y % 32 - 16;
      const int d = dx * dx + dy * dy;
      uint8_t* p = &rgba[size_t(y * 64 + x) * 4];
      p[0] = 255;
      p[1] = uint8_t(x * 4);
      p[2] = uint8_t(y * 4);
      p[3] = d < 144 ? 255 : d < 256 ? uint8_t(255 - (d - 144) * 2) : 0;
    }
  }
  return rgba;
}

// The game's render state, the sprite texture, and frames that draw what `draw` queues over a cleared
// screen, timed after a warm-up.
template <class Draw>
void TimeFrames(benchmark::State& state, Draw draw) {
  CGameFolder folder;
  CHeadlessRunner runner(folder.GetPath());
  runner.Step();
  CGraphicDevice& graphic = *runner.GetGame().GetGraphic();
  IDirect3DDevice9* device = graphic.GetDevice();
  IDirect3DTexture9* texture = nullptr;
  const std::vector<uint8_t> texels = SpriteTexels();
  if (device->CreateTextureFromRGBA(64, 64, texels.data(), &texture) != D3D_OK) {
    state.SkipWithError("no texture");
    return;
  }
  const auto frame = [&] {
    graphic.BeginScene();
    graphic.Clear(0xFF000000);
    SetModulateStage(device);
    device->SetTexture(0, texture);
    draw(graphic, device);
    graphic.SetBlendMode(false);
    graphic.EndScene();
    graphic.Present();
    glFinish();
  };
  for (int i = 0; i < WarmUpFrames; ++i) frame();
  const FrameMeter meter(device);
  for (auto _ : state) frame();
  meter.Report(state);
  state.counters["mpix_per_cpu_s"] = state.counters["mpixels"].value / state.counters["process_cpu_ms"].value * 1000;
  device->SetTexture(0, nullptr);
  texture->Release();
}

void BM_FillRate(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  TimeFrames(state, [layers](CGraphicDevice& graphic, IDirect3DDevice9* device) {
    const float w = static_cast<float>(graphic.GetWidth()), h = static_cast<float>(graphic.GetHeight());
    for (int i = 0; i < layers; ++i) {
      // Every other layer additive, as bullets and effects mix.
      graphic.SetBlendMode(i % 2 != 0);
      DrawQuad(device, 0, 0, w, h, 0, 0, w / 64, h / 64, 0, 0xFFFFFFFF);
    }
  });
}
BENCHMARK(BM_FillRate)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_SpriteFill(benchmark::State& state) {
  TimeFrames(state, [](CGraphicDevice&, IDirect3DDevice9* device) {
    uint32_t seed = 12345;
    const auto next = [&seed](float range) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / 16777216.0f * range;
    };
    for (int i = 0; i < 5000; ++i) {
      const float y = next(600), x = next(800), turns = next(1);
      DrawQuad(device, x - 16, y - 16, 32, 32, 0, 0, 0.5f, 0.5f, turns, 0xFFFFFFFF);
    }
  });
}
BENCHMARK(BM_SpriteFill)->Unit(benchmark::kMillisecond);

}  // namespace
