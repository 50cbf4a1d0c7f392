// The conversations' seven pictures. No catalogue entry names them, so they go by names of the game's own
// in the picture folder, in slot order: the four text pages, the name-plate sheet, the face atlas and the
// portraits' left-face sheet. The game loads them after the catalogue; a missing file leaves its slot empty
// and every draw from it is skipped. The sizes are what the draws need:
// - a text page holds line L as the 512 x 23 strip at (512 x (L / 82), 24 x (L % 82) + 3);
// - plate n is the 256 x 24 strip at (0, 24 x n + 3), plates 0 to 13;
// - the face atlas has 128-pixel cells, 16 to a row (left faces in columns 0 to 7, right faces in 8 to 15),
//   rows 0 to 10, and the 144 x 144 frame piece at (0, 1024);
// - the left-face sheet holds cells 0 to 10 in rows of four.
#pragma once

#include <array>
#include <string_view>

struct CONVERSATION_PICTURE {
  std::string_view Name;
  int Width;
  int Height;
  // The sheet's grid; the conversation itself draws pixel rectangles.
  int Rows;
  int Columns;
};

inline constexpr int TextPageCount = 4;

inline constexpr std::array<CONVERSATION_PICTURE, 7> ConversationPictureTable = {{
    {"conversation_page0", 2048, 1970, 1, 1},
    {"conversation_page1", 2048, 1970, 1, 1},
    {"conversation_page2", 2048, 1970, 1, 1},
    {"conversation_page3", 2048, 1970, 1, 1},
    {"conversation_plates", 256, 344, 1, 1},
    {"conversation_faces", 2048, 1408, 3, 4},
    {"conversation_portrait_left", 512, 384, 3, 4},
}};
