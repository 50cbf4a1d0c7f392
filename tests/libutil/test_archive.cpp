/*
 * Tests the archive image format by rebuilding its plain layout and XOR keystream independently of
 * the archive classes, then comparing that with what CArchiveWriter saves and what CArchiveReader
 * accepts. Each test runs in a fresh temporary folder that is made the current directory, so
 * entries carry short relative names. The tests cover exact name lookup, which part of a key
 * matters, reuse of the reader's buffer, damaged images sealed with a correct sum, and saves that
 * fail without leaving files behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libutil/archive.h"
#include "libutil/random.h"
#include "tests/libutil/test_folder.h"

namespace {

// Stores word little-endian at byte offset at; the caller must have four bytes there already.
void PutWord(std::string& image, size_t at, uint32_t word) {
  for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>(word >> (8 * i));
}

uint32_t WordAt(const std::string& image, size_t at) {
  uint32_t word = 0;
  // Each byte goes through uint8_t first, so bytes from 0x80 up do not sign-extend into the higher
  // bits.
  for (int i = 0; i < 4; ++i) word |= static_cast<uint32_t>(static_cast<uint8_t>(image[at + i])) << (8 * i);
  return word;
}

// The keystream as the image format defines it, independent of the archive classes.
std::string Xored(std::string image, const std::string& key) {
  CRandom random;
  random.SeedString(key);
  // Only whole words are XORed, so up to three trailing bytes stay as they are; since XOR undoes
  // itself, the same call both seals and opens an image.
  for (size_t at = 0; at + 4 <= image.size(); at += 4) PutWord(image, at, WordAt(image, at) ^ random.NextU32());
  return image;
}

struct FILE_SPEC {
  std::string Name;
  std::string Bytes;
};

// The plain image of files as the format lays it out, with its sum.
std::string PlainImage(const std::vector<FILE_SPEC>& files) {
  std::string table, data;
  uint32_t offset = 8;
  // Data starts after the 8-byte header and the whole table, where each record is the name, its
  // zero byte and two words, hence name size plus 9; for one file named 'a' this gives 8 + 10 =
  // 18.
  for (const FILE_SPEC& f : files) offset += static_cast<uint32_t>(f.Name.size()) + 9;
  for (const FILE_SPEC& f : files) {
    table += f.Name + '\0';
    std::string words(8, '\0');
    PutWord(words, 0, static_cast<uint32_t>(f.Bytes.size()));
    PutWord(words, 4, offset);
    table += words;
    data += f.Bytes + '\0';
    // Each file's data is followed by a zero byte, which this step of the offset skips.
    offset += static_cast<uint32_t>(f.Bytes.size()) + 1;
  }
  std::string image(8, '\0');
  PutWord(image, 4, static_cast<uint32_t>(files.size()));
  image += table + data;
  uint32_t sum = 0;
  // The sum adds every whole word from offset 4 on, wrapping modulo 2^32, and is stored in the
  // first word, which it does not cover.
  for (size_t at = 4; at + 4 <= image.size(); at += 4) sum += WordAt(image, at);
  PutWord(image, 0, sum);
  return image;
}

// Runs a test inside a folder, so that entries can carry short relative names.
class ScopedCurrentFolder {
 public:
  // Saves the current directory before changing it, and the destructor restores it.
  explicit ScopedCurrentFolder(const std::string& folder) : Old(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCurrentFolder() { std::filesystem::current_path(Old); }

 private:
  std::filesystem::path Old;
};

class Archive : public ::testing::Test {
 protected:
  // Writes the files below the folder and saves them as an image under key.
  bool SaveImage(const std::vector<FILE_SPEC>& files, const std::string& key, const std::string& image) {
    CArchiveWriter writer;
    writer.Key = key;
    for (const FILE_SPEC& f : files) {
      // Each file is written to disk before AddFile, because the writer reads it from there and
      // adds no entry for a file it cannot read.
      Folder.Write(f.Name, f.Bytes);
      writer.AddFile(f.Name);
    }
    return writer.Save(image);
  }

  TempFolder Folder;
  // Declared after Folder, so it is built once the folder exists and destroyed first, restoring
  // the old directory before the folder is removed.
  ScopedCurrentFolder Current{Folder.Path};
};

TEST_F(Archive, ImagesAreWrittenByteForByte) {
  const std::vector<std::vector<FILE_SPEC>> cases = {
      {{"a", ""}},
      {{"one.txt", "hello"}},
      {{"one.txt", "hello"}, {"sub/two.bin", std::string("\x01\x02\x03\x00\xff", 5)}},
      {{"x", "abc"}, {"empty", ""}, {"y", "0123456789"}},
  };
  // Every case saves under the same name, replacing the previous image.
  for (const auto& files : cases) {
    ASSERT_TRUE(SaveImage(files, "a secret key", "image.dat"));
    const std::string written = Folder.Read("image.dat");
    EXPECT_EQ(Xored(written, "a secret key"), PlainImage(files)) << files.front().Name;
  }

  // One empty file named 'a': 19 bytes, its data the last zero byte; the last 3 bytes stay plain.
  ASSERT_TRUE(SaveImage({{"a", ""}}, "key", "a.dat"));
  const std::string a = Folder.Read("a.dat");
  ASSERT_EQ(a.size(), 19u);
  const std::string plain = Xored(a, "key");
  EXPECT_EQ(WordAt(plain, 4), 1u);
  EXPECT_EQ(plain.substr(8, 2), std::string("a\0", 2));
  EXPECT_EQ(WordAt(plain, 10), 0u);
  // 18 is the 8-byte header plus the 10-byte record of "a\0", size and offset.
  EXPECT_EQ(WordAt(plain, 14), 18u);
  EXPECT_EQ(a.substr(16), plain.substr(16)) << "the bytes after the last whole word are not XORed";
  EXPECT_EQ(a.substr(16), std::string("\0\0\0", 3));
}

TEST_F(Archive, ReadsBackAndFindsExactNames) {
  const std::vector<FILE_SPEC> files = {
      {"files/DAT/TX_0000", "picture"}, {"empty", ""}, {"files/DAT/TX_0000", "second"}, {"odd", "12345"}};
  ASSERT_TRUE(SaveImage(files, "key", "image.dat"));
  CArchiveReader reader;
  reader.Key = "key";
  ASSERT_TRUE(reader.Load("image.dat"));
  ASSERT_EQ(reader.Entries.size(), 4u);
  for (const ARCHIVE_ENTRY& entry : reader.Entries) {
    // Each entry's Data points into the reader's buffer at its Offset rather than to a copy.
    EXPECT_EQ(entry.Data, reader.GetBuffer() + entry.Offset);
  }
  const ARCHIVE_ENTRY* first = reader.Find("files/DAT/TX_0000");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, &reader.Entries[0]) << "the first of two equal names wins";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first->Data), first->Size), "picture");
  const ARCHIVE_ENTRY* odd = reader.Find("odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(odd->Data), odd->Size), "12345");
  EXPECT_EQ(reader.Find("empty")->Size, 0u);
  // Lookup is exact: backslashes, another case, a prefix and the empty name all miss.
  for (const char* missing : {"files\\DAT\\TX_0000", "FILES/DAT/TX_0000", "files/DAT/TX_000", "", "Odd"}) {
    EXPECT_EQ(reader.Find(missing), nullptr) << missing;
  }
}

TEST_F(Archive, KeysDecideTheKeystreamByTheirWholeWords) {
  ASSERT_TRUE(SaveImage({{"f", "some bytes here"}}, "abcdefghX", "image.dat"));
  CArchiveReader reader;
  // Ten bytes with the zero byte: two whole words, "abcd" and "efgh"; what follows does not count.
  for (const char* same : {"abcdefghY", "abcdefgh", "abcdefghXY"}) {
    reader.Key = same;
    EXPECT_TRUE(reader.Load("image.dat")) << same;
  }
  // A change inside the first word does alter the keystream, and the failed load leaves no
  // entries.
  reader.Key = "abcdXfgh";
  EXPECT_FALSE(reader.Load("image.dat"));
  EXPECT_TRUE(reader.Entries.empty());
  reader.Key = "";
  EXPECT_FALSE(reader.Load("image.dat"));
}

TEST_F(Archive, ReaderReusesItsBufferAndGrowsIt) {
  ASSERT_TRUE(SaveImage({{"small", "12"}}, "k", "small.dat"));
  ASSERT_TRUE(SaveImage({{"large", std::string(100, 'L')}}, "k", "large.dat"));
  CArchiveReader reader;
  reader.Key = "k";
  ASSERT_TRUE(reader.Load("large.dat"));
  const uint8_t* buffer = reader.GetBuffer();
  const uint32_t capacity = reader.GetBufferSize();
  // The buffer is sized to the file exactly.
  EXPECT_EQ(capacity, Folder.Read("large.dat").size());
  ASSERT_TRUE(reader.Load("small.dat"));
  EXPECT_EQ(reader.GetBuffer(), buffer) << "a smaller image reuses the buffer";
  EXPECT_EQ(reader.GetBufferSize(), capacity) << "the buffer never shrinks";
  ASSERT_NE(reader.Find("small"), nullptr);
  // Entries are rebuilt on each load, so the larger image's name is gone even though its buffer is
  // kept.
  EXPECT_EQ(reader.Find("large"), nullptr);
  ASSERT_TRUE(SaveImage({{"huge", std::string(1000, 'H')}}, "k", "huge.dat"));
  // A larger image grows the buffer to exactly its own size.
  ASSERT_TRUE(reader.Load("huge.dat"));
  EXPECT_EQ(reader.GetBufferSize(), Folder.Read("huge.dat").size());
  EXPECT_EQ(reader.Find("huge")->Data[999], 'H');
}

TEST_F(Archive, FileThatCannotBeOpenedChangesNothing) {
  ASSERT_TRUE(SaveImage({{"f", "bytes"}}, "k", "image.dat"));
  CArchiveReader reader;
  reader.Key = "k";
  ASSERT_TRUE(reader.Load("image.dat"));
  const uint8_t* buffer = reader.GetBuffer();
  // A file that cannot be opened fails before anything is replaced, so the earlier buffer and
  // entries stay usable.
  EXPECT_FALSE(reader.Load("missing.dat"));
  EXPECT_EQ(reader.GetBuffer(), buffer);
  ASSERT_EQ(reader.Entries.size(), 1u);
  EXPECT_EQ(reader.Entries[0].Data[0], 'b');
}

// Damaged images are sealed with a correct sum and keystream, so only the table's checks can refuse them.
TEST_F(Archive, DamagedAndTruncatedImagesFailWithNoEntries) {
  const std::string good = PlainImage({{"name", "data bytes"}, {"other", "xyz"}});
  // Computes the same sum as PlainImage and applies the keystream for key "k".
  auto seal = [](std::string plain) {
    uint32_t sum = 0;
    for (size_t at = 4; at + 4 <= plain.size(); at += 4) sum += WordAt(plain, at);
    PutWord(plain, 0, sum);
    return Xored(plain, "k");
  };
  auto withWord = [&](size_t at, uint32_t word) {
    std::string plain = good;
    PutWord(plain, at, word);
    return plain;
  };
  struct Case {
    const char* what;
    std::string image;
  };
  const size_t firstRecord = 8 + 5;  // after "name\0"
  const std::vector<Case> cases = {
      {"sum mismatch", Xored(withWord(0, WordAt(good, 0) + 1), "k")},
      {"count past the table", seal(withWord(4, 3))},
      {"huge count", seal(withWord(4, 0xFFFFFFFFu))},
      {"size past the image", seal(withWord(firstRecord, 1000))},
      {"offset past the image", seal(withWord(firstRecord + 4, 0xFFFFFFF0u))},
      {"name without its zero byte", seal(std::string("\0\0\0\0\x01\0\0\0abcdefgh", 16))},
      {"record cut short", seal(std::string("\0\0\0\0\x01\0\0\0ab\0\x01\0\0\0", 15))},
      {"shorter than a header", std::string("\0\0\0\0\0\0\0", 7)},
      {"truncated", Xored(good.substr(0, good.size() - 4), "k")},
  };
  for (const Case& c : cases) {
    // A good image is loaded first in every round, so the check below shows that a failed load
    // also clears the entries left from before.
    ASSERT_TRUE(SaveImage({{"f", "bytes"}}, "k", "image.dat"));
    CArchiveReader reader;
    reader.Key = "k";
    ASSERT_TRUE(reader.Load("image.dat"));
    Folder.Write("bad.dat", c.image);
    EXPECT_FALSE(reader.Load("bad.dat")) << c.what;
    // Images shorter than the 8-byte header need only fail; their entries are not checked.
    if (c.image.size() >= 8) {
      EXPECT_TRUE(reader.Entries.empty()) << c.what;
    }
  }
  // Sealing the unchanged image must load, which shows that the seal itself causes none of the
  // failures above.
  Folder.Write("good.dat", seal(good));
  CArchiveReader reader;
  reader.Key = "k";
  EXPECT_TRUE(reader.Load("good.dat")) << "the sealing itself is sound";
}

TEST_F(Archive, WriterSkipsWhatItCannotReadAndSavesNothingEmpty) {
  CArchiveWriter writer;
  writer.Key = "k";
  // With no entries, Save fails and creates no file.
  EXPECT_FALSE(writer.Save("empty.dat"));
  EXPECT_FALSE(std::filesystem::exists(Folder / "empty.dat"));
  writer.AddFile("missing");
  std::filesystem::create_directories(Folder / "folder");
  writer.AddFile("folder");  // a folder is no file to read whole
  EXPECT_TRUE(writer.Entries.empty());
  EXPECT_FALSE(writer.Save("empty.dat"));
  EXPECT_FALSE(std::filesystem::exists(Folder / "empty.dat"));
}

TEST_F(Archive, FailedSaveLeavesNoPartialFile) {
  Folder.Write("keep.dat", "old image");
  Folder.Write("big", std::string(4096, 'b'));
  CArchiveWriter writer;
  writer.Key = "k";
  writer.AddFile("big");
  ASSERT_EQ(writer.Entries.size(), 1u);

  // A disk that fills up mid-write: the file size limit stands in for it.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ is ignored so that crossing the limit makes the write fail with an error instead of
  // ending the process.
  const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 1024 bytes is less than the 4096-byte file alone, so the image cannot be written within the
  // limit.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = writer.Save("keep.dat");
  // The limit and the handler are restored right after Save, before any check that could return
  // early.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  // keep.dat must still hold its old bytes after the failed save.
  EXPECT_EQ(Folder.Read("keep.dat"), "old image");
  EXPECT_FALSE(writer.Save("no/such/folder/image.dat"));
  size_t files = 0;
  // Only keep.dat and big may remain; a file left by either failed Save would make three.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder.Path)) ++files;
  EXPECT_EQ(files, 2u) << "no temporary file is left behind";
}

}  // namespace
