// The runner's pad scripts: the keys and controller buttons held frame by frame.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The keyboard keys of the pad words, as the default button assignment has them.
namespace PadKey {
inline constexpr SDL_Scancode Up = SDL_SCANCODE_UP, Down = SDL_SCANCODE_DOWN, Left = SDL_SCANCODE_LEFT,
                              Right = SDL_SCANCODE_RIGHT, Shot = SDL_SCANCODE_Z, Bomb = SDL_SCANCODE_X,
                              Slow = SDL_SCANCODE_C, Special = SDL_SCANCODE_V, Pause = SDL_SCANCODE_B,
                              Up2 = SDL_SCANCODE_E, Down2 = SDL_SCANCODE_D, Left2 = SDL_SCANCODE_S,
                              Right2 = SDL_SCANCODE_F;
}  // namespace PadKey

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
