// The conversations' stand-in pictures: their sizes, the text pages' lines and legends read from the same
// rows the conversations are made of, a used line's strip painted and an unused one empty, the legends
// outside every drawn strip and face, the frame piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/conversation_pictures.h"
#include "game/story/conversation_rows.h"
#include "tools/standin/generator.h"
#include "tools/standin/pictures.h"

namespace {

// Pixels of the rectangle with some alpha.
int Painted(const Canvas& c, RectI r) {
  int n = 0;
  for (int y = r.Y; y < r.Y + r.H; ++y) {
    for (int x = r.X; x < r.X + r.W; ++x) n += c.At(x, y).A != 0;
  }
  return n;
}

// Pixels of the rectangle in the legend colour.
int LegendPixels(const Canvas& c, RectI r) {
  int n = 0;
  for (int y = r.Y; y < r.Y + r.H; ++y) {
    for (int x = r.X; x < r.X + r.W; ++x) {
      const Rgba p = c.At(x, y);
      n += p.A != 0 && p.R == LegendColour.R && p.G == LegendColour.G && p.B == LegendColour.B;
    }
  }
  return n;
}

RectI LineStrip(int line) { return {512 * (line / 82), 24 * (line % 82) + 3, 512, 23}; }

}  // namespace

// Every line a message uses reads as talk, the lines of one message differ, the lines between stay empty;
// the legend names each conversation with its first and last line, line 193 of page 2 under both of its
// conversations.
TEST(StandinConversations, UsedLinesTalkAndTheLegendNamesTheirConversations) {
  int lines = 0;
  for (const CONVERSATION_ROW& r : ConversationRows) {
    for (int line = r.FirstLine; line < r.FirstLine + r.LineNum; ++line) {
      const std::string text = ConversationLineText(r.Page, line);
      EXPECT_GT(text.size(), 10u) << r.Page << " " << line;
      if (line > r.FirstLine) {
        EXPECT_NE(text, ConversationLineText(r.Page, line - 1)) << r.Page << " " << line;
      }
      ++lines;
    }
  }
  EXPECT_EQ(lines, 398 + 2 * 79 + 3 * 5);
  EXPECT_EQ(ConversationLineText(2, 45), "");
  EXPECT_EQ(ConversationLineText(0, 0), "");
  EXPECT_EQ(ConversationLineText(3, 325), "");

  const std::vector<std::string> legend = ConversationLegend(2);
  auto has = [&](const std::string& entry) { return std::find(legend.begin(), legend.end(), entry) != legend.end(); };
  EXPECT_TRUE(has("1121: 41-46")) << legend.front();
  int both = 0;
  for (const std::string& entry : legend) both += entry.starts_with("1156: ") || entry.starts_with("1157: ");
  EXPECT_EQ(both, 2);
}

// Sizes as the game's draws need them; a used line's strip painted within itself, an unused one empty; the
// frame piece a border around a clear middle; every plate a message shows painted, the others empty.
TEST(StandinConversations, PicturesHaveTheirGeometry) {
  TextFace text(DefaultFontPath);
  for (size_t slot = 0; slot < ConversationPictureTable.size(); ++slot) {
    const PictureSize size = ConversationPictureSize(int(slot));
    EXPECT_EQ(size.Width, ConversationPictureTable[slot].Width);
    EXPECT_EQ(size.Height, ConversationPictureTable[slot].Height);
  }
  EXPECT_GE(ConversationPictureSize(0).Height, 1970);
  EXPECT_GE(ConversationPictureSize(TextPageCount + 1).Height, 1408);

  for (int p = 0; p < TextPageCount; ++p) {
    const Canvas page = PaintConversationPicture(p, text);
    ASSERT_EQ(page.Width(), 2048);
    // The legend lies in strips no message shows, every entry of it.
    std::vector<bool> used(4 * 82);
    for (const CONVERSATION_ROW& r : ConversationRows) {
      for (int line = r.FirstLine; r.Page == p && line < r.FirstLine + r.LineNum; ++line) used[size_t(line)] = true;
    }
    int legend = 0;
    for (int line = 0; line < 4 * 82; ++line) {
      const int n = LegendPixels(page, LineStrip(line));
      EXPECT_TRUE(!used[size_t(line)] || n == 0) << p << " " << line;
      legend += n;
    }
    EXPECT_GT(legend, 40 * int(ConversationLegend(p).size())) << p;
    // Nothing between the strips: the rows 0 to 2 above line 0 and the pixel row between two strips.
    EXPECT_EQ(Painted(page, {0, 0, 2048, 3}), 0);
    for (int line = 0; line < 81; ++line) EXPECT_EQ(Painted(page, {0, 24 * line + 26, 2048, 1}), 0) << line;
  }
  const Canvas page = PaintConversationPicture(2, text);
  EXPECT_GT(Painted(page, LineStrip(193)), 100);
  EXPECT_GT(Painted(page, LineStrip(100)), 0);  // the second column
  EXPECT_EQ(Painted(page, LineStrip(45)), 0);

  const Canvas plates = PaintConversationPicture(TextPageCount, text);
  for (int plate = 0; plate < 14; ++plate) {
    const bool shown = plate <= 6 || plate == 9 || plate >= 11;
    EXPECT_EQ(Painted(plates, {0, 24 * plate + 3, 256, 24}) > 0, shown) << plate;
  }

  const Canvas faces = PaintConversationPicture(TextPageCount + 1, text);
  EXPECT_GT(faces.At(4, 1024 + 72).A, 200);           // the frame's left edge
  EXPECT_GT(faces.At(72, 1024 + 140).A, 200);         // its bottom edge
  EXPECT_EQ(faces.At(72, 1024 + 72).A, 0);            // its clear middle
  EXPECT_GT(Painted(faces, {128 * 8, 128 * 10, 128, 128}), 1000);  // Arc's third copy, right-hand
  EXPECT_GT(Painted(faces, {128 * 2, 128 * 7, 128, 128}), 1000);   // Fel, left-hand
  // Who is who in the legend, beside the frame piece; none of it on a face or on the frame.
  for (int row = 0; row < 11; ++row) {
    for (int column = row < 8 ? 0 : 8; column < 16; ++column) {
      EXPECT_EQ(LegendPixels(faces, {128 * column, 128 * row, 128, 128}), 0) << row << " " << column;
    }
  }
  EXPECT_EQ(LegendPixels(faces, {0, 1024, 144, 144}), 0);
  EXPECT_GT(LegendPixels(faces, {0, 1024, 1024, 384}), 11 * 40);

  const Canvas left = PaintConversationPicture(TextPageCount + 2, text);
  for (int cell = 0; cell <= 10; ++cell) {
    EXPECT_GT(Painted(left, {128 * (cell % 4), 128 * (cell / 4), 128, 128}), 1000) << cell;
  }
}
