// Words on the stand-in pictures, rendered from a TrueType font. Without the font file every character is
// drawn as a plain block of the same size, so that the layout stays visible.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/standin/canvas.h"

enum class Align { Left, Centre, Right };

struct TextStyle {
  Rgba Colour{255, 255, 255, 255};
  Rgba Outline{0, 0, 0, 0};  // drawn around the glyphs when its alpha is not 0
  float Height = 24.0f;      // line height in pixels; fitted text shrinks below it when too wide
  Align Alignment = Align::Left;
};

class TextFace {
 public:
  explicit TextFace(const std::string& fontPath);
  ~TextFace();
  TextFace(const TextFace&) = delete;
  TextFace& operator=(const TextFace&) = delete;

  bool HasFont() const { return Font != nullptr; }
  float Measure(std::string_view text, float height) const;
  // The line box of the text has its top-left corner at (x, y) and is `height` tall.
  void Draw(Canvas& canvas, float x, float y, std::string_view text, float height, Rgba colour) const;
  // Draws the text inside the rectangle, vertically centred, at the style's height or smaller when the
  // text would be wider than the rectangle.
  void DrawFitted(Canvas& canvas, RectI r, std::string_view text, const TextStyle& style) const;

 private:
  struct FontInfo;
  std::vector<unsigned char> FontData;
  std::unique_ptr<FontInfo> Font;
};
