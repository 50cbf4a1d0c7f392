// Stage backgrounds and full-screen backdrops. Every rectangle a background layer draws gets a picture of
// its own: an opaque scene for the layers that cover the screen, a silhouette with a clear sky above for the
// strips that scroll over them, a thin veil for the translucent ones. The rectangles are listed in a legend
// below the lowest one, where no layer draws from.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/standin/art.h"

namespace {

constexpr Rgba White{255, 255, 255, 255};
constexpr Rgba Gold{255, 230, 160, 255};

enum class Style { Scene, Sky, Strip, Veil, Pillars };

struct Layer {
  RectI Rect;
  Style Kind;
};

struct Look {
  Rgba Top, Bottom, Ground;
};

std::string RectText(std::string_view name, RectI r) {
  return std::string(name) + " (" + std::to_string(r.X) + ", " + std::to_string(r.Y) + ", " + std::to_string(r.W) +
         " x " + std::to_string(r.H) + ")";
}

void Grid(Canvas& c, RectI r, Rgba colour) {
  for (int x = r.X; x < r.X + r.W; x += 64) c.BlendRect({x, r.Y, 1, r.H}, colour);
  for (int y = r.Y; y < r.Y + r.H; y += 64) c.BlendRect({r.X, y, r.W, 1}, colour);
}

void Silhouette(Canvas& c, RectI r, Rgba colour, float top, int seed) {
  std::vector<PointF> points{{float(r.X), float(r.Y + r.H)}};
  for (int x = 0;; x = std::min(x + 16, r.W)) {
    float t = float(x) / float(r.W) * 6.2831853f;
    float wave = 0.5f + 0.25f * std::sin(t * float(2 + seed % 3)) + 0.15f * std::sin(t * float(7 + seed % 5) + 1.0f);
    points.push_back({float(r.X + x), float(r.Y) + float(r.H) * (top + (1.0f - top) * 0.5f * wave)});
    if (x == r.W) break;  // the last point meets the first when the strip is tiled
  }
  points.push_back({float(r.X + r.W), float(r.Y + r.H)});
  c.Polygon(points, colour);
}

void PaintLayer(Art& art, const Layer& layer, const Look& look, int index) {
  Canvas& c = art.Picture;
  RectI r = layer.Rect;
  switch (layer.Kind) {
    case Style::Scene:
      PaintScene(art, r, look.Top, look.Bottom, "");
      Silhouette(c, {r.X, r.Y + r.H / 2, r.W, r.H / 2}, look.Ground, 0.4f, index);
      break;
    case Style::Sky:
      // A sky behind the scene, seen above it: opaque, with far hills along its foot.
      c.FillGradient(r, Mix(look.Top, Rgba{0, 0, 0, 255}, 0.3f), look.Top);
      Silhouette(c, {r.X, r.Y + r.H * 2 / 3, r.W, r.H / 3}, Mix(look.Top, look.Ground, 0.5f), 0.5f, index);
      break;
    case Style::Strip:
      Silhouette(c, r, Mix(look.Ground, look.Bottom, 0.15f + 0.2f * float(index % 3)), 0.25f, index);
      break;
    case Style::Veil:
      c.FillGradient(r, WithAlpha(look.Top, 0), WithAlpha(Mix(look.Top, Rgba{255, 255, 255, 255}, 0.6f), 150));
      break;
    case Style::Pillars:
      for (int x = r.X + 40; x < r.X + r.W; x += 180) {
        c.Polygon({{float(x), float(r.Y + r.H)},
                   {float(x + 18), float(r.Y)},
                   {float(x + 46), float(r.Y)},
                   {float(x + 64), float(r.Y + r.H)}},
                  WithAlpha(look.Ground, 200));
      }
      break;
  }
}

void LayerLegend(Art& art, std::string_view name, const std::vector<Layer>& layers) {
  int y = 0;
  for (const Layer& layer : layers) y = std::max(y, layer.Rect.Y + layer.Rect.H);
  for (const Layer& layer : layers) {
    y += 20;
    art.Legend({8, y, 560, 18}, RectText(name, layer.Rect), 16.0f);
  }
}

}  // namespace

void PaintScene(Art& art, RectI r, Rgba top, Rgba bottom, std::string_view caption) {
  art.Picture.FillGradient(r, top, bottom);
  Grid(art.Picture, r, Rgba{255, 255, 255, 28});
  if (!caption.empty()) {
    art.Label({r.X + r.W / 10, r.Y + r.H / 3, r.W * 8 / 10, r.H / 6}, caption, Rgba{255, 255, 255, 255},
              float(r.H) / 8.0f, Align::Centre);
  }
}

void PaintBackground(Art& art, std::string_view name) {
  Canvas& c = art.Picture;
  std::vector<Layer> layers;
  Look look{{60, 40, 110, 255}, {230, 140, 90, 255}, {40, 30, 60, 255}};
  if (name == "TX_8000") {
    layers = {{{0, 0, 778, 273}, Style::Scene},
              {{0, 274, 2048, 394}, Style::Strip},
              {{0, 668, 2048, 394}, Style::Strip},
              {{0, 1100, 2048, 394}, Style::Strip},
              {{0, 1550, 2048, 240}, Style::Scene}};
  } else if (name == "TX_8001") {
    // Blown up 6.25 times and drifting: a sky with soft clouds large enough that the screen, which sees
    // about 128 x 96 of it at a time, stays covered wherever the drift takes it.
    c.FillGradient({0, 0, c.Width(), c.Height()}, Rgba{40, 90, 180, 255}, Rgba{150, 200, 240, 255});
    Grid(c, {0, 0, c.Width(), c.Height()}, Rgba{255, 255, 255, 28});
    for (int i = 0; i < 160; ++i) {
      c.Glow(float(20 + (i * 149) % 990), float(20 + (i * 211) % 990), float(8 + (i * 7) % 14),
             Rgba{255, 255, 255, 160});
    }
    return;
  } else if (name == "TX_8002") {
    look = {{10, 10, 40, 255}, {40, 50, 110, 255}, {10, 10, 20, 255}};
    layers = {{{0, 0, 800, 727}, Style::Scene}, {{1024, 0, 800, 727}, Style::Scene}};
  } else if (name == "TX_8003") {
    look = {{70, 130, 90, 255}, {170, 210, 150, 255}, {20, 60, 30, 255}};
    layers = {{{0, 0, 640, 480}, Style::Scene},
              {{0, 500, 2048, 398}, Style::Strip},
              {{0, 900, 2048, 137}, Style::Strip},
              {{0, 1100, 1701, 480}, Style::Pillars}};
  } else if (name == "TX_8004") {
    look = {{200, 150, 80, 255}, {250, 220, 150, 255}, {120, 80, 40, 255}};
    layers = {
        {{0, 0, 640, 480}, Style::Scene}, {{0, 1024, 1472, 372}, Style::Strip}, {{0, 1500, 1280, 200}, Style::Strip}};
  } else if (name == "TX_8005") {
    look = {{20, 80, 140, 255}, {120, 200, 230, 255}, {10, 40, 80, 255}};
    layers = {{{0, 0, 640, 480}, Style::Scene},    {{700, 0, 1342, 480}, Style::Scene},
              {{0, 500, 1911, 143}, Style::Strip}, {{0, 650, 1911, 114}, Style::Strip},
              {{0, 800, 1911, 78}, Style::Strip},  {{0, 900, 1227, 63}, Style::Strip},
              {{0, 1000, 1280, 200}, Style::Veil}, {{0, 1200, 1280, 478}, Style::Pillars}};
  } else if (name == "TX_8006") {
    look = {{120, 30, 40, 255}, {240, 120, 60, 255}, {50, 15, 20, 255}};
    // The strip at y 0 and the scene at y 300 overlap; the scene is painted last. The strip is the sky
    // that shows above the scene, which the game draws 157 pixels down.
    layers = {
        {{0, 0, 2048, 398}, Style::Sky}, {{0, 700, 2048, 137}, Style::Strip}, {{0, 300, 640, 480}, Style::Scene}};
  }
  for (size_t i = 0; i < layers.size(); ++i) PaintLayer(art, layers[i], look, int(i));
  LayerLegend(art, name, layers);
}

void PaintBackdrops(Art& art) {
  // The left column's cells 0, 2, 4 and 6 each hold a 640 x 480 picture at their top-left, drawn 1.25
  // times as large; the right half holds three 800 x 600 pictures and the title band. The screens over
  // cells 2 and 6 (the total result, the options and the ending) bring their own words; cell 4 is a stage's
  // background, under the play.
  struct Backdrop {
    int Cell;
    Rgba Top, Bottom;
  };
  static constexpr Backdrop Backdrops[] = {{0, {20, 60, 120, 255}, {90, 160, 220, 255}},
                                           {2, {40, 20, 70, 255}, {120, 80, 160, 255}},
                                           {4, {20, 40, 30, 255}, {70, 130, 90, 255}},
                                           {6, {60, 30, 20, 255}, {170, 100, 60, 255}}};
  for (const Backdrop& b : Backdrops) {
    RectI cell = art.Cell(b.Cell);
    PaintScene(art, {cell.X, cell.Y, 640, 480}, b.Top, b.Bottom, "");
  }
  // The clear tally's labels start 133 pixels down the screen (107 here, before the 1.25 scale): the
  // heading stays above them, and between the HUD's score (to x 240 on screen) and high score (from 560).
  art.Label({48, 20, 544, 64}, "Stage clear", Gold, 48.0f, Align::Centre);
  // The character pictures cover this backdrop whole.
  PaintScene(art, {1024, 0, 800, 600}, {30, 30, 60, 255}, {90, 90, 150, 255}, "");
  // The title's menu lies at (130, 250) to (386, 506), its lit items over it: the name goes above it, the
  // version to the lower right.
  PaintScene(art, {1024, 680, 800, 600}, {10, 20, 60, 255}, {60, 110, 200, 255}, "");
  art.Label({1024 + 40, 680 + 60, 720, 110}, "Vurna Oshe Delko", White, 92.0f, Align::Centre);
  art.Label({1024 + 450, 680 + 540, 330, 40}, "Ver 2011 summer", Gold, 30.0f, Align::Right);
  PaintScene(art, {1024, 1300, 800, 600}, {0, 0, 0, 255}, {20, 20, 30, 255}, "");
  art.Picture.Ring(1424, 1540, 90, 8, Rgba{220, 220, 240, 255});
  art.Label({1324, 1505, 200, 70}, "VOD", Rgba{220, 220, 240, 255}, 64.0f, Align::Centre);
  art.Label({1124, 1660, 600, 40}, "Vurna Oshe Delko", Rgba{200, 200, 220, 255}, 32.0f, Align::Centre);
  // The band behind a boss title: 1024 x 40, drawn white and additive.
  for (int x = 0; x < 1024; x += 32) {
    art.Picture.Fill({1024 + x, 640, 20, 40}, Rgba{255, 255, 255, 60});
    art.Picture.Fill({1024 + x + 20, 640, 12, 40}, Rgba{255, 255, 255, 20});
  }
}
