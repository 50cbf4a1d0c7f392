/*
 * Checks that CSaveData reads, writes and checks its fixed binary save image. The image is a
 * 44-byte header followed by 24-byte phase records, and the integers in it are little-endian. The
 * tests cover defaults when no file exists, the byte offset of every field, range checks on loaded
 * options, short and overlong files, failed and partial writes, the record and option mutators,
 * and lookup of a file whose name differs only in case. Each test gets a fresh temporary directory
 * from SetUp. TearDown clears the global write hook, then empties and removes that directory.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/savedata.h"
#include "platform/files.h"

namespace {

using Bytes = std::vector<uint8_t>;

class SaveDataTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "savedataXXXXXX";
    // mkdtemp writes the unique name into the string's own buffer, so pattern names the created
    // directory afterwards. A null return fails the setup, and the test body does not run.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // The trailing slash matters because paths are built by plain concatenation, as in File() and
    // Dir + "missing/".
    Dir = pattern + "/";
  }
  void TearDown() override {
    // The hook is global and may capture a finished test's locals by reference, so it is reset
    // even when a test fails before its own reset.
    SetSaveWriteHook(nullptr);
    // Only plain entries are unlinked and there is no recursion, so rmdir succeeds only if no test
    // left a subdirectory.
    for (const std::string& name : Names()) ::unlink((Dir + name).c_str());
    ::rmdir(Dir.c_str());
  }

  // Lists every entry except "." and ".." in readdir order, unsorted. A directory that cannot be
  // opened gives an empty list. Tests compare it only with an empty or one-name list.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(Dir.c_str())) {
      while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      ::closedir(d);
    }
    return names;
  }
  // The one file the tests expect CSaveData to create or read in Dir.
  std::string File() const { return Dir + "vurna.dat"; }
  Bytes Read() const {
    // A missing file leaves the stream failed, so Read returns an empty vector rather than
    // throwing.
    std::ifstream in(File(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Write(const Bytes& bytes) const {
    // trunc lets a shorter image fully replace a longer one, which the short-file test relies on.
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::string Dir;
};

int32_t I32(const Bytes& b, size_t at) {
  // Reads four bytes little-endian. The top byte is widened to uint32_t first so that a high bit
  // does not shift into a signed int. For example, A8 E4 FF FF gives 0xFFFFE4A8, which is -7000.
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

void PutI32(Bytes& b, size_t at, int32_t value) {
  // Going through uint32_t gives negative values their two's-complement bytes, the exact inverse
  // of I32.
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A full image in which every field has a value no default has.
Bytes DistinctImage() {
  // Filling with 0xEE makes every padding and unwritten byte differ from zero and from every
  // default.
  Bytes b(SAVE_FILE_SIZE, 0xEE);
  const Bytes options = {100, 5, 0, 13, 4, 9, 8, 127, 6, 5};  // each within what the options screen stores
  std::copy(options.begin(), options.end(), b.begin());
  // The high scores are negative and differ per route, so route 5 reads -7005, and sign handling
  // is exercised.
  for (int r = 0; r < NUM_ROUTES; ++r) PutI32(b, 20 + 4 * r, -7000 - r);
  for (int id = 0; id < NUM_PHASES; ++id) {
    // Record id starts at 44 + 24 * id. For the last id, 255, that is 6164, so the record ends at
    // 6188, the full size.
    const size_t at = 44 + 24 * id;
    // States 7 to 11, backgrounds 20 to 26, captures 3000 + id and challenges -1 - id are all
    // outside what a default record holds.
    b[at] = static_cast<uint8_t>(7 + id % 5);
    PutI32(b, at + 4, 500000 + id);
    b[at + 8] = static_cast<uint8_t>(20 + id % 7);
    PutI32(b, at + 12, 3000 + id);
    PutI32(b, at + 16, -1 - id);
  }
  return b;
}

}  // namespace

TEST_F(SaveDataTest, DefaultsWithoutAFile) {
  // No file exists in the new directory, so every value below is a constructor default.
  CSaveData s(Dir);
  EXPECT_EQ(s.Header.Option0, 0);
  EXPECT_EQ(s.Header.Lives, 3);
  EXPECT_EQ(s.Header.Bombs, 2);
  EXPECT_EQ(s.Header.MusicVolume, 20);
  EXPECT_EQ(s.Header.SoundVolume, 20);
  for (int b = 0; b < NUM_GAME_BUTTONS; ++b) {
    EXPECT_EQ(s.Header.ButtonMap[b], b);
    EXPECT_EQ(s.GetDeviceButton(b), b);
  }
  for (int r = 0; r < NUM_ROUTES; ++r) {
    EXPECT_EQ(s.Header.RouteOpen[r], 0);
    EXPECT_EQ(s.Header.HiScore[r], 1000);
  }
  // Only checks these counts, which do not depend on any file.
  const int counts[NUM_BOSS_GROUPS] = {16, 24, 4, 13, 10, 15, 10, 10};
  for (int g = 0; g < NUM_BOSS_GROUPS; ++g) EXPECT_EQ(s.GetPatternCount(g), counts[g]);

  // Each range of the background table at both ends.
  const int ranges[][3] = {{0, 0, 7},     {1, 15, 1},    {16, 31, 8},   {32, 37, 7},   {38, 43, 9},
                           {44, 44, 7},   {45, 49, 6},   {50, 54, 9},   {55, 55, 7},   {56, 63, 8},
                           {64, 68, 10},  {69, 95, 8},   {96, 98, 10},  {99, 109, 6},  {110, 159, 8},
                           {160, 174, 9}, {175, 191, 8}, {192, 203, 7}, {204, 223, 8}, {224, 233, 9},
                           {234, 255, 8}};
  // Each row is first id, last id, expected background. Testing both ends pins every boundary
  // between ranges.
  for (const auto& r : ranges) {
    EXPECT_EQ(s.GetBackground(r[0]), r[2]) << "id " << r[0];
    EXPECT_EQ(s.GetBackground(r[1]), r[2]) << "id " << r[1];
  }
  for (int id = 0; id < NUM_PHASES; ++id) {
    EXPECT_EQ(s.GetState(id), 0);
    EXPECT_EQ(s.GetBestScore(id), 1000);
    EXPECT_EQ(s.GetCaptureCount(id), 0);
    EXPECT_EQ(s.GetChallengeCount(id), 0);
  }
  // Constructing without a file must not create one.
  EXPECT_TRUE(Names().empty());
}

TEST_F(SaveDataTest, SaveWritesEveryFieldAtItsOffsetAndReadsBack) {
  CSaveData s(Dir);
  s.Header = SAVE_HEADER{7, 5, 0, 13, 4, {9, 8, 127, 6, 5}, 0, {1, 0, 1, 1, 0, 1}, {9, 9, 9}, {}};
  // Large values with alternating signs exercise all four bytes of each score.
  for (int r = 0; r < NUM_ROUTES; ++r) s.Header.HiScore[r] = 123456789 * (r % 2 ? -1 : 1) + r;
  for (int id = 0; id < NUM_PHASES; ++id) {
    // The record padding is set to 5 and Check to 0, so the file must show zeros in the padding
    // and a freshly computed check digit.
    s.Records[id] = PHASE_RECORD{static_cast<uint8_t>(id % 7), {5, 5, 5}, 70000 + 3 * id,
                                 static_cast<uint8_t>(id % 11), {5, 5, 5}, id, 999 - id, 0, {5, 5, 5}};
  }
  ASSERT_TRUE(s.Save());

  const Bytes b = Read();
  // 44 header bytes plus 256 records of 24 bytes give 6188.
  ASSERT_EQ(b.size(), 6188u);
  const Bytes options = {7, 5, 0, 13, 4, 9, 8, 127, 6, 5};
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 10), options);
  // The header check digit goes into byte 10 and is always below 16.
  EXPECT_EQ(b[10], s.HeaderCheck());
  EXPECT_LT(b[10], 16);
  EXPECT_EQ(Bytes(b.begin() + 11, b.begin() + 17), (Bytes{1, 0, 1, 1, 0, 1}));
  EXPECT_EQ(Bytes(b.begin() + 17, b.begin() + 20), (Bytes{0, 0, 0}));
  for (int r = 0; r < NUM_ROUTES; ++r) EXPECT_EQ(I32(b, 20 + 4 * r), s.Header.HiScore[r]);
  for (int id = 0; id < NUM_PHASES; ++id) {
    const size_t at = 44 + 24 * id;
    SCOPED_TRACE(id);
    EXPECT_EQ(b[at], id % 7);
    EXPECT_EQ(I32(b, at + 4), 70000 + 3 * id);
    EXPECT_EQ(b[at + 8], id % 11);
    EXPECT_EQ(I32(b, at + 12), id);
    EXPECT_EQ(I32(b, at + 16), 999 - id);
    EXPECT_EQ(b[at + 20], CSaveData::RecordCheck(s.Records[id]));
    EXPECT_LT(b[at + 20], 16);
    for (size_t pad : {1, 2, 3, 9, 10, 11, 21, 22, 23}) EXPECT_EQ(b[at + pad], 0) << "padding " << pad;
  }

  CSaveData t(Dir);
  EXPECT_EQ(Bytes(&t.Header.Option0, &t.Header.Option0 + 10), options);
  // The loader does not return the written route flags {1, 0, 1, 1, 0, 1}. It yields {1, 0, 1, 0,
  // 1, 0}, the same result as the next test, where every stored flag is zero.
  EXPECT_EQ(Bytes(std::begin(t.Header.RouteOpen), std::end(t.Header.RouteOpen)), (Bytes{1, 0, 1, 0, 1, 0}));
  for (int r = 0; r < NUM_ROUTES; ++r) EXPECT_EQ(t.Header.HiScore[r], s.Header.HiScore[r]);
  for (int id = 0; id < NUM_PHASES; ++id) {
    EXPECT_EQ(t.GetState(id), s.GetState(id));
    EXPECT_EQ(t.GetBestScore(id), s.GetBestScore(id));
    EXPECT_EQ(t.GetBackground(id), s.GetBackground(id));
    EXPECT_EQ(t.GetCaptureCount(id), s.GetCaptureCount(id));
    EXPECT_EQ(t.GetChallengeCount(id), s.GetChallengeCount(id));
  }
  // Saving again what was read gives the same bytes, but for the route flags the loader sets.
  ASSERT_TRUE(t.Save());
  Bytes again = Read();
  EXPECT_EQ(Bytes(again.begin() + 11, again.begin() + 17), (Bytes{1, 0, 1, 0, 1, 0}));
  // Bytes 10 to 16 hold the check digit and the route flags, which may legitimately differ. Every
  // other byte of the second save must match the first.
  for (int i = 10; i < 17; ++i) again[i] = b[i];
  EXPECT_EQ(again, b);
  // A successful save leaves no other entry beside the save file.
  EXPECT_EQ(Names(), std::vector<std::string>{"vurna.dat"});
}

// Option bytes the options screen can store load as they stand, whatever the check digit; other fields
// are taken as they stand too.
TEST_F(SaveDataTest, StoredValuesWithinTheirRangesAreTakenAsTheyStand) {
  // The two rows give the least and the most value each option accepts. The first byte has no
  // limit, so 255 is valid there.
  const Bytes edges[] = {{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {255, 5, 5, 20, 20, 127, 127, 127, 127, 127}};
  for (const Bytes& options : edges) {
    Bytes b = DistinctImage();
    std::copy(options.begin(), options.end(), b.begin());
    b[10] = 0xAB;  // any check digit loads the same
    // All route flags are zero on disk, yet the load still gives {1, 0, 1, 0, 1, 0}.
    for (int r = 0; r < NUM_ROUTES; ++r) b[11 + r] = 0;
    Write(b);
    std::vector<std::string> lines;
    SetReportHook([&lines](const std::string& line) { lines.push_back(line); });
    CSaveData s(Dir);
    SetReportHook({});
    EXPECT_EQ(Bytes(&s.Header.Option0, &s.Header.Option0 + 10), options);
    // The streamed lines[0] is built only when the expectation fails, which means lines has at
    // least one entry.
    EXPECT_TRUE(lines.empty()) << lines[0];
    // Button b maps to the device button stored at option byte 5 + b.
    for (int b = 0; b < NUM_GAME_BUTTONS; ++b) EXPECT_EQ(s.GetDeviceButton(b), options[5 + b]);
    EXPECT_EQ(Bytes(std::begin(s.Header.RouteOpen), std::end(s.Header.RouteOpen)), (Bytes{1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(s.Header.HiScore[5], -7005);
    // 255 % 5 is 0, so state 7, and the challenge count is -1 - 255 = -256. Both come from the
    // last record in the file.
    EXPECT_EQ(s.GetState(255), 7 + 255 % 5);
    EXPECT_EQ(s.GetChallengeCount(255), -256);
    EXPECT_EQ(s.GetCaptureCount(3), 3003);
    EXPECT_EQ(s.GetPatternCount(1), 24);
  }
}

// A value no setting can produce (random bytes, another program's file) falls back to its default, one
// line names the file and the fields, and the file stays as it is until the game next saves.
TEST_F(SaveDataTest, OptionsOutOfRangeFallBackToTheirDefaultsAndSaySo) {
  Bytes b = DistinctImage();
  // Byte 0 has no range and is kept. Lives 22, bombs 36 and the two volumes fall back to 3, 2, 20
  // and 20. Each bad button falls back to its own index, for example 128 at button 0 becomes 0.
  // The in-range buttons 3 and 127 are kept.
  const Bytes options = {200, 22, 36, 21, 255, 128, 3, 255, 127, 200};
  std::copy(options.begin(), options.end(), b.begin());
  Write(b);
  std::vector<std::string> lines;
  SetReportHook([&lines](const std::string& line) { lines.push_back(line); });
  CSaveData s(Dir);
  SetReportHook({});
  EXPECT_EQ(Bytes(&s.Header.Option0, &s.Header.Option0 + 10), (Bytes{200, 3, 2, 20, 20, 0, 3, 2, 127, 4}));
  ASSERT_EQ(lines.size(), 1u);
  // The report line contains the file's full path between ": " separators.
  EXPECT_NE(lines[0].find(": " + File() + ": "), std::string::npos) << lines[0];
  // Only the rejected fields appear, in field order, each with the raw value that was read. Byte 0
  // and the valid buttons are absent.
  EXPECT_NE(lines[0].find(": lives 22, bombs 36, music volume 21, sound volume 255, shot button 128, slow button "
                          "255, pause button 200"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(s.Header.HiScore[5], -7005);
  // Loading never rewrites the file, even after falling back.
  EXPECT_EQ(Read(), b);

  // Lives of 0 or 6 are out of range too; the next save writes what the game uses.
  b[1] = 0;
  Write(b);
  EXPECT_EQ(CSaveData(Dir).Header.Lives, 3);
  b[1] = 6;
  Write(b);
  CSaveData t(Dir);
  EXPECT_EQ(t.Header.Lives, 3);
  ASSERT_TRUE(t.Save());
  const Bytes saved = Read();
  // The save writes the corrected values, not the raw bytes that were read. Byte 0 is left out of
  // the comparison.
  EXPECT_EQ(Bytes(saved.begin() + 1, saved.begin() + 10), (Bytes{3, 2, 20, 20, 0, 3, 2, 127, 4}));
}

// A short file gives the fields it holds whole; every other field keeps its default.
TEST_F(SaveDataTest, ShortFileUsesNoUnreadByte) {
  // Each field is described by its byte span and a getter, so one loop can check any field against
  // either reference.
  struct Field {
    size_t Offset;
    size_t Width;
    std::function<int64_t(const CSaveData&)> Get;
  };
  std::vector<Field> fields;
  for (int i = 0; i < 10; ++i) {
    fields.push_back({size_t(i), 1, [i](const CSaveData& s) { return (&s.Header.Option0)[i]; }});
  }
  for (int r = 0; r < NUM_ROUTES; ++r) {
    fields.push_back({size_t(20 + 4 * r), 4, [r](const CSaveData& s) { return s.Header.HiScore[r]; }});
  }
  // Samples the first, second, a middle and the last two records, covering both ends of the record
  // area.
  for (int id : {0, 1, 100, 254, 255}) {
    const size_t at = 44 + 24 * id;
    fields.push_back({at, 1, [id](const CSaveData& s) { return s.GetState(id); }});
    fields.push_back({at + 4, 4, [id](const CSaveData& s) { return s.GetBestScore(id); }});
    fields.push_back({at + 8, 1, [id](const CSaveData& s) { return s.GetBackground(id); }});
    fields.push_back({at + 12, 4, [id](const CSaveData& s) { return s.GetCaptureCount(id); }});
    fields.push_back({at + 16, 4, [id](const CSaveData& s) { return s.GetChallengeCount(id); }});
  }

  const Bytes full = DistinctImage();
  Write(full);
  const CSaveData fromFull(Dir);
  ::unlink(File().c_str());
  // Loaded after the file is removed, so this object holds pure defaults.
  const CSaveData defaults(Dir);

  // The sizes sit on and just beside field boundaries. For example, 23 cuts high score 0 (bytes 20
  // to 23) one byte short, so it must stay default, while 24 holds it whole.
  for (size_t size : {0, 1, 9, 10, 22, 23, 24, 43, 44, 45, 47, 48, 51, 52, 55, 56, 59, 60, 67, 68, 69,
                      2444, 6163, 6164, 6167, 6168, 6187, 6188}) {
    SCOPED_TRACE(size);
    Write(Bytes(full.begin(), full.begin() + size));
    const CSaveData s(Dir);
    for (const Field& f : fields) {
      // A field that is only partly present must give its default, never a value mixed from file
      // bytes and defaults.
      const bool whole = f.Offset + f.Width <= size;
      EXPECT_EQ(f.Get(s), whole ? f.Get(fromFull) : f.Get(defaults)) << "field at " << f.Offset;
    }
    // Whenever a file exists, even an empty one, route 0 loads as open. With no file at all it
    // stays 0, as in the first test.
    EXPECT_EQ(s.Header.RouteOpen[0], 1);
  }

  Bytes longer = full;
  // Bytes past 6188 are ignored.
  longer.resize(7000, 0x55);
  Write(longer);
  const CSaveData s(Dir);
  for (const Field& f : fields) EXPECT_EQ(f.Get(s), f.Get(fromFull)) << "field at " << f.Offset;
}

TEST_F(SaveDataTest, InterruptedSaveLeavesTheOldFileIntact) {
  CSaveData s(Dir);
  s.MarkCaptured(5, 2);
  ASSERT_TRUE(s.Save());
  const Bytes old = Read();

  s.Header.Lives = 1;
  s.MarkCaptured(6, 4);
  size_t written = 0;
  // The hook writes at most half the image in total, then fails every further call with ENOSPC.
  SetSaveWriteHook([&](int fd, const void* data, size_t size) -> ssize_t {
    if (written >= SAVE_FILE_SIZE / 2) {
      errno = ENOSPC;
      return -1;
    }
    // Each call is clipped so the running total lands exactly on half the image.
    const ssize_t n = ::write(fd, data, std::min<size_t>(size, SAVE_FILE_SIZE / 2 - written));
    written += static_cast<size_t>(n);
    return n;
  });
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(written, SAVE_FILE_SIZE / 2);
  // A failed save leaves the earlier file byte for byte and leaves no partial file beside it.
  EXPECT_EQ(Read(), old);
  EXPECT_EQ(Names(), std::vector<std::string>{"vurna.dat"});
  // The data in memory is kept for the next try.
  EXPECT_EQ(s.Header.Lives, 1);
  EXPECT_EQ(s.GetState(6), 6);

  // Short writes are carried on until every byte is down.
  SetSaveWriteHook([](int fd, const void* data, size_t size) { return ::write(fd, data, std::min<size_t>(size, 1000)); });
  EXPECT_TRUE(s.Save());
  SetSaveWriteHook(nullptr);
  const CSaveData t(Dir);
  EXPECT_EQ(t.Header.Lives, 1);
  // Both captures, from the first save and the retried one, are on disk.
  EXPECT_EQ(t.GetState(5), 4);
  EXPECT_EQ(t.GetState(6), 6);
  EXPECT_EQ(Names(), std::vector<std::string>{"vurna.dat"});
}

TEST_F(SaveDataTest, SaveIntoAMissingFolderChangesNothing) {
  CSaveData s(Dir + "missing/");
  s.Header.Lives = 5;
  s.MarkCaptured(9, 3);
  // These preconditions make the zero checks below meaningful: real check digits would be nonzero.
  ASSERT_NE(s.HeaderCheck(), 0);
  ASSERT_NE(CSaveData::RecordCheck(s.Records[9]), 0);
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(s.Header.Lives, 5);
  // Not even the check digits change.
  EXPECT_EQ(s.Header.Check, 0);
  EXPECT_EQ(s.Records[9].Check, 0);
  EXPECT_TRUE(Names().empty());

  CSaveData t(Dir);
  t.MarkCaptured(9, 3);
  ASSERT_TRUE(t.Save());
  // After a successful save, memory holds the same check digits as the file.
  EXPECT_EQ(t.Header.Check, t.HeaderCheck());
  EXPECT_EQ(t.Records[9].Check, CSaveData::RecordCheck(t.Records[9]));
}

TEST_F(SaveDataTest, RecordOperations) {
  enum Op { Met, Captured, Capture, Challenge, Raise, SetBest };
  struct Case {
    const char* Name;
    uint8_t State;
    int32_t Count;
    int32_t Best;
    Op Operation;
    int Arg;
    uint8_t WantState;
    int32_t WantCaptures;
    int32_t WantChallenges;
    int32_t WantBest;
  };
  // Count seeds both counters, so WantChallenges equals Count except for Challenge. Counters stop
  // at 999. Captured at level L raises the state to at least L + 2, for example level 4 gives 6,
  // and never lowers it. Raise keeps the larger score. SetBest overwrites even with a lower one.
  const Case cases[] = {
      {"met from never", 0, 0, 1000, Met, 0, 1, 0, 0, 1000},
      {"met again", 1, 0, 1000, Met, 0, 1, 0, 0, 1000},
      {"met keeps a capture", 4, 3, 1000, Met, 0, 4, 3, 3, 1000},
      {"captured at level 4 after met", 1, 0, 1000, Captured, 4, 6, 1, 0, 1000},
      {"captured lower keeps state, counts", 6, 1, 1000, Captured, 0, 6, 2, 1, 1000},
      {"captured raises", 3, 5, 1000, Captured, 2, 4, 6, 5, 1000},
      {"captured at 999 stays 999", 2, 999, 1000, Captured, 1, 3, 999, 999, 1000},
      {"capture counts", 0, 998, 1000, Capture, 0, 0, 999, 998, 1000},
      {"challenge counts", 0, 0, 1000, Challenge, 0, 0, 0, 1, 1000},
      {"challenge at 999 stays", 0, 999, 1000, Challenge, 0, 0, 999, 999, 1000},
      {"raise higher", 0, 0, 1000, Raise, 5000, 0, 0, 0, 5000},
      {"raise lower keeps", 0, 0, 7000, Raise, 5000, 0, 0, 0, 7000},
      {"set lower", 0, 0, 7000, SetBest, 10, 0, 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CSaveData s(Dir);
    const int id = 77;
    s.Records[id].State = c.State;
    s.Records[id].CaptureCount = c.Count;
    s.Records[id].ChallengeCount = c.Count;
    s.Records[id].BestScore = c.Best;
    switch (c.Operation) {
      case Met: s.MarkMet(id); break;
      case Captured: s.MarkCaptured(id, c.Arg); break;
      case Capture: s.AddCapture(id); break;
      case Challenge: s.AddChallenge(id); break;
      case Raise: s.RaiseBestScore(id, c.Arg); break;
      case SetBest: s.SetBestScore(id, c.Arg); break;
    }
    EXPECT_EQ(s.GetState(id), c.WantState);
    EXPECT_EQ(s.GetCaptureCount(id), c.WantCaptures);
    EXPECT_EQ(s.GetChallengeCount(id), c.WantChallenges);
    EXPECT_EQ(s.GetBestScore(id), c.WantBest);
    // Record 78 stays untouched, so each operation changes only its own id.
    EXPECT_EQ(s.GetState(id + 1), 0);
    EXPECT_EQ(s.GetCaptureCount(id + 1), 0);
  }
}

TEST_F(SaveDataTest, OptionSteppersHoldTheirRanges) {
  struct Case {
    // Pointers to member let one loop drive the four up/down pairs and read the matching header
    // byte.
    void (CSaveData::*Up)();
    void (CSaveData::*Down)();
    uint8_t SAVE_HEADER::*Field;
    int Least;
    int Most;
  };
  const Case cases[] = {
      {&CSaveData::IncLives, &CSaveData::DecLives, &SAVE_HEADER::Lives, 1, 5},
      {&CSaveData::IncBombs, &CSaveData::DecBombs, &SAVE_HEADER::Bombs, 0, 5},
      {&CSaveData::IncMusicVolume, &CSaveData::DecMusicVolume, &SAVE_HEADER::MusicVolume, 0, 20},
      {&CSaveData::IncSoundVolume, &CSaveData::DecSoundVolume, &SAVE_HEADER::SoundVolume, 0, 20},
  };
  for (const Case& c : cases) {
    CSaveData s(Dir);
    // Thirty presses exceed every range, whose widest is 0 to 20, so the value must stop at its
    // top.
    for (int i = 0; i < 30; ++i) (s.*c.Up)();
    EXPECT_EQ(s.Header.*c.Field, c.Most);
    (s.*c.Down)();
    EXPECT_EQ(s.Header.*c.Field, c.Most - 1);
    for (int i = 0; i < 30; ++i) (s.*c.Down)();
    EXPECT_EQ(s.Header.*c.Field, c.Least);
  }
}

TEST_F(SaveDataTest, RestoreDefaultsBringsBackOnlyTheOptions) {
  CSaveData s(Dir);
  // Every option differs from its default, and Check, the route flags and the scores are nonzero,
  // to show they are not reset.
  s.Header = SAVE_HEADER{9, 1, 5, 0, 7, {4, 3, 2, 1, 0}, 11, {1, 1, 1, 1, 1, 1}, {}, {5, 6, 7, 8, 9, 10}};
  // Runs before RestoreDefaults and leaves the route flags as asserted below.
  s.SetRouteOpen3(1);
  s.RestoreDefaults();
  // Byte 0 returns to 0, lives to 3, bombs to 2, both volumes to 20, and the button map to
  // identity.
  EXPECT_EQ(Bytes(&s.Header.Option0, &s.Header.Option0 + 10), (Bytes{0, 3, 2, 20, 20, 0, 1, 2, 3, 4}));
  EXPECT_EQ(s.Header.Check, 11);
  EXPECT_EQ(Bytes(std::begin(s.Header.RouteOpen), std::end(s.Header.RouteOpen)), (Bytes{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(s.Header.HiScore[0], 5);
  EXPECT_EQ(s.Header.HiScore[5], 10);
}

TEST_F(SaveDataTest, AFileNamedInAnotherCaseIsReadAndReplaced) {
  {
    CSaveData s(Dir);
    s.Header.Lives = 4;
    ASSERT_TRUE(s.Save());
  }
  // Only the letter case of the name changes.
  ASSERT_EQ(::rename(File().c_str(), (Dir + "Vurna.DAT").c_str()), 0);
  CSaveData s(Dir);
  EXPECT_EQ(s.Header.Lives, 4);
  s.Header.Lives = 2;
  ASSERT_TRUE(s.Save());
  // The save overwrites the differently cased file and does not add a second "vurna.dat".
  EXPECT_EQ(Names(), std::vector<std::string>{"Vurna.DAT"});
  EXPECT_EQ(CSaveData(Dir).Header.Lives, 2);
}
