// The four epilogue sheets. No catalogue entry names them, so they go by names of the game's own in the
// picture folder. Sheet 0 serves Kay's routes 0 and 1, sheet 1 Char's routes 2 and 3, sheets 2 and 3 Arc's
// routes 4 and 5. Each holds pictures above the text band and the text columns in it; a missing file leaves
// its slot empty and the rows on it undrawn.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 4> EpiloguePictureTable = {{
    "epilogue_sheet0",
    "epilogue_sheet1",
    "epilogue_sheet2",
    "epilogue_sheet3",
}};
