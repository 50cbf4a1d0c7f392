// The save data: options, route high scores and one record per boss phase, kept in "vurna.dat" next to
// the program. The file is 6,188 bytes, little-endian: a 44-byte header and 256 records of 24 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <sys/types.h>

constexpr int NUM_PHASES = 256;
constexpr int NUM_ROUTES = 6;
constexpr int NUM_GAME_BUTTONS = 5;
constexpr int NUM_BOSS_GROUPS = 8;
// Device buttons per pad record; a loaded assignment at or above this falls back to its default.
constexpr int NUM_DEVICE_BUTTONS = 128;

struct SAVE_HEADER {
  uint8_t Option0;
  uint8_t Lives;
  uint8_t Bombs;
  uint8_t MusicVolume;
  uint8_t SoundVolume;
  uint8_t ButtonMap[NUM_GAME_BUTTONS];
  uint8_t Check;
  uint8_t RouteOpen[NUM_ROUTES];
  uint8_t Padding[3];
  int32_t HiScore[NUM_ROUTES];
};

struct PHASE_RECORD {
  uint8_t State;
  uint8_t Padding0[3];
  int32_t BestScore;
  uint8_t Background;
  uint8_t Padding1[3];
  int32_t CaptureCount;
  int32_t ChallengeCount;
  uint8_t Check;
  uint8_t Padding2[3];
};

// The memory layout matches the file's; the file is still written field by field.
static_assert(sizeof(SAVE_HEADER) == 44);
static_assert(offsetof(SAVE_HEADER, ButtonMap) == 5 && offsetof(SAVE_HEADER, Check) == 10);
static_assert(offsetof(SAVE_HEADER, RouteOpen) == 11 && offsetof(SAVE_HEADER, HiScore) == 20);
static_assert(sizeof(PHASE_RECORD) == 24);
static_assert(offsetof(PHASE_RECORD, BestScore) == 4 && offsetof(PHASE_RECORD, Background) == 8);
static_assert(offsetof(PHASE_RECORD, CaptureCount) == 12 && offsetof(PHASE_RECORD, ChallengeCount) == 16);
static_assert(offsetof(PHASE_RECORD, Check) == 20);

constexpr size_t SAVE_FILE_SIZE = sizeof(SAVE_HEADER) + NUM_PHASES * sizeof(PHASE_RECORD);
static_assert(SAVE_FILE_SIZE == 6188);

// How Save hands bytes to the temporary file: returns the count written or -1, as write(2) does.
// Tests replace it to make a save fail part-way; an empty function restores ::write.
using SaveWriteFunction = std::function<ssize_t(int fd, const void* data, size_t size)>;
void SetSaveWriteHook(SaveWriteFunction hook);

class CSaveData {
 public:
  // `folder` is the program's folder with its trailing separator; the file is read at once.
  explicit CSaveData(const std::string& folder);

  void SetDefaults();
  // Reads the file; each option byte the options screen cannot store falls back to its default, and one
  // line on standard error names the file and those fields.
  void Load();
  // Writes a temporary file beside the save and renames it over the old one only once every byte is
  // written and flushed. Returns false when nothing was replaced; the data in memory is kept either way.
  bool Save();
  // The option bytes only; the route flags and high scores stay.
  void RestoreDefaults();
  // The path Save and Load use, resolved on this file system.
  std::string GetPath() const;

  uint8_t GetState(int id) const { return Records[id].State; }
  void MarkMet(int id);
  void MarkCaptured(int id, int level);
  void AddCapture(int id);
  void AddChallenge(int id);
  int32_t GetBestScore(int id) const { return Records[id].BestScore; }
  void SetBestScore(int id, int32_t score) { Records[id].BestScore = score; }
  void RaiseBestScore(int id, int32_t score);
  uint8_t GetBackground(int id) const { return Records[id].Background; }
  int32_t GetCaptureCount(int id) const { return Records[id].CaptureCount; }
  int32_t GetChallengeCount(int id) const { return Records[id].ChallengeCount; }
  int32_t GetPatternCount(int group) const { return PatternCount[group]; }

  // Steppers of the options screen, one step each, held within their ranges.
  void IncLives();
  void DecLives();
  void IncBombs();
  void DecBombs();
  void IncMusicVolume();
  void DecMusicVolume();
  void IncSoundVolume();
  void DecSoundVolume();

  void SetRouteOpen1(uint8_t flag) { Header.RouteOpen[1] = flag; }
  void SetRouteOpen3(uint8_t flag) { Header.RouteOpen[3] = flag; }
  void SetRouteOpen5(uint8_t flag) { Header.RouteOpen[5] = flag; }

  // The device button assigned to game button 0 to 4, or -1 when the number is past the device's buttons.
  int GetDeviceButton(int gameButton) const;

  // Check digits as Save stores them.
  uint8_t HeaderCheck() const;
  static uint8_t RecordCheck(const PHASE_RECORD& record);

  SAVE_HEADER Header{};
  PHASE_RECORD Records[NUM_PHASES]{};

 private:
  void Serialize(uint8_t* out) const;
  void Deserialize(const uint8_t* in, size_t size);
  bool WriteFile(const std::string& path, const uint8_t* data, size_t size) const;

  std::string Folder;
  SAVE_HEADER Defaults{};
  int32_t PatternCount[NUM_BOSS_GROUPS]{};
};
