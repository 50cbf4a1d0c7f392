/*
 * Reads and writes the packed image laid out in archive.h. A reader loads the whole file into a
 * buffer it keeps, removes the keystream, checks the sum and parses the table into Entries that
 * point into that buffer. A writer keeps a heap copy of each added file and recomputes all offsets
 * after each addition; Save then builds the image, sums it and applies the keystream before
 * writing. ApplyKeystream reseeds Random from Key on each call, so Key must be set first.
 */
#include "libutil/archive.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/files.h"
#include "platform/replace_file.h"

namespace {

uint32_t ReadWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void WriteWord(uint8_t* p, uint32_t word) {
  p[0] = static_cast<uint8_t>(word);
  p[1] = static_cast<uint8_t>(word >> 8);
  p[2] = static_cast<uint8_t>(word >> 16);
  p[3] = static_cast<uint8_t>(word >> 24);
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File OpenForReading(const std::string& path) { return File(std::fopen(ResolvePath(path).c_str(), "rb"), std::fclose); }

// The size of an open file; -1 when it cannot be told.
int64_t SizeOf(FILE* file) {
  // Seeking back to the start matters, because callers read the whole file right after.
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(file);
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return -1;
  return size;
}

constexpr uint64_t kMaxImage = std::numeric_limits<uint32_t>::max();

}  // namespace

const ARCHIVE_ENTRY* CArchiveFile::Find(const std::string& name) const {
  for (const ARCHIVE_ENTRY& entry : Entries) {
    if (entry.Name == name) return &entry;
  }
  return nullptr;
}

void CArchiveFile::ApplyKeystream(uint8_t* image, uint64_t size) {
  Random.SeedString(Key);
  // Reseeding on each call makes both passes start the stream from its first word, which is why a
  // second pass restores what the first changed.
  for (uint64_t offset = 0; offset + 4 <= size; offset += 4) {
    WriteWord(image + offset, ReadWord(image + offset) ^ Random.NextU32());
  }
}

uint32_t ArchiveSum(const uint8_t* image, uint64_t size) {
  uint32_t sum = 0;
  // Starting at 4 keeps the stored sum out of its own sum; additions wrap modulo 2^32.
  for (uint64_t offset = 4; offset + 4 <= size; offset += 4) sum += ReadWord(image + offset);
  return sum;
}

bool CArchiveReader::Load(const std::string& path) {
  const File file = OpenForReading(path);
  if (!file) return false;
  const int64_t size = SizeOf(file.get());
  // Too short for the sum and the count, or too long for 32-bit offsets: not an image.
  if (size < 8 || static_cast<uint64_t>(size) > kMaxImage) return false;
  const uint32_t length = static_cast<uint32_t>(size);
  // The buffer only grows: when a smaller image is loaded, BufferSize keeps the larger capacity,
  // not that image's length.
  if (BufferSize < length) {
    Entries.clear();  // they point into the buffer about to go
    Buffer = std::make_unique<uint8_t[]>(length);
    BufferSize = length;
  }
  // From here on the buffer is overwritten: any failure leaves no entry pointing into it.
  std::vector<ARCHIVE_ENTRY> entries;
  if (std::fread(Buffer.get(), 1, length, file.get()) != length) {
    Entries.clear();
    return false;
  }
  uint8_t* const image = Buffer.get();
  ApplyKeystream(image, length);
  if (ArchiveSum(image, length) != ReadWord(image)) {
    Entries.clear();
    return false;
  }
  const uint32_t count = ReadWord(image + 4);
  uint64_t p = 8;
  for (uint32_t i = 0; i < count; ++i) {
    // The name must end with a zero byte inside the image; memchr is bounded by the bytes left, so
    // a name running off the end fails.
    const void* end = p < length ? std::memchr(image + p, 0, length - p) : nullptr;
    if (!end) {
      Entries.clear();
      return false;
    }
    const uint64_t nameEnd = static_cast<uint64_t>(static_cast<const uint8_t*>(end) - image);
    const uint64_t record = nameEnd + 1;
    if (record + 8 > length) {
      Entries.clear();
      return false;
    }
    ARCHIVE_ENTRY entry;
    entry.Name.assign(reinterpret_cast<const char*>(image + p), nameEnd - p);
    entry.Size = ReadWord(image + record);
    entry.Offset = ReadWord(image + record + 4);
    // Summed in 64 bits so that a large Offset plus Size cannot wrap round and pass the check.
    if (uint64_t{entry.Offset} + entry.Size > length) {
      Entries.clear();
      return false;
    }
    entry.Data = image + entry.Offset;
    entries.push_back(std::move(entry));
    p = record + 8;
  }
  Entries = std::move(entries);
  return true;
}

CArchiveWriter::~CArchiveWriter() {
  for (ARCHIVE_ENTRY& entry : Entries) delete[] entry.Data;
}

void CArchiveWriter::AddFile(const std::string& path) {
  const File file = OpenForReading(path);
  if (!file) return;
  const int64_t size = SizeOf(file.get());
  if (size < 0) return;
  // The new image's length, header and table included, must stay within 32-bit offsets.
  uint64_t image = 8 + path.size() + 9 + static_cast<uint64_t>(size) + 1;
  // Each entry costs its name, 9 record bytes (zero byte, size, offset) and its bytes plus one
  // zero.
  for (const ARCHIVE_ENTRY& entry : Entries) image += entry.Name.size() + 9 + uint64_t{entry.Size} + 1;
  if (image > kMaxImage) return;
  std::unique_ptr<uint8_t[]> data(new uint8_t[static_cast<size_t>(size)]);
  if (std::fread(data.get(), 1, static_cast<size_t>(size), file.get()) != static_cast<size_t>(size)) return;
  Entries.push_back(ARCHIVE_ENTRY{path, static_cast<uint32_t>(size), 0, data.release()});

  // Each added record shifts all data, so every offset is redone. For one entry named a.txt of 10
  // bytes, the table ends at 8 + 5 + 9 = 22, which is its offset, and the image is 22 + 10 + 1 =
  // 33 bytes.
  uint32_t offset = 8;
  for (const ARCHIVE_ENTRY& entry : Entries) offset += static_cast<uint32_t>(entry.Name.size()) + 9;
  for (ARCHIVE_ENTRY& entry : Entries) {
    entry.Offset = offset;
    offset += entry.Size + 1;
  }
}

bool CArchiveWriter::Save(const std::string& path) {
  if (Entries.empty()) return false;
  const ARCHIVE_ENTRY& last = Entries.back();
  // The last entry ends the image, and the zero fill supplies every name terminator and data
  // terminator.
  std::string work(size_t{last.Offset} + last.Size + 1, '\0');
  auto* const image = reinterpret_cast<uint8_t*>(work.data());
  WriteWord(image + 4, static_cast<uint32_t>(Entries.size()));
  uint8_t* p = image + 8;
  for (const ARCHIVE_ENTRY& entry : Entries) {
    std::memcpy(p, entry.Name.data(), entry.Name.size());
    p += entry.Name.size() + 1;
    WriteWord(p, entry.Size);
    WriteWord(p + 4, entry.Offset);
    p += 8;
  }
  for (const ARCHIVE_ENTRY& entry : Entries) {
    if (entry.Size) std::memcpy(p, entry.Data, entry.Size);
    p += entry.Size + 1;
  }
  if (static_cast<size_t>(p - image) != work.size()) return false;
  // The sum is taken over the plain image before the keystream covers it, the order that Load
  // reverses.
  WriteWord(image, ArchiveSum(image, work.size()));
  ApplyKeystream(image, work.size());
  return WriteFileReplacing(ResolvePath(path), work);
}
