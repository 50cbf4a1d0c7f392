// SDL's video subsystem, started once for the window and the graphics device.
#pragma once

// Starts SDL video on first use with the GL attributes every window is made for; false when it cannot.
bool InitSdlVideo();
