#include "tools/standin/canvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float TwoPi = 6.2831853f;
constexpr int SubRows = 4;

struct Crossing {
  float X;
  int Winding;
};

std::vector<PointF> EllipsePoints(float cx, float cy, float rx, float ry, bool clockwise) {
  int n = std::clamp(int(std::max(rx, ry) * 1.5f), 24, 256);
  std::vector<PointF> points;
  points.reserve(n);
  for (int i = 0; i < n; ++i) {
    float a = TwoPi * float(clockwise ? n - i : i) / float(n);
    points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return points;
}

}  // namespace

Rgba Mix(Rgba a, Rgba b, float t) {
  auto mix = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(float(x) + (float(y) - float(x)) * t)); };
  return {mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B), mix(a.A, b.A)};
}

Canvas::Canvas(int width, int height)
    : Width_(width), Height_(height), Pixels(size_t(width) * size_t(height) * 4, 0), RowCoverage(width, 0.0f) {}

Rgba Canvas::At(int x, int y) const {
  const uint8_t* p = &Pixels[(size_t(y) * Width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Canvas::Fill(RectI r, Rgba c) {
  int x0 = std::max(r.X, 0), x1 = std::min(r.X + r.W, Width_);
  int y0 = std::max(r.Y, 0), y1 = std::min(r.Y + r.H, Height_);
  for (int y = y0; y < y1; ++y) {
    uint8_t* p = &Pixels[(size_t(y) * Width_ + x0) * 4];
    for (int x = x0; x < x1; ++x, p += 4) {
      p[0] = c.R;
      p[1] = c.G;
      p[2] = c.B;
      p[3] = c.A;
    }
  }
}

void Canvas::FillGradient(RectI r, Rgba top, Rgba bottom) {
  for (int y = 0; y < r.H; ++y) {
    Fill({r.X, r.Y + y, r.W, 1}, Mix(top, bottom, r.H > 1 ? float(y) / float(r.H - 1) : 0.0f));
  }
}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= Width_ || y >= Height_ || coverage <= 0.0f) return;
  uint8_t* p = &Pixels[(size_t(y) * Width_ + x) * 4];
  float sa = float(c.A) / 255.0f * std::min(coverage, 1.0f);
  float da = float(p[3]) / 255.0f;
  float oa = sa + da * (1.0f - sa);
  if (oa <= 0.0f) return;
  auto channel = [&](uint8_t s, uint8_t d) {
    return uint8_t(std::lround((float(s) * sa + float(d) * da * (1.0f - sa)) / oa));
  };
  p[0] = channel(c.R, p[0]);
  p[1] = channel(c.G, p[1]);
  p[2] = channel(c.B, p[2]);
  p[3] = uint8_t(std::lround(oa * 255.0f));
}

void Canvas::BlendRect(RectI r, Rgba c) {
  int x0 = std::max(r.X, 0), x1 = std::min(r.X + r.W, Width_);
  int y0 = std::max(r.Y, 0), y1 = std::min(r.Y + r.H, Height_);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) Blend(x, y, c, 1.0f);
  }
}

void Canvas::Frame(RectI r, int thickness, Rgba c) {
  BlendRect({r.X, r.Y, r.W, thickness}, c);
  BlendRect({r.X, r.Y + r.H - thickness, r.W, thickness}, c);
  BlendRect({r.X, r.Y + thickness, thickness, r.H - 2 * thickness}, c);
  BlendRect({r.X + r.W - thickness, r.Y + thickness, thickness, r.H - 2 * thickness}, c);
}

void Canvas::Polygon(const std::vector<PointF>& points, Rgba c) { Shape({points}, c); }

void Canvas::Shape(const std::vector<std::vector<PointF>>& contours, Rgba c) {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const auto& contour : contours) {
    for (const PointF& p : contour) {
      minX = std::min(minX, p.X);
      maxX = std::max(maxX, p.X);
      minY = std::min(minY, p.Y);
      maxY = std::max(maxY, p.Y);
    }
  }
  int x0 = std::max(int(std::floor(minX)), 0), x1 = std::min(int(std::ceil(maxX)), Width_ - 1);
  int y0 = std::max(int(std::floor(minY)), 0), y1 = std::min(int(std::ceil(maxY)), Height_ - 1);
  if (x0 > x1 || y0 > y1) return;
  std::vector<Crossing> crossings;
  for (int y = y0; y <= y1; ++y) {
    std::fill(RowCoverage.begin() + x0, RowCoverage.begin() + x1 + 1, 0.0f);
    for (int s = 0; s < SubRows; ++s) {
      float sy = float(y) + (float(s) + 0.5f) / float(SubRows);
      crossings.clear();
      for (const auto& contour : contours) {
        for (size_t i = 0; i < contour.size(); ++i) {
          PointF a = contour[i], b = contour[(i + 1) % contour.size()];
          if (a.Y == b.Y) continue;
          int winding = a.Y < b.Y ? 1 : -1;
          if (a.Y > b.Y) std::swap(a, b);
          if (sy < a.Y || sy >= b.Y) continue;
          crossings.push_back({a.X + (sy - a.Y) / (b.Y - a.Y) * (b.X - a.X), winding});
        }
      }
      std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.X < r.X; });
      int winding = 0;
      for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].Winding;
        if (winding == 0) continue;
        float xa = std::max(crossings[i].X, float(x0)), xb = std::min(crossings[i + 1].X, float(x1 + 1));
        for (int px = int(std::floor(xa)); px < int(std::ceil(xb)); ++px) {
          float overlap = std::min(float(px + 1), xb) - std::max(float(px), xa);
          if (overlap > 0.0f) RowCoverage[px] += overlap / float(SubRows);
        }
      }
    }
    for (int x = x0; x <= x1; ++x) {
      if (RowCoverage[x] > 0.0f) Blend(x, y, c, RowCoverage[x]);
    }
  }
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, Rgba c) {
  Polygon(EllipsePoints(cx, cy, rx, ry, false), c);
}

void Canvas::Ring(float cx, float cy, float r, float width, Rgba c) {
  Shape({EllipsePoints(cx, cy, r, r, false), EllipsePoints(cx, cy, r - width, r - width, true)}, c);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, Rgba c) {
  float dx = x1 - x0, dy = y1 - y0;
  float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0.0f) return;
  float nx = -dy / length * width * 0.5f, ny = dx / length * width * 0.5f;
  Polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c);
}

void Canvas::Glow(float cx, float cy, float r, Rgba c) {
  int x0 = std::max(int(cx - r), 0), x1 = std::min(int(cx + r) + 1, Width_ - 1);
  int y0 = std::max(int(cy - r), 0), y1 = std::min(int(cy + r) + 1, Height_ - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      float t = 1.0f - std::sqrt(dx * dx + dy * dy) / r;
      if (t > 0.0f) Blend(x, y, c, t * t);
    }
  }
}

std::vector<PointF> RegularPolygon(float cx, float cy, float r, int n, float turns) {
  std::vector<PointF> points;
  for (int i = 0; i < n; ++i) {
    float a = TwoPi * (turns + float(i) / float(n));
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return points;
}

std::vector<PointF> Star(float cx, float cy, float outer, float inner, int n, float turns) {
  std::vector<PointF> points;
  for (int i = 0; i < 2 * n; ++i) {
    float a = TwoPi * (turns + float(i) / float(2 * n));
    float r = i % 2 == 0 ? outer : inner;
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return points;
}

std::vector<PointF> Rotated(std::vector<PointF> points, float cx, float cy, float turns) {
  float c = std::cos(TwoPi * turns), s = std::sin(TwoPi * turns);
  for (PointF& p : points) {
    float dx = p.X - cx, dy = p.Y - cy;
    p = {cx + dx * c - dy * s, cy + dx * s + dy * c};
  }
  return points;
}
