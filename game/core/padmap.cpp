/*
 * Advances the game's pad records each frame. The old current record is copied into the previous
 * one before the device record and the option mapping overwrite the current one.
 */
#include "game/core/padmap.h"

namespace {

void CopyDirections(PAD_STATE& to, const PAD_STATE& from) {
  to.Up = from.Up;
  to.Down = from.Down;
  to.Left = from.Left;
  to.Right = from.Right;
  to.Up2 = from.Up2;
  to.Down2 = from.Down2;
  to.Left2 = from.Left2;
  to.Right2 = from.Right2;
  to.AxisX = from.AxisX;
  to.AxisY = from.AxisY;
  to.AxisX2 = from.AxisX2;
  to.AxisY2 = from.AxisY2;
}

}  // namespace

void UpdateGamePad(PAD_STATE& pad, PAD_STATE& prevPad, const PAD_STATE& device, const CSaveData& saveData) {
  CopyDirections(prevPad, pad);
  for (int b = 0; b < NUM_GAME_BUTTONS; ++b) {
    prevPad.Button[b] = pad.Button[b];
  }
  CopyDirections(pad, device);
  for (int b = 0; b < NUM_GAME_BUTTONS; ++b) {
    const int deviceButton = saveData.GetDeviceButton(b);
    // A negative assignment leaves the game button clear.
    pad.Button[b] = deviceButton < 0 ? 0 : device.Button[deviceButton];
  }
}
