// The conversations' stand-in pictures: their sizes, the labels of the text pages read from the same rows
// the conversations are made of, a used line's strip painted and an unused one empty, the frame piece.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

RectI LineStrip(int line) { return {512 * (line / 82), 24 * (line % 82) + 3, 512, 23}; }

}  // namespace

// Every line a message uses names its speaker, its conversation and itself; line 193 of page 2 names both
// conversations; the lines between stay empty.
TEST(StandinConversations, EveryUsedLineCarriesItsLabel) {
  int labelled = 0;
  for (const CONVERSATION_ROW& r : ConversationRows) {
    char id[8];
    std::snprintf(id, sizeof id, "%04d", int(r.Id));
    for (int line = r.FirstLine; line < r.FirstLine + r.LineNum; ++line) {
      const std::string label = ConversationLineLabel(r.Page, line);
      EXPECT_EQ(label.rfind(std::string(ConversationPlateName(r.NamePlate)), 0), 0u) << label;
      EXPECT_NE(label.find(id), std::string::npos) << label;
      EXPECT_TRUE(label.ends_with(" - line " + std::to_string(line))) << label;
      ++labelled;
    }
  }
  EXPECT_EQ(labelled, 398 + 2 * 79 + 3 * 5);
  EXPECT_EQ(ConversationLineLabel(2, 193), "Kay - 1156 and 1157 - line 193");
  EXPECT_EQ(ConversationLineLabel(2, 42), "Char - 1121 - line 42");
  EXPECT_EQ(ConversationLineLabel(2, 46), "unseen speaker - 1121 - line 46");
  EXPECT_EQ(ConversationLineLabel(2, 45), "");
  EXPECT_EQ(ConversationLineLabel(0, 0), "");
  EXPECT_EQ(ConversationLineLabel(3, 325), "");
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

  const Canvas page = PaintConversationPicture(2, text);
  ASSERT_EQ(page.Width(), 2048);
  EXPECT_GT(Painted(page, LineStrip(193)), 100);
  EXPECT_GT(Painted(page, LineStrip(100)), 0);  // the second column
  EXPECT_EQ(Painted(page, LineStrip(45)), 0);
  EXPECT_EQ(Painted(page, LineStrip(4)), 0);
  // Nothing between the strips: the rows 0 to 2 above line 0 and the pixel row between two strips.
  EXPECT_EQ(Painted(page, {0, 0, 2048, 3}), 0);
  for (int line = 0; line < 81; ++line) EXPECT_EQ(Painted(page, {0, 24 * line + 26, 2048, 1}), 0) << line;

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

  const Canvas left = PaintConversationPicture(TextPageCount + 2, text);
  for (int cell = 0; cell <= 10; ++cell) {
    EXPECT_GT(Painted(left, {128 * (cell % 4), 128 * (cell / 4), 128, 128}), 1000) << cell;
  }
}
