// The end of the display: when the connection to the X server or the Wayland compositor fails, the game
// ends at once, with one line on standard error that says so and status 1; a line standard error does not
// take within a second is given up. Nothing of the game's exit runs then: its handlers would wait on, or
// write to, a connection that is gone.
#pragma once

struct SDL_Window;

// Called once SDL video has started with `driver`. On X11, Xlib's handler for a failed connection, which
// would end the program through exit(), ends the game instead. A process forked from the game (SDL shows its
// message boxes from one) that loses its connection or has a request refused ends alone, with _exit:
// neither the game's exit handlers nor a word on the connection it shares with the game. On Wayland it
// readies EndIfDisplayLost; under any other driver that is a no-op.
void WatchDisplayConnection(const char* driver);
// Ends the game as above when the Wayland connection of `window` has failed. SDL reports the failure it finds
// as a quit; the graphics driver finds it silently in a present. Called after each present, on each quit, and
// before SDL pumps events, which on a failed connection would never return.
void EndIfDisplayLost(SDL_Window* window);
