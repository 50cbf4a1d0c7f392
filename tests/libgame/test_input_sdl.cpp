/*
 * Checks the SDL-backed path: ScaleJoystickAxis maps SDL's 16-bit axis range onto -1000 to 1000,
 * as the table shows case by case, and a CInput with no script installed reads nothing and leaves
 * the joystick subsystem initialised or not exactly as it found it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "libgame/input.h"

namespace {

TEST(JoystickAxis, ScalesOntoPlusMinusAThousand) {
  struct Case {
    int16_t raw;
    int scaled;
  };
  const Case cases[] = {{-32768, -1000}, {-32767, -1000}, {-16384, -500}, {-1, 0},   {0, 0},
                        {1, 0},          {6554, 200},     {16384, 500},   {32766, 1000}, {32767, 1000}};
  for (const Case& c : cases) EXPECT_EQ(ScaleJoystickAxis(c.raw), c.scaled) << c.raw;
}

TEST(SdlInput, ReadsNothingWithoutEventsAndGivesTheJoystickSubsystemBack) {
  SetInputScript(nullptr);
  const bool before = SDL_WasInit(SDL_INIT_JOYSTICK) != 0;
  {
    CInput input(nullptr);
    input.Update();
    const PAD_STATE& pad = *input.GetPad(0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(pad.Button[k], 0);
    EXPECT_EQ(pad.Up | pad.Down | pad.Left | pad.Right, 0);
    input.Release();
    input.Update();
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK) != 0, before);
}

}  // namespace
