/*
 * Holds the game's save data in memory and moves it to and from one fixed-size little-endian file.
 * The constructor calls SetDefaults and then Load, so any field the file lacks keeps its default.
 * Deserialize checks each option byte against the range the options screen can store, and reads
 * each score or counter only when all of its bytes are present. Save serializes field by field
 * into a zeroed buffer, hands the whole buffer to the replace-file module, and copies the check
 * bytes back into memory only after that write succeeds. The steppers and record updaters keep
 * values inside the same bounds that loading checks.
 */
#include "game/core/savedata.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "libgame/input.h"
#include "platform/files.h"
#include "platform/replace_file.h"

// Ties the device-button ranges below to the size of the pad state's Button member, so an
// assignment past the pad record cannot pass the load check.
static_assert(NUM_DEVICE_BUTTONS == sizeof(PAD_STATE::Button));

namespace {

// In file order: Option0, lives, bombs, music volume, sound volume, then the five button
// assignments. The defaults are 3 lives, 2 bombs, both volumes 20 and device buttons 0 to 4.
constexpr uint8_t DEFAULT_OPTIONS[10] = {0, 3, 2, 20, 20, 0, 1, 2, 3, 4};

// What the options screen can store in each option byte; the first byte is not one of its settings.
struct OptionRange {
  const char* Name;
  uint8_t Least, Most;
};
constexpr OptionRange LIVES = {"lives", 1, 5};
constexpr OptionRange BOMBS = {"bombs", 0, 5};
constexpr OptionRange MUSIC_VOLUME = {"music volume", 0, 20};
constexpr OptionRange SOUND_VOLUME = {"sound volume", 0, 20};
constexpr uint8_t LAST_DEVICE_BUTTON = NUM_DEVICE_BUTTONS - 1;
// Indexed like the file's first ten bytes. Entry 0 accepts every byte value, so Option0 never
// falls back and its null name is never formatted.
constexpr OptionRange OPTION_RANGES[10] = {
    {nullptr, 0, 255},
    LIVES,
    BOMBS,
    MUSIC_VOLUME,
    SOUND_VOLUME,
    {"shot button", 0, LAST_DEVICE_BUTTON},
    {"bomb button", 0, LAST_DEVICE_BUTTON},
    {"slow button", 0, LAST_DEVICE_BUTTON},
    {"special button", 0, LAST_DEVICE_BUTTON},
    {"pause button", 0, LAST_DEVICE_BUTTON},
};
// Default for both the route high scores and each phase's best score.
constexpr int32_t DEFAULT_SCORE = 1000;
// Copied into PatternCount by SetDefaults; the file does not hold these counts.
constexpr int32_t PATTERN_COUNTS[NUM_BOSS_GROUPS] = {16, 24, 4, 13, 10, 15, 10, 10};
// Upper bound for the capture and challenge counters.
constexpr int32_t COUNT_LIMIT = 999;

// Default practice background by phase id: each entry covers the ids up to its last one.
struct BackgroundRange {
  int Last;
  uint8_t Background;
};
// Ranges follow each other, each starting one past the previous Last, and the final Last is 255,
// so every phase id gets a background. For example, ids 1 to 15 get background 1 and ids 16 to 31
// get background 8.
constexpr BackgroundRange DEFAULT_BACKGROUNDS[] = {
    {0, 7},    {15, 1},   {31, 8},   {37, 7},   {43, 9},   {44, 7},   {49, 6},
    {54, 9},   {55, 7},   {63, 8},   {68, 10},  {95, 8},   {98, 10},  {109, 6},
    {159, 8},  {174, 9},  {191, 8},  {203, 7},  {223, 8},  {233, 9},  {255, 8},
};

constexpr size_t HEADER_SIZE = sizeof(SAVE_HEADER);
constexpr size_t RECORD_SIZE = sizeof(PHASE_RECORD);

// Little-endian, and assembled unsigned so the top byte's shift cannot overflow a signed value.
// For example, bytes E8 03 00 00 give 1000.
int32_t ReadI32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void WriteI32(uint8_t* p, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Adds the value's four bytes. For example, 1000 (0x000003E8) gives 232 + 3 = 235.
unsigned ByteSum(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return (v & 0xFF) + (v >> 8 & 0xFF) + (v >> 16 & 0xFF) + (v >> 24);
}

// Lets unique_ptr close the file on every exit from Load, including a thrown exception.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

void SetSaveWriteHook(SaveWriteFunction hook) { SetReplaceWriteHook(std::move(hook)); }

// Defaults come first, so a missing file, or fields a short file lacks, are left at their default
// values.
CSaveData::CSaveData(const std::string& folder) : Folder(folder) {
  SetDefaults();
  Load();
}

// The options go into both Defaults and Header; Defaults is the snapshot that RestoreDefaults
// copies back later. Route flags, high scores and records exist only in Header and Records.
void CSaveData::SetDefaults() {
  for (SAVE_HEADER* h : {&Defaults, &Header}) {
    h->Option0 = DEFAULT_OPTIONS[0];
    h->Lives = DEFAULT_OPTIONS[1];
    h->Bombs = DEFAULT_OPTIONS[2];
    h->MusicVolume = DEFAULT_OPTIONS[3];
    h->SoundVolume = DEFAULT_OPTIONS[4];
    for (int b = 0; b < NUM_GAME_BUTTONS; ++b) h->ButtonMap[b] = DEFAULT_OPTIONS[5 + b];
  }
  for (int r = 0; r < NUM_ROUTES; ++r) {
    Header.RouteOpen[r] = 0;
    Header.HiScore[r] = DEFAULT_SCORE;
  }
  for (int g = 0; g < NUM_BOSS_GROUPS; ++g) PatternCount[g] = PATTERN_COUNTS[g];
  int id = 0;
  for (const BackgroundRange& range : DEFAULT_BACKGROUNDS) {
    // id carries over from one range to the next, so each range starts right after the previous
    // range's Last.
    for (; id <= range.Last; ++id) {
      Records[id].State = 0;
      Records[id].BestScore = DEFAULT_SCORE;
      Records[id].Background = range.Background;
    }
  }
}

std::string CSaveData::GetPath() const { return ResolvePath(Folder + "\\vurna.dat"); }

void CSaveData::Load() {
  try {
    // With no file to open, Load returns and everything keeps the values SetDefaults set.
    std::unique_ptr<FILE, FileCloser> file(std::fopen(GetPath().c_str(), "rb"));
    if (!file) return;
    // The buffer is zeroed and fixed in size. The loop stops when the buffer is full or fread
    // returns 0, so a shorter file gives a smaller size and bytes past SAVE_FILE_SIZE are never
    // read.
    std::array<uint8_t, SAVE_FILE_SIZE> buffer{};
    size_t size = 0;
    while (size < buffer.size()) {
      const size_t n = std::fread(buffer.data() + size, 1, buffer.size() - size, file.get());
      if (n == 0) break;
      size += n;
    }
    // Only the byte count actually read is passed on, so Deserialize can skip fields that were cut
    // off.
    Deserialize(buffer.data(), size);
  } catch (const std::exception&) {
    // Deserialize may have written some fields before the throw; SetDefaults resets the options,
    // route flags, high scores and each record's state, best score and background.
    SetDefaults();
  }
}

// Only the fields the file holds whole are taken; the rest keep their values.
void CSaveData::Deserialize(const uint8_t* in, size_t size) {
  // Same index order as OPTION_RANGES and DEFAULT_OPTIONS, so index i names the header field that
  // file byte i fills.
  uint8_t* options[10] = {&Header.Option0,     &Header.Lives,        &Header.Bombs,
                          &Header.MusicVolume, &Header.SoundVolume,  &Header.ButtonMap[0],
                          &Header.ButtonMap[1], &Header.ButtonMap[2], &Header.ButtonMap[3],
                          &Header.ButtonMap[4]};
  // A value no setting can produce (a damaged or foreign file) falls back to its default; the file keeps
  // it until the game next saves.
  std::string outOfRange;
  // A short file sets only the bytes it has. For example, a 3-byte file sets Option0, Lives and
  // Bombs only.
  for (size_t i = 0; i < 10 && i < size; ++i) {
    const OptionRange& range = OPTION_RANGES[i];
    // For example, a lives byte of 0 is below Least 1, so Lives becomes 3 and the message lists
    // "lives 0".
    if (in[i] >= range.Least && in[i] <= range.Most) {
      *options[i] = in[i];
      continue;
    }
    *options[i] = DEFAULT_OPTIONS[i];
    outOfRange += (outOfRange.empty() ? "" : ", ") + std::string(range.Name) + " " + std::to_string(in[i]);
  }
  if (!outOfRange.empty()) ReportLine(GetPath() + ": options out of range, their defaults used: " + outOfRange);
  for (size_t r = 0; r < NUM_ROUTES; ++r) {
    // Route r's high score sits at 20 + 4r and is read only when all four bytes are present. A
    // 22-byte file therefore reads none of them.
    const size_t at = offsetof(SAVE_HEADER, HiScore) + 4 * r;
    if (at + 4 <= size) Header.HiScore[r] = ReadI32(in + at);
  }
  // The stored route flags are not read back.
  for (int r = 0; r < NUM_ROUTES; ++r) Header.RouteOpen[r] = r % 2 == 0 ? 1 : 0;

  for (size_t id = 0; id < NUM_PHASES; ++id) {
    // The header is 44 bytes and each record 24, so record 2 starts at 92. Each field is checked
    // against size on its own, so a record cut mid-way still gives the fields before the cut.
    const size_t base = HEADER_SIZE + id * RECORD_SIZE;
    const uint8_t* p = in + base;
    PHASE_RECORD& record = Records[id];
    if (base + offsetof(PHASE_RECORD, State) + 1 <= size) record.State = p[offsetof(PHASE_RECORD, State)];
    if (base + offsetof(PHASE_RECORD, BestScore) + 4 <= size) {
      record.BestScore = ReadI32(p + offsetof(PHASE_RECORD, BestScore));
    }
    if (base + offsetof(PHASE_RECORD, Background) + 1 <= size) {
      record.Background = p[offsetof(PHASE_RECORD, Background)];
    }
    if (base + offsetof(PHASE_RECORD, CaptureCount) + 4 <= size) {
      record.CaptureCount = ReadI32(p + offsetof(PHASE_RECORD, CaptureCount));
    }
    if (base + offsetof(PHASE_RECORD, ChallengeCount) + 4 <= size) {
      record.ChallengeCount = ReadI32(p + offsetof(PHASE_RECORD, ChallengeCount));
    }
  }
}

// out must have room for SAVE_FILE_SIZE bytes. The offsets written match the header's
// static_asserts, and padding bytes are written as 0.
void CSaveData::Serialize(uint8_t* out) const {
  out[0] = Header.Option0;
  out[1] = Header.Lives;
  out[2] = Header.Bombs;
  out[3] = Header.MusicVolume;
  out[4] = Header.SoundVolume;
  for (int b = 0; b < NUM_GAME_BUTTONS; ++b) out[5 + b] = Header.ButtonMap[b];
  // Taken from the current Header fields, not from Header.Check.
  out[10] = HeaderCheck();
  for (int r = 0; r < NUM_ROUTES; ++r) out[11 + r] = Header.RouteOpen[r];
  out[17] = out[18] = out[19] = 0;
  for (int r = 0; r < NUM_ROUTES; ++r) WriteI32(out + 20 + 4 * r, Header.HiScore[r]);

  for (int id = 0; id < NUM_PHASES; ++id) {
    const PHASE_RECORD& record = Records[id];
    uint8_t* p = out + HEADER_SIZE + id * RECORD_SIZE;
    p[0] = record.State;
    p[1] = p[2] = p[3] = 0;
    WriteI32(p + 4, record.BestScore);
    p[8] = record.Background;
    p[9] = p[10] = p[11] = 0;
    WriteI32(p + 12, record.CaptureCount);
    WriteI32(p + 16, record.ChallengeCount);
    p[20] = RecordCheck(record);
    p[21] = p[22] = p[23] = 0;
  }
}

bool CSaveData::Save() {
  try {
    std::array<uint8_t, SAVE_FILE_SIZE> buffer{};
    Serialize(buffer.data());
    // On failure, the Check fields in memory stay as they were.
    if (!WriteFile(GetPath(), buffer.data(), buffer.size())) return false;
    // The check digits are kept once they are on disk, so a save that fails leaves memory as it was.
    Header.Check = buffer[offsetof(SAVE_HEADER, Check)];
    for (int id = 0; id < NUM_PHASES; ++id) {
      Records[id].Check = buffer[HEADER_SIZE + id * RECORD_SIZE + offsetof(PHASE_RECORD, Check)];
    }
    return true;
  } catch (const std::exception&) {
    // The old file is still whole: going back to the defaults here would let the next save write them
    // over it.
    return false;
  }
}

// A crash or a full disk mid-write must never cost the old save: the bytes replace it only once they are
// complete and on disk.
bool CSaveData::WriteFile(const std::string& path, const uint8_t* data, size_t size) const {
  // A save made read-only stays as it is.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return false;
  // The string is built with an explicit length, so zero bytes inside the data are kept.
  return WriteFileReplacing(path, std::string(reinterpret_cast<const char*>(data), size));
}

// Takes values from the snapshot SetDefaults made, not from DEFAULT_OPTIONS.
void CSaveData::RestoreDefaults() {
  Header.Option0 = Defaults.Option0;
  Header.Lives = Defaults.Lives;
  Header.Bombs = Defaults.Bombs;
  Header.MusicVolume = Defaults.MusicVolume;
  Header.SoundVolume = Defaults.SoundVolume;
  for (int b = 0; b < NUM_GAME_BUTTONS; ++b) Header.ButtonMap[b] = Defaults.ButtonMap[b];
}

// Raises state 0 to 1; a state of 2 or more is left as it is.
void CSaveData::MarkMet(int id) {
  if (Records[id].State < 2) Records[id].State = 1;
}

// The state only rises. For example, a capture at level 1 sets state 3, and a later capture at
// level 0 keeps 3. A capture is counted either way.
void CSaveData::MarkCaptured(int id, int level) {
  if (level + 2 > Records[id].State) Records[id].State = static_cast<uint8_t>(level + 2);
  AddCapture(id);
}

void CSaveData::AddCapture(int id) {
  if (Records[id].CaptureCount < COUNT_LIMIT) Records[id].CaptureCount += 1;
}

void CSaveData::AddChallenge(int id) {
  if (Records[id].ChallengeCount < COUNT_LIMIT) Records[id].ChallengeCount += 1;
}

// Unlike SetBestScore, this never lowers the stored score.
void CSaveData::RaiseBestScore(int id, int32_t score) {
  if (score > Records[id].BestScore) Records[id].BestScore = score;
}

namespace {
void StepUp(uint8_t& option, int most) {
  if (option < most) option += 1;
}
void StepDown(uint8_t& option, int least) {
  if (option > least) option -= 1;
}
}  // namespace

// The bounds come from the same OptionRange constants that Deserialize checks, so the steppers
// cannot produce a value that loading would reject.
void CSaveData::IncLives() { StepUp(Header.Lives, LIVES.Most); }
void CSaveData::DecLives() { StepDown(Header.Lives, LIVES.Least); }
void CSaveData::IncBombs() { StepUp(Header.Bombs, BOMBS.Most); }
void CSaveData::DecBombs() { StepDown(Header.Bombs, BOMBS.Least); }
void CSaveData::IncMusicVolume() { StepUp(Header.MusicVolume, MUSIC_VOLUME.Most); }
void CSaveData::DecMusicVolume() { StepDown(Header.MusicVolume, MUSIC_VOLUME.Least); }
void CSaveData::IncSoundVolume() { StepUp(Header.SoundVolume, SOUND_VOLUME.Most); }
void CSaveData::DecSoundVolume() { StepDown(Header.SoundVolume, SOUND_VOLUME.Least); }

// A value of 128 or more gives -1 instead of a button number.
int CSaveData::GetDeviceButton(int gameButton) const {
  const int button = Header.ButtonMap[gameButton];
  return button < NUM_DEVICE_BUTTONS ? button : -1;
}

// Only the low four bits of the sum of the option bytes and route flags; high scores are not
// included. With the defaults and no routes open, the sum is 55, giving 7.
uint8_t CSaveData::HeaderCheck() const {
  unsigned sum = Header.Option0 + Header.Lives + Header.Bombs + Header.MusicVolume + Header.SoundVolume;
  for (int b = 0; b < NUM_GAME_BUTTONS; ++b) sum += Header.ButtonMap[b];
  for (int r = 0; r < NUM_ROUTES; ++r) sum += Header.RouteOpen[r];
  return static_cast<uint8_t>(sum & 0x0F);
}

// For a default record with background 1, the sum is 0 + 235 + 1 + 0 + 0 = 236, giving 12.
uint8_t CSaveData::RecordCheck(const PHASE_RECORD& record) {
  const unsigned sum = record.State + ByteSum(record.BestScore) + record.Background +
                       ByteSum(record.CaptureCount) + ByteSum(record.ChallengeCount);
  return static_cast<uint8_t>(sum & 0x0F);
}
