// The stage select's eleven pictures. No catalogue entry names them, so they go by names of the game's own
// in the picture folder: the backdrop, the five lines, then the same five lines lit. The game loads them
// with the other pictures; a missing file leaves its slot empty.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 11> StageSelectPictureTable = {{
    "stage_select_back",
    "stage_select_line1",
    "stage_select_line2",
    "stage_select_line3",
    "stage_select_line4",
    "stage_select_line5",
    "stage_select_lit1",
    "stage_select_lit2",
    "stage_select_lit3",
    "stage_select_lit4",
    "stage_select_lit5",
}};
