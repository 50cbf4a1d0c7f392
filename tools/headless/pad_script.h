// The runner's pad scripts: the keys and controller buttons held frame by frame.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// From frame Frame on, exactly these keys and device buttons are held; the taps only in frame Frame.
struct PAD_SCRIPT_LINE {
  int32_t Frame;
  std::set<SDL_Scancode> Keys;
  std::set<SDL_Scancode> TapKeys;
  std::set<int> Buttons;  // buttons of the first controller, 0 to 127
  std::set<int> TapButtons;
};

// One line per change: a frame number and the pad words held from that frame on ("120 shot right"); a
// frame alone releases everything. Words: up, down, left, right, shot, bomb, slow, special, pause, up2,
// down2, left2, right2 (keyboard keys of the default assignment), and button0 to button127 (buttons of
// the first controller, which the script then plugs in). A word ending in '!' is a tap: held in that
// frame only ("300 shot!"). '#' starts a comment. Frames must not go back. False with a message naming
// the line when a line is not understood.
bool ParsePadScript(std::string_view text, std::vector<PAD_SCRIPT_LINE>* lines, std::string* error);
