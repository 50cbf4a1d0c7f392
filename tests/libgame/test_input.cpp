/*
 * Drives CInput through a scripted input source: SetUp installs an InputScript with
 * SetInputScript, tests fill it with held scancodes and fake controllers, call Update, and read
 * PAD_STATE records through GetPad. Pad 0 merges the keyboard with the first controller that is
 * set up; each further controller gets its own record, up to PAD_COUNT. Script flags make
 * creation, set-up, acquisition or reading fail, so tests check that each failure drops only that
 * device or that frame. TearDown installs nullptr so no script outlives its test.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "libgame/input.h"

namespace {

class InputTest : public testing::Test {
 protected:
  void SetUp() override { SetInputScript(Script); }
  void TearDown() override { SetInputScript(nullptr); }

  // emplace_back returns a reference into the vector, so a later AddController may invalidate an
  // earlier reference; tests use each one before adding more, or fetch again through
  // Script->Joysticks.
  ScriptedJoystick& AddController() { return Script->Joysticks.emplace_back(); }

  // Shared with the input layer through SetInputScript; tests change its fields between Update
  // calls.
  std::shared_ptr<InputScript> Script = std::make_shared<InputScript>();
};

// A released record has every direction flag, all 128 buttons and all four axes at zero.
void ExpectReleased(const PAD_STATE& pad) {
  EXPECT_EQ(pad.Up | pad.Down | pad.Left | pad.Right | pad.Up2 | pad.Down2 | pad.Left2 | pad.Right2, 0);
  for (int k = 0; k < 128; ++k) EXPECT_EQ(pad.Button[k], 0) << "button " << k;
  EXPECT_EQ(pad.AxisX, 0.0f);
  EXPECT_EQ(pad.AxisY, 0.0f);
  EXPECT_EQ(pad.AxisX2, 0.0f);
  EXPECT_EQ(pad.AxisY2, 0.0f);
}

TEST_F(InputTest, KeysFeedRecordZeroAndReleaseOnTheNextFrame) {
  struct Case {
    SDL_Scancode key;
    int button;
  };
  // Z, Space and Return all map to button 0; X, C, V and B to buttons 1 to 4.
  const Case cases[] = {{SDL_SCANCODE_Z, 0},     {SDL_SCANCODE_SPACE, 0}, {SDL_SCANCODE_RETURN, 0},
                        {SDL_SCANCODE_X, 1},     {SDL_SCANCODE_C, 2},     {SDL_SCANCODE_V, 3},
                        {SDL_SCANCODE_B, 4}};
  CInput input(nullptr);
  for (const Case& c : cases) {
    Script->Keys = {c.key};
    input.Update();
    EXPECT_EQ(input.GetPad(0)->Button[c.button], 1) << "scancode " << c.key;
    Script->Keys.clear();
    // Updating with no keys held shows a press lasts only for the frame it is held; nothing
    // latches.
    input.Update();
    ExpectReleased(*input.GetPad(0));
  }
  // Keypad Enter, A and N map to nothing on the pad.
  Script->Keys = {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_A, SDL_SCANCODE_N};
  input.Update();
  ExpectReleased(*input.GetPad(0));
}

TEST_F(InputTest, KeyboardDirectionsAndAxesFavourUpAndLeft) {
  CInput input(nullptr);
  Script->Keys = {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_E, SDL_SCANCODE_D,
                  SDL_SCANCODE_F};
  // Opposite keys held together both set their flags, but the axis takes one side: Left with Right
  // gives AxisX -1. E and D give Up2 and Down2 with AxisY2 -1; F alone gives Right2 and AxisX2 +1.
  input.Update();
  const PAD_STATE& pad = *input.GetPad(0);
  EXPECT_EQ(pad.Left, 1);
  EXPECT_EQ(pad.Right, 1);
  EXPECT_EQ(pad.AxisX, -1.0f);
  EXPECT_EQ(pad.Down, 1);
  EXPECT_EQ(pad.Up, 0);
  EXPECT_EQ(pad.AxisY, 1.0f);
  EXPECT_EQ(pad.Up2, 1);
  EXPECT_EQ(pad.Down2, 1);
  EXPECT_EQ(pad.AxisY2, -1.0f);
  EXPECT_EQ(pad.Right2, 1);
  EXPECT_EQ(pad.Left2, 0);
  EXPECT_EQ(pad.AxisX2, 1.0f);
  for (int i = 1; i < PAD_COUNT; ++i) ExpectReleased(*input.GetPad(i));
}

TEST_F(InputTest, StickCurveHasADeadZoneAndSaturatesAtEightHundred) {
  struct Case {
    int v;
    float axis;
    bool positive, negative;
  };
  // Up to 200 either way is the dead zone; past it the axis is (|v| - 200) / 600 capped at 1: 201
  // gives 1/600, 500 gives 0.5, 800 and 1000 give 1, -799 gives -599/600.
  const Case cases[] = {
      {0, 0.0f, false, false},      {150, 0.0f, false, false},   {200, 0.0f, false, false},
      {-200, 0.0f, false, false},   {201, 1.0f / 600, true, false}, {500, 0.5f, true, false},
      {800, 1.0f, true, false},     {1000, 1.0f, true, false},   {-500, -0.5f, false, true},
      {-799, -599.0f / 600, false, true}, {-800, -1.0f, false, true}, {-1000, -1.0f, false, true},
  };
  ScriptedJoystick& stick = AddController();
  CInput input(nullptr);
  for (const Case& c : cases) {
    stick.X = c.v;
    // X and Y get the same value, so both axes follow the same curve: positive sets Right and
    // Down, negative Left and Up.
    stick.Y = c.v;
    input.Update();
    const PAD_STATE& pad = *input.GetPad(0);
    EXPECT_FLOAT_EQ(pad.AxisX, c.axis) << c.v;
    EXPECT_FLOAT_EQ(pad.AxisY, c.axis) << c.v;
    EXPECT_EQ(pad.Right, c.positive) << c.v;
    EXPECT_EQ(pad.Down, c.positive) << c.v;
    EXPECT_EQ(pad.Left, c.negative) << c.v;
    EXPECT_EQ(pad.Up, c.negative) << c.v;
  }
}

TEST_F(InputTest, KeyboardAndFirstControllerAddWithoutClamping) {
  ScriptedJoystick& stick = AddController();
  stick.X = 1000;
  stick.Y = -1000;
  Script->Keys = {SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP};
  CInput input(nullptr);
  input.Update();
  // Keyboard Right gives +1 and the stick at 1000 another +1; the sum 2 is not clamped, and Up
  // with Y at -1000 gives -2.
  EXPECT_EQ(input.GetPad(0)->AxisX, 2.0f);
  EXPECT_EQ(input.GetPad(0)->AxisY, -2.0f);
  EXPECT_EQ(input.GetPad(0)->Right, 1);
  EXPECT_EQ(input.GetPad(0)->Up, 1);
}

TEST_F(InputTest, EachControllerFillsItsOwnRecordWithButtonsZeroToNine) {
  AddController().Buttons[3] = 1;
  ScriptedJoystick& second = AddController();
  second.Buttons[7] = 1;
  second.Buttons[9] = 1;
  // Buttons 10 and 127 lie past the ten that are read, so they stay 0 in the record.
  second.Buttons[10] = 1;
  second.Buttons[127] = 1;
  second.X = -1000;
  Script->Keys = {SDL_SCANCODE_X};
  CInput input(nullptr);
  input.Update();

  const PAD_STATE& first = *input.GetPad(0);
  EXPECT_EQ(first.Button[3], 1);
  // Key X sets button 1 on pad 0 alongside the first controller's button 3.
  EXPECT_EQ(first.Button[1], 1);
  EXPECT_EQ(first.Button[7], 0);
  EXPECT_EQ(first.Left, 0);

  // A fresh PAD_STATE is released, so only the fields set here differ.
  PAD_STATE expected;
  expected.Button[7] = 1;
  expected.Button[9] = 1;
  expected.Left = 1;
  expected.AxisX = -1.0f;
  const PAD_STATE& record = *input.GetPad(1);
  for (int k = 0; k < 128; ++k) EXPECT_EQ(record.Button[k], expected.Button[k]) << "button " << k;
  EXPECT_EQ(record.Left, 1);
  EXPECT_EQ(record.AxisX, -1.0f);
  EXPECT_EQ(record.Right | record.Up | record.Down, 0);
  for (int i = 2; i < PAD_COUNT; ++i) ExpectReleased(*input.GetPad(i));
}

TEST_F(InputTest, ControllersBeyondTheSixteenthAreIgnored) {
  // A seventeenth record would lie past the array; the sanitizer build traps such a write.
  for (int i = 0; i < 20; ++i) AddController().Buttons[0] = 1;
  CInput input(nullptr);
  // Three more AddJoystick calls come on top of twenty scripted controllers; all PAD_COUNT records
  // are still filled.
  for (int i = 0; i < 3; ++i) input.AddJoystick(i);
  input.Update();
  for (int i = 0; i < PAD_COUNT; ++i) EXPECT_EQ(input.GetPad(i)->Button[0], 1) << i;
}

TEST_F(InputTest, ControllerThatCannotBeCreatedIsLeftOutAlone) {
  // A controller that cannot be created takes no record: the next controller's button 5 lands in
  // pad 0 with key Z, and pad 1 stays released.
  AddController().Created = false;
  AddController().Buttons[5] = 1;
  Script->Keys = {SDL_SCANCODE_Z};
  CInput input(nullptr);
  input.Update();
  EXPECT_EQ(input.GetPad(0)->Button[0], 1);
  EXPECT_EQ(input.GetPad(0)->Button[5], 1);
  ExpectReleased(*input.GetPad(1));
}

TEST_F(InputTest, ControllerFailingSetUpIsDroppedAlone) {
  // Likewise for a controller whose set-up fails: its successor moves up to pad 0.
  AddController().SetUpOk = false;
  AddController().Buttons[1] = 1;
  Script->Keys = {SDL_SCANCODE_Z};
  CInput input(nullptr);
  input.Update();
  EXPECT_EQ(input.GetPad(0)->Button[0], 1);
  EXPECT_EQ(input.GetPad(0)->Button[1], 1);
  ExpectReleased(*input.GetPad(1));
}

TEST_F(InputTest, WithoutKeyboardThereIsNoDeviceAtAll) {
  // Without a keyboard no device is set up, so even the controller's button is never read.
  Script->HasKeyboard = false;
  AddController().Buttons[1] = 1;
  CInput input(nullptr);
  input.Update();
  for (int i = 0; i < PAD_COUNT; ++i) ExpectReleased(*input.GetPad(i));
}

TEST_F(InputTest, DeviceThatCannotBeAcquiredOrReadGivesNothingThatFrame) {
  AddController();
  AddController().Buttons[2] = 1;
  ScriptedJoystick& first = Script->Joysticks[0];
  first.X = 1000;
  Script->Keys = {SDL_SCANCODE_LEFT};
  CInput input(nullptr);

  // The unacquired first controller adds nothing this frame, leaving keyboard Left's -1 alone,
  // while the second still reads.
  first.Acquired = false;
  input.Update();
  EXPECT_EQ(input.GetPad(0)->AxisX, -1.0f);
  EXPECT_EQ(input.GetPad(0)->Right, 0);
  EXPECT_EQ(input.GetPad(1)->Button[2], 1);

  first.Acquired = true;
  first.Readable = false;
  // With the first controller unreadable and the keyboard unacquired, pad 0 is fully released.
  Script->KeyboardAcquired = false;
  input.Update();
  ExpectReleased(*input.GetPad(0));
  EXPECT_EQ(input.GetPad(1)->Button[2], 1);

  first.Readable = true;
  Script->KeyboardAcquired = true;
  // Both sources back: stick +1 and keyboard -1 cancel in AxisX, yet Left and Right are both set.
  input.Update();
  EXPECT_EQ(input.GetPad(0)->AxisX, 0.0f);
  EXPECT_EQ(input.GetPad(0)->Left, 1);
  EXPECT_EQ(input.GetPad(0)->Right, 1);

  // Unplugged: the entry is gone.
  Script->Joysticks.pop_back();
  input.Update();
  ExpectReleased(*input.GetPad(1));
}

TEST_F(InputTest, ReleaseAndMissingSystemLeaveEveryRecordReleased) {
  Script->Keys = {SDL_SCANCODE_Z, SDL_SCANCODE_UP};
  AddController().Buttons[0] = 1;
  CInput input(nullptr);
  input.Update();
  EXPECT_EQ(input.GetPad(0)->Button[0], 1);
  // Clear releases the records at once, without another Update.
  input.Clear();
  ExpectReleased(*input.GetPad(0));

  // Release may be called twice; afterwards AddJoystick and Update leave pad 0 released though key
  // and button are still held.
  input.Release();
  input.Release();
  input.AddJoystick(0);
  input.Update();
  ExpectReleased(*input.GetPad(0));

  // A CInput made while the scripted input system fails gives released records from Update.
  Script->SystemOk = false;
  CInput none(nullptr);
  none.Update();
  ExpectReleased(*none.GetPad(0));
}

TEST(PadState, LayoutAndClear) {
  // 152 bytes: four direction bytes, 128 buttons at 4 to 131, four second-direction bytes at 132
  // to 135, then four floats at 136 to 148 with no padding.
  EXPECT_EQ(sizeof(PAD_STATE), 152u);
  EXPECT_EQ(offsetof(PAD_STATE, Up), 0u);
  EXPECT_EQ(offsetof(PAD_STATE, Down), 1u);
  EXPECT_EQ(offsetof(PAD_STATE, Left), 2u);
  EXPECT_EQ(offsetof(PAD_STATE, Right), 3u);
  EXPECT_EQ(offsetof(PAD_STATE, Button), 4u);
  EXPECT_EQ(offsetof(PAD_STATE, Up2), 132u);
  EXPECT_EQ(offsetof(PAD_STATE, Down2), 133u);
  EXPECT_EQ(offsetof(PAD_STATE, Left2), 134u);
  EXPECT_EQ(offsetof(PAD_STATE, Right2), 135u);
  EXPECT_EQ(offsetof(PAD_STATE, AxisX), 136u);
  EXPECT_EQ(offsetof(PAD_STATE, AxisY), 140u);
  EXPECT_EQ(offsetof(PAD_STATE, AxisX2), 144u);
  EXPECT_EQ(offsetof(PAD_STATE, AxisY2), 148u);

  PAD_STATE pad;
  ExpectReleased(pad);
  pad.Right2 = 1;
  pad.Button[127] = 1;
  pad.AxisY2 = 2.0f;
  // Clear resets every field, including the last button and the last axis.
  pad.Clear();
  ExpectReleased(pad);
}

}  // namespace
