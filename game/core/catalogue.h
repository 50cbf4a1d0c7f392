// The resource catalogue: every picture, bitmap data map, number font, sound effect and music track that
// the game object loads, in load order, with the folders, names and grids its loaders use. The stand-in
// generator reads the same tables, so that the files it writes are the files the loaders look for.
#pragma once

#include <array>
#include <string_view>

// Folders below the program folder, as the loaders build the paths.
inline constexpr std::string_view PictureFolder = "files\\DAT\\";
inline constexpr std::string_view FontFolder = "files\\FONT\\";
inline constexpr std::string_view SoundFolder = "files\\SE\\";
inline constexpr std::string_view MusicFolder = "files\\BGM\\";
inline constexpr std::string_view MeshFolder = "model\\";

enum class PICTURE_KIND { Sheet, Texture };

struct PICTURE_ENTRY {
  std::string_view Name;  // file in PictureFolder, no extension
  PICTURE_KIND Kind;
  int Rows;     // cell rows of a sheet; 0 for a texture
  int Columns;  // cell columns of a sheet; 0 for a texture
  int Group;    // after the last picture of a group the loading picture is redrawn with Group marks
};

inline constexpr int LoadingGroupCount = 7;

inline constexpr std::array<PICTURE_ENTRY, 91> PictureTable = {{
    {"TX_9107", PICTURE_KIND::Sheet, 8, 8, 0},
    {"TX_0000", PICTURE_KIND::Sheet, 8, 8, 0},
    {"TX_0001", PICTURE_KIND::Sheet, 4, 4, 0},
    {"TX_0100", PICTURE_KIND::Sheet, 4, 4, 1},
    {"TX_0101", PICTURE_KIND::Sheet, 8, 4, 1},
    {"TX_0102", PICTURE_KIND::Sheet, 8, 8, 1},
    {"TX_0103", PICTURE_KIND::Sheet, 8, 8, 1},
    {"TX_0110", PICTURE_KIND::Sheet, 4, 4, 1},
    {"TX_0111", PICTURE_KIND::Sheet, 8, 4, 1},
    {"TX_0112", PICTURE_KIND::Sheet, 8, 8, 1},
    {"TX_0113", PICTURE_KIND::Sheet, 8, 8, 1},
    {"TX_0120", PICTURE_KIND::Sheet, 4, 4, 1},
    {"TX_0121", PICTURE_KIND::Sheet, 8, 4, 1},
    {"TX_0122", PICTURE_KIND::Sheet, 8, 8, 1},
    {"TX_0123", PICTURE_KIND::Sheet, 8, 8, 1},
    {"TX_0130", PICTURE_KIND::Sheet, 4, 4, 2},
    {"TX_0131", PICTURE_KIND::Sheet, 8, 4, 2},
    {"TX_0132", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_0133", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_0140", PICTURE_KIND::Sheet, 4, 4, 2},
    {"TX_0141", PICTURE_KIND::Sheet, 8, 4, 2},
    {"TX_0142", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_0143", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_3002", PICTURE_KIND::Sheet, 8, 2, 2},
    {"TX_3003", PICTURE_KIND::Sheet, 8, 2, 2},
    {"TX_0200", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_0201", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_0202", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_0300", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_0301", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_0302", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_0400", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_0401", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_0500", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_0600", PICTURE_KIND::Sheet, 8, 8, 2},
    {"TX_1000", PICTURE_KIND::Sheet, 8, 8, 3},
    {"TX_1002", PICTURE_KIND::Sheet, 8, 8, 3},
    {"TX_1001", PICTURE_KIND::Sheet, 8, 8, 3},
    {"TX_2000", PICTURE_KIND::Sheet, 4, 4, 3},
    {"TX_2001", PICTURE_KIND::Sheet, 4, 4, 3},
    {"TX_2003", PICTURE_KIND::Sheet, 8, 8, 3},
    {"TX_2004", PICTURE_KIND::Sheet, 1, 1, 3},
    {"TX_2100", PICTURE_KIND::Sheet, 8, 8, 3},
    {"TX_2102", PICTURE_KIND::Sheet, 4, 4, 3},
    {"TX_2103", PICTURE_KIND::Sheet, 4, 4, 3},
    {"TX_2104", PICTURE_KIND::Sheet, 4, 4, 3},
    {"TX_2105", PICTURE_KIND::Sheet, 4, 4, 3},
    {"TX_2106", PICTURE_KIND::Sheet, 4, 4, 3},
    {"TX_2107", PICTURE_KIND::Sheet, 4, 4, 3},
    {"TX_2108", PICTURE_KIND::Sheet, 8, 8, 3},
    {"TX_2109", PICTURE_KIND::Sheet, 8, 8, 3},
    {"TX_2110", PICTURE_KIND::Sheet, 8, 8, 3},
    {"TX_3000", PICTURE_KIND::Sheet, 8, 8, 4},
    {"TX_3001", PICTURE_KIND::Sheet, 4, 4, 4},
    {"TX_3004", PICTURE_KIND::Sheet, 8, 8, 4},
    {"TX_4000", PICTURE_KIND::Sheet, 2, 2, 4},
    {"TX_5101", PICTURE_KIND::Sheet, 4, 2, 4},
    {"TX_5201", PICTURE_KIND::Sheet, 1, 1, 4},
    {"TX_5301", PICTURE_KIND::Sheet, 1, 1, 4},
    {"TX_5401", PICTURE_KIND::Sheet, 1, 1, 4},
    {"TX_5202", PICTURE_KIND::Sheet, 1, 1, 4},
    {"TX_5302", PICTURE_KIND::Sheet, 1, 1, 4},
    {"TX_5402", PICTURE_KIND::Sheet, 1, 1, 4},
    {"TX_6001", PICTURE_KIND::Texture, 0, 0, 4},
    {"TX_6101", PICTURE_KIND::Texture, 0, 0, 4},
    {"TX_8000", PICTURE_KIND::Sheet, 1, 1, 5},
    {"TX_8001", PICTURE_KIND::Sheet, 1, 1, 5},
    {"TX_8002", PICTURE_KIND::Sheet, 1, 1, 5},
    {"TX_8003", PICTURE_KIND::Sheet, 1, 1, 5},
    {"TX_8004", PICTURE_KIND::Sheet, 1, 1, 5},
    {"TX_8005", PICTURE_KIND::Sheet, 1, 1, 5},
    {"TX_8006", PICTURE_KIND::Sheet, 1, 1, 5},
    {"TX_9000", PICTURE_KIND::Sheet, 16, 1, 6},
    {"TX_9106", PICTURE_KIND::Sheet, 4, 1, 6},
    {"TX_9002", PICTURE_KIND::Sheet, 8, 2, 6},
    {"TX_9003", PICTURE_KIND::Sheet, 8, 4, 6},
    {"TX_9004", PICTURE_KIND::Sheet, 4, 2, 6},
    {"TX_9105", PICTURE_KIND::Sheet, 2, 1, 6},
    {"TX_9006", PICTURE_KIND::Sheet, 4, 2, 6},
    {"TX_9007", PICTURE_KIND::Sheet, 1, 1, 6},
    {"TX_9100", PICTURE_KIND::Sheet, 8, 2, 6},
    {"TX_9101", PICTURE_KIND::Sheet, 4, 2, 6},
    {"TX_9102", PICTURE_KIND::Sheet, 64, 8, 6},
    {"TX_9008", PICTURE_KIND::Sheet, 1, 1, 6},
    {"TX_9104", PICTURE_KIND::Sheet, 4, 1, 6},
    {"TX_9009", PICTURE_KIND::Sheet, 8, 4, 6},
    {"TX_9010", PICTURE_KIND::Sheet, 4, 4, 6},
    {"TX_9103", PICTURE_KIND::Sheet, 8, 2, 6},
    {"TX_9108", PICTURE_KIND::Sheet, 16, 2, 6},
    {"TX_9109", PICTURE_KIND::Sheet, 16, 2, 6},
    {"Rect", PICTURE_KIND::Texture, 0, 0, 6},
}};

// Bitmap data maps, by their slot in the game object's numbered table, in load order.
struct DATA_MAP_ENTRY {
  int Slot;
  std::string_view Name;  // file in PictureFolder, no extension
};

inline constexpr std::array<DATA_MAP_ENTRY, 4> DataMapTable = {{
    {0, "Bm_0001"},
    {1, "Bm_0005"},
    {6, "Bm_0007"},
    {7, "Bm_0008"},
}};

// Number fonts, in load order: glyph i lies in cell i of a grid of CellWidth x CellHeight cells.
struct FONT_ENTRY {
  std::string_view File;  // in FontFolder, with its extension
  std::string_view Glyphs;
  int TextureWidth;
  int TextureHeight;
  int CellWidth;
  int CellHeight;
  int Spacing;
};

inline constexpr int FontShadowOffset = 2;

inline constexpr std::array<FONT_ENTRY, 5> FontTable = {{
    {"fontnumber.png", "1234567890+-%", 256, 256, 32, 32, -17},
    {"fontnumber16c.png", "1234567890+-%", 256, 256, 32, 32, -17},
    {"fontnumber24.png", "1234567890x%", 256, 256, 64, 64, -40},
    {"fontnumber16m.png", "1234567890x-%/", 256, 256, 32, 32, -20},
    {"fontnumber24m.png", "1234567890x%", 256, 256, 64, 64, -40},
}};

// Sound effects, in load order; Slot is the sound number every call to play a sound uses.
struct SOUND_ENTRY {
  int Slot;
  std::string_view File;  // in SoundFolder
};

inline constexpr int SoundSlotCount = 57;

inline constexpr std::array<SOUND_ENTRY, 46> SoundTable = {{
    {56, "001.wav"}, {14, "002.wav"}, {21, "004.wav"}, {22, "005.wav"}, {23, "006.wav"}, {24, "007.wav"},
    {26, "008.wav"}, {25, "010.wav"}, {27, "011.wav"}, {19, "012.wav"}, {28, "014.wav"}, {29, "015.wav"},
    {10, "016.wav"}, {11, "017.wav"}, {16, "018.wav"}, {17, "019.wav"}, {18, "020.wav"}, {30, "021.wav"},
    {31, "022.wav"}, {32, "901.wav"}, {33, "101.wav"}, {34, "109.wav"}, {12, "113.wav"}, {35, "116.wav"},
    {36, "119.wav"}, {37, "120.wav"}, {38, "124.wav"}, {15, "125.wav"}, {39, "126.wav"}, {40, "128.wav"},
    {41, "129.wav"}, {42, "130.wav"}, {43, "132.wav"}, {44, "133.wav"}, {45, "134.wav"}, {46, "135.wav"},
    {47, "136.wav"}, {48, "140.wav"}, {49, "141.wav"}, {50, "142.wav"}, {51, "143.wav"}, {53, "144.wav"},
    {54, "145.wav"}, {55, "146.wav"}, {20, "147.wav"}, {52, "148.wav"},
}};

// Music tracks, indexed by track number.
inline constexpr std::array<std::string_view, 17> MusicTable = {{
    "00_bgm.mp3", "01_bgm.mp3", "02_bgm.mp3", "03_bgm.mp3", "04_bgm.mp3", "05_bgm.mp3",
    "06_bgm.mp3", "07_bgm.mp3", "08_bgm.mp3", "09_bgm.mp3", "10_bgm.mp3", "11_bgm.mp3",
    "12_bgm.mp3", "13_bgm.mp3", "14_bgm.mp3", "15_bgm.mp3", "16_bgm.mp3",
}};
