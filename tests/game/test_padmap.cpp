/*
 * Tests how a device's pad record becomes the game's record. UpdateGamePad first copies the
 * current game record into the previous one, then fills the current one from the device. Game
 * buttons are filled through the save data's ButtonMap, while directions and axes are copied as
 * they are. Presses are read by comparing the two records, so a press lasts one frame while a hold
 * stays held. The save data is made fresh in a temporary folder, so every test starts from its
 * default options.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/core/padmap.h"
#include "tests/libgame/test_sound_files.h"

namespace {

// The game's two records fed from a scripted device record, with the options of a fresh save data.
class PadMapTest : public testing::Test {
 protected:
  // Save is built from Dir's path, which works because Dir is declared, and so constructed, before
  // Save.
  PadMapTest() : Save(Dir.Get() + "/") {}

  void Frame(const std::vector<int>& deviceButtons) {
    PAD_STATE device;
    for (int b : deviceButtons) device.Button[b] = 1;
    UpdateGamePad(Pad, PrevPad, device, Save);
  }
  void SetMap(uint8_t shot, uint8_t bomb, uint8_t slow, uint8_t special, uint8_t pause) {
    // The array follows the game-button order: shot, bomb, slow, special, pause.
    const uint8_t map[NUM_GAME_BUTTONS] = {shot, bomb, slow, special, pause};
    for (int b = 0; b < NUM_GAME_BUTTONS; ++b) Save.Header.ButtonMap[b] = map[b];
  }
  std::vector<int> Held() const {
    std::vector<int> held;
    for (int b = 0; b < NUM_GAME_BUTTONS; ++b) {
      if (Pad.Button[b]) held.push_back(b);
    }
    return held;
  }

  soundtest::TempDir Dir;
  CSaveData Save;
  PAD_STATE Pad;
  PAD_STATE PrevPad;
};

TEST_F(PadMapTest, AFreshPressLastsOneFrameAndAHoldStays) {
  Frame({0});
  EXPECT_TRUE(IsPadHeld(Pad, PAD_SHOT));
  // Held now and clear in the previous record, so it counts as a press.
  EXPECT_TRUE(IsPadPressed(Pad, PrevPad, PAD_SHOT));
  Frame({0});
  EXPECT_TRUE(IsPadHeld(Pad, PAD_SHOT));
  EXPECT_FALSE(IsPadPressed(Pad, PrevPad, PAD_SHOT));
  Frame({});
  EXPECT_FALSE(IsPadHeld(Pad, PAD_SHOT));
  // PrevPad still holds what was down the frame before.
  EXPECT_TRUE(IsPadHeld(PrevPad, PAD_SHOT));
  Frame({0});
  EXPECT_TRUE(IsPadPressed(Pad, PrevPad, PAD_SHOT));
}

TEST_F(PadMapTest, TheOptionsAssignDeviceButtonsToGameButtons) {
  struct Case {
    uint8_t Map[NUM_GAME_BUTTONS];
    std::vector<int> Device;
    std::vector<int> Game;
  };
  // Each map entry names the device button that drives that game button. So {4, 1, 2, 3, 0} swaps
  // shot and pause, and device button 3 drives nothing once special is mapped to 7.
  const Case cases[] = {
      {{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
      {{4, 1, 2, 3, 0}, {4}, {GAME_SHOT}},   // B fires
      {{4, 1, 2, 3, 0}, {0}, {GAME_PAUSE}},  // Z pauses
      {{0, 1, 2, 7, 4}, {7}, {GAME_SPECIAL}},
      {{0, 1, 2, 7, 4}, {3}, {}},
      {{5, 5, 2, 3, 4}, {5}, {GAME_SHOT, GAME_BOMB}},  // both follow the one device button
      {{127, 1, 2, 3, 4}, {127}, {GAME_SHOT}},
      // A number past the device's buttons triggers nothing, whatever is held.
      {{128, 1, 255, 3, 4}, {0, 2, 127}, {}},
  };
  for (const Case& c : cases) {
    SetMap(c.Map[0], c.Map[1], c.Map[2], c.Map[3], c.Map[4]);
    Frame(c.Device);
    EXPECT_EQ(Held(), c.Game) << "map " << int(c.Map[0]) << int(c.Map[1]) << int(c.Map[2]) << int(c.Map[3])
                              << int(c.Map[4]);
  }
}

TEST_F(PadMapTest, DirectionsAndAxesFollowTheDeviceAndOtherButtonsStayClear) {
  PAD_STATE device;
  device.Up = 1;
  device.Right = 1;
  device.Down2 = 1;
  device.Left2 = 1;
  device.AxisX = 2.0f;
  device.AxisY = -0.5f;
  device.AxisX2 = -1.0f;
  device.AxisY2 = 1.0f;
  for (uint8_t& b : device.Button) b = 1;
  UpdateGamePad(Pad, PrevPad, device, Save);

  EXPECT_EQ(Pad.Up, 1);
  EXPECT_EQ(Pad.Down, 0);
  EXPECT_EQ(Pad.Right, 1);
  EXPECT_EQ(Pad.Down2, 1);
  EXPECT_EQ(Pad.Left2, 1);
  EXPECT_EQ(Pad.Up2, 0);
  EXPECT_FLOAT_EQ(Pad.AxisX, 2.0f);
  EXPECT_FLOAT_EQ(Pad.AxisY, -0.5f);
  EXPECT_FLOAT_EQ(Pad.AxisX2, -1.0f);
  EXPECT_FLOAT_EQ(Pad.AxisY2, 1.0f);
  // Device buttons beyond the game's are never copied, even with every device button held.
  for (int b = NUM_GAME_BUTTONS; b < NUM_DEVICE_BUTTONS; ++b) ASSERT_EQ(Pad.Button[b], 0) << b;

  // An empty device frame moves the whole last record, axes included, into PrevPad and clears the
  // current one.
  UpdateGamePad(Pad, PrevPad, PAD_STATE(), Save);
  EXPECT_EQ(PrevPad.Up, 1);
  EXPECT_FLOAT_EQ(PrevPad.AxisX, 2.0f);
  EXPECT_FLOAT_EQ(PrevPad.AxisY2, 1.0f);
  EXPECT_EQ(Pad.Up, 0);
  EXPECT_FLOAT_EQ(Pad.AxisX, 0.0f);
}

TEST_F(PadMapTest, AButtonClearedDuringTheFrameIsPreviouslyClear) {
  Frame({0});
  // The ship clears its buttons while input is locked; the next frame copies the record as it stands.
  Pad.Button[GAME_SHOT] = 0;
  Frame({0});
  // PrevPad is copied from Pad after the clear, so the still-held button reads as a fresh press
  // again.
  EXPECT_TRUE(IsPadPressed(Pad, PrevPad, PAD_SHOT));
}

TEST(PadBytes, TheScreensReadDirectionsThenGameButtons) {
  PAD_STATE pad;
  pad.Up = 1;
  pad.Right = 1;
  pad.Button[GAME_BOMB] = 1;
  pad.Button[GAME_PAUSE] = 1;
  std::vector<int> held;
  // The numbering puts the directions first and the game buttons after them, so one loop from
  // PAD_UP to PAD_PAUSE covers both kinds.
  for (int n = PAD_UP; n <= PAD_PAUSE; ++n) {
    if (IsPadHeld(pad, n)) held.push_back(n);
  }
  EXPECT_EQ(held, (std::vector<int>{PAD_UP, PAD_RIGHT, PAD_BOMB, PAD_PAUSE}));
}

}  // namespace
