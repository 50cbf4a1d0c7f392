// An RGBA picture in memory and the few anti-aliased shapes the stand-in pictures are drawn with.
#pragma once

#include <cstdint>
#include <vector>

struct Rgba {
  uint8_t R = 0, G = 0, B = 0, A = 0;
};

constexpr Rgba RgbaOf(uint32_t argb) {
  return {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
}
constexpr Rgba WithAlpha(Rgba c, int a) { return {c.R, c.G, c.B, uint8_t(a)}; }
// Mixes two colours, t = 0 gives a, t = 1 gives b.
Rgba Mix(Rgba a, Rgba b, float t);

struct PointF {
  float X, Y;
};

struct RectI {
  int X, Y, W, H;
};

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return Width_; }
  int Height() const { return Height_; }
  const uint8_t* Data() const { return Pixels.data(); }
  Rgba At(int x, int y) const;

  // Replaces the pixels of the rectangle, alpha included.
  void Fill(RectI r, Rgba c);
  // A vertical gradient from top to bottom, replacing the pixels.
  void FillGradient(RectI r, Rgba top, Rgba bottom);
  // Composes c over one pixel with the given coverage 0..1 (source over, straight alpha).
  void Blend(int x, int y, Rgba c, float coverage);
  void BlendRect(RectI r, Rgba c);
  // A frame of the given thickness just inside the rectangle.
  void Frame(RectI r, int thickness, Rgba c);
  void Polygon(const std::vector<PointF>& points, Rgba c);
  // Several contours filled together with the non-zero rule: a contour wound the other way cuts a hole.
  void Shape(const std::vector<std::vector<PointF>>& contours, Rgba c);
  void Ellipse(float cx, float cy, float rx, float ry, Rgba c);
  void Circle(float cx, float cy, float r, Rgba c) { Ellipse(cx, cy, r, r, c); }
  void Ring(float cx, float cy, float r, float width, Rgba c);
  void Line(float x0, float y0, float x1, float y1, float width, Rgba c);
  // A soft glow: c at the centre fading to transparent at radius r.
  void Glow(float cx, float cy, float r, Rgba c);

 private:
  int Width_;
  int Height_;
  std::vector<uint8_t> Pixels;
  // Coverage of one row of the polygon being filled, reused between rows.
  std::vector<float> RowCoverage;
};

// A polygon of n corners on a circle, the first at angle `turns` (1 = full circle, 0 = pointing right).
std::vector<PointF> RegularPolygon(float cx, float cy, float r, int n, float turns);
// A star of n points between the outer and the inner radius.
std::vector<PointF> Star(float cx, float cy, float outer, float inner, int n, float turns);
// Turns the points about (cx, cy) by `turns`.
std::vector<PointF> Rotated(std::vector<PointF> points, float cx, float cy, float turns);
